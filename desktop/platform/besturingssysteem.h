// The operating system this program was built for, known without asking the
// system. The toolkit's platform description runs `uname` and
// `lsb_release` as child processes the first time it is made, which costs
// a noticeable part of a second; the write marker, the statistics and the
// catalogue search need only the operating-system id.
#pragma once

#include <wx/platinfo.h>

namespace SorvekPlatform {

// The toolkit's id of the operating system (wxOS_UNIX_LINUX on Linux).
wxOperatingSystemId besturingssysteemId();

}  // namespace SorvekPlatform
