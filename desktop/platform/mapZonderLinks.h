// A folder reached by its absolute path without following any link on the
// way: a part of the path that is a link (or ".", "..") stops the walk, so a
// folder replaced by a link to another one is never taken for the folder
// that was meant.
#pragma once

#include <string>

namespace MapZonderLinks {

// The folder map (an absolute path) opened part by part with O_NOFOLLOW, as
// an O_PATH descriptor (good for the *at calls and fstat); -1 when a part of
// it is a link, "." or "..", no folder, or cannot be reached (errno set).
int open(const std::string& map);

}  // namespace MapZonderLinks
