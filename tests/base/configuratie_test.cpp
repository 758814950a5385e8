// The configuration file that stands in for the registry.
#include <gtest/gtest.h>

#include "desktop/platform/bestandsConfiguratie.h"
#include "test_env.h"

#include <wx/filename.h>

#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// Checks ordinary use of the configuration: where it is saved and with which modes, how names
// match, that values return unchanged, and how the user's file lies over the system file. Each
// test writes through one object in a block, whose destructor saves, and reads through a new one
// from open(), so the values have been through the file.
std::unique_ptr<BestandsConfiguratie> open() {
    return std::make_unique<BestandsConfiguratie>("Sorvek", "Velmora", "", "",
                                                  wxCONFIG_USE_GLOBAL_FILE);
}

std::string gebruikersBestand() { return sorvektest::configuratieMap() + "/Velmora/Sorvek.conf"; }

// A file that cannot be examined gives -1, which equals no real mode.
int modus(const std::string& pad) {
    struct stat info;
    return ::stat(pad.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

}  // namespace

TEST(Configuratie, IsSavedPrivatelyInTheXdgFolderAndReadBack) {
    {
        auto config = open();
        EXPECT_EQ(config->geefGebruikersBestand().utf8_string(), gebruikersBestand());
        config->Write("/Configuratie/Botan/HashedPWD", "$2a$12$abcdefghijklmnopqrstuv");
        config->Write("/Gebruikersinstellingen/Encoding", 774L);
        config->Write("/Operationeel/EigenHerstart", true);
    }
    EXPECT_EQ(modus(gebruikersBestand()), 0600);
    // The folder did not have to exist: the save makes it, open to its owner only.
    EXPECT_EQ(modus(sorvektest::configuratieMap() + "/Velmora"), 0700);

    auto config = open();
    EXPECT_EQ(config->Read("/Configuratie/Botan/HashedPWD", "").utf8_string(),
              "$2a$12$abcdefghijklmnopqrstuv");
    EXPECT_EQ(config->ReadLong("/Gebruikersinstellingen/Encoding", 0), 774);
    EXPECT_TRUE(config->ReadBool("/Operationeel/EigenHerstart", false));
}

TEST(Configuratie, MatchesKeyAndGroupNamesWithoutRegardToCase) {
    {
        auto config = open();
        config->Write("/Gebruikersinstellingen/Venster/KoordinaatX", 120L);
        config->Write("/GEBRUIKERSINSTELLINGEN/venster/koordinaatx", 130L);  // the same key
    }
    auto config = open();
    EXPECT_EQ(config->ReadLong("/gebruikersinstellingen/VENSTER/KoordinaatX", 0), 130);
    config->SetPath("/gebruikersInstellingen/Venster");
    // SetPath finds the group in yet another case, and the single entry shows that the second
    // write replaced the first instead of adding a line.
    EXPECT_EQ(config->GetNumberOfEntries(), 1u);
    EXPECT_TRUE(config->HasEntry("KOORDINAATX"));
}

TEST(Configuratie, StoresValuesExactly) {
    // These values would change if variables were expanded, blanks trimmed, or separators,
    // backslashes, quotes and newlines left unescaped.
    const std::vector<std::string> waarden = {
        "$HOME/data", "%d %s 100%", "${PATH}", "  blanks around  ", "a=b;c#d[e]",
        "C:\\Users\\x\\db.dbso", "Ünïcødé ✓", "quote \" and ' in it", "line\nbreak", ""};
    {
        auto config = open();
        for (size_t i = 0; i < waarden.size(); ++i)
            config->Write(wxString::Format("/Proef/Waarde%zu", i), wxString::FromUTF8(waarden[i]));
    }
    auto config = open();
    // The default "<missing>" keeps the last value, an empty text, distinct from a key that was
    // not stored.
    for (size_t i = 0; i < waarden.size(); ++i)
        EXPECT_EQ(config->Read(wxString::Format("/Proef/Waarde%zu", i), "<missing>").utf8_string(),
                  waarden[i])
            << "value " << i;
}

TEST(Configuratie, ReadsMissingKeysFromTheSystemFileAndNeverWritesIt) {
    const std::string systeemMap = sorvektest::systeemConfiguratieMap() + "/Velmora";
    ASSERT_TRUE(wxFileName::Mkdir(systeemMap, 0755, wxPATH_MKDIR_FULL));
    const std::string systeemBestand = systeemMap + "/Sorvek.conf";
    // Two keys: the user overrides Pad below, while AlleenLezen stays in this file alone and must
    // still be found.
    const std::string systeemTekst = "[Configuratie/Database]\nPad=/srv/shared.dbso\nAlleenLezen=1\n";
    std::ofstream(systeemBestand) << systeemTekst;
    {
        auto config = open();
        EXPECT_EQ(config->geefSysteemBestand().utf8_string(), systeemBestand);
        EXPECT_EQ(config->Read("/configuratie/database/pad", "").utf8_string(), "/srv/shared.dbso");
        config->Write("/Configuratie/Database/Pad", "/home/me/own.dbso");
    }
    auto config = open();
    // The user's own value now hides the shared one, and the system file keeps its exact bytes.
    EXPECT_EQ(config->Read("/Configuratie/Database/Pad", "").utf8_string(), "/home/me/own.dbso");
    EXPECT_TRUE(config->ReadBool("/Configuratie/Database/AlleenLezen", false));
    EXPECT_EQ(sorvektest::leesHeelBestand(systeemBestand), systeemTekst);
}

TEST(Configuratie, TightensAnOlderLooseFileWhenSaving) {
    const std::string map = sorvektest::configuratieMap() + "/Velmora";
    ASSERT_TRUE(wxFileName::Mkdir(map, 0755, wxPATH_MKDIR_FULL));
    std::ofstream(gebruikersBestand()) << "[Statistiek]\nOS=64\n";
    // Set by hand because the umask may already have made the new file stricter than 0644.
    ASSERT_EQ(::chmod(gebruikersBestand().c_str(), 0644), 0);
    {
        auto config = open();
        EXPECT_EQ(config->ReadLong("/Statistiek/OS", 0), 64);
        // The change causes the save that brings the mode to 0600; until then the looser file is
        // simply read.
        config->Write("/Statistiek/OS", 128L);
    }
    EXPECT_EQ(modus(gebruikersBestand()), 0600);
    EXPECT_EQ(open()->ReadLong("/Statistiek/OS", 0), 128);
}
