// Whether a file the user names for a command is the database this program
// has open. SQLite's locks on a database file are POSIX locks, and the
// kernel drops every such lock a process holds on a file as soon as the
// process closes any descriptor of that file: a command that read the open
// database (or wrote over it) through a descriptor of its own would leave
// the file open to other writers while this program still holds changes
// for it. Such a file is recognised by its device and inode (so through a
// hard link or a symlink too), and by the names of the files SQLite keeps
// beside it (-journal, -wal, -shm), without opening it: the question only
// looks at the path (stat, realpath) and at the descriptors this process
// already holds on its open databases (inGebruikSlot.h).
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
