// A small record file in a private folder, held with an exclusive flock by
// the process that wrote it for as long as that process needs it; a clean-up
// takes a record nobody holds for a kill's leftover. Used by the outputs'
// list and the mode records of version control.
#pragma once

#include <string>

namespace VergrendeldeVermelding {

// Writes the record naam with tekst into the folder open as mapFd: made
// under the hidden name "." + naam, locked, filled, synced and only then
// given its name (never over an existing one), so a clean-up never sees it
// named and unlocked. Its locked descriptor, or -1 (errno set; EEXIST when
// the name is taken).
int schrijf(int mapFd, const std::string& naam, const std::string& tekst);

// Whether the descriptor fd is still the file named naam in the folder.
bool heeftNaam(int mapFd, int fd, const std::string& naam);

}  // namespace VergrendeldeVermelding
