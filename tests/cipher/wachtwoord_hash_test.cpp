// The master-password hash: bcrypt 2a of cost 12, kept in the configuration,
// and the checks of a password and of the current pass phrase against it.
#include <gtest/gtest.h>

#include <botan/auto_rng.h>
#include <botan/bcrypt.h>
#include <wx/fileconf.h>

#include <memory>

#include "cipher_hulp.h"
#include "log_capture.h"
#include "test_env.h"

namespace {

const char* const sleutel = "/Configuratie/Botan/HashedPWD";

// A cheap hash (cost 4) for the checks; only the hash making itself pays cost 12.
wxString goedkopeHash(const std::string& wachtwoord) {
    Botan::AutoSeeded_RNG rng;
    return Botan::generate_bcrypt(wachtwoord, rng, 4, 'a');
}

class Configuratie {
public:
    Configuratie() : map("sorvek-hash"), pad(map.file("sorvek.ini")) { open(); }
    wxConfigBase* operator->() { return cfg.get(); }
    wxConfigBase* get() { return cfg.get(); }
    void open() {
        cfg.reset(new wxFileConfig("", "", pad, "", wxCONFIG_USE_LOCAL_FILE));
    }
    void zetHash(const wxString& h) { cfg->Write(sleutel, h); }

private:
    sorvektest::TempDir map;
    wxString pad;
    std::unique_ptr<wxFileConfig> cfg;
};

TEST(WachtwoordHash, MadeHashIsBcrypt2aCost12AndVerifies) {
    Configuratie cfg;
    DesktopBotan botan(cfg.get(), 1);
    EXPECT_EQ(botan.heeftWachtwoordHash(), 0);

    const wxString eerste = botan.maakWachtwoordHash(ciphertest::testWachtwoord(), false);
    EXPECT_EQ(eerste.length(), 60u);
    EXPECT_TRUE(eerste.StartsWith("$2a$12$")) << eerste;
    // Not stored: still first use.
    EXPECT_EQ(botan.heeftWachtwoordHash(), 0);
    EXPECT_EQ(botan.controleerWachtwoord(ciphertest::testWachtwoord()), 1);

    const wxString tweede = botan.maakWachtwoordHash(ciphertest::testWachtwoord(), true);
    EXPECT_NE(eerste, tweede);  // a fresh salt every time
    EXPECT_EQ(botan.geefWachtwoordHash(), tweede);
    EXPECT_EQ(botan.heeftWachtwoordHash(), 1);
    // The password's Windows-1252 bytes went in: the hash is that of those bytes.
    EXPECT_TRUE(Botan::check_bcrypt("Wachtwoord-\xE9\x80", std::string(tweede.ToAscii())));
}

TEST(WachtwoordHash, HashLivesInTheConfiguration) {
    Configuratie cfg;
    const wxString h = goedkopeHash("geheim");
    cfg.zetHash(h);
    {
        DesktopBotan botan(cfg.get(), 1);
        EXPECT_EQ(botan.geefWachtwoordHash(), h);
        EXPECT_EQ(botan.controleerWachtwoord("geheim"), 0);
        cfg.zetHash("overwritten by the cipher when it goes");
    }
    EXPECT_EQ(cfg->Read(sleutel, wxString()), h);
    cfg->Flush();
    cfg.open();
    EXPECT_EQ(cfg->Read(sleutel, wxString()), h);
}

TEST(WachtwoordHash, PasswordChecks) {
    Configuratie cfg;
    DesktopBotan zonder(cfg.get(), 1);
    EXPECT_EQ(zonder.controleerWachtwoord("geheim"), 1);
    EXPECT_EQ(zonder.controleerWachtwoord(""), 1);
    // The held hash decides the result 1, whatever hash is given.
    EXPECT_EQ(zonder.controleerBcrypt("geheim", goedkopeHash("geheim")), 1);

    cfg.zetHash(goedkopeHash("geheim"));
    DesktopBotan botan(cfg.get(), 1);
    EXPECT_EQ(botan.controleerWachtwoord("geheim"), 0);
    for (const char* fout : {"Geheim", "geheim ", "", "geheim\n"})
        EXPECT_EQ(botan.controleerWachtwoord(fout), 2) << fout;
}

TEST(WachtwoordHash, PassPhraseCheckAgainstTheDatabaseCopy) {
    Configuratie cfg;
    cfg.zetHash(goedkopeHash("config"));
    DesktopBotan botan(cfg.get(), 1);
    const wxString database = goedkopeHash("geheim");
    // No pass phrase yet: nothing that could match.
    EXPECT_EQ(botan.controleerSleutel(database), 2);
    botan.zetWachtwoord("geheim");
    EXPECT_EQ(botan.controleerSleutel(database), 0);
    EXPECT_EQ(botan.controleerSleutel(goedkopeHash("anders")), 2);
    botan.wisWachtwoord();
    EXPECT_EQ(botan.controleerSleutel(database), 2);

    DesktopBotan zonderHash(nullptr, 1);
    zonderHash.zetWachtwoord("geheim");
    EXPECT_EQ(zonderHash.controleerSleutel(database), 1);
}

TEST(WachtwoordHash, MalformedHashesNeverMatchAndNeverThrow) {
    Configuratie cfg;
    cfg.zetHash(goedkopeHash("config"));
    DesktopBotan botan(cfg.get(), 1);
    botan.zetWachtwoord("geheim");
    const std::string goed(goedkopeHash("geheim").ToAscii());
    const std::string rest = goed.substr(7);
    const std::vector<std::string> slecht = {
        "",
        "not a hash",
        goed.substr(0, 59),
        goed + "x",
        "$2a$xx$" + rest,     // cost not a number
        "$2a$99$" + rest,     // cost out of range
        "$2a$03$" + rest,
        "$2a$04$!!!!" + rest.substr(4),  // salt outside bcrypt's alphabet
        "$2x$04$" + rest,     // unknown version
        "$2a$-1$" + rest,
        std::string("$2a$04$") + wxString::FromUTF8("\xC3\xA9").ToStdString() + rest.substr(1),
    };
    for (const std::string& h : slecht) {
        sorvektest::LogCapture log;
        EXPECT_EQ(botan.controleerSleutel(wxString::FromUTF8(h)), 2) << h;
    }
    EXPECT_EQ(botan.controleerSleutel(goed), 0);

    // A damaged configuration copy: every password fails, with a message.
    sorvektest::LogCapture log;
    cfg.zetHash("$2a$xx$" + rest);
    DesktopBotan beschadigd(cfg.get(), 1);
    EXPECT_EQ(beschadigd.controleerWachtwoord("geheim"), 2);
    EXPECT_TRUE(log.bevat("Password verification error:")) << log.alles();
}

// A hash of a high cost would freeze every unlock (cost 18 takes about 18 s):
// above 14 it is refused at once as malformed, with the cost named.
TEST(WachtwoordHash, CostAboveFourteenIsRefusedAtOnce) {
    const std::string goed(goedkopeHash("geheim").ToAscii());
    const std::string rest = goed.substr(7);
    struct Geval {
        std::string hash;
        int kosten;
    };
    const Geval gevallen[] = {
        {goed, 4}, {"$2a$12$" + rest, 12}, {"$2a$14$" + rest, 14}, {"$2a$15$" + rest, 15},
        {"$2b$18$" + rest, 18}, {"$2a$31$" + rest, 31}, {"$2a$xx$" + rest, -1}, {"2a$18$", -1}, {"", -1},
    };
    for (const Geval& g : gevallen) EXPECT_EQ(DesktopBotan::geefBcryptKosten(g.hash), g.kosten) << g.hash;

    Configuratie cfg;
    cfg.zetHash(goedkopeHash("config"));
    DesktopBotan botan(cfg.get(), 1);
    botan.zetWachtwoord("geheim");
    for (const char* kosten : {"15", "18", "31"}) {
        sorvektest::LogCapture log;
        EXPECT_EQ(botan.controleerSleutel(wxString("$2a$") + kosten + "$" + rest), 2);
        EXPECT_TRUE(log.bevat(std::string("The stored password hash is malformed: its cost ") + kosten +
                              " is higher than this program accepts. The highest cost accepted is 14."))
            << log.alles();
    }
    // The configuration's own copy is held to the same limit.
    sorvektest::LogCapture log;
    cfg.zetHash("$2a$18$" + rest);
    DesktopBotan duur(cfg.get(), 1);
    EXPECT_EQ(duur.controleerWachtwoord("geheim"), 2);
    EXPECT_TRUE(log.bevat("is higher than this program accepts")) << log.alles();
}

TEST(WachtwoordHash, PasswordOutsideTheCodePageIsRefused) {
    sorvektest::LogCapture log;
    Configuratie cfg;
    cfg.zetHash(goedkopeHash("geheim"));
    DesktopBotan botan(cfg.get(), 1);
    const wxString held = botan.geefWachtwoordHash();
    const wxString omega = wxString::FromUTF8("geheim\xCE\xA9");
    EXPECT_EQ(botan.maakWachtwoordHash(omega, true), "");
    EXPECT_EQ(botan.geefWachtwoordHash(), held);
    EXPECT_EQ(botan.controleerWachtwoord(omega), 2);
    EXPECT_EQ(log.fouten().size(), 2u) << log.alles();
    EXPECT_TRUE(log.bevat("cannot represent a character of the password")) << log.alles();
}

}  // namespace
