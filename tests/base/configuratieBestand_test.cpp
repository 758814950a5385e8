// How the configuration file is written and read: replaced all or nothing
// (never removed first, whole after a kill in the middle), and a damaged
// file read as far as it goes without a toolkit assertion.
#include <gtest/gtest.h>

#include "desktop/h/velmoraWxConfig.h"
#include "log_capture.h"
#include "test_env.h"

#include <wx/debug.h>

#include <fstream>
#include <filesystem>
#include <memory>
#include <pwd.h>
#include <random>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes settings to a configuration file in a test folder, reads them back through new objects
// and inspects the bytes, the mode and the folder events on disk. A config object mostly lives in
// a block of its own, because its destructor saves what is still unsaved and the checks after the
// block need the finished file. Each call of open() reads from disk again, so a value found that
// way was really stored. The tests of damaged files prepare the bytes first, then compare the
// values read, the messages logged and the copy kept. Two tests fork, so that a kill or a change
// of user stays outside the test process.
std::unique_ptr<BestandsConfiguratie> open() {
    return std::make_unique<BestandsConfiguratie>("Sorvek", "Velmora", "", "",
                                                  wxCONFIG_USE_GLOBAL_FILE);
}

std::string gebruikersMap() { return sorvektest::configuratieMap() + "/Velmora"; }
std::string gebruikersBestand() { return gebruikersMap() + "/Sorvek.conf"; }

// Gives only the permission bits, or -1 when the file cannot be examined; -1 equals no mode, so a
// missing file fails a comparison with 0600.
int modus(const std::string& pad) {
    struct stat info;
    return ::stat(pad.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// on return. The length comes from the string, which lets NUL bytes through.
void schrijfBestand(const std::string& pad, const std::string& inhoud) {
    std::ofstream(pad, std::ios::binary) << inhoud;
}

// Toolkit assertions counted instead of shown (a debug build would stop).
class AssertTeller {
public:
    // The count is shared by all objects of this class, so each new one starts it again at zero.
    AssertTeller() {
        aantal() = 0;
        // The handler is a plain function pointer, so this lambda can capture nothing and reaches
        // the count through the static function.
        vorige = wxSetAssertHandler([](const wxString&, int, const wxString&,
                                       const wxString& conditie, const wxString& melding) {
            ++aantal();
            ADD_FAILURE() << "toolkit assertion: " << conditie << " " << melding;
        });
    }
    // Puts the earlier handler back, also when an ASSERT leaves the test early.
    ~AssertTeller() { wxSetAssertHandler(vorige); }
    static int& aantal() {
        static int n = 0;
        return n;
    }

private:
    wxAssertHandler_t vorige;
};

}  // namespace

// Three things together show the rename: the folder events, a second link to the old file, and the
// mode of the new one.
TEST(ConfiguratieBestand, IsReplacedByARenameAndNeverRemovedFirst) {
    {
        auto config = open();
        config->Write("/Proef/Waarde", "oud");
    }
    ASSERT_EQ(modus(gebruikersBestand()), 0600);
    // A hard link keeps the old file reachable after its name has gone to the new one. Had the
    // save rewritten the file in place, "nieuw" would show through this link.
    const std::string link = gebruikersMap() + "/oude-kopie";
    ASSERT_EQ(::link(gebruikersBestand().c_str(), link.c_str()), 0);

    // Without IN_NONBLOCK the read loop below would wait for ever once the queue is empty; now
    // read returns -1 and the loop ends.
    const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0);
    // The watch begins after the first save and the link, so only the second save is recorded.
    ASSERT_GE(inotify_add_watch(inotify, gebruikersMap().c_str(), IN_DELETE | IN_MOVED_TO), 0);
    {
        auto config = open();
        config->Write("/Proef/Waarde", "nieuw");
        ASSERT_TRUE(config->Flush());
    }
    std::vector<std::string> verwijderd, hernoemd;
    // The bytes are read as inotify_event structures, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(inotify, buffer, sizeof buffer)) > 0;) {
        // One read can return several events of different sizes. Each is a fixed header followed
        // by len bytes of name, padding included, so the step to the next is the sum of both.
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // An event without a name has len 0, and then there is no name to read.
            const std::string naam = e->len ? e->name : "";
            ((e->mask & IN_DELETE) ? verwijderd : hernoemd).push_back(naam);
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(inotify);
    EXPECT_EQ(std::count(verwijderd.begin(), verwijderd.end(), "Sorvek.conf"), 0);
    // Exactly one: Flush saved the change, so the destructor after it must not save a second time.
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
    // The state folder is set to a regular file. That stops root as well, whom a read-only folder
    // would not stop.
    const std::string geenMap = sorvektest::configuratieMap() + "/een-bestand";
    schrijfBestand(geenMap, "no folder can be made below a file");
    // The text is copied because setenv can make the pointer from getenv invalid. Afterwards the
    // pointer only tells whether the variable was set at all, as unset and empty are not the same.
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
    // The values differ in letter and in length, so a mixture or a shortened value equals neither.
    // Their size makes a save take longer, which gives the kill more chance to land inside one.
    const wxString a(wxString('a', 200000)), b(wxString('b', 150000));
    {
        auto config = open();
        config->Write("/Proef/Waarde", a);
    }
    // The fixed seed gives the same series of delays on each run, from 2000 to 21999 microseconds.
    std::mt19937 toeval(12345);
    // The rounds share one folder, so a later child starts from whatever the last kill left there.
    for (int ronde = 0; ronde < 25; ++ronde) {
        const pid_t kind = fork();
        if (kind == 0) {
            auto config = open();
            // The child never leaves this loop; only SIGKILL ends it, so it cannot run on into the
            // checks or the rest of the tests.
            for (int i = 0;; ++i) {
                // Round 0 writes b, round 1 writes a, and so on: two writes in a row differ, so
                // there is something new to save.
                config->Write("/Proef/Waarde", i % 2 ? a : b);
                config->Flush();
            }
        }
        ASSERT_GT(kind, 0);
        ::usleep(static_cast<useconds_t>(2000 + toeval() % 20000));
        ::kill(kind, SIGKILL);
        ::waitpid(kind, nullptr, 0);
        // The child has been waited for, so nothing writes any more while the file is checked.
        ASSERT_EQ(modus(gebruikersBestand()), 0600) << "round " << ronde;
        const wxString waarde = open()->Read("/Proef/Waarde", "");
        ASSERT_TRUE(waarde == a || waarde == b)
            << "round " << ronde << ": " << waarde.length() << " characters";
    }
}

