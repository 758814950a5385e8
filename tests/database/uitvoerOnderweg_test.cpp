// Outputs on their way (backups, exports, the settings): the list of them
// in the state folder is a safety net that never stops an output; what a
// killed process left is removed at the next start, what a running copy of
// this program is writing never, from whatever path that copy was started;
// every rename reaches the disk with its folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "db_omgeving.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/bestandsConfiguratie.h"
#include "desktop/platform/privaatBestandSchrijver.h"
#include "log_capture.h"
#include "tweede_kopie.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;
namespace Kopieen = AchtergeblevenKopieen;

namespace {

// Every fsync and write of this program passes here: while `mappen` is
// set, the folders flushed are noted ("+" when the file `volg` existed by
// then); in a child that set `stopPijp`, the flush of a file whose path
// holds `stopBij` (a temporary output file, ".sorvek-", unless set), or
// with `stopSchrijvenIn` set the first write into a file of that folder, is
// reported there and the child waits to be killed.
std::vector<std::string>* mappen = nullptr;
std::string volg;
int stopPijp = -1;
std::string stopBij = "/.sorvek-";
std::string stopSchrijvenIn;

std::string padVan(int fd) {
    char buffer[4096];
    const ssize_t n =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool bestaat(const std::string& pad) {
    struct stat info;
    return lstat(pad.c_str(), &info) == 0;
}

// The temporary output files (".sorvek-*") in a folder.
std::vector<std::string> tijdelijkeIn(const std::string& map) {
    std::vector<std::string> uit;
    for (const auto& item : std::filesystem::directory_iterator(map))
        if (item.path().filename().string().rfind(".sorvek-", 0) == 0)
            uit.push_back(item.path().string());
    return uit;
}

class OmgevingsWaarde {
public:
    OmgevingsWaarde(const char* variabele, const std::string& waarde) : naam(variabele) {
        if (const char* oud = getenv(naam)) vorige = oud;
        setenv(naam, waarde.c_str(), 1);
    }
    ~OmgevingsWaarde() { setenv(naam, vorige.c_str(), 1); }

private:
    const char* naam;
    std::string vorige;
};

}  // namespace

extern "C" int fsync(int fd) {
    struct stat info;
    if ((mappen != nullptr || stopPijp >= 0) && fstat(fd, &info) == 0) {
        const std::string pad = padVan(fd);
        if (mappen != nullptr && S_ISDIR(info.st_mode))
            mappen->push_back(pad + (!volg.empty() && bestaat(volg) ? "+" : ""));
        if (stopPijp >= 0 && stopSchrijvenIn.empty() && pad.find(stopBij) != std::string::npos) {
            const char teken = 'k';
            if (syscall(SYS_write, stopPijp, &teken, 1) == 1) pause();
        }
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" ssize_t write(int fd, const void* data, size_t aantal) {
    struct stat info;
    if (stopPijp >= 0 && !stopSchrijvenIn.empty() && fstat(fd, &info) == 0 &&
        S_ISREG(info.st_mode) && padVan(fd).rfind(stopSchrijvenIn + "/", 0) == 0) {
        const char teken = 'k';
        if (syscall(SYS_write, stopPijp, &teken, 1) == 1) pause();
    }
    return syscall(SYS_write, fd, data, aantal);
}

namespace {

// A child that runs werk with the stop above set (stopBij, or with
// schrijfMap the first write into that folder) and is stopped there. Its
// process id, or -1 when it ended without being stopped. stopKind kills it.
pid_t gestoptKind(const std::function<void()>& werk, const std::string& bij,
                  const std::string& schrijfMap = std::string()) {
    int buis[2];
    if (pipe(buis) != 0) return -1;
    const pid_t kind = fork();
    if (kind == 0) {
        close(buis[0]);
        stopPijp = buis[1];
        stopBij = bij;
        stopSchrijvenIn = schrijfMap;
        werk();
        _exit(3);
    }
    close(buis[1]);
    char teken = 0;
    const bool gestopt = read(buis[0], &teken, 1) == 1;
    close(buis[0]);
    if (!gestopt) waitpid(kind, nullptr, 0);
    return gestopt ? kind : -1;
}

void stopKind(pid_t kind) {
    if (kind <= 0) return;
    kill(kind, SIGKILL);
    waitpid(kind, nullptr, 0);
}

}  // namespace

// A list folder that cannot be written (a file in the place of the state
// folder or of the list's folder, a full disk) costs the output nothing:
// the backup and the export are written, a dropped output is still
// removed, and the one message names the state folder, not the target.
TEST(UitvoerOnderweg, AnUnusableStateFolderNeverStopsAnOutput) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2)"), 0);
    sorvektest::TempDir status("sorvek-status");

