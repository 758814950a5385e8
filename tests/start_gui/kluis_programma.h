// The real program on a database file with a master password, driven as a
// user drives it (echt_programma.h): unlocked with its password, an account
// added through the entry dialog's keys. What the file holds once the
// program has ended is read with a connection of the test's own, and the
// next start is watched for the question about a copy that still writes the
// file. An X display of the test's own (EigenScherm) can be killed under
// the program.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "db_omgeving.h"
#include "echt_programma.h"
#include "sorvek_omgeving.h"
#include "test_env.h"

extern char** environ;

namespace kluisprogramma {

using namespace echtprogramma;

// Titles of the program's windows.
const char* const wachtwoordVraag = "Enter Password";
const char* const nieuwAccount = "New Login";
// The question of a start that finds another copy's write marker.
const char* const markeringVraag = "The database file is already opened in read-write mode.";

// No key repeats on the display while it lives: the X server repeats a key
// held longer than its delay, and on a busy machine xdotool can be held up
// between a key's press and its release (a Tab typed twice moves on two
// fields). Xlib is loaded with the toolkit; its functions are looked up.
class ZonderToetsHerhaling {
public:
    ZonderToetsHerhaling();
    ~ZonderToetsHerhaling();
    ZonderToetsHerhaling(const ZonderToetsHerhaling&) = delete;
    ZonderToetsHerhaling& operator=(const ZonderToetsHerhaling&) = delete;

private:
    bool herhaalde = false;
};

// The titles of the process's visible windows, for a failure's message.
inline std::string alleTitels(pid_t pid) {
    std::string titels;
    for (const std::string& id : regels(uitvoer("xdotool search --all --onlyvisible --pid " +
                                                std::to_string(pid) + " --name '' 2>/dev/null")))
        titels += "\"" + uitvoer("xdotool getwindowname " + id + " 2>/dev/null") + "\" ";
    return titels;
}

// Text typed into the window once it holds the keyboard.
inline bool typ(const std::string& venster, const std::string& tekst) {
    if (!neemToetsenbord(venster)) return false;
    uitvoer("xdotool type --clearmodifiers --delay 20 -- '" + tekst + "' 2>/dev/null");
    return true;
}

// A folder with the settings of a user who chose the language, declined the
// system's key ring, has the entry dialog repeat a typed password itself
// and keeps one database (an empty file the program starts; in the folder,
// or at `pad`) under the tests' master password.
struct Kluis {
    explicit Kluis(const char* naam, const std::string& pad = std::string())
        : map(naam), db(pad.empty() ? map.file("kluis.dbso") : pad) {
        std::ofstream(db).close();
        ::chmod(db.c_str(), 0600);
        ::mkdir(runtime.c_str(), 0700);
        sorvektest::schrijfConfiguratie("/Operationeel/EersteKeer/TaalGekozen", "1");
        sorvektest::schrijfConfiguratie("/Operationeel/GebruikSecretStoreAlGevraagd", "1");
        sorvektest::schrijfConfiguratie(
            "/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan", "0");
        sorvektest::schrijfConfiguratie("/Configuratie/Botan/HashedPWD", sorvektest::meesterHash());
        sorvektest::schrijfConfiguratie("/Configuratie/IngaveDialoog/AutoEchoStand", "1");
        sorvektest::schrijfConfiguratie("/Configuratie/Database/DBPad", wxString::FromUTF8(db));
    }
    // The program, its allocations' stacks unwound through the libraries
    // (eight frames): GLib leaves its first table of quarks behind once a
    // run has made more than it holds (the entry dialog and one of GTK's own
    // dialogs), which tests/lsan.supp knows only by the loader's frames
    // beneath it.
    pid_t start() const {
        const char* gezet = std::getenv("ASAN_OPTIONS");
        const std::string vorig = gezet ? gezet : "";
        const std::string diep = "fast_unwind_on_malloc=0:malloc_context_size=8";
        ::setenv("ASAN_OPTIONS", (vorig.empty() ? diep : vorig + ":" + diep).c_str(), 1);
        const pid_t pid = startProgramma(runtime, fouten);
        if (gezet)
            ::setenv("ASAN_OPTIONS", vorig.c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
        return pid;
    }
    std::string journaal() const { return db + "-journal"; }

    sorvektest::TempDir map;
    std::string db;
    std::string runtime = map.file("run");
    std::string fouten = map.file("stderr");
};

// Ctrl+X on the main window and the master password typed into its box.
inline ::testing::AssertionResult ontgrendel(pid_t pid, const std::string& hoofd) {
    if (!toets(hoofd, "ctrl+x")) return ::testing::AssertionFailure() << "no keyboard for Ctrl+X";
    const std::string box = venster(pid, wachtwoordVraag);
    if (box.empty())
        return ::testing::AssertionFailure()
               << "Ctrl+X asked for no password; shown: " << alleTitels(pid);
    if (!typ(box, sorvektest::meesterWachtwoord))
        return ::testing::AssertionFailure() << "the password box never got the keyboard";
    return beantwoord(box, "Return");
}

// A new account through Ctrl+N and the entry dialog's keys, once the
// dialog has taken it: the change is pending (its journal is beside the
// file). The label field has the focus; Tab goes on to the login and the
// password, which the dialog repeats itself. (The dialog puts its own order
// of Tab in place at its first idle moment; keys that come before it, on a
// busy machine, follow GTK's order, which from the password leads
// elsewhere.) OK is the dialog's default once the form changed and takes
// Return once the dialog has found the form valid, when it has handled the
// keys: Return is typed again while the dialog stays.
inline ::testing::AssertionResult voegToe(pid_t pid, const std::string& hoofd, const Kluis& kluis,
                                          const std::string& label) {
    if (!toets(hoofd, "ctrl+n")) return ::testing::AssertionFailure() << "no keyboard for Ctrl+N";
    const std::string dialoog = venster(pid, nieuwAccount);
    if (dialoog.empty())
        return ::testing::AssertionFailure()
               << "Ctrl+N opened no entry dialog; shown: " << alleTitels(pid);
    bool eerste = true;
    for (const std::string& veld : {label, std::string("jan"), std::string("geheim-7")}) {
        if (!eerste && !toets(dialoog, "Tab"))
            return ::testing::AssertionFailure() << "the entry dialog lost the keyboard";
        if (!typ(dialoog, veld))
            return ::testing::AssertionFailure() << "the entry dialog never got the keyboard";
        eerste = false;
    }
    for (int poging = 0; poging < 30 && zichtbaar(dialoog); ++poging) {
        if (!toets(dialoog, "Return")) break;
        wachtOp([&] { return !zichtbaar(dialoog); }, 3000);
    }
    if (zichtbaar(dialoog)) return ::testing::AssertionFailure() << "OK never took the account";
    if (!wachtOp([&] { return ::access(kluis.journaal().c_str(), F_OK) == 0; }))
        return ::testing::AssertionFailure() << "no change pending after the entry dialog";
    return ::testing::AssertionSuccess();
}

// What the file holds: read only once no journal is left beside it (a
// connection would play a left journal back).
struct Inhoud {
    bool journaal = false;
    std::vector<std::string> labels;
    long long markering = -1;
    std::string heel;
};

inline Inhoud lees(const Kluis& kluis) {
    Inhoud inhoud;
    inhoud.journaal = ::access(kluis.journaal().c_str(), F_OK) == 0;
    dbtest::RuweVerbinding bestand(kluis.db, true);
    inhoud.labels = bestand.teksten("select label from Accounts order by label");
    inhoud.markering = bestand.getal("pragma user_version");
    const std::vector<std::string> controle = bestand.teksten("pragma integrity_check");
    inhoud.heel = controle.empty() ? "" : controle.front();
    return inhoud;
}

// Whether the file holds the account, whole, with the write marker taken
// back and the change committed (no journal).
inline ::testing::AssertionResult bewaard(const Kluis& kluis, const std::string& label) {
    const Inhoud inhoud = lees(kluis);
    auto fout = ::testing::AssertionFailure();
    bool goed = true;
    if (inhoud.journaal) goed = false, fout << "a journal is left beside the file; ";
    bool gevonden = false;
    for (const std::string& l : inhoud.labels) gevonden = gevonden || l == label;
    if (!gevonden) goed = false, fout << "the account " << label << " is not in the file; ";
    if (inhoud.markering != 0)
        goed = false, fout << "the write marker is " << inhoud.markering << "; ";
    if (inhoud.heel != "ok") goed = false, fout << "integrity check: " << inhoud.heel << "; ";
    return goed ? ::testing::AssertionSuccess() : fout;
}

// Whether the end of the program wrote its settings: the time it stopped,
// and the database it had open.
inline ::testing::AssertionResult instellingenBewaard(const Kluis& kluis) {
    if (sorvektest::leesConfiguratie("/Statistiek/StopDatum").empty())
        return ::testing::AssertionFailure() << "no stop date in the settings";
    const wxString pad = sorvektest::leesConfiguratie("/Configuratie/Database/DBPad");
    if (pad != wxString::FromUTF8(kluis.db))
        return ::testing::AssertionFailure() << "the database path is now " << pad;
    return ::testing::AssertionSuccess();
}

// The next start asks nothing about the file: Ctrl+X brings the password
// box (not the question about a copy that still writes the file, which
// would come first); the box is cancelled and the program quits with Ctrl+Q
// and success.
inline ::testing::AssertionResult volgendeStartVraagtNiets(const Kluis& kluis) {
    const pid_t pid = kluis.start();
    const std::string hoofd = hoofdVenster(pid);
    if (hoofd.empty() || !toets(hoofd, "ctrl+x")) {
        eindigt(pid, nullptr, 0);
        return ::testing::AssertionFailure() << "the next start showed no main window";
    }
    std::string box;
    bool vraag = false;
    wachtOp([&] {
        vraag = !vensters(pid, markeringVraag).empty();
        const std::vector<std::string> lijst = vensters(pid, wachtwoordVraag);
        if (!lijst.empty()) box = lijst.front();
        return vraag || !box.empty();
    });
    if (vraag || box.empty()) {
        eindigt(pid, nullptr, 0);
        return ::testing::AssertionFailure()
               << (vraag ? "the next start asked about a copy that writes the file"
                         : "the next start brought no password box");
    }
    if (auto antwoord = beantwoord(box, "Escape"); !antwoord) {
        eindigt(pid, nullptr, 0);
        return antwoord;
    }
    int status = 0;
    if (!beeindig(pid, hoofd, &status))
        return ::testing::AssertionFailure() << "the next start did not end on Ctrl+Q";
    return geslaagd(status, kluis.fouten);
}

// The process number a hook or a child wrote into pad; 0 while none.
inline pid_t leesProces(const std::string& pad) {
    std::ifstream bestand(pad);
    long id = 0;
    return bestand >> id ? static_cast<pid_t>(id) : 0;
}

// Whether the process has ended (gone, or a zombie nobody reaped).
inline bool isGeeindigd(pid_t id) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string regel;
    if (!std::getline(stat, regel)) return true;
    const size_t haak = regel.rfind(')');
    return haak != std::string::npos && regel.compare(haak + 2, 1, "Z") == 0;
}

// An X display of the test's own (Xvfb on the first free number) with a
// window manager on it. While it lives, whatever the test starts (the
// program, xdotool) uses it; the test program's own windows stay on the
// display it started with. Its server can be killed under them.
class EigenScherm {
public:
    explicit EigenScherm(const sorvektest::TempDir& map) {
        const char* vorig = std::getenv("DISPLAY");
        vorigeDisplay = vorig ? vorig : "";
        int pijp[2];
        if (::pipe(pijp) != 0) return;
        const std::string fd = std::to_string(pijp[1]);
        // No key repeats (-r), as ZonderToetsHerhaling on the test's display.
        const char* const serverArgv[] = {"Xvfb", "-displayfd",   fd.c_str(),  "-screen",
                                          "0",    "1280x1024x24", "-nolisten", "tcp",
                                          "-r",   nullptr};
        posix_spawn_file_actions_t acties;
        posix_spawn_file_actions_init(&acties);
        posix_spawn_file_actions_addclose(&acties, pijp[0]);
        posix_spawn_file_actions_addopen(&acties, 2, map.file("xvfb").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int gestart = posix_spawnp(&server, "Xvfb", &acties, nullptr,
                                         const_cast<char* const*>(serverArgv), environ);
        posix_spawn_file_actions_destroy(&acties);
        ::close(pijp[1]);
        std::string nummer;
        char teken = 0;
        while (gestart == 0 && ::read(pijp[0], &teken, 1) == 1 && teken != '\n') nummer += teken;
        ::close(pijp[0]);
        if (gestart != 0) server = -1;
        if (nummer.empty()) return;
        ::setenv("DISPLAY", (":" + nummer).c_str(), 1);
        // The manager, ready once it announces itself on the root window.
        const char* const managerArgv[] = {"openbox", "--sm-disable", nullptr};
        posix_spawn_file_actions_init(&acties);
        posix_spawn_file_actions_addopen(&acties, 2, map.file("openbox").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawnp(&manager, "openbox", &acties, nullptr,
                         const_cast<char* const*>(managerArgv), environ) != 0)
            manager = -1;
        posix_spawn_file_actions_destroy(&acties);
        gereed = manager > 0 && wachtOp([] {
                     return uitvoer("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                                .find("window id") != std::string::npos;
                 });
    }
    ~EigenScherm() {
        doodServer();
        if (manager > 0) {
            ::kill(manager, SIGTERM);
            ::waitpid(manager, nullptr, 0);
        }
    }
    EigenScherm(const EigenScherm&) = delete;
    EigenScherm& operator=(const EigenScherm&) = delete;

    bool isGereed() const { return gereed; }
    // The X server killed (SIGKILL); the test's commands use the display it
    // started with again.
    void doodServer() {
        if (server > 0) {
            ::kill(server, SIGKILL);
            ::waitpid(server, nullptr, 0);
            server = -1;
        }
        if (!vorigeDisplay.empty()) ::setenv("DISPLAY", vorigeDisplay.c_str(), 1);
    }

private:
    std::string vorigeDisplay;
    pid_t server = -1;
    pid_t manager = -1;
    bool gereed = false;
};

}  // namespace kluisprogramma
