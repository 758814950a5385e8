// A second copy of this very test program, started from another path (a
// hard link beside it, or a copy where no link can be made; with
// Soort::kopie always a byte-identical copy, another executable file of
// the same program; with Soort::zelfde from the very path of this one): it
// runs one disabled
// test, which calls meldKlaar() once it is busy and then waits until
// stop() (or the object's end) kills it. Its environment is this process's
// (set variables of your own before the start).
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "test_env.h"

extern char** environ;

class TweedeKopie {
public:
    enum class Soort { link, kopie, zelfde };
    // test: "Suite.DISABLED_Name".
    explicit TweedeKopie(const std::string& test, Soort soort = Soort::link)
        : map("sorvek-tweede") {
        char eigen[4096];
        const ssize_t n = readlink("/proc/self/exe", eigen, sizeof eigen - 1);
        if (n <= 0) return;
        eigen[n] = '\0';
        // A hard link beside the program (one file system), removed at the
        // end; a copy where no link can be made.
        programma = std::filesystem::path(eigen).parent_path().string() + "/.tweede_kopie-" +
                    std::to_string(getpid());
        gelinkt = soort == Soort::link && link(eigen, programma.c_str()) == 0;
        if (soort == Soort::zelfde) {
            programma = eigen;
        } else if (!gelinkt) {
            programma = map.file("tweede_kopie");
            std::error_code fout;
            std::filesystem::copy_file(eigen, programma, fout);
            chmod(programma.c_str(), 0700);
        }
        const std::string klaar = map.file("klaar");
        setenv("SORVEK_KIND_KLAAR", klaar.c_str(), 1);
        std::string filter = "--gtest_filter=" + test;
        std::string ookUit = "--gtest_also_run_disabled_tests";
        char* argv[] = {programma.data(), filter.data(), ookUit.data(), nullptr};
        const int gestart = posix_spawn(&pid, programma.c_str(), nullptr, nullptr, argv, environ);
        unsetenv("SORVEK_KIND_KLAAR");
        if (gestart != 0) {
            pid = -1;
            return;
        }
        // Until it is ready, at most a minute: only a copy that hangs takes so long.
        for (int i = 0; i < 6000 && !bezig; ++i) {
            bezig = ::access(klaar.c_str(), F_OK) == 0;
            if (!bezig) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TweedeKopie() {
        stop();
        if (gelinkt) unlink(programma.c_str());
    }
    TweedeKopie(const TweedeKopie&) = delete;
    TweedeKopie& operator=(const TweedeKopie&) = delete;

    // Kills the copy (SIGKILL) and removes the private folders it made.
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
        const std::string wortel = sorvektest::leesHeelBestand(map.file("klaar"));
        std::error_code fout;
        if (wortel.find("/sorvek-proc") != std::string::npos)
            std::filesystem::remove_all(wortel, fout);
    }

    // Inside a test: whether this is the started copy.
    static bool isGestart() { return std::getenv("SORVEK_KIND_KLAAR") != nullptr; }
    // Inside the started copy: says that it is busy.
    static void meldKlaar() {
        const char* klaar = std::getenv("SORVEK_KIND_KLAAR");
        if (klaar == nullptr) return;
        // The private root this test program made at its start, for the
        // starter to remove.
        std::ofstream(klaar) << std::filesystem::path(std::getenv("HOME")).parent_path().string();
    }

    pid_t pid = -1;
    bool bezig = false;    // it called meldKlaar()
    bool gelinkt = false;  // the same executable file (a hard link), not a copy
    std::string programma;

private:
    sorvektest::TempDir map;
};