    struct Geval {
        const char* naam;
        std::string statusMap;
    };
    const std::string alsBestand = status.file("bestand");
    std::ofstream(alsBestand) << "not a folder";
    const std::string lijstAlsBestand = status.file("lijst-bestand");
    std::filesystem::create_directories(lijstAlsBestand + "/Velmora/Sorvek");
    std::ofstream(lijstAlsBestand + "/Velmora/Sorvek/kopieen") << "not a folder";
    std::vector<Geval> gevallen = {{"the state folder is a file", alsBestand},
                                   {"the list's folder is a file", lijstAlsBestand}};
    // A full disk: a small file system whose blocks are all taken.
    const std::string vol = status.file("vol");
    std::filesystem::create_directories(vol);
    struct Koppeling {
        std::string map;
        bool gekoppeld;
        ~Koppeling() {
            if (gekoppeld) umount2(map.c_str(), MNT_DETACH);
        }
    } koppeling{vol, mount("tmpfs", vol.c_str(), "tmpfs", 0, "size=64k") == 0};
    if (koppeling.gekoppeld) {
        std::filesystem::create_directories(vol + "/Velmora/Sorvek/kopieen");
        std::ofstream vuller(vol + "/vuller", std::ios::binary);
        const std::string blok(4096, 'x');
        for (int i = 0; i < 64 && vuller.write(blok.data(), blok.size()); ++i) {
        }
        gevallen.push_back({"the state folder's disk is full", vol});
    } else {
        std::cout << "[ INFO     ] no full disk case: mounting a small file system is not "
                     "allowed here\n";
    }

    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const OmgevingsWaarde statusMap("XDG_STATE_HOME", geval.statusMap);
        const std::string kopie = omgeving.pad(std::string("kopie-") + geval.naam + ".dbso");
        const std::string export_ = omgeving.pad(std::string("export-") + geval.naam + ".csv");
        sorvektest::LogCapture log;
        EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(kopie)), 0);
        EXPECT_EQ(RuweVerbinding(kopie).getal("select count(*) from t"), 2);
        {
            PrivaatBestandSchrijver schrijver(export_);
            ASSERT_TRUE(schrijver.open()) << schrijver.geefFout();
            EXPECT_TRUE(schrijver.schrijf("a;b\n", 4));
            EXPECT_TRUE(schrijver.voltooi()) << schrijver.geefFout();
            PrivaatBestandSchrijver verworpen(omgeving.pad("verworpen.csv"));
            EXPECT_TRUE(verworpen.open());
            EXPECT_TRUE(verworpen.schrijf("geheim", 6));
        }
        EXPECT_EQ(sorvektest::leesHeelBestand(export_), "a;b\n");
        EXPECT_FALSE(bestaat(omgeving.pad("verworpen.csv")));
        EXPECT_EQ(tijdelijkeIn(omgeving.pad("")), std::vector<std::string>{})
            << "the dropped output's temporary file went";
        EXPECT_TRUE(log.fouten().empty()) << log.alles();
        ASSERT_FALSE(log.waarschuwingen().empty());
        for (const std::string& waarschuwing : log.waarschuwingen()) {
            EXPECT_NE(waarschuwing.find("could not be listed in the state folder"),
                      std::string::npos)
                << waarschuwing;
            EXPECT_EQ(waarschuwing.find("for writing"), std::string::npos) << waarschuwing;
        }
    }
}

// Runs only inside the second copy that the next test starts: writes an
// export and makes a private folder, says so, and waits to be killed.
TEST(UitvoerOnderweg, DISABLED_TweedeKopieSchrijft) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP() << "only runs as a started copy";
    setenv("XDG_STATE_HOME", getenv("SORVEK_KIND_STATUS"), 1);
    PrivaatBestandSchrijver schrijver(getenv("SORVEK_KIND_DOEL"));
    Kopieen::PriveMap map(getenv("SORVEK_KIND_TMP"));
    ASSERT_TRUE(schrijver.open());
    ASSERT_TRUE(schrijver.schrijf("label;login;geheim\n", 19));
    ASSERT_FALSE(map.pad().empty());
    std::ofstream(map.pad() + "/SorvekTijdelijk.dbso") << "copy";
    TweedeKopie::meldKlaar();
    pause();
}