// UTF-16 and UTF-32 with their byte-order mark, from UTF-8 text.
std::string metByteVolgorde(const std::string& utf8, const char* vorm) {
    // vorm must be one of the four names below; with another, conv would stay null and the
    // conversion at the end would have no converter.
    const wxString tekst = wxString::FromUTF8(utf8);
    std::unique_ptr<wxMBConv> conv;
    std::string bom;
    // The comma joins both assignments into one statement, so the if governs the mark as well as
    // the converter.
    if (std::string(vorm) == "UTF-16LE") conv.reset(new wxMBConvUTF16LE), bom = "\xFF\xFE";
    if (std::string(vorm) == "UTF-16BE") conv.reset(new wxMBConvUTF16BE), bom = "\xFE\xFF";
    // The length 4 is given because the mark holds NUL bytes. Taken from the literal alone, it
    // would end after \xFF\xFE, which is the UTF-16LE mark.
    if (std::string(vorm) == "UTF-32LE")
        conv.reset(new wxMBConvUTF32LE), bom = std::string("\xFF\xFE\0\0", 4);
    // This mark begins with NUL, so without the length the string would be empty.
    if (std::string(vorm) == "UTF-32BE")
        conv.reset(new wxMBConvUTF32BE), bom = std::string("\0\0\xFE\xFF", 4);
    // The length comes from the buffer, since text in these forms is full of NUL bytes that would
    // end a C string.
    const wxCharBuffer bytes = tekst.mb_str(*conv);
    return bom + std::string(bytes.data(), bytes.length());
}

