// The real program started by a test under the virtual display: its start,
// its windows, keys typed as a user types them and its end, driven with
// xdotool. Every wait is on what it waits for (a window shown, the keyboard
// given to it, a menu dropped down, an item selected, the process ended);
// its limit only ends a test that would otherwise hang. Windows are found
// by process and exact title, never as "some other window" of the program;
// shell commands have no pipe whose reader can go before the writer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scherm_beeld.h"
#include "test_env.h"

namespace echtprogramma {

// Output of a shell command (xdotool), without the final line end.
using sorvektest::uitvoer;

// Whether `voorwaarde` came to hold within `maximumMs`, asked every
// `tussenMs`. The limit only ends a test that would otherwise hang.
inline bool wachtOp(const std::function<bool()>& voorwaarde, int maximumMs = 60000,
                    int tussenMs = 50) {
    const auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(maximumMs);
    while (!voorwaarde()) {
        if (std::chrono::steady_clock::now() > einde) return voorwaarde();
        std::this_thread::sleep_for(std::chrono::milliseconds(tussenMs));
    }
    return true;
}

// The lines of a command's output.
inline std::vector<std::string> regels(const std::string& tekst) {
    std::vector<std::string> lijst;
    for (size_t begin = 0; begin < tekst.size();) {
        const size_t eind = std::min(tekst.find('\n', begin), tekst.size());
        if (eind > begin) lijst.push_back(tekst.substr(begin, eind - begin));
        begin = eind + 1;
    }
    return lijst;
}

// Starts the built program with its own runtime folder; its standard error
// is appended to the file fouten. GTK's accessibility bridge stays off: it
// finds its bus through the display (a root window property that any
// earlier run on a display of that number may have left), and where that
// bus's socket has gone (seen on a busy machine) the bridge warns and
// leaks a block on the failed connect, which the leak checker turns into
// a failed exit of the program. Accessibility is not what these tests
// check.
inline pid_t startProgramma(const std::string& runtime, const std::string& fouten) {
    const std::string prog = sorvektest::gebouwdProgramma();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        const int fd = open(fouten.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(fd, 2);
        execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The visible windows of the process with exactly this title. xdotool
// matches a title without regard to case, and the toolkit names the
// program's menus and tooltips "sorvek": the title is compared again here.
inline std::vector<std::string> vensters(pid_t pid, const std::string& titel) {
    std::vector<std::string> gevonden;
    for (const std::string& id :
         regels(uitvoer("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                        " --name '^" + titel + "$' 2>/dev/null")))
        if (uitvoer("xdotool getwindowname " + id + " 2>/dev/null") == titel)
            gevonden.push_back(id);
    return gevonden;
}

// The visible window of the process with this title once it is there
// (empty when none came within `maximumMs`).
inline std::string venster(pid_t pid, const std::string& titel, int maximumMs = 60000,
                           int tussenMs = 100) {
    std::string id;
    wachtOp(
        [&] {
            const std::vector<std::string> lijst = vensters(pid, titel);
            if (!lijst.empty()) id = lijst.front();
            return !id.empty();
        },
        maximumMs, tussenMs);
    return id;
}

// The main window of the given process, once it is on the screen.
inline std::string hoofdVenster(pid_t pid) { return venster(pid, "Sorvek"); }

// The titles of the program's boxes.
const char* const bericht = "Sorvek Information";  // the screen log's box of notices
const char* const taalKeuze = "Please select the application language";
const char* const herstartVraag = "Restart the application";

// Whether the window is on the screen (mapped and viewable).
inline bool zichtbaar(const std::string& venster) {
    return uitvoer("xwininfo -id " + venster + " 2>/dev/null").find("IsViewable") !=
           std::string::npos;
}

// Gives the window the keyboard as a user's click on it does (the window
// manager activates it) and waits until the X server's keyboard focus is
// there: keys typed from then on reach it. (xdotool's `windowactivate
// --sync` waits for the manager's active window, which can be set before
// the focus follows.) False when the focus never came.
inline bool neemToetsenbord(const std::string& venster, int maximumMs = 60000) {
    return wachtOp(
        [&] {
            if (uitvoer("xdotool getwindowfocus 2>/dev/null") == venster) return true;
            uitvoer("xdotool windowactivate " + venster + " 2>/dev/null");
            return false;
        },
        maximumMs);
}

// Keys typed into the window (xdotool's key names) once it holds the
// keyboard; false when it never got it.
inline bool toets(const std::string& venster, const std::string& toetsen) {
    if (!neemToetsenbord(venster)) return false;
    uitvoer("xdotool key --clearmodifiers " + toetsen + " 2>/dev/null");
    return true;
}

// Keys typed into a box once it holds the keyboard; then waits until the
// box has left the screen (the next window looked for is not this one).
inline ::testing::AssertionResult beantwoord(const std::string& box, const std::string& toetsen) {
    if (box.empty()) return ::testing::AssertionFailure() << "no box";
    if (!toets(box, toetsen))
        return ::testing::AssertionFailure() << "the box never got the keyboard";
    if (!wachtOp([&] { return !zichtbaar(box); }))
        return ::testing::AssertionFailure() << "the box stayed after " << toetsen;
    return ::testing::AssertionSuccess();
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

// Waits for the end of the program, at most `maximumMs` (a copy that does not
// end is killed); whether it ended by itself, its wait status in status.
inline bool eindigt(pid_t pid, int* status, int maximumMs = 120000) {
    int stand = 0;
    const bool geeindigd = wachtOp([&] { return waitpid(pid, &stand, WNOHANG) == pid; }, maximumMs);
    if (!geeindigd) {
        kill(pid, SIGKILL);
        waitpid(pid, &stand, 0);
    }
    if (status != nullptr) *status = stand;
    return geeindigd;
}

// Ends the program with Ctrl+Q on its main window once the window holds
// the keyboard, and waits for its end (a program that does not end is
// killed). Whether it ended on Ctrl+Q; its wait status in status.
inline bool beeindig(pid_t pid, const std::string& venster, int* status = nullptr) {
    if (!toets(venster, "ctrl+q")) {
        kill(pid, SIGKILL);
        int stand = 0;
        waitpid(pid, &stand, 0);
        if (status != nullptr) *status = stand;
        return false;
    }
    return eindigt(pid, status);
}

// The copy of the program that an own restart started: once its parent has
// ended it is this process's child (the test makes itself the subreaper,
// PR_SET_CHILD_SUBREAPER), the only copy left. 0 when none came.
inline pid_t nieuweKopie() {
    pid_t kopie = 0;
    wachtOp([&] {
        const std::vector<std::string> kinderen =
            regels(uitvoer("pgrep -P " + std::to_string(getpid()) + " -x sorvek"));
        if (kinderen.size() == 1) kopie = static_cast<pid_t>(std::stol(kinderen.front()));
        return kopie != 0;
    });
    return kopie;
}

// The menu of the process that has dropped down (GTK shows each menu in a
// popup window of its own), empty when none is shown.
inline std::string openMenu(pid_t pid) {
    for (const std::string& id : regels(uitvoer("xdotool search --all --onlyvisible --pid " +
                                                std::to_string(pid) + " --name '' 2>/dev/null")))
        if (uitvoer("xprop -id " + id + " _NET_WM_WINDOW_TYPE 2>/dev/null").find("POPUP_MENU") !=
            std::string::npos)
            return id;
    return {};
}

// A window's place and size on the screen; false when it cannot be asked.
inline bool rechthoek(const std::string& venster, int& x, int& y, int& breedte, int& hoogte) {
    const std::string geometrie = uitvoer("xdotool getwindowgeometry " + venster + " 2>/dev/null");
    return std::sscanf(geometrie.c_str(),
                       "Window %*s Position: %d,%d (screen: %*d) Geometry: %dx%d", &x, &y, &breedte,
                       &hoogte) == 4;
}

// Whether the shown menu has its last item selected: the lowest row of the
// menu that is not plain background (its border and padding) belongs to a
// band of the selection's colour, a strong colour across most of the row
// where a menu's background and text are grey.
inline bool laatsteItemGekozen(const std::string& menu) {
    int x = 0, y = 0, breedte = 0, hoogte = 0;
    if (!rechthoek(menu, x, y, breedte, hoogte) || breedte < 20 || hoogte < 20) return false;
    const SchermBeeld beeld = schermBeeld(x, y, breedte, hoogte);
    if (beeld.breedte != breedte || beeld.hoogte != hoogte) return false;
    auto kleurrijk = [](std::uint32_t p) {
        const int r = static_cast<int>(p >> 16 & 0xff), g = static_cast<int>(p >> 8 & 0xff),
                  b = static_cast<int>(p & 0xff);
        return std::max({r, g, b}) - std::min({r, g, b}) >= 60;
    };
    auto verschilt = [](std::uint32_t p, std::uint32_t q) {
        int som = 0;
        for (int s : {16, 8, 0})
            som += std::abs(static_cast<int>(p >> s & 0xff) - static_cast<int>(q >> s & 0xff));
        return som > 30;
    };
    const int rand = 4;  // the border and the frame of the menu, left and right
    auto gekleurd = [&](int r) {
        int n = 0;
        for (int k = rand; k < breedte - rand; ++k) n += kleurrijk(beeld.punt(k, r));
        return n * 10 >= (breedte - 2 * rand) * 6;
    };
    auto effen = [&](int r) {
        for (int k = rand; k < breedte - rand; ++k)
            if (verschilt(beeld.punt(k, r), beeld.punt(rand, r))) return false;
        return true;
    };
    int r = hoogte - 1;
    while (r >= 0 && !gekleurd(r) && effen(r)) --r;
    int band = 0;
    for (; r >= 0 && gekleurd(r); --r) ++band;
    return band >= 8;
}

// Chooses the last item of the menu at `plaats` (0 the first) of the main
// window's menu bar with the keyboard, as a user does: F10 drops down the
// first menu, each Right the next one (waited for: a popup of its own,
// right of the one before), Up selects the last item (waited for: shown
// selected) and Return chooses it. The menu holds the keyboard from the
// moment it is shown (GTK grabs it), so the keys after F10 go to it.
inline ::testing::AssertionResult kiesLaatsteMenuItem(pid_t pid, const std::string& hoofd,
                                                      int plaats) {
    if (!toets(hoofd, "F10"))
        return ::testing::AssertionFailure() << "the main window never got the keyboard";
    std::string menu;
    if (!wachtOp([&] { return !(menu = openMenu(pid)).empty(); }))
        return ::testing::AssertionFailure() << "F10 dropped down no menu";
    for (int i = 1; i <= plaats; ++i) {
        int x = 0, y = 0, b = 0, h = 0;
        if (!rechthoek(menu, x, y, b, h))
            return ::testing::AssertionFailure() << "menu " << i << " left the screen";
        const std::string vorige = menu;
        uitvoer("xdotool key Right 2>/dev/null");
        int nx = 0;
        if (!wachtOp([&] {
                menu = openMenu(pid);
                return !menu.empty() && menu != vorige && rechthoek(menu, nx, y, b, h) && nx > x;
            }))
            return ::testing::AssertionFailure() << "Right dropped down no menu " << i + 1;
    }
    uitvoer("xdotool key Up 2>/dev/null");
    if (!wachtOp([&] { return laatsteItemGekozen(menu); }))
        return ::testing::AssertionFailure() << "Up selected no last item of menu " << plaats + 1;
    uitvoer("xdotool key Return 2>/dev/null");
    return ::testing::AssertionSuccess();
}

// The copies an own restart starts become this process's children once
// their parent ends (the test makes itself their subreaper); any still
// running when the test ends (after a failure) is killed, so none stays
// for the next test.
struct KinderenOpruimen {
    ~KinderenOpruimen() {
        for (const std::string& kind :
             regels(uitvoer("pgrep -P " + std::to_string(getpid()) + " -x sorvek"))) {
            const pid_t pid = static_cast<pid_t>(std::stol(kind));
            if (kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace echtprogramma