// A copy of this program started from another path (here a hard link of
// the test program) is busy with an export and a protected backup: the
// clean-up at a start leaves its files alone; once it is killed, they go.
TEST(UitvoerOnderweg, ARunningCopyFromAnotherPathKeepsItsWork) {
    sorvektest::TempDir map("sorvek-doel");
    sorvektest::TempDir tijdelijk("sorvek-tmp");
    const OmgevingsWaarde a("SORVEK_KIND_DOEL", map.file("export.csv")),
        b("SORVEK_KIND_TMP", tijdelijk.path()), c("SORVEK_KIND_STATUS", getenv("XDG_STATE_HOME"));
    TweedeKopie tweede("UitvoerOnderweg.DISABLED_TweedeKopieSchrijft");
    ASSERT_TRUE(tweede.bezig) << "the second copy never got busy";
    std::vector<std::string> onderweg = tijdelijkeIn(map.path());
    for (const auto& item : std::filesystem::directory_iterator(tijdelijk.path()))
        onderweg.push_back(item.path().string());
    ASSERT_EQ(onderweg.size(), 2u) << "its export's temporary file and its private folder";

    {
        sorvektest::LogCapture log;
        EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()), std::vector<std::string>{});
        EXPECT_TRUE(log.regels().empty()) << log.alles();
        for (const std::string& pad : onderweg) EXPECT_TRUE(bestaat(pad)) << pad;
    }
    tweede.stop();
    EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()).size(), 2u);
    for (const std::string& pad : onderweg) EXPECT_FALSE(bestaat(pad)) << pad;
}

// The settings are written all or nothing through a temporary file beside
// them, which holds the master password's hash: a kill between its flush
// and its rename leaves it, and the next start removes it.
TEST(UitvoerOnderweg, ASettingsSaveKilledOnItsWayLeavesNoTemporaryFile) {
    const std::string bestand =
        std::string(BestandsConfiguratie::gebruikersBestandVoor("Sorvek", "Velmora").utf8_str());
    int buis[2];
    ASSERT_EQ(pipe(buis), 0);
    const pid_t kind = fork();
    if (kind == 0) {
        stopPijp = buis[1];
        BestandsConfiguratie configuratie("Sorvek", "Velmora", wxString(), wxString(), 0);
        configuratie.Write("/Configuratie/Hash", "$2b$12$geheimehashgeheimehash");
        configuratie.Flush();
        _exit(3);
    }
    char teken = 0;
    const bool gestopt = read(buis[0], &teken, 1) == 1;
    kill(kind, SIGKILL);
    waitpid(kind, nullptr, 0);
    close(buis[0]);
    close(buis[1]);
    ASSERT_TRUE(gestopt) << "the save never flushed its temporary file";
    const std::string map = bestand.substr(0, bestand.rfind('/'));
    const std::vector<std::string> achtergelaten = tijdelijkeIn(map);
    ASSERT_EQ(achtergelaten.size(), 1u);
    EXPECT_NE(sorvektest::leesHeelBestand(achtergelaten[0]).find("geheimehash"), std::string::npos);

    sorvektest::TempDir tijdelijk("sorvek-tmp");
    sorvektest::LogCapture log;
    EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()), achtergelaten);
    EXPECT_EQ(tijdelijkeIn(map), std::vector<std::string>{});
    EXPECT_TRUE(log.bevat("left behind was removed: " + achtergelaten[0])) << log.alles();
}

// Every output's rename reaches the disk with its folder: the folder is
// flushed after the file took the target's name.
TEST(UitvoerOnderweg, EveryRenameIsFlushedWithItsFolder) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1)"), 0);
    const std::string map = omgeving.pad("");
    const std::string folder = map.substr(0, map.size() - 1);

    struct Geval {
        const char* naam;
        std::string doel;
        std::function<bool(const std::string&)> schrijf;
    };
    const Geval gevallen[] = {
        {"backup", omgeving.pad("kopie.dbso"),
         [&](const std::string& doel) { return db->kopieerNaar(wxString::FromUTF8(doel)) == 0; }},
        {"export", omgeving.pad("export.csv"),
         [](const std::string& doel) {
             PrivaatBestandSchrijver schrijver(doel);
             return schrijver.open() && schrijver.schrijf("x\n", 2) && schrijver.voltooi();
         }},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        std::vector<std::string> gezien;
        volg = geval.doel;
        mappen = &gezien;
        const bool geschreven = geval.schrijf(geval.doel);
        mappen = nullptr;
        volg.clear();
        EXPECT_TRUE(geschreven);
        EXPECT_NE(std::find(gezien.begin(), gezien.end(), folder + "+"), gezien.end())
            << testing::PrintToString(gezien);
    }
}

