// A backup killed on its way leaves a plain copy of the database behind:
// beside the target, or in the protected backup's private folder. The next
// start removes such leftovers of processes that are gone, and only those.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "db_omgeving.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/privaatBestandSchrijver.h"
#include "levend_kind.h"
#include "log_capture.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;
namespace Kopieen = AchtergeblevenKopieen;

namespace {

bool bestaat(const std::string& pad) {
    struct stat info;
    return lstat(pad.c_str(), &info) == 0;
}

std::vector<std::string> vermeldingenVan(pid_t pid) {
    std::vector<std::string> uit;
    const wxString map = wxString::FromUTF8(Kopieen::lijstMap());
    if (!wxDirExists(map)) return uit;
    for (wxString naam = wxFindFirstFile(map + "/" + std::to_string(pid) + "-*"); !naam.empty();
         naam = wxFindNextFile())
        uit.push_back(naam.utf8_string());
    return uit;
}

class Achtergebleven : public testing::Test {
protected:
    void SetUp() override {
        bron = omgeving.maakBestand("bron.dbso", {1, 2, 3});
        omgeving.bewaarInstellingen(bron);
    }

    // A child that copies the database into doel (or, with priveMap, into a
    // private folder as the protected backup does) while this process holds
    // the source locked, killed once its copy exists. Gives the copy's path.
    std::string kopieerEnDood(const std::string& doel, bool priveMap) {
        int klaar[2], verder[2];
        if (pipe(klaar) != 0 || pipe(verder) != 0) return std::string();
        const pid_t kind = fork();
        if (kind == 0) {
            auto db = omgeving.verbind();
            std::string pad = doel;
            std::optional<Kopieen::PriveMap> map;  // held until the kill
            if (priveMap) pad = map.emplace(tijdelijk.path()).pad() + "/SorvekTijdelijk.dbso";
            char teken = 'k';
            if (write(klaar[1], &teken, 1) != 1 || read(verder[0], &teken, 1) != 1) _exit(3);
            db->zetWachttijd(60000);
            _exit(db->kopieerNaar(wxString::FromUTF8(pad)));
        }
        char teken = 0;
        EXPECT_EQ(read(klaar[0], &teken, 1), 1);
        RuweVerbinding slot(bron);
        EXPECT_EQ(slot.voerUit("begin exclusive"), SQLITE_OK);
        EXPECT_EQ(write(verder[1], &teken, 1), 1);
        std::string kopie;
        for (int i = 0; i < 6000 && kopie.empty(); ++i) {  // a minute: only a hang ends it
            for (const std::string& vermelding : vermeldingenVan(kind)) {
                std::string regel;
                std::getline(std::ifstream(vermelding), regel);
                if (!regel.empty() && bestaat(regel)) kopie = regel;
            }
            if (kopie.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(kind, SIGKILL);
        int stand = 0;
        waitpid(kind, &stand, 0);
        EXPECT_TRUE(WIFSIGNALED(stand)) << "killed in the middle of its backup";
        slot.voerUit("rollback");
        for (int* buis : {klaar, verder}) {
            close(buis[0]);
            close(buis[1]);
        }
        dood = kind;
        return kopie;
    }

    Omgeving omgeving;
    sorvektest::TempDir tijdelijk{"sorvek-tmp"};  // plays the temporary folder
    std::string bron;
    pid_t dood = 0;
};

}  // namespace

TEST_F(Achtergebleven, WhatAKilledBackupLeftIsRemovedAtTheNextStart) {
    struct Geval {
        const char* naam;
        bool priveMap;
    };
    for (const Geval geval : {Geval{"plain backup", false}, Geval{"protected backup", true}}) {
        SCOPED_TRACE(geval.naam);
        const std::string doel = omgeving.pad("kopie.dbso");
        const std::string kopie = kopieerEnDood(doel, geval.priveMap);
        ASSERT_FALSE(kopie.empty()) << "the child's copy was never seen";
        const std::string map = kopie.substr(0, kopie.rfind('/'));
        std::ofstream(kopie + "-journal") << "journal";
        ASSERT_TRUE(bestaat(kopie));
        EXPECT_FALSE(bestaat(doel));

        sorvektest::LogCapture log;
        const std::vector<std::string> weg = Kopieen::ruimOp(tijdelijk.path());
        EXPECT_FALSE(bestaat(kopie));
        EXPECT_FALSE(bestaat(kopie + "-journal"));
        EXPECT_TRUE(vermeldingenVan(dood).empty()) << "the list entry went too";
        if (geval.priveMap) {
            EXPECT_FALSE(bestaat(map)) << "the private folder went";
            EXPECT_TRUE(log.bevat("private folder with a copy of the database")) << log.alles();
        } else {
            EXPECT_TRUE(bestaat(map));
        }
        EXPECT_TRUE(log.bevat("left behind was removed: " + kopie))
            << log.alles();
        EXPECT_FALSE(weg.empty());
        EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()), std::vector<std::string>{})
            << "nothing left the second time";
    }
}

