// How the configuration file is written and read: replaced all or nothing
// (never removed first, whole after a kill in the middle), and a damaged
// file read as far as it goes without a toolkit assertion.
#include <gtest/gtest.h>

#include "desktop/h/velmoraWxConfig.h"
#include "log_capture.h"
#include "test_env.h"

#include <wx/debug.h>

#include <fstream>
#include <memory>
#include <random>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::unique_ptr<BestandsConfiguratie> open() {
    return std::make_unique<BestandsConfiguratie>("Sorvek", "Velmora", "", "",
                                                  wxCONFIG_USE_GLOBAL_FILE);
}

std::string gebruikersMap() { return sorvektest::configuratieMap() + "/Velmora"; }
std::string gebruikersBestand() { return gebruikersMap() + "/Sorvek.conf"; }

int modus(const std::string& pad) {
    struct stat info;
    return ::stat(pad.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

void schrijfBestand(const std::string& pad, const std::string& inhoud) {
    std::ofstream(pad, std::ios::binary) << inhoud;
}

// Toolkit assertions counted instead of shown (a debug build would stop).
class AssertTeller {
public:
    AssertTeller() {
        aantal() = 0;
        vorige = wxSetAssertHandler([](const wxString&, int, const wxString&,
                                       const wxString& conditie, const wxString& melding) {
            ++aantal();
            ADD_FAILURE() << "toolkit assertion: " << conditie << " " << melding;
        });
    }
    ~AssertTeller() { wxSetAssertHandler(vorige); }
    static int& aantal() {
        static int n = 0;
        return n;
    }

private:
    wxAssertHandler_t vorige;
};

}  // namespace

TEST(ConfiguratieBestand, IsReplacedByARenameAndNeverRemovedFirst) {
    {
        auto config = open();
        config->Write("/Proef/Waarde", "oud");
    }
    ASSERT_EQ(modus(gebruikersBestand()), 0600);
    const std::string link = gebruikersMap() + "/oude-kopie";
    ASSERT_EQ(::link(gebruikersBestand().c_str(), link.c_str()), 0);

    const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0);
    ASSERT_GE(inotify_add_watch(inotify, gebruikersMap().c_str(), IN_DELETE | IN_MOVED_TO), 0);
    {
        auto config = open();
        config->Write("/Proef/Waarde", "nieuw");
        ASSERT_TRUE(config->Flush());
    }
    std::vector<std::string> verwijderd, hernoemd;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(inotify, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            const std::string naam = e->len ? e->name : "";
            ((e->mask & IN_DELETE) ? verwijderd : hernoemd).push_back(naam);
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(inotify);
    EXPECT_EQ(std::count(verwijderd.begin(), verwijderd.end(), "Sorvek.conf"), 0);
    EXPECT_EQ(std::count(hernoemd.begin(), hernoemd.end(), "Sorvek.conf"), 1);
    EXPECT_EQ(modus(gebruikersBestand()), 0600);
    EXPECT_EQ(open()->Read("/Proef/Waarde", ""), "nieuw");
    // The old file itself was never rewritten.
    EXPECT_NE(sorvektest::leesHeelBestand(link).find("Waarde=oud"), std::string::npos);
}

// The settings hold no clear secret: saving them never depends on the
// folder where copies on their way are listed (a full or read-only state
// folder must not cost the settings).
TEST(ConfiguratieBestand, IsSavedWithoutTheStateFolder) {
    const std::string geenMap = sorvektest::configuratieMap() + "/een-bestand";
    schrijfBestand(geenMap, "no folder can be made below a file");
    const char* vorige = getenv("XDG_STATE_HOME");
    const std::string bewaard = vorige ? vorige : "";
    setenv("XDG_STATE_HOME", geenMap.c_str(), 1);
    {
        auto config = open();
        config->Write("/Proef/Waarde", "bewaard");
        EXPECT_TRUE(config->Flush());
    }
    if (vorige) setenv("XDG_STATE_HOME", bewaard.c_str(), 1); else unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(open()->Read("/Proef/Waarde", ""), "bewaard");
}

TEST(ConfiguratieBestand, AKillWhileSavingLeavesTheOldOrTheNewFileWhole) {
    const wxString a(wxString('a', 200000)), b(wxString('b', 150000));
    {
        auto config = open();
        config->Write("/Proef/Waarde", a);
    }
    std::mt19937 toeval(12345);
    for (int ronde = 0; ronde < 25; ++ronde) {
        const pid_t kind = fork();
        if (kind == 0) {
            auto config = open();
            for (int i = 0;; ++i) {
                config->Write("/Proef/Waarde", i % 2 ? a : b);
                config->Flush();
            }
        }
        ASSERT_GT(kind, 0);
        ::usleep(static_cast<useconds_t>(2000 + toeval() % 20000));
        ::kill(kind, SIGKILL);
        ::waitpid(kind, nullptr, 0);
        ASSERT_EQ(modus(gebruikersBestand()), 0600) << "round " << ronde;
        const wxString waarde = open()->Read("/Proef/Waarde", "");
        ASSERT_TRUE(waarde == a || waarde == b)
            << "round " << ronde << ": " << waarde.length() << " characters";
    }
}

TEST(ConfiguratieBestand, ADamagedFileIsReadAsFarAsItGoes) {
    struct Geval {
        const char* naam;
        std::string inhoud;
        std::vector<std::pair<const char*, const char*>> waarden;  // key, value read
    };
    static const char ruisBytes[] = "\xff\xfe\x00\x01[\x80=\x81\n\x9b[]=\n=\x02\n";
    const std::string ruis(ruisBytes, sizeof ruisBytes - 1);
    const std::vector<Geval> gevallen = {
        {"repeated group header",
         "[Operationeel]\nZoekterm=mail\n[Gebruikersinstellingen]\nEncoding=774\n[Operationeel]\nAutoLoguit=120\n",
         {{"/Operationeel/Zoekterm", "mail"},
          {"/Operationeel/AutoLoguit", "120"},
          {"/Gebruikersinstellingen/Encoding", "774"}}},
        {"header repeated in another case and form",
         "[Configuratie/Database]\nDBPad=/data/k.dbso\n[configuratie//database/]\nIsAlleenLezenDB=1\n",
         {{"/Configuratie/Database/DBPad", "/data/k.dbso"},
          {"/Configuratie/Database/IsAlleenLezenDB", "1"}}},
        {"lines without a key",
         "[Proef]\n=leeg\nzonder is\nWaarde=goed\n[half\n",
         {{"/Proef/Waarde", "goed"}}},
        {"random bytes around settings",
         ruis + "[Proef]\nWaarde=goed\n" + ruis + "[Proef]\nAnder=ook\n",
         {{"/Proef/Waarde", "goed"}, {"/Proef/Ander", "ook"}}},
    };
    for (const Geval& geval : gevallen) {
        sorvektest::nieuweConfiguratieMap();
        ::mkdir(gebruikersMap().c_str(), 0700);
        schrijfBestand(gebruikersBestand(), geval.inhoud);
        AssertTeller asserts;
        {
            sorvektest::LogCapture log;
            VelmoraWxConfig config("Sorvek", "Velmora", wxEmptyString);
            for (const auto& [sleutel, waarde] : geval.waarden)
                EXPECT_EQ(config.Read(sleutel, "<missing>").utf8_string(), waarde)
                    << geval.naam << " " << sleutel;
            ASSERT_EQ(log.waarschuwingen().size(), 1u) << geval.naam << ": " << log.alles();
            EXPECT_NE(log.waarschuwingen()[0].find("were ignored"), std::string::npos)
                << log.alles();
            EXPECT_NE(log.waarschuwingen()[0].find(gebruikersBestand()), std::string::npos)
                << log.alles();
            config.Write("/Proef/Nieuw", "ja");
        }
        EXPECT_EQ(AssertTeller::aantal(), 0) << geval.naam;
        // Written back clean: the next start reads it without a word.
        sorvektest::LogCapture log;
        VelmoraWxConfig config("Sorvek", "Velmora", wxEmptyString);
        EXPECT_TRUE(log.regels().empty()) << geval.naam << ": " << log.alles();
        for (const auto& [sleutel, waarde] : geval.waarden)
            EXPECT_EQ(config.Read(sleutel, "<missing>").utf8_string(), waarde)
                << geval.naam << " " << sleutel;
        EXPECT_EQ(config.Read("/Proef/Nieuw", ""), "ja") << geval.naam;
    }
}

TEST(ConfiguratieBestand, ADamagedSystemFileIsReadButNeverWritten) {
    const std::string map = sorvektest::systeemConfiguratieMap() + "/Velmora";
    ::mkdir(map.c_str(), 0755);
    const std::string inhoud = "[Proef]\nWaarde=systeem\n=x\n[Proef]\nAnder=ook\n";
    schrijfBestand(map + "/Sorvek.conf", inhoud);
    AssertTeller asserts;
    sorvektest::LogCapture log;
    {
        VelmoraWxConfig config("Sorvek", "Velmora", wxEmptyString);
        EXPECT_EQ(config.Read("/Proef/Waarde", ""), "systeem");
        EXPECT_EQ(config.Read("/Proef/Ander", ""), "ook");
    }
    EXPECT_EQ(log.waarschuwingen().size(), 1u) << log.alles();
    EXPECT_EQ(AssertTeller::aantal(), 0);
    EXPECT_EQ(sorvektest::leesHeelBestand(map + "/Sorvek.conf"), inhoud);
}
