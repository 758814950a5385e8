// A database file as SQLite itself sees it, for the copy that is kept while
// a version-control client may write the file (modusHerstel.h).
//
// Its size and header alone do not tell whether a file is whole: SQLite
// keeps the page count in the header (bytes 28-31) only while the
// version-valid-for number (92-95) equals the change counter (24-27), and
// SQLite 3.40 keeps it so in both journal formats (checked: rollback and
// WAL, every page size from 512 to 65536, after growing, shrinking and a
// vacuum; in WAL mode page 1 reaches the file with each checkpoint). A file
// cut short keeps the header of the whole, so its size is less than the
// pages it counts. Where the count is not kept (a file written by a library
// before 3.7.0), SQLite opens the bytes and its quick check decides.
//
// The copy itself is made from committed work: SQLite rolls back the hot
// journal of a writer killed in its commit when it first reads the file,
// and a truncating checkpoint moves every committed frame of a "-wal" into
// the file; the copy is then read while this process holds SQLite's lock
// for reading (rollback format: no commit can come into the file, while a
// change another connection holds pending stays in that connection) or its
// write lock (WAL format: no writer can begin a change in the log). SQLite's
// locks here are the program's open file description locks
// (sqliteSloten.h).
#pragma once

#include <functional>
#include <string>

namespace SQLiteToestand {

// What the bytes of a file hold.
enum class Oordeel {
    eigen,       // a whole database with this program's tables
    ander,       // a whole database, but not this program's
    onvolledig,  // no whole database
};

// Judges the regular file open as fd, without locking it and without
// touching anything beside it: whole when SQLite's header (magic text, page
// size, payload fractions) heads a size of whole pages, no fewer than the
// header counts, and, where the count is not kept, SQLite's quick check of
// the bytes says ok. This program's when its tables ("Accounts",
// "Verzamelingen", "LogBoekMeldingen", "Informatie") are all there. Reads
// the whole file into memory (wiped afterwards); SQLite opens that copy of
// the bytes, never the file.
Oordeel beoordeel(int fd);

// Whether the header and size of the file open as fd describe a whole
// database, before SQLite opens it: gives false for a file that is not;
// moetOpenen tells whether the header's page count is not kept, so that
// only SQLite's check can tell.
bool isKopHeel(int fd, bool& moetOpenen);

// What `kopieerVastgelegd` came to.
enum class Uitkomst {
    gekopieerd,  // the copy holds the committed work
    bezet,       // another process holds the file (a writer in its commit, a writer or
                 // reader of a "-wal")
    eigen,       // a connection of this process holds the file
    mislukt,     // SQLite or the copy failed (reden says why)
};

// Brings the database file pad (without links; the file naam in the folder
// open as mapFd, which is the folder of pad) to committed work under
// SQLite's own locks, and calls kopieer with a descriptor of that file while
// no commit can come into it: kopieer copies it, and gives false (errno set) when
// it cannot. A file that is no database (SQLite says so) is copied as it is,
// under a lock for reading as SQLite takes one. Waits up to wachtMs for
// another process to let go.
Uitkomst kopieerVastgelegd(const std::string& pad, int mapFd, const std::string& naam,
                           const std::function<bool(int)>& kopieer, int wachtMs,
                           std::string& reden);

}  // namespace SQLiteToestand
