/*
 * Runs SQL in a python3 child that keeps one connection open, so a lock taken by one statement
 * lasts until a later statement or the child's end releases it. The constructor starts the child
 * with two pipes as its standard input and output; voerUit then writes one line and reads one line
 * back. Closing the input pipe ends the child's loop, which is how the destructor stops it before
 * waiting for it.
 */
#include "sqlite_proces.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sorvektest {

namespace {

// Reads one statement a line, answers one line, and ends only at the end of
// its input (a write into its input never meets a closed pipe).
const char* const script =
    "import sqlite3, sys\n"
    "for regel in sys.stdin:\n"
    "    try:\n"
    "        if 'c' not in globals():\n"
    "            c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
    "        rij = c.execute(regel).fetchone()\n"
    "        uit = 'ok' if rij is None else str(rij[0])\n"
    "    except sqlite3.OperationalError as fout:\n"
    "        uit = 'locked' if 'locked' in str(fout) else 'error: ' + str(fout)\n"
    "    except Exception as fout:\n"
    "        uit = 'error: ' + str(fout)\n"
    "    print(uit, flush=True)\n";

}  // namespace

SQLiteProces::SQLiteProces(const std::string& bestand) {
    int invoer[2], uitvoer[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child; holding the write end of its own
    // input, it would never see the end of that input, and waitpid in the destructor would not
    // return.
    if (::pipe2(invoer, O_CLOEXEC) != 0) return;
    if (::pipe2(uitvoer, O_CLOEXEC) != 0) {
        ::close(invoer[0]);
        ::close(invoer[1]);
        return;
    }
    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_adddup2(&acties, invoer[0], 0);
    posix_spawn_file_actions_adddup2(&acties, uitvoer[1], 1);
    std::string programma = "python3", optie = "-c", tekst = script, pad = bestand;
    char* argv[] = {programma.data(), optie.data(), tekst.data(), pad.data(), nullptr};
    if (posix_spawnp(&pid, "python3", &acties, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&acties);
    ::close(invoer[0]);
    ::close(uitvoer[1]);
    naar = invoer[1];
    van = uitvoer[0];
}

SQLiteProces::~SQLiteProces() {
    if (naar >= 0) ::close(naar);  // end of input: the script ends
    if (van >= 0) ::close(van);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
}

std::string SQLiteProces::voerUit(const std::string& sql) {
    if (pid <= 0) return "no answer";
    const std::string regel = sql + "\n";
    if (::write(naar, regel.data(), regel.size()) != static_cast<ssize_t>(regel.size()))
        return "no answer";
    std::string antwoord;
    for (;;) {
        // A minute at most: the statements never wait for a lock.
        pollfd wacht{van, POLLIN, 0};
        if (::poll(&wacht, 1, 60000) <= 0) return "no answer";
        char teken;
        // One byte at a time, so nothing past the line end is taken and no buffer has to outlive
        // the call.
        if (::read(van, &teken, 1) != 1) return "no answer";
        if (teken == '\n') return antwoord;
        antwoord += teken;
    }
}

std::string SQLiteProces::magSchrijven(const std::string& bestand) {
    SQLiteProces ander(bestand);
    // "begin immediate" asks for the write lock without changing any data; the rollback gives it
    // back.
    const std::string antwoord = ander.voerUit("begin immediate");
    if (antwoord == "ok") ander.voerUit("rollback");
    return antwoord;
}

}  // namespace sorvektest
