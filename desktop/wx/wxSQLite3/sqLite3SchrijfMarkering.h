// Reading another process's database write marker for the user: which
// operating system and which process hold the file.
//
// The marker is the process id ORed with the toolkit's operating-system id
// shifted left by 20. Linux process ids reach 2^22, so a Linux marker can
// carry process-id bits in the two lowest bits of the system part; those
// are given back to the process id.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct SQLite3SchrijfMarkering {
    // The toolkit's name of the operating system, or the translated
    // "Unknown operating system" for 0 or an id that is no known system.
    wxString osNaam;
    uint32_t procesId = 0;

    static SQLite3SchrijfMarkering decodeer(uint32_t markering);
};
