// SQLite removes a database's journal by its name ("<file>-journal") when a
// transaction ends. When another program has replaced the database file
// under an open connection, that name belongs beside the new file: the
// journal standing there may be another process's, the one that file's
// writer needs to undo its change after a crash (removed, the writer's
// commit fails with "disk I/O error" and a crash leaves the file
// half-written). A connection that ends its transaction on a replaced file
// holds an `EigenJournaal` meanwhile: the journal at that name goes only
// when it is the very file this process had open as its journal when the
// object was made; any other is left where it is.
//
// `installeer` replaces the system call "unlink" of the unix VFS
// (`sqlite3_vfs::xSetSystemCall`); outside such an object it removes as
// before. Installed while the program starts, as sqliteSloten.h is.
#pragma once

#include <string>

namespace SQLiteJournaal {

// Installs the replacement once (later calls do nothing); false when the
// unix VFS could not take it.
bool installeer();

class EigenJournaal {
public:
    // databasePad: the name SQLite uses for the database file
    // (sqlite3_db_filename), whose journal is guarded while the object lives.
    explicit EigenJournaal(const std::string& databasePad);
    ~EigenJournaal();
    EigenJournaal(const EigenJournaal&) = delete;
    EigenJournaal& operator=(const EigenJournaal&) = delete;

    // Whether the journal at the name was this process's own when the
    // object was made.
    bool isEigen() const { return fd >= 0; }

private:
    std::string journaal;
    // A descriptor of this process's own journal (it keeps that file, and
    // so its identity, while SQLite closes its own descriptor before the
    // removal); -1 when the journal at the name was none of this process's.
    int fd = -1;
};

}  // namespace SQLiteJournaal