// Only this program's own names, only of processes that are gone: a copy
// that another running copy is making and its private folder (both held
// by it), files of similar names and a file that a list entry names but
// that is no copy of ours stay.
TEST_F(Achtergebleven, OtherFilesAndLiveProcessesAreLeftAlone) {
    LevendKind kortstondig;
    const pid_t weg = kortstondig.pid;
    kortstondig.stop();
    const std::string tmp = tijdelijk.path();

    // A live process with a copy on its way and a private folder.
    int buis[2];
    ASSERT_EQ(pipe(buis), 0);
    const pid_t levend = fork();
    if (levend == 0) {
        Kopieen::OnvoltooideKopie kopie;
        Kopieen::PriveMap map(tmp);
        if (!kopie.maak(omgeving.pad("kopie.dbso")) || map.pad().empty()) _exit(3);
        std::ofstream(map.pad() + "/SorvekTijdelijk.dbso") << "in use";
        const std::string paden = kopie.pad() + "\n" + map.pad() + "\n";
        if (write(buis[1], paden.data(), paden.size()) != static_cast<ssize_t>(paden.size()))
            _exit(3);
        pause();
        _exit(0);
    }
    close(buis[1]);
    std::string paden;
    char buffer[4096];
    for (ssize_t n; (n = read(buis[0], buffer, sizeof buffer)) > 0;) {
        paden.append(buffer, static_cast<size_t>(n));
        if (std::count(paden.begin(), paden.end(), '\n') == 2) break;
    }
    close(buis[0]);
    const std::string onderweg = paden.substr(0, paden.find('\n'));
    const std::string levendeMap =
        paden.substr(onderweg.size() + 1, paden.size() - onderweg.size() - 2);
    auto stopLevend = [&]() {
        kill(levend, SIGKILL);
        waitpid(levend, nullptr, 0);
    };
    if (onderweg.empty() || levendeMap.empty()) stopLevend();
    ASSERT_FALSE(onderweg.empty());
    ASSERT_FALSE(levendeMap.empty());

    const std::string oudeVorm = tmp + "/SorvekTijdelijkXy12Ab";
    ASSERT_EQ(mkdir(oudeVorm.c_str(), 0700), 0);
    const std::string bestandMetMapNaam =
        tmp + "/SorvekTijdelijk-" + std::to_string(weg) + "-abcdef";
    std::ofstream(bestandMetMapNaam) << "a file, not a folder";
    const std::string gelijkend = omgeving.pad(".sorvek-q1w2e3");
    std::ofstream(gelijkend) << "not listed";
    const std::string andereNaam = omgeving.pad("belangrijk.dbso");
    std::ofstream(andereNaam) << "named by a forged entry";
    // An entry of a process that is gone naming a file that is none of our
    // copies.
    const std::string lijst = Kopieen::lijstMap();
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(lijst), 0700, wxPATH_MKDIR_FULL));
    std::ofstream(lijst + "/" + std::to_string(weg) + "-Pp0Oo9") << andereNaam << "\n";

    sorvektest::LogCapture log;
    EXPECT_EQ(Kopieen::ruimOp(tmp), std::vector<std::string>{});
    EXPECT_TRUE(log.regels().empty()) << log.alles();
    for (const std::string& pad : {levendeMap + "/SorvekTijdelijk.dbso", oudeVorm,
                                   bestandMetMapNaam, gelijkend, andereNaam, onderweg})
        EXPECT_TRUE(bestaat(pad)) << pad;
    EXPECT_EQ(vermeldingenVan(levend).size(), 1u) << "the live process's entry stays";
    EXPECT_TRUE(vermeldingenVan(weg).empty());

    // Once that process has gone too, its copy goes.
    stopLevend();
    EXPECT_EQ(Kopieen::ruimOp(tmp).size(), 2u);
    EXPECT_FALSE(bestaat(onderweg));
    EXPECT_FALSE(bestaat(levendeMap));
}

