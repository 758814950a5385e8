// The real program started by a test under the virtual display: its start,
// its main window and its end through Ctrl+Q, driven with xdotool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_env.h"

namespace echtprogramma {

// Output of a shell command (xdotool), without the final line end.
using sorvektest::uitvoer;

// Starts the built program with its own runtime folder; its standard error
// is appended to the file fouten.
inline pid_t startProgramma(const std::string& runtime, const std::string& fouten) {
    const std::string prog = sorvektest::gebouwdProgramma();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const int fd = open(fouten.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(fd, 2);
        execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The visible main window of the given process, once it is there (empty
// when it did not come within a minute).
inline std::string hoofdVenster(pid_t pid) {
    std::string venster;
    for (int i = 0; i < 600 && venster.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        venster = uitvoer("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                          " --name '^Sorvek$' 2>/dev/null | head -n 1");
    }
    return venster;
}

// Ends the program with Ctrl+Q on its main window (tried five times, ten
// seconds each, for a busy machine); a program that does not end is
// killed. Whether it ended on Ctrl+Q; its wait status in status.
inline bool beeindig(pid_t pid, const std::string& venster, int* status = nullptr) {
    int stand = 0;
    bool geeindigd = false;
    for (int poging = 0; poging < 5 && !geeindigd; ++poging) {
        uitvoer("xdotool windowactivate --sync " + venster +
                " key --clearmodifiers ctrl+q 2>/dev/null");
        for (int i = 0; i < 100 && !geeindigd; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            geeindigd = waitpid(pid, &stand, WNOHANG) == pid;
        }
    }
    if (!geeindigd) {
        kill(pid, SIGKILL);
        waitpid(pid, &stand, 0);
    }
    if (status != nullptr) *status = stand;
    return geeindigd;
}

// A visible window of the program other than the main window and its
// tooltips (a dialog or message box), once there is one.
inline std::string anderVenster(const std::string& hoofd, int maximumMs = 30000) {
    for (int i = 0; i < maximumMs / 100; ++i) {
        const std::string lijst = uitvoer(
            "for w in $(xdotool search --onlyvisible --classname "
            "'^sorvek$' 2>/dev/null); do [ \"$w\" != " +
            hoofd +
            " ] && [ \"$(xdotool getwindowname $w)\" != sorvek ] && "
            "echo $w; done | head -n 1");
        if (!lijst.empty()) return lijst;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

inline void toets(const std::string& venster, const std::string& toetsen) {
    uitvoer("xdotool windowactivate --sync " + venster + " key --clearmodifiers --delay 150 " +
            toetsen + " 2>/dev/null");
}

// Whether the window is on the screen.
inline bool zichtbaar(const std::string& venster) {
    return !uitvoer("xdotool search --onlyvisible --classname '^sorvek$' 2>/dev/null | grep -x " +
                    venster)
                .empty();
}

// Waits until the window has left the screen (a box answered), at most
// `maximumMs`: the next window looked for is then not this one.
inline bool wachtTotWeg(const std::string& venster, int maximumMs = 60000) {
    for (int i = 0; i < maximumMs / 100; ++i) {
        if (!zichtbaar(venster)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !zichtbaar(venster);
}

// Keys typed into a box; then waits until the box has gone.
inline bool beantwoord(const std::string& box, const std::string& toetsen) {
    toets(box, toetsen);
    return wachtTotWeg(box);
}

// Waits until a menu of the program has dropped down (the keyboard is then
// the menu's), at most `maximumMs`.
inline bool menuOpen(pid_t pid, int maximumMs = 10000) {
    for (int i = 0; i < maximumMs / 100; ++i) {
        const std::string menu = uitvoer(
            "for w in $(xdotool search --onlyvisible --pid " + std::to_string(pid) +
            " --name '^sorvek$' 2>/dev/null); do xprop -id $w _NET_WM_WINDOW_TYPE 2>/dev/null | "
            "grep -q POPUP_MENU && echo $w; done | head -n 1");
        if (!menu.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A wait status in words: the exit code, or the signal that ended the
// process.
inline std::string alsTekst(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ")";
    return "wait status " + std::to_string(status);
}

// Whether the process ended with success; otherwise how it ended and its
// standard error (the file fouten).
inline ::testing::AssertionResult geslaagd(int status, const std::string& fouten) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the program ended with " << alsTekst(status) << "; its standard error:\n"
           << sorvektest::leesHeelBestand(fouten);
}

// Gives the window the keyboard as a user's click on it does (the window
// manager activates it) and waits until the X server's keyboard focus is
// there, at most a minute: keys typed from then on reach it.
inline bool neemToetsenbord(const std::string& venster) {
    for (int i = 0; i < 1200; ++i) {
        if (uitvoer("xdotool getwindowfocus 2>/dev/null") == venster) return true;
        uitvoer("xdotool windowactivate " + venster + " 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Waits for the end of the program, at most `maximumMs` (a copy that does not
// end is killed); whether it ended by itself, its wait status in status.
inline bool eindigt(pid_t pid, int* status, int maximumMs = 60000) {
    for (int i = 0; i < maximumMs / 100; ++i) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, status, 0);
    return false;
}

// The copies an own restart starts become this process's children once
// their parent ends (the test makes itself their subreaper); any still
// running when the test ends (after a failure) is killed, so none stays
// for the next test.
struct KinderenOpruimen {
    ~KinderenOpruimen() {
        const std::string kinderen = uitvoer("pgrep -P " + std::to_string(getpid()) + " -x sorvek");
        for (size_t begin = 0; begin < kinderen.size();) {
            const size_t eind = std::min(kinderen.find('\n', begin), kinderen.size());
            const pid_t kind = static_cast<pid_t>(std::stol(kinderen.substr(begin, eind - begin)));
            if (kill(kind, SIGKILL) == 0) waitpid(kind, nullptr, 0);
            begin = eind + 1;
        }
    }
};

}  // namespace echtprogramma