// A kill between the writing of a list entry under its hidden name and its
// rename leaves the hidden entry: the next start removes it once nobody
// holds it, and leaves one that a live process is still writing.
TEST(UitvoerOnderweg, AHiddenListEntryLeftByAKillIsRemoved) {
    sorvektest::TempDir map("sorvek-doel");
    sorvektest::TempDir tijdelijk("sorvek-tmp");
    const std::string lijst = Kopieen::lijstMap();
    auto verborgenVan = [&](pid_t pid) {
        std::vector<std::string> uit;
        if (!bestaat(lijst)) return uit;
        for (const auto& item : std::filesystem::directory_iterator(lijst))
            if (item.path().filename().string().rfind("." + std::to_string(pid) + "-", 0) == 0)
                uit.push_back(item.path().string());
        return uit;
    };
    auto schrijfExport = [&]() {
        PrivaatBestandSchrijver schrijver(map.file("export.csv"));
        schrijver.open();
    };
    const pid_t gedood = gestoptKind(schrijfExport, lijst + "/.");
    const pid_t levend = gestoptKind(schrijfExport, lijst + "/.");
    ASSERT_GT(gedood, 0) << "the entry was never flushed under its hidden name";
    ASSERT_GT(levend, 0);
    stopKind(gedood);
    const std::vector<std::string> achtergelaten = verborgenVan(gedood);
    const std::vector<std::string> onderweg = verborgenVan(levend);
    ASSERT_EQ(achtergelaten.size(), 1u);
    ASSERT_EQ(onderweg.size(), 1u);
    EXPECT_EQ(tijdelijkeIn(map.path()), std::vector<std::string>{})
        << "no output file exists before its entry has its name";

    sorvektest::LogCapture log;
    EXPECT_EQ(Kopieen::ruimOp(tijdelijk.path()), std::vector<std::string>{});
    EXPECT_FALSE(bestaat(achtergelaten[0]));
    EXPECT_TRUE(bestaat(onderweg[0])) << "a live process's entry on its way stays";
    stopKind(levend);
    Kopieen::ruimOp(tijdelijk.path());
    EXPECT_FALSE(bestaat(onderweg[0]));
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

// Before the first save over a damaged settings file its old bytes are
// kept in "<file>.damaged", all or nothing: a kill while they are written
// leaves nothing under that name (an empty kept copy would stay for good
// and send the next one to ".damaged-2"), the next start removes the
// temporary file, and the next save keeps them there.
TEST(UitvoerOnderweg, AKeptCopyOfDamagedSettingsIsWrittenAllOrNothing) {
    const std::string bestand =
        std::string(BestandsConfiguratie::gebruikersBestandVoor("Sorvek", "Velmora").utf8_str());
    const std::string map = bestand.substr(0, bestand.rfind('/'));
    const std::string kopie = bestand + ".damaged";
    std::filesystem::create_directories(map);
    const std::string inhoud = "[Configuratie]\nHash=$2b$12$geheimehash\nkapot\n";
    std::ofstream(bestand) << inhoud;
    auto bewaar = []() {
        BestandsConfiguratie configuratie("Sorvek", "Velmora", wxString(), wxString(), 0);
        configuratie.Write("/Configuratie/Nieuw", "ja");
        configuratie.Flush();
    };
    const pid_t kind = gestoptKind(bewaar, std::string(), map);
    ASSERT_GT(kind, 0) << "the save never wrote into the settings' folder";
    stopKind(kind);
    EXPECT_TRUE(!bestaat(kopie) || sorvektest::leesHeelBestand(kopie) == inhoud)
        << "a kept copy exists only whole: \"" << sorvektest::leesHeelBestand(kopie) << "\"";
    EXPECT_EQ(sorvektest::leesHeelBestand(bestand), inhoud);

    sorvektest::TempDir tijdelijk("sorvek-tmp");
    Kopieen::ruimOp(tijdelijk.path());
    EXPECT_EQ(tijdelijkeIn(map), std::vector<std::string>{});
    {
        sorvektest::LogCapture log;
        BestandsConfiguratie configuratie("Sorvek", "Velmora", wxString(), wxString(), 0);
        EXPECT_EQ(configuratie.geefBewaardeKopie().utf8_string(), kopie);
        configuratie.Write("/Configuratie/Nieuw", "ja");
        EXPECT_TRUE(configuratie.Flush()) << log.alles();
    }
    EXPECT_EQ(sorvektest::leesHeelBestand(kopie), inhoud);
    EXPECT_FALSE(bestaat(kopie + "-2"));
}