// Every all-or-nothing output (exports, restored files) is listed while its
// temporary file exists: a writer killed half way leaves clear text beside
// the target, which the next start removes; a finished or dropped output
// leaves no entry.
TEST_F(Achtergebleven, WhatAKilledWriterLeftIsRemovedAtTheNextStart) {
    const std::string doel = omgeving.pad("export.csv");
    {
        PrivaatBestandSchrijver klaar(doel);
        ASSERT_TRUE(klaar.open());
        ASSERT_TRUE(klaar.schrijf("a;b\n", 4));
        ASSERT_TRUE(klaar.voltooi());
        PrivaatBestandSchrijver verworpen(omgeving.pad("ander.csv"));
        ASSERT_TRUE(verworpen.open());
    }
    EXPECT_TRUE(vermeldingenVan(getpid()).empty());

    int klaar[2];
    ASSERT_EQ(pipe(klaar), 0);
    const pid_t kind = fork();
    if (kind == 0) {
        PrivaatBestandSchrijver schrijver(doel + ".nieuw");
        const char teken = 'k';
        if (!schrijver.open() || !schrijver.schrijf("label;login;geheim\n", 19) ||
            write(klaar[1], &teken, 1) != 1)
            _exit(3);
        pause();
        _exit(0);
    }
    char teken = 0;
    const bool geschreven = read(klaar[0], &teken, 1) == 1;
    const std::vector<std::string> vermeldingen = vermeldingenVan(kind);
    kill(kind, SIGKILL);
    waitpid(kind, nullptr, 0);
    close(klaar[0]);
    close(klaar[1]);
    ASSERT_TRUE(geschreven);
    ASSERT_EQ(vermeldingen.size(), 1u) << "the temporary file is listed while it exists";
    std::string kopie;
    std::getline(std::ifstream(vermeldingen[0]), kopie);
    ASSERT_TRUE(bestaat(kopie));

    sorvektest::LogCapture log;
    EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()), std::vector<std::string>{kopie});
    EXPECT_FALSE(bestaat(kopie));
    EXPECT_TRUE(bestaat(doel)) << "the finished output stays";
    EXPECT_TRUE(log.bevat("left behind was removed: " + kopie)) << log.alles();
}

namespace {

// XDG_STATE_HOME of this process for as long as the object lives.
class StatusMap {
public:
    explicit StatusMap(const std::string& map) {
        if (const char* oud = getenv("XDG_STATE_HOME")) vorige = oud;
        setenv("XDG_STATE_HOME", map.c_str(), 1);
    }
    ~StatusMap() { setenv("XDG_STATE_HOME", vorige.c_str(), 1); }
    StatusMap(const StatusMap&) = delete;
    StatusMap& operator=(const StatusMap&) = delete;

private:
    std::string vorige;
};

void schrijf(const std::string& pad, const std::string& tekst) { std::ofstream(pad) << tekst; }

size_t telRegelsMet(const sorvektest::LogCapture& log, const std::string& fragment) {
    return static_cast<size_t>(
        std::count_if(log.regels().begin(), log.regels().end(), [&](const sorvektest::LogRegel& r) {
            return r.tekst.find(fragment) != std::string::npos;
        }));
}

}  // namespace

