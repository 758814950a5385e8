// Another process's database write marker as the user is told about it:
// the name of its operating system and its process id.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct SQLite3SchrijfMarkering {
    // The toolkit's name of the operating system, or the translated
    // "Unknown operating system" for 0 or an id that names no system the
    // toolkit knows.
    wxString osNaam;
    uint32_t procesId = 0;
    // Whether the system part names a system the toolkit knows: a value
    // without one was not written as a marker by this program.
    bool bekendSysteem = false;

    // Splits the marker as DesktopAppBasis does (which also gives Linux
    // process ids of 2^20 and more back whole) and names the system.
    static SQLite3SchrijfMarkering decodeer(uint32_t markering);
};
