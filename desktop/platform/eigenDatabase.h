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
//
// Every output a command writes passes one more check (weigerUitvoer): it
// never replaces a database that another copy of this program has open
// (that copy holds the file's in-use lock, and would go on writing into a
// file that no longer has a name), nor the file the command reads from.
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

// Why a command may not write its output to pad, read from invoer (empty:
// from nothing but the open database): the one message for it, or empty
// when nothing stands against it. Refused are a file as above, the input
// itself (the same device and inode, so a hard link or a symlink to it
// too) and a file whose in-use lock another copy of this program holds.
// Where that lock cannot be asked for, nothing is known against the file.
// Opens nothing but that lock's question (which asks a file this process
// has open through the descriptor open here).
wxString geefUitvoerBezwaar(const std::string& pad, const std::string& invoer = std::string());

// For a command about to write its output to pad: true (and the message
// logged as an error) when geefUitvoerBezwaar names one, and nothing may
// be written.
bool weigerUitvoer(const wxString& pad, const wxString& invoer = wxString());

// The one message for a file that another program (or another copy of
// this one) has open, which would lose its changes if it were replaced.
wxString geefInGebruikMelding(const wxString& pad);

}  // namespace EigenDatabase
