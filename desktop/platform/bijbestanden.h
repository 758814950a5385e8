// The files SQLite keeps beside a database file (-journal, -wal, -shm):
// SQLite opens each one it finds there, as a file of the database's own,
// and reads or writes it. One that is no regular file of the user would do
// harm: a named pipe holds SQLite's open() until some other process writes
// into it (every start of the program froze on one), a link sends the
// journal elsewhere, another user's file could be played onto the
// database. So before a database file is opened, these are looked at by
// name (lstat; nothing is opened), and such a file refuses the opening.
#pragma once

#include <wx/string.h>

#include <string>

namespace Bijbestanden {

// The refusal for the database file pad: the message that names the first
// file beside it that exists and is no regular file of this user, what it
// is and what to do; empty when each is missing or such a regular file.
wxString geefBezwaar(const std::string& pad);

// The same for a file that a copy is to replace (its in-use check opens it
// with SQLite first): the message says it was not replaced.
wxString geefDoelBezwaar(const std::string& pad);

// Only the reason, for a message of the caller's own: "the file "…-journal"
// beside it is not a regular file of yours (a named pipe), and SQLite would
// use it as a file of the database's own."; empty as above.
wxString geefReden(const std::string& pad);

}  // namespace Bijbestanden