// Each case is read twice: first from the damaged bytes, with its warning and copy, then from the
// file that the first object saved, which must be silent.
TEST(ConfiguratieBestand, ADamagedFileIsReadAsFarAsItGoes) {
    struct Geval {
        const char* naam;
        std::string inhoud;
        std::vector<std::pair<const char*, const char*>> waarden;  // key, value read
        // The lines named as ignored, or nullptr when nothing was lost (no
        // warning, no copy of the old bytes).
        const char* genegeerd;
    };
    static const char ruisBytes[] = "\x01\xff\xfe\x00\x01[\x80=\x81\n\x9b[]=\n=\x02\n";
    // The array contains a NUL, so its length comes from sizeof, less one for the terminator of
    // the literal.
    const std::string ruis(ruisBytes, sizeof ruisBytes - 1);
    const std::string hash = "$2a$12$R9h/cIPz0gi.URNNX3kh2OPST9/PgBkqquzi.Ss7KIUgO2t0jWMUW";
    // The é takes two bytes in UTF-8 and one unit in UTF-16, so a wrong choice of encoding shows
    // in the path read back.
    const std::string tekst = "[Configuratie/Botan]\nHashedPWD=" + hash +
                              "\n[Configuratie/Database]\nDBPad=/data/ké.dbso\n";
    const std::vector<std::pair<const char*, const char*>> tekstWaarden = {
        {"/Configuratie/Botan/HashedPWD",
         "$2a$12$R9h/cIPz0gi.URNNX3kh2OPST9/PgBkqquzi.Ss7KIUgO2t0jWMUW"},
        {"/Configuratie/Database/DBPad", "/data/ké.dbso"}};
    const std::vector<Geval> gevallen = {
        {"repeated group header",
         "[Operationeel]\nZoekterm=mail\n[Gebruikersinstellingen]\nEncoding=774\n[Operationeel]\nAutoLoguit=120\n",
         {{"/Operationeel/Zoekterm", "mail"},
          {"/Operationeel/AutoLoguit", "120"},
          {"/Gebruikersinstellingen/Encoding", "774"}},
         nullptr},
        {"header repeated in another case and form",
         "[Configuratie/Database]\nDBPad=/data/k.dbso\n[configuratie//database/]\nIsAlleenLezenDB=1\n",
         {{"/Configuratie/Database/DBPad", "/data/k.dbso"},
          {"/Configuratie/Database/IsAlleenLezenDB", "1"}},
         nullptr},
        {"a group repeated with the same lines",
         "[Configuratie/Database]\nDBPad=/data/k.dbso\nIsAlleenLezenDB=1\nVBS=0\n[Proef]\nA=1\n"
         "[Configuratie/Database]\nDBPad = /data/k.dbso\nIsAlleenLezenDB=1\nVBS=0\n",
         {{"/Configuratie/Database/DBPad", "/data/k.dbso"}, {"/Proef/A", "1"}},
         nullptr},
        {"a key repeated with another value",
         "[Proef]\nWaarde=oud\nAnder=ook\nwaarde=nieuw\n",
         {{"/Proef/Waarde", "nieuw"}, {"/Proef/Ander", "ook"}},
         "Line(s) 2 could not be read"},
        {"lines without a key",
         "[Proef]\n=leeg\nzonder is\nWaarde=goed\n[half\n",
         {{"/Proef/Waarde", "goed"}},
         "Line(s) 2, 3, 5 could not be read"},
        {"random bytes around settings",
         ruis + "[Proef]\nWaarde=goed\n" + ruis + "[Proef]\nAnder=ook\n",
         {{"/Proef/Waarde", "goed"}, {"/Proef/Ander", "ook"}},
         "Line(s) 1, 3, 6, 8 could not be read and were ignored. Line(s) 2, 7 are no UTF-8"},
        {"random bytes that begin like a byte-order mark",
         ruis.substr(1) + "[Proef]\nWaarde=goed\n",
         {{"/Proef/Waarde", "goed"}},
         "Line(s) 1, 3 could not be read"},
        {"a line with a NUL byte",
         "[Configuratie/Botan]\nHashedPWD=" + hash + std::string(1, '\0') + "\nAnder=ook\n",
         {{"/Configuratie/Botan/HashedPWD", "<missing>"}, {"/Configuratie/Botan/Ander", "ook"}},
         "Line(s) 2 could not be read"},
        {"UTF-16LE", metByteVolgorde(tekst, "UTF-16LE"), tekstWaarden, nullptr},
        {"UTF-16BE", metByteVolgorde(tekst, "UTF-16BE"), tekstWaarden, nullptr},
        {"UTF-32LE", metByteVolgorde(tekst, "UTF-32LE"), tekstWaarden, nullptr},
        {"UTF-32BE", metByteVolgorde(tekst, "UTF-32BE"), tekstWaarden, nullptr},
        {"UTF-16LE cut short", metByteVolgorde(tekst, "UTF-16LE") + "x", tekstWaarden,
         "Line(s) 5 could not be read"},
    };
    for (const Geval& geval : gevallen) {
        // A new folder for each case, or a ".damaged" copy from an earlier one would spoil the
        // check that none exists.
        sorvektest::nieuweConfiguratieMap();
        ::mkdir(gebruikersMap().c_str(), 0700);
        schrijfBestand(gebruikersBestand(), geval.inhoud);
        AssertTeller asserts;
        {
            // The capture is made before the config and destroyed after it, so it also takes in
            // messages from the constructor and from the save in the destructor.
            sorvektest::LogCapture log;
            VelmoraWxConfig config("Sorvek", "Velmora", wxEmptyString);
            // The default "<missing>" separates an absent key from an empty value. The case with
            // the NUL byte expects it: that line is dropped, not cut off at the NUL.
            for (const auto& [sleutel, waarde] : geval.waarden)
                EXPECT_EQ(config.Read(sleutel, "<missing>").utf8_string(), waarde)
                    << geval.naam << " " << sleutel;
            if (geval.genegeerd) {
                // One warning covers all the lines of a file. This is an ASSERT because the next
                // statement takes the first element.
                ASSERT_EQ(log.waarschuwingen().size(), 1u) << geval.naam << ": " << log.alles();
                const std::string melding = log.waarschuwingen()[0];
                EXPECT_NE(melding.find(geval.genegeerd), std::string::npos) << melding;
                EXPECT_NE(melding.find(gebruikersBestand()), std::string::npos) << melding;
                // The path of the copy begins with that of the file, so the search above would
                // succeed on either; this one proves that the copy is named.
                EXPECT_NE(melding.find(gebruikersBestand() + ".damaged"), std::string::npos)
                    << melding;
            } else {
                EXPECT_TRUE(log.regels().empty()) << geval.naam << ": " << log.alles();
            }
            // A change gives the destructor something to save, which is what must trigger the copy
            // of the old bytes.
            config.Write("/Proef/Nieuw", "ja");
        }
        EXPECT_EQ(AssertTeller::aantal(), 0) << geval.naam;
        // The old bytes are kept beside the file before it is saved over,
        // when not all of them were read.
        const std::string kopie = gebruikersBestand() + ".damaged";
        if (geval.genegeerd) {
            EXPECT_EQ(sorvektest::leesHeelBestand(kopie), geval.inhoud) << geval.naam;
            EXPECT_EQ(modus(kopie), 0600) << geval.naam;
        } else {
            EXPECT_NE(::access(kopie.c_str(), F_OK), 0) << geval.naam;
        }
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

// Entries the configuration fuzz target found: whatever a file holds is
// kept by a save of the program that reads it, also names that a write of
// its own could not make.
TEST(ConfiguratieBestand, KeepsEveryEntryItReadsThroughASave) {
    struct Geval {
        const char* naam;
        const char* inhoud;
        std::vector<std::pair<const char*, const char*>> waarden;  // key, value read
        std::vector<const char*> regels;  // lines the saved file still holds
    };
    // One leading "!" is taken off on reading and put back on saving: "!!a=1" is read as the key
    // "!a" and must stand in the saved file as "!!a=1" again.
    const std::vector<Geval> gevallen = {
        {"a name that begins with \"!\" after the toolkit's mark",
         "[Proef]\n!!a=1\n",
         {{"/Proef/!a", "1"}},
         {"!!a=1"}},
        {"an entry with the toolkit's mark of an unchangeable entry",
         "!b=2\n[Proef]\n!!!c=3\n",
         {{"/b", "2"}, {"/Proef/!!c", "3"}},
         {"!b=2", "!!!c=3"}},
        // Names match without regard to case: a write of one of them finds
        // the first, so no program writes both, yet a save keeps both.
        {"two names that differ in case and the toolkit's mark",
         "c=\n!C=\n",
         {{"/c", ""}, {"/C", ""}},
         {"c=", "!C="}},
    };
    for (const Geval& geval : gevallen) {
        sorvektest::nieuweConfiguratieMap();
        ::mkdir(gebruikersMap().c_str(), 0700);
        schrijfBestand(gebruikersBestand(), geval.inhoud);
        {
            auto config = open();
            for (const auto& [sleutel, waarde] : geval.waarden)
                EXPECT_EQ(config->Read(sleutel, "<missing>").utf8_string(), waarde)
                    << geval.naam << " " << sleutel;
            // The new key forces a real save; the entries from the table were only read and have
            // to come through it unchanged.
            config->Write("/Proef/Nieuw", "ja");
            EXPECT_TRUE(config->Flush()) << geval.naam;
        }
        auto config = open();
        for (const auto& [sleutel, waarde] : geval.waarden)
            EXPECT_EQ(config->Read(sleutel, "<missing>").utf8_string(), waarde)
                << geval.naam << " " << sleutel;
        EXPECT_EQ(config->Read("/Proef/Nieuw", ""), "ja") << geval.naam;
        const std::string bewaard = sorvektest::leesHeelBestand(gebruikersBestand());
        // The newline before and after makes it match a whole line, so "!!a=1" is not found inside
        // "!!!a=1". The one put before the text lets the first line match too.
        for (const char* regel : geval.regels)
            EXPECT_NE(("\n" + bewaard).find("\n" + std::string(regel) + "\n"), std::string::npos)
                << geval.naam << ": " << bewaard;
    }
}

// A kept copy never replaces an earlier one, and the file is not saved over
// when its old bytes cannot be kept.
TEST(ConfiguratieBestand, TheOldBytesOfADamagedFileAreKeptBeforeItIsSavedOver) {
    ::mkdir(gebruikersMap().c_str(), 0700);
    // The last line has no "=", which is enough to make the file count as damaged.
    const std::string inhoud = "[Proef]\nWaarde=goed\nkapot\n";
    const std::string kopie = gebruikersBestand() + ".damaged";
    schrijfBestand(kopie, "an earlier copy");
    schrijfBestand(gebruikersBestand(), inhoud);
    {
        sorvektest::LogCapture log;
        auto config = open();
        // The first name is taken by the earlier copy, so "-2" is chosen, already on reading and
        // before anything is saved.
        EXPECT_EQ(config->geefBewaardeKopie(), wxString::FromUTF8(kopie + "-2"));
        // Another file takes the name meanwhile: nothing is saved over the
        // damaged file, and that is said once however often it is tried.
        schrijfBestand(kopie + "-2", "in the way");
        config->Write("/Proef/Nieuw", "ja");
        EXPECT_FALSE(config->Flush());
        EXPECT_FALSE(config->Flush());
        ASSERT_EQ(log.fouten().size(), 1u) << log.alles();
        EXPECT_NE(log.fouten()[0].find(kopie + "-2"), std::string::npos) << log.alles();
        EXPECT_EQ(sorvektest::leesHeelBestand(gebruikersBestand()), inhoud);
        ::unlink((kopie + "-2").c_str());
        // With the name free again the same object saves after all: the refused attempts did not
        // lose the change.
        EXPECT_TRUE(config->Flush());
        EXPECT_EQ(log.fouten().size(), 1u) << log.alles();
    }
    EXPECT_EQ(sorvektest::leesHeelBestand(kopie), "an earlier copy");
    EXPECT_EQ(sorvektest::leesHeelBestand(kopie + "-2"), inhoud);
    EXPECT_EQ(open()->Read("/Proef/Nieuw", ""), "ja");
}

// A save that fails says so once, not again at every later try (the
// settings' owners and the end of the program each save).
TEST(ConfiguratieBestand, AFailedSaveIsSaidOnce) {
    // No folder can be made where a file stands.
    schrijfBestand(gebruikersMap(), "no folder");
    sorvektest::LogCapture log;
    {
        auto config = open();
        config->Write("/Proef/Waarde", "x");
        EXPECT_FALSE(config->Flush());
        // A second change, so that the next Flush has a reason of its own to try again.
        config->Write("/Proef/Ander", "y");
        EXPECT_FALSE(config->Flush());
    }
    // Counted after the block, so the attempt by the destructor is included.
    ASSERT_EQ(log.fouten().size(), 1u) << log.alles();
    EXPECT_NE(log.fouten()[0].find(gebruikersBestand()), std::string::npos) << log.alles();
}

// An existing file the user cannot read (mode 0000) is not a first start
// in silence: the reason is said, and the file is never written. Root reads
// any file, so the check runs in a child that has become "nobody".
TEST(ConfiguratieBestand, AnUnreadableFileSaysWhyItsSettingsAreMissing) {
    const struct passwd* niemand = ::getpwnam("nobody");
    // Only root has to become another user; for anyone else mode 0 is refusal enough.
    if (::geteuid() == 0 && !niemand) GTEST_SKIP() << "no user nobody";
    // A writable array, because mkdtemp puts the real name over the X's.
    char sjabloon[] = "/tmp/sorvek-onleesbaar-XXXXXX";
    ASSERT_NE(::mkdtemp(sjabloon), nullptr);
    const std::string map = sjabloon;
    const std::string velmora = map + "/Velmora";
    const std::string bestand = velmora + "/Sorvek.conf";
    const std::string inhoud = "[Configuratie/Botan]\nHashedPWD=$2a$12$abc\n";
    ASSERT_EQ(::mkdir(velmora.c_str(), 0700), 0);
    schrijfBestand(bestand, inhoud);
    ASSERT_EQ(::chmod(bestand.c_str(), 0), 0);
    if (::geteuid() == 0) {
        // Mode 0 shuts out the owner too, so the file stays unreadable. The folders become the
        // user's own, so a rename over the file would be possible; "not saved" is then the choice
        // of the configuration and not of the file system.
        for (const std::string& pad : {map, velmora, bestand})
            ASSERT_EQ(::chown(pad.c_str(), niemand->pw_uid, niemand->pw_gid), 0);
    }
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        // The group goes first: after setuid the process no longer has the right to change it.
        if (::geteuid() == 0 && (::setgid(niemand->pw_gid) != 0 || ::setuid(niemand->pw_uid) != 0))
            ::_exit(10);
        // Set in the child only. The second variable names a folder that was not made, so no
        // system file can supply the missing value.
        setenv("XDG_CONFIG_HOME", map.c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (map + "/geen").c_str(), 1);
        std::string uit;
        {
            sorvektest::LogCapture log;
            BestandsConfiguratie config("Sorvek", "Velmora", "", "", wxCONFIG_USE_GLOBAL_FILE);
            uit +=
                std::string(config.Read("/Configuratie/Botan/HashedPWD", "<missing>").utf8_str()) +
                "\n";
            config.Write("/Configuratie/Botan/HashedPWD", "");
            uit += config.Flush() ? "saved\n" : "not saved\n";
            for (const std::string& fout : log.fouten()) uit += "error: " + fout + "\n";
            uit += std::to_string(log.regels().size()) + " message(s)\n";
        }
        // The child reports through a file, which its parent checks. The temporary stream closes
        // here, before _exit, which would not flush it.
        std::ofstream(map + "/verslag-tijdelijk") << uit;
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string uit = sorvektest::leesHeelBestand(map + "/verslag-tijdelijk");
    // The order matters: the default came back, the save was refused, and an error was logged.
    EXPECT_NE(uit.find("<missing>\nnot saved\nerror: "), std::string::npos) << uit;
    EXPECT_NE(uit.find(bestand), std::string::npos) << uit;
    EXPECT_NE(uit.find("Permission denied"), std::string::npos) << uit;
    EXPECT_NE(uit.find("default settings"), std::string::npos) << uit;
    // The refused read and the refused save share one message, so the texts sought above all stand
    // in it. The newline keeps "11 message(s)" from matching.
    EXPECT_NE(uit.find("\n1 message(s)"), std::string::npos) << uit;
    ::chmod(bestand.c_str(), 0600);
    EXPECT_EQ(sorvektest::leesHeelBestand(bestand), inhoud);
    std::filesystem::remove_all(map);
}

// The user has no file here, so both values must come from the system file, the second from a
// repeated group. The text is compared after the block, when the destructor has run as well.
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
