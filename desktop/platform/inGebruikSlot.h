// Whether a database file is open for writing in a running copy of this
// program, from a lock that copy holds on the file itself while it has the
// file open, and that the kernel releases when the copy ends however it
// ends. The executable a process runs says nothing of it: a copy started
// from another path, or from a copied executable, is the same program.
//
// The lock is an open file description lock (F_OFD_SETLK) for reading on
// one byte of the file that SQLite never locks (SQLite locks bytes
// 0x40000000 to 0x400001FF of a database file), held on a descriptor of
// its own. It neither touches SQLite's locks nor depends on them: the two
// ranges never meet, and each lock belongs to an open file description of
// its own (SQLite's too, sqliteSloten.h), which no open or close of another
// descriptor of the file releases. The descriptor is opened right after
// SQLite opened the file and closed after it closed it, and a file this
// process already has open is asked through the descriptor it has open
// (which sees every holder but this connection). Copies that both write
// (the user went on read-write) each hold a shared lock; a question asks
// whether a lock for writing could be placed, which any holder prevents.
// On NFS the lock is a byte-range lock on the server as well, so another
// computer's copy is seen too.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class InGebruikSlot {
public:
    enum class Stand {
        vrij,         // nobody else holds the lock
        gehouden,     // another open of the file holds it (a copy that writes it)
        ontoetsbaar,  // the lock cannot be asked for (the file cannot be opened,
                      // or its file system has no such locks)
    };

    InGebruikSlot() = default;
    ~InGebruikSlot();
    InGebruikSlot(const InGebruikSlot&) = delete;
    InGebruikSlot& operator=(const InGebruikSlot&) = delete;

    // Opens the file pad and, with schrijvend, holds the lock on it from now
    // on (what was held is let go first). A file open without the lock (a
    // read-only connection) is still asked through this descriptor. False
    // when the lock cannot be held; the descriptor then stays open until
    // laatLos all the same (the file is still asked through it).
    bool neem(const std::string& pad, bool schrijvend);
    // Lets the lock go and closes the descriptor.
    void laatLos();
    bool isGenomen() const { return genomen; }

    // Whether another open of the held file holds the lock besides this one;
    // `ontoetsbaar` when none is held here.
    Stand geefAndereHouders() const;
    // The writer's lock: the same kind of lock on the next byte, held by a
    // connection from the moment it writes the file (its write marker was
    // checked and it went on read-write) to its close, and let go inside
    // the close's last transaction. The in-use lock also covers a copy that
    // is still asking its user; this one tells whether a copy that writes
    // the file is left. Both on the descriptor opened by neem.
    bool neemSchrijverSlot();
    void laatSchrijverSlotLos();
    // Whether another open of the file holds the writer's lock.
    Stand geefAndereSchrijvers() const;
    // Whether anybody holds the lock on the file pad, this process included
    // (a file open here is asked through the descriptor open here).
    static Stand geefStand(const std::string& pad);

    // Whether the path pad still names the file held open here (the same
    // device and inode): another program may have removed the file, or put
    // another file in its place, while this descriptor (and SQLite's) still
    // holds the one that no longer has that name.
    enum class Naam {
        zelfde,    // the path names the file open here
        ander,     // another file stands at the path
        weg,       // no file stands at the path
        onbekend,  // nothing is held here, or the path cannot be asked for
    };
    Naam vergelijkPad(const std::string& pad) const;

    // The database files this process has open (every connection to a file
    // holds an object of this class from opening to close): device and inode
    // of each, and the path its descriptor names now (symlinks resolved, as
    // SQLite resolves them for the files it keeps beside one). Nothing is
    // opened to tell it.
    struct GeopendBestand {
        dev_t apparaat;
        ino_t inode;
        std::string pad;
    };
    static std::vector<GeopendBestand> geefGeopend();

private:
    int fd = -1;
    bool genomen = false;
};
