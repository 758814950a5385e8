// Another process's database write marker as the user is told about it:
// the name of its operating system and its process id; and what the
// marker's field and the file's in-use lock together tell of another
// writer, shared by the check at every read-write opening and by the
// backup's look at its target.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "desktop/platform/inGebruikSlot.h"

struct SQLite3SchrijfMarkering {
    // The toolkit's name of the operating system, or the translated
    // "Unknown operating system" for 0 or an id that names no system the
    // toolkit knows.
    wxString osNaam;
    uint32_t procesId = 0;
    // Whether the system part names a system the toolkit knows: a value
    // without one was not written as a marker by this program.
    bool bekendSysteem = false;
    // Whether this program can have written the value as its marker: a
    // system the toolkit knows and a process id other than 0.
    bool isMarkering() const { return bekendSysteem && procesId != 0; }

    // Splits the marker as DesktopAppBasis does (which also gives Linux
    // process ids of 2^20 and more back whole) and names the system.
    static SQLite3SchrijfMarkering decodeer(uint32_t markering);

    // What is known of another writer of a file, from the value in the
    // marker's field (opgeslagen), this process's own marker and the file's
    // in-use lock as held by others (slot).
    enum class Schrijver {
        geen,           // 0 or the own marker, and no other holds the lock
        levendeKopie,   // another holds the lock: a copy of this program has the
                        // file open for writing, whatever the field holds
        vreemdeWaarde,  // a value this program never writes as its marker (no system
                        // the toolkit knows, or process id 0)
        anderSysteem,   // the marker of a process of another operating system
        verlaten,       // a marker of this system whose writer has nothing open:
                        // nobody holds the lock, or where the lock cannot be asked
                        // for, no process runs with its id
        onbekend,       // a marker of this system whose process runs, where the
                        // lock cannot be asked for
    };
    static Schrijver beoordeel(uint32_t opgeslagen, uint32_t eigen, InGebruikSlot::Stand slot);

    // What the field is to hold once this connection has closed, decided
    // inside the close's last transaction (under SQLite's write lock) from
    // what it holds now (opgeslagen), the own marker, whether this
    // connection wrote the file (schrijvend: its check let it go on
    // read-write), the marker it took over from a copy that had the file
    // open (overgenomen, 0 for none) and whether another connection still
    // holds the writer's lock (schrijvers). The last writer to close clears
    // the own marker and any marker of a copy of this system, which has
    // closed meanwhile, normally or not; one that is not the last gives
    // back the marker it took over while that copy's process still runs,
    // or else keeps its own. A connection that did not write clears only
    // its own marker. Another system's marker and a value that is no
    // marker stay.
    static uint32_t naSluiten(uint32_t opgeslagen, uint32_t eigen, bool schrijvend,
                              uint32_t overgenomen, InGebruikSlot::Stand schrijvers);

    // The words for a value that this program never writes as its marker,
    // following the file's name: "holds the value <n> where ... cannot be
    // told."
    static wxString vreemdeWaardeTekst(uint32_t opgeslagen);
};
