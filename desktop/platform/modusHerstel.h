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
// ("<record>.kopie", 0600, read under a shared lock as SQLite takes one,
// written under a hidden name, synced and renamed before any client runs).
// After the client the process checks the file through the folder it held
// open all along: a file that is missing, not a regular file, or no whole
// database (when the copy is one) gets the copy back, and the file gets its
// mode back; then the copy and the record go.
//
// The copy never goes over anyone's work. A file whose header counts more
// pages than it has may be in the middle of a change by another program (a
// second copy, any SQLite program), or hold a change that a killed one left
// with its journal: SQLite completes or undoes such a change at the next
// opening. So a file that another process holds a lock on (after a short
// wait for the change to end), or that has a journal or write-ahead log
// beside it, is left as it is, and so are the record and the copy, whose
// place is said; an opening that finds the file whole later lets them go.
// Before it is replaced, the file is locked against every other program
// (all of it, for writing), and stays locked until the copy has taken its
// name, so that nobody begins a change in between; the copy takes a free
// name only while it is still free, and swaps out only the very file that
// was judged.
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
// there) is kept for a later opening. A copy or record that is no regular
// file of the user is never opened in a way that could block.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ModusHerstel {

// Whether the file open as fd holds a whole SQLite database as far as its
// header and size tell: SQLite's magic text, a valid page size and payload
// fractions, a size of whole pages, and no fewer pages than the header
// counts. Reads 100 bytes, whatever the file's size.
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
    // or fails); removes the copy and the record. False when the file was
    // put back, or could not be: then the record and its copy stay for the
    // next opening. A file left as it was for that reason keeps its record
    // and copy as well, and is no failure of the operation.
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
// it applied. Each change is logged; gives the paths whose file was put
// back or whose mode was changed.
std::vector<std::string> herstelAchtergelaten();

}  // namespace ModusHerstel
