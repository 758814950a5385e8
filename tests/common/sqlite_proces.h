// Another process on a database file: python3's sqlite3 module, SQLite with
// its own plain POSIX locks, as any other program that opens the file. It
// is driven statement by statement, so it can hold a lock (a transaction
// left open) while this process acts, and never waits for a lock (busy
// timeout 0, statements committed by themselves unless a "begin" opened a
// transaction).
#pragma once

#include <sys/types.h>

#include <string>

namespace sorvektest {

class SQLiteProces {
public:
    explicit SQLiteProces(const std::string& bestand);
    ~SQLiteProces();  // ends the process (what it left open is rolled back)
    SQLiteProces(const SQLiteProces&) = delete;
    SQLiteProces& operator=(const SQLiteProces&) = delete;

    // Runs one statement (one line): "ok", the first column of the first row
    // when there is one, "locked" when SQLite answered busy ("database is
    // locked"), else "error: <SQLite's message>"; "no answer" when the
    // process did not answer.
    std::string voerUit(const std::string& sql);

    // In a process of its own: whether it may begin a write at once.
    // "ok" or "locked" (or an error).
    static std::string magSchrijven(const std::string& bestand);

private:
    pid_t pid = -1;
    int naar = -1;
    int van = -1;
};

}  // namespace sorvektest
