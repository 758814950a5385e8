// The locks SQLite holds on a database file, held so that no other
// descriptor of this process can take them away.
//
// SQLite's unix VFS locks a file with POSIX record locks (F_SETLK). Those
// belong to the process, and the kernel drops every one of them as soon as
// the process closes ANY descriptor of the file: the toolkit's file chooser
// (GLib opens a listed file whose name gives it no certain type, such as a
// hard link or symlink of the database, to read its head), a library, or a
// check that opens the file by another name would leave the file open to
// other writers while a change is pending here.
//
// `installeer` replaces two system calls of the unix VFS
// (`sqlite3_vfs::xSetSystemCall`, shared by every unix VFS): "fcntl", so
// that SQLite's F_SETLK, F_SETLKW and F_GETLK become open file description
// locks (F_OFD_SETLK, F_OFD_SETLKW, F_OFD_GETLK), and "close", to learn when
// SQLite lets go of a file. An open file description lock belongs to the
// description it was taken on; a close of another descriptor leaves it, and
// it conflicts with other processes' POSIX locks as well as with their open
// file description locks, so other copies of this program and any other
// SQLite program lock each other out exactly as before.
//
// SQLite shares the locks of one file among the connections of a process
// (the first shared lock is taken through one connection's descriptor,
// later ones are only counted, and the last release may go through another
// connection's descriptor). So every lock of one file (device and inode) is
// taken on ONE description of this layer, opened again from the first
// SQLite descriptor that locks the file (for reading and writing where the
// file allows it, close-on-exec): the connections of this process share
// one owner, as they did with POSIX locks. That description is closed when
// SQLite has closed the last of its descriptors that locked the file, which
// SQLite does only once no connection of the process holds a lock on it (it
// keeps a connection's descriptor open until then), or, for its shared
// memory file, to let its locks go with it, as a POSIX close did. F_GETLK
// goes through the same description, so the process's own locks are not
// reported as conflicting. A child made by fork() holds none of these locks
// (as with POSIX locks): it closes its copies of the descriptions at once.
// A program started by exec gets none (close-on-exec). Where the kernel or
// the file system refuses open file description locks (EINVAL), the POSIX
// lock is taken on the same description, as SQLite takes it itself.
//
// Install before the first connection opens: a connection that locked a
// file with POSIX locks would mix the two kinds. Every program that links
// this file installs it while it starts (a static initializer), and
// `SQLite3Basis` calls it before it opens a connection.
#pragma once

namespace SQLiteSloten {

// Installs the replacements once (later calls do nothing); false when the
// unix VFS could not take them, and SQLite keeps its POSIX locks.
bool installeer();

}  // namespace SQLiteSloten
