// Whether a process id of this computer belongs to a running process, from
// /proc. Whether that process has a database file open is not told by its
// executable (a copy of this program can be started from any path, or
// from a copied executable): that is the file's in-use lock
// (inGebruikSlot.h). Only where that lock cannot be asked for does a
// process that has ended tell a write marker left by a crash.
#pragma once

#include <cstdint>

namespace ProcesInfo {

enum class Stand {
    draait,      // a process runs under this id
    draaitNiet,  // no process with this id (or only an ended one, a zombie)
    onbekend,    // exists, but may not be looked at (another user's)
};

Stand geefStand(uint32_t procesId);

}  // namespace ProcesInfo