// A list folder that is a link (to the user's own folder or to one open to
// everybody), another user's, or open to others is not used: the clean-up
// removes nothing found through it, an output lists nothing in it, and it
// is said once, naming the folder and why.
TEST_F(Achtergebleven, AListFolderThatIsNotTheUsersOwnIsNotUsed) {
    LevendKind kortstondig;
    const std::string weg = std::to_string(kortstondig.pid);
    kortstondig.stop();
    const bool root = geteuid() == 0;

    struct Geval {
        const char* naam;
        bool link;            // the list folder is a link to a folder elsewhere
        mode_t modus;         // of the folder holding the entries
        bool andereEigenaar;  // that folder belongs to nobody
        const char* reden;
    };
    std::vector<Geval> gevallen = {
        {"a link to the user's own folder", true, 0700, false, "symbolic link"},
        {"a link to a folder open to everybody", true, 0777, false, "symbolic link"},
        {"a folder open to everybody", false, 0777, false, "other users may write"},
        {"a folder its group may write in", false, 0770, false, "other users may write"}};
    if (root)
        gevallen.push_back({"another user's folder", false, 0700, true, "another user"});
    else
        std::cout << "[ INFO     ] no case of another user's folder: not run as root\n";

    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        sorvektest::TempDir status("sorvek-status");
        const StatusMap statusMap(status.path());
        const std::string lijst = Kopieen::lijstMap();
        ASSERT_TRUE(
            wxFileName::Mkdir(wxString::FromUTF8(lijst).BeforeLast('/'), 0700, wxPATH_MKDIR_FULL));
        const std::string map = geval.link ? status.file("elders") : lijst;
        ASSERT_EQ(mkdir(map.c_str(), 0700), 0);
        if (geval.link) {
            ASSERT_EQ(symlink(map.c_str(), lijst.c_str()), 0);
        }

        // Files named like entries, one naming a file of this user that is
        // named like a copy.
        const std::string genoemd = omgeving.pad(".sorvek-abcdef");
        schrijf(genoemd, "not a copy of this program");
        const std::vector<std::string> namen = {weg + "-abcdef", "." + weg + "-abcdef",
                                                "999999-ZZZZZZ", "1234-abcdef"};
        for (const std::string& naam : namen) schrijf(map + "/" + naam, genoemd + "\n");
        ASSERT_EQ(chmod(map.c_str(), geval.modus), 0);
        if (geval.andereEigenaar) {
            ASSERT_EQ(chown(map.c_str(), 65534, 65534), 0);
        }

        sorvektest::LogCapture log;
        EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()), std::vector<std::string>{});
        EXPECT_TRUE(bestaat(genoemd));
        for (const std::string& naam : namen) EXPECT_TRUE(bestaat(map + "/" + naam)) << naam;

        // An output goes on unlisted, and lists nothing there.
        for (const char* doel : {"export.csv", "kopie.dbso"}) {
            Kopieen::OnvoltooideKopie kopie;
            ASSERT_TRUE(kopie.maak(omgeving.pad(doel)));
            EXPECT_FALSE(kopie.isVermeld());
            EXPECT_TRUE(bestaat(kopie.pad()));
            unlink(kopie.pad().c_str());
        }
        std::vector<std::string> inhoud;
        for (const auto& item : std::filesystem::directory_iterator(map))
            inhoud.push_back(item.path().filename().string());
        EXPECT_EQ(inhoud.size(), namen.size()) << testing::PrintToString(inhoud);

        EXPECT_EQ(telRegelsMet(log, "is not used for the list of temporary files"), 1u)
            << log.alles();
        EXPECT_TRUE(log.bevat(lijst)) << log.alles();
        EXPECT_TRUE(log.bevat(geval.reden)) << log.alles();
        unlink(genoemd.c_str());
        if (geval.andereEigenaar) {
            EXPECT_EQ(chown(map.c_str(), getuid(), getgid()), 0);
        }
        EXPECT_EQ(chmod(map.c_str(), 0700), 0);
    }
}

// A list folder that is a link to a file, or to nothing, is refused as a
// link to a folder is: said once for all outputs (it was said for every
// temporary file, as a list that could not be written), and nothing is
// made where it points.
TEST_F(Achtergebleven, AListFolderThatIsALinkToNoFolderIsSaidOnce) {
    for (const bool naarBestand : {true, false}) {
        SCOPED_TRACE(naarBestand ? "a link to a file" : "a dangling link");
        sorvektest::TempDir status("sorvek-status");
        const StatusMap statusMap(status.path());
        const std::string lijst = Kopieen::lijstMap();
        ASSERT_TRUE(
            wxFileName::Mkdir(wxString::FromUTF8(lijst).BeforeLast('/'), 0700, wxPATH_MKDIR_FULL));
        const std::string doel = status.file("elders");
        if (naarBestand) schrijf(doel, "a file of the user");
        ASSERT_EQ(symlink(doel.c_str(), lijst.c_str()), 0);

        sorvektest::LogCapture log;
        EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()), std::vector<std::string>{});
        for (const char* uitvoer : {"export.csv", "kopie.dbso", "dump.sql"}) {
            Kopieen::OnvoltooideKopie kopie;
            ASSERT_TRUE(kopie.maak(omgeving.pad(uitvoer)));
            EXPECT_FALSE(kopie.isVermeld());
            unlink(kopie.pad().c_str());
        }
        EXPECT_EQ(telRegelsMet(log, "is not used for the list of temporary files"), 1u)
            << log.alles();
        EXPECT_EQ(telRegelsMet(log, "symbolic link"), 1u) << log.alles();
        EXPECT_EQ(log.waarschuwingen().size(), 1u) << log.alles();
        struct stat info;
        if (naarBestand) {
            ASSERT_EQ(lstat(doel.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            std::string inhoud;
            std::getline(std::ifstream(doel), inhoud);
            EXPECT_EQ(inhoud, "a file of the user");
        } else {
            EXPECT_FALSE(bestaat(doel));
        }
    }
}

