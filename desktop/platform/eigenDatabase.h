// Whether a file the user names for a command is the database this program
// has open. A command that wrote over it would replace or destroy the file
// under this program's connection, and one that read it would read it
// without the change still pending here; every command that opens or
// replaces a file the user names refuses it. (SQLite's locks need no such
// care: no open or close of the file here releases them, sqliteSloten.h.)
// Such a file is recognised by its device and inode (so through a hard link
// or a symlink too), and by the names of the files SQLite keeps beside it
// (-journal, -wal, -shm), without opening it: the question only looks at
// the path (stat, realpath) and at the descriptors this process already
// holds on its open databases (inGebruikSlot.h).
#pragma once

#include <wx/string.h>

#include <string>

namespace EigenDatabase {

// True when pad is a database file this process has open, or one of the
// files SQLite keeps beside it.
bool isGeopend(const std::string& pad);
bool isGeopend(const wxString& pad);

// The one message every command gives for such a file.
wxString geefMelding(const wxString& pad);

// For a command about to open pad: true (and the message logged as an
// error) when it is such a file, and the command must stop.
bool weiger(const wxString& pad);

}  // namespace EigenDatabase
