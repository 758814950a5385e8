// The database file while an outside program (a version-control client) may
// write it: its permission bits and a private copy of the file as it was,
// kept so that the user has the whole file back, readable by the user
// alone, whatever happens to the client or to this process.
//
// A client writes a file it replaces anew: git removes it before a smudge
// filter runs and writes the new one after, and a client that is stopped or
// killed in between leaves the file missing or cut short. Before the client
// runs, the file's path (without links), device and mode, and the identity
// (device and inode) of its folder, are written into a small record in the
// user's state folder ($XDG_STATE_HOME/Velmora/Sorvek/modi, one 0600 file
// per record, named "<process id>-<suffix>", written under a hidden name and
// renamed when complete), and a copy of the file beside it
// ("<record>.kopie", 0600, written under a hidden name, synced and renamed
// before any client runs). After the client the process checks the file
// through the folder it held open all along: a file that is missing, not a
// regular file, or no whole database (when the copy is one) gets the copy
// back, and the file gets its mode back; then the copy and the record go.
//
// The copy holds committed work: before it is read, SQLite rolls back what a
// writer killed in its commit left and moves every committed frame of a
// write-ahead log into the file, and the copy is read while SQLite's write
// lock keeps every writer out (sqliteToestand.h); a file that another
// process holds gets no client run.
//
// The copy never goes over anyone's work, and goes only when the file at
// the path is the user's database again: whole as SQLite judges it (the
// pages its header counts all there, or SQLite's quick check where the
// header does not keep the count) and with this program's tables, with no
// journal beside it. A file that another process holds a lock on (after a
// short wait for the change to end), that has a journal or write-ahead log
// beside it, that holds another database, that has more than one name, or
// that cannot be judged is left as it is, and so are the record and the
// copy, whose place and what to do with it are said once in each process
// (each start) until an opening finds the file whole and this program's,
// or the user removed the copy. Before it is replaced, the file is locked
// against every other program (all of it, for writing), and stays locked
// until the copy has taken its name, so that nobody begins a change in
// between; the copy takes a free name only while it is still free, and
// swaps out only the very file that was judged. A missing file's journal
// is renamed beside it first (no journal can be applied to a missing file,
// and SQLite would apply it to the copy), and kept.
//
// The process holds a lock (flock) on its record until then; the kernel
// releases it when the process ends, however it ends. Each client inherits a
// second descriptor of the record with a lock of its own (an open file
// description lock), which stays held while the client or any child that
// keeps the descriptor lives. At the next start, and before a database is
// opened, `herstelAchtergelaten` takes up the records whose process is gone:
// it ends their clients still at work (SIGTERM, SIGKILL after a grace: no
// client of a killed copy writes the file after it was checked), puts the
// copy back where the file is missing or no whole database (as above), and
// takes away the permissions the file has beyond the recorded ones. It
// reaches the folder by its path without following any link and only when
// it is the recorded folder itself: a record whose folder cannot be reached
// (missing, a link on the way, another folder at its path: a mount not yet
// there) is kept for a later opening, and said. A copy or record that is no regular
// file of the user is never opened in a way that could block.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ModusHerstel {

// Whether the file open as fd holds a whole SQLite database, as
// `SQLiteToestand::beoordeel` judges it (any database, this program's or
// not).
bool isHeleDatabase(int fd);

// The mode and the contents of the file pad, kept while the object lives.
class Vastlegging {
public:
    // Reads the file's mode and records it with a copy of the file; a file
    // that does not exist is not recorded (a file the outside program makes
    // is left as it made it).
    explicit Vastlegging(const std::string& pad);
    // `sluitAf` when it was not called.
    ~Vastlegging();
    Vastlegging(const Vastlegging&) = delete;
    Vastlegging& operator=(const Vastlegging&) = delete;

    // Whether the outside program may run: the file did not exist, or its
    // record and copy are written. Otherwise `geefReden` says why not.
    bool isGereed() const { return !bekend || !kopie.empty(); }
    const std::string& geefReden() const { return reden; }
    // Whether the record was written (false also for a file that did not
    // exist).
    bool isVermeld() const { return fd >= 0; }
    // The descriptor each client inherits while the record exists (-1 when
    // there is none).
    int geefClientSlot() const { return clientFd; }

    // After the outside program: puts the copy back where the file is
    // missing, not a regular file, or no whole database while the copy is
    // one (never over a file that may hold anyone's work, see above), and
    // gives the file the permission bits it had (each said when it happens
    // or fails); removes the copy and the record when the file is the
    // user's database again. False when the file was put back, or could not
    // be: then the record and its copy stay for the next opening. A file
    // left as it is (see above) keeps its record and copy as well, and is
    // no failure of the operation.
    bool sluitAf();

private:
    void verwijder();
    void laatVermeldingLos();

    // echt: the file's path without links; map and naam: its folder and its
    // name there.
    std::string pad, echt, map, naam, vermelding, kopie, reden;
    bool bekend = false;
    bool afgesloten = false;
    mode_t modus = 0;
    unsigned long long apparaat = 0;
    int fd = -1;             // holds the record's lock
    int clientFd = -1;       // the clients' descriptor, with its own lock
    int bestandsMapFd = -1;  // the file's folder (O_PATH), held from the start
};

// The folder of the records.
std::string lijstMap();

// Takes up the records whose process is gone (see above) and removes those
// it applied. Each change is logged, and each record kept is said once in
// the process; gives the paths whose file was put back or whose mode was
// changed.
std::vector<std::string> herstelAchtergelaten();

// The copies kept for the file pad (a missing file too: its folder's path
// is taken without links), by the records of operations.
std::vector<std::string> bewaardeKopieen(const std::string& pad);

// Lets the copies kept for the file pad go with their records, the user's
// choice (a new database takes the file's place). A live operation's record
// stays; false when one did.
bool laatKopieenGaan(const std::string& pad);

}  // namespace ModusHerstel