// In the user's own list, an entry of a process that is gone removes only a
// regular file of this user in the very folder it names, reached without
// following a link; a copy made in a folder reached through a link is still
// found and removed.
TEST_F(Achtergebleven, AnEntryRemovesOnlyARegularFileOfTheUserInTheFolderItNames) {
    LevendKind kortstondig;
    const std::string weg = std::to_string(kortstondig.pid);
    kortstondig.stop();
    const std::string lijst = Kopieen::lijstMap();
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(lijst), 0700, wxPATH_MKDIR_FULL));

    const std::string map = omgeving.pad("doelen");
    const std::string andere = omgeving.pad("andere");
    for (const std::string& m : {map, andere}) ASSERT_EQ(mkdir(m.c_str(), 0700), 0);
    ASSERT_EQ(symlink(andere.c_str(), (map + "/link").c_str()), 0);
    const std::string doelwit = andere + "/belangrijk";
    schrijf(doelwit, "the user's file");

    struct Geval {
        const char* naam;
        std::string vermeld;  // the path the entry names
        std::string blijft;   // a file that must stay
    };
    const std::string elders = andere + "/.sorvek-Aa1Bb2";
    schrijf(elders, "in another folder");
    const std::string link = map + "/.sorvek-Cc3Dd4";
    ASSERT_EQ(symlink(doelwit.c_str(), link.c_str()), 0);
    const std::string journaalLink = map + "/.sorvek-Ee5Ff6";
    schrijf(journaalLink, "a copy");
    ASSERT_EQ(symlink(doelwit.c_str(), (journaalLink + "-journal").c_str()), 0);
    std::vector<Geval> gevallen = {
        {"a link named like a copy", link, doelwit},
        {"a link on the way to the folder", map + "/link/.sorvek-Aa1Bb2", elders},
        {"a way back up in the folder", map + "/../andere/.sorvek-Aa1Bb2", elders}};
    if (geteuid() == 0) {
        const std::string vreemd = map + "/.sorvek-Gg7Hh8";
        schrijf(vreemd, "another user's");
        ASSERT_EQ(chown(vreemd.c_str(), 65534, 65534), 0);
        gevallen.push_back({"another user's file", vreemd, vreemd});
    }
    int i = 0;
    for (const Geval& geval : gevallen)
        schrijf(lijst + "/" + weg + "-Zz" + std::to_string(1000 + i++), geval.vermeld + "\n");
    schrijf(lijst + "/" + weg + "-Yy1000", journaalLink + "\n");

    // A copy of a process that is gone, made in a folder reached through a
    // link: it is listed, and found.
    int buis[2];
    ASSERT_EQ(pipe(buis), 0);
    const pid_t kind = fork();
    if (kind == 0) {
        Kopieen::OnvoltooideKopie kopie;
        const char teken = 'k';
        if (!kopie.maak(map + "/link/export.csv") || !kopie.isVermeld() ||
            write(buis[1], &teken, 1) != 1)
            _exit(3);
        pause();
        _exit(0);
    }
    char teken = 0;
    const bool gemaakt = read(buis[0], &teken, 1) == 1;
    kill(kind, SIGKILL);
    waitpid(kind, nullptr, 0);
    close(buis[0]);
    close(buis[1]);
    ASSERT_TRUE(gemaakt);

    sorvektest::LogCapture log;
    const std::vector<std::string> verwijderd = Kopieen::ruimOp(tijdelijk.path());
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        EXPECT_TRUE(bestaat(geval.blijft));
        EXPECT_EQ(std::count(verwijderd.begin(), verwijderd.end(), geval.vermeld), 0);
    }
    EXPECT_TRUE(bestaat(link)) << "a link is no copy of this program";
    EXPECT_TRUE(bestaat(journaalLink + "-journal"));
    EXPECT_FALSE(bestaat(journaalLink)) << "the copy itself is a regular file of the user";

    // What must go, went: the copy in the folder behind the link.
    std::vector<std::string> over;
    for (const auto& item : std::filesystem::directory_iterator(andere))
        over.push_back(item.path().filename().string());
    std::sort(over.begin(), over.end());
    EXPECT_EQ(over, (std::vector<std::string>{".sorvek-Aa1Bb2", "belangrijk"}));
    EXPECT_EQ(verwijderd.size(), 2u) << testing::PrintToString(verwijderd);
    EXPECT_TRUE(log.bevat("left behind was removed: " + andere + "/.sorvek-")) << log.alles();
    EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()), std::vector<std::string>{});
}
