// Whether a process id of this computer belongs to a running copy of this
// very program, from /proc: used to tell a write marker left by a crash
// from one of a process that still has the database open.
#pragma once

#include <cstdint>

namespace ProcesInfo {

enum class Stand {
    zelfdeProgramma,  // runs, and its executable is ours (by path or by file)
    anderProgramma,   // runs another program
    draaitNiet,       // no process with this id
    onbekend,         // exists, but may not be looked at (another user's)
};

Stand geefStand(uint32_t procesId);

}  // namespace ProcesInfo
