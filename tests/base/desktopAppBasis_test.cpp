// The desktop support base: configuration life cycle and statistics, the
// start-up checks, the own restart, folders, versions and markers.
#include <gtest/gtest.h>

#include "kind_proces.h"
#include "log_capture.h"
#include "proef_basis.h"
#include "test_env.h"

#include "desktop/platform/procesStart.h"

#include <wx/datetime.h>
#include <wx/stdpaths.h>

#include <memory>
#include <unistd.h>

namespace {
// Gives the local date as text in YYYY-MM-DD form, the form in which the configuration keeps its
// dates, so the tests can compare stored entries as plain strings.
const std::string vandaag() { return wxDateTime::Today().Format("%Y-%m-%d").utf8_string(); }

// Writes through a configuration object of its own that ends on return, so a ProefBasis made
// afterwards starts from this value. Call it before the object under test is built when that
// object has to see the value at construction.
void bewaar(const char* sleutel, const wxString& waarde) {
    auto config = bewaardeConfiguratie();
    config->Write(sleutel, waarde);
}
}  // namespace

TEST(DesktopAppBasis, FirstStartWritesCreationAndStartStatisticsAndExitWritesTheRest) {
    {
        // The inner block ends the basis before anything is read back. The stop date, the stop
        // time and the last data folder are written as the basis goes, so reading while it is
        // still alive would miss them.
        ProefBasis basis;
        basis.zetLaatsteDataPad(wxFileName("/data/kluis/accounts.dbso"));
    }
    auto config = bewaardeConfiguratie();
    EXPECT_EQ(leesTekst(*config, "/Statistiek/KonfigAangemaakt"), vandaag());
    EXPECT_EQ(leesTekst(*config, "/Statistiek/StartDatum"), vandaag());
    EXPECT_EQ(leesTekst(*config, "/Statistiek/StopDatum"), vandaag());
    // The time itself changes from run to run, so the length is tested instead: HH:MM:SS has eight
    // characters.
    EXPECT_EQ(leesTekst(*config, "/Statistiek/StartTijd").size(), 8u);
    EXPECT_EQ(leesTekst(*config, "/Statistiek/StopTijd").size(), 8u);
    EXPECT_EQ(config->ReadLong("/Statistiek/OS", 0), wxOS_UNIX_LINUX);
    // The stored value is the folder alone: "/data/kluis/accounts.dbso" loses its file name and
    // becomes "/data/kluis".
    EXPECT_EQ(leesTekst(*config, "/Operationeel/LaatsteDataPad"), "/data/kluis");
    EXPECT_EQ(config->ReadLong("/Gebruikersinstellingen/Encoding", 0), DesktopAppBasis::geefSysteemTaal());
    // The language installed at start is no choice of the user's.
    EXPECT_FALSE(config->ReadBool("/Operationeel/EersteKeer/TaalGekozen", true));
}

TEST(DesktopAppBasis, KeepsTheCreationDateButReplacesOneThatIsNoDate) {
    struct Geval {
        const char* opgeslagen;
        std::string daarna;
    };
    // A valid date survives a later start; the others are replaced by today. "2019-03-04junk"
    // shows that a good date at the front is not enough, since the whole text has to be a date,
    // and "2019-13-45" has the right shape but no such month or day.
    for (const Geval& geval : {Geval{"2019-03-04", "2019-03-04"}, Geval{"yesterday", vandaag()},
                               Geval{"2019-03-04junk", vandaag()}, Geval{"2019-13-45", vandaag()}}) {
        // A fresh configuration folder per case keeps the date left by the previous case from
        // being found by the next one.
        sorvektest::nieuweConfiguratieMap();
        bewaar("/Statistiek/KonfigAangemaakt", geval.opgeslagen);
        { ProefBasis basis; }
        EXPECT_EQ(leesTekst(*bewaardeConfiguratie(), "/Statistiek/KonfigAangemaakt"), geval.daarna)
            << geval.opgeslagen;
    }
}

TEST(DesktopAppBasis, ASecondStartIsStoppedWhileTheFirstRuns) {
    ProefBasis eerste;
    ASSERT_EQ(eerste.onInitRoutines(800, 600, true), 0);

    // The capture starts after the first copy has started, so the expected list holds just what
    // the second copy reports.
    sorvektest::LogCapture log;
    ProefBasis tweede;
    EXPECT_EQ(tweede.onInitRoutines(800, 600, true), 2);
    EXPECT_EQ(log.fouten(), std::vector<std::string>{
                                "A running instance of this application was detected.\n"
                                "The starting of \"Sorvek\" is cancelled."});
    // Without this the refusal logged above would still be in the list and the check for silence
    // below would fail.
    log.wis();
    // The first copy still runs, so the 0 comes from skipping the check and not from a free lock.
    EXPECT_EQ(tweede.onInitRoutines(800, 600, false), 0);  // check not asked for
    EXPECT_TRUE(log.regels().empty()) << log.alles();
}

TEST(DesktopAppBasis, AnOwnRestartGoesOnClearsTheMarkAndLaterHoldsTheLock) {
    // Held by pointer so that the old copy can be ended halfway through the test, while the new
    // one lives on.
    auto oud = std::make_unique<ProefBasis>();
    ASSERT_EQ(oud->onInitRoutines(800, 600, true), 0);
    // The mark has to be on disk before the new copy is built, because that copy reads its
    // configuration as it starts. The text "1" is read back as true by ReadBool.
    bewaar("/Operationeel/EigenHerstart", "1");

    sorvektest::LogCapture log;
    ProefBasis nieuw;
    EXPECT_EQ(nieuw.onInitRoutines(800, 600, true), 0);
    EXPECT_EQ(log.meldingen(),
              std::vector<std::string>{"Application \"Sorvek\" was restarted successfully."});
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    // The default of true makes a lost entry fail as well: the mark must be present and false.
    EXPECT_FALSE(nieuw.geefConfiguratie()->ReadBool("/Operationeel/EigenHerstart", true));
    // Cleared on disk at once, not only when the new copy ends.
    EXPECT_FALSE(bewaardeConfiguratie()->ReadBool("/Operationeel/EigenHerstart", true));

    // The old copy ends; the new one becomes the running instance.
    oud.reset();
    // The new copy gets the lock some time after the old one has gone, not in the same moment. The
    // loop polls every 10 ms and gives up after 3000 rounds, about 30 seconds, leaving the next
    // check to report the failure.
    for (int i = 0; i < 3000 && !nieuw.geefInstantieControle().heeftSlot(); ++i) usleep(10000);
    EXPECT_TRUE(nieuw.geefInstantieControle().heeftSlot());
    // With the mark cleared, a further start is no restart and is refused with 2, which shows that
    // the new copy now really counts as the running one.
    ProefBasis derde;
    EXPECT_EQ(derde.onInitRoutines(800, 600, true), 2);
}

TEST(DesktopAppBasis, RestartSavesTheMarkAndStartsItsOwnExecutableWithoutArguments) {
    sorvektest::TempDir map;
    const std::string uitvoer = map.file("argv");
    ProefBasis basis;
    {
        // The environment for the started child is needed just while herstart launches it, so it
        // is limited to this block.
        kindproces::KindOmgeving omgeving(uitvoer);
        ASSERT_EQ(basis.herstart(false), 0);
    }
    EXPECT_TRUE(bewaardeConfiguratie()->ReadBool("/Operationeel/EigenHerstart", false));
    const std::vector<std::string> argv = kindproces::wachtOpOpdrachtregel(uitvoer);
    // One element means the program path alone: the restarted copy gets no arguments of its own.
    ASSERT_EQ(argv.size(), 1u);
    EXPECT_EQ(argv[0], SorvekPlatform::eigenProgrammaPad().utf8_string());
}

TEST(DesktopAppBasis, RemembersTheFolderOfTheLastDataFile) {
    ProefBasis basis;
    // With no data file set yet, the documents folder of the user is the answer.
    EXPECT_EQ(basis.geefLaatsteDataPad(), wxStandardPaths::Get().GetDocumentsDir());

    struct Geval {
        const char* pad;
        const char* map;
    };
    // A last part without an extension ("README") or with nothing before the dot (".dbso") still
    // counts as a file and is cut off. A path that ends in a slash is a folder already and is
    // returned with that slash.
    for (const Geval& g : {Geval{"/srv/data/accounts.dbso", "/srv/data"},
                           Geval{"/srv/data/README", "/srv/data"},
                           Geval{"/srv/export/", "/srv/export/"},
                           Geval{"/srv/x/.dbso", "/srv/x"}}) {
        basis.zetLaatsteDataPad(wxFileName(g.pad));
        EXPECT_EQ(basis.geefLaatsteDataPad().utf8_string(), g.map) << g.pad;
    }
    basis.zetLaatsteDataPad(wxFileName("/srv/data/accounts.dbso"));
    EXPECT_EQ(basis.geefDataBestandsNaam("backup.dbso").GetFullPath(), "/srv/data/backup.dbso");
    // An empty name leaves the folder with a closing separator, not an empty path.
    EXPECT_EQ(basis.geefDataBestandsNaam("").GetFullPath(), "/srv/data/");
}

TEST(DesktopAppBasis, VersionTexts) {
    // The numbers are read from the lowest byte upwards and the highest byte is a letter:
    // 0x65010005 holds 05, 00, 01 and 0x65, which is 'e', giving "5.0.1.e".
    EXPECT_EQ(DesktopAppBasis::versieNaarTekst(VersieNummer(0x65010005)), "5.0.1.e");
    // Four different bytes prove the order: 0x0A, 0x0B and 0x0C become 10, 11 and 12, and 0x41 is
    // 'A'. The parts are printed in decimal.
    EXPECT_EQ(DesktopAppBasis::versieNaarTekst(VersieNummer(0x410C0B0A)), "10.11.12.A");
    ProefBasis basis;
    EXPECT_EQ(basis.geefVersieTekst(false), "5.0.1");
    // The long form puts the date in front and adds the letter; the short form above leaves out
    // both.
    EXPECT_EQ(basis.geefVersieTekst(true), "11.01.2025_5.0.1.e");
}

TEST(DesktopAppBasis, ProductRecordIsAsciiAndCutToItsFields) {
    ProefBasis basis;
    const ProductInfo info = basis.maakProductInfo();
    EXPECT_EQ(info.geefNaam(), "Sorvek");
    EXPECT_EQ(info.geefVersie().geefWoord(), 0x65010005u);
    EXPECT_EQ(info.geefBeschrijving(), DesktopAppBasis::geefProductBeschrijving().Left(100));
    // Index 99 is the last place of a 100-byte field. It holds text, so no place is given up for a
    // closing zero, and readers of the raw field must not rely on one.
    EXPECT_EQ(info.geefBeschrijvingVeld()[99], DesktopAppBasis::geefProductBeschrijving()[99]);

    ProductInfo precies;
    // The name fills its 20 bytes exactly. The é takes two bytes in UTF-8 but gives a single
    // underscore, so the replacement works per character.
    precies.vul("ABCDEFGHIJKLMNOPQRST", VersieNummer(1), wxString::FromUTF8("é"));
    EXPECT_EQ(precies.geefNaam(), "ABCDEFGHIJKLMNOPQRST");  // 20 bytes, no zero
    EXPECT_EQ(precies.geefNaamVeld()[19], 'T');
    EXPECT_EQ(precies.geefBeschrijving(), "_");

    ProductInfo lang;
    lang.vul(wxString::FromUTF8("Sörvek-with-a-much-longer-name"), VersieNummer(1), "");
    // The ö becomes one underscore and the text stops after 20 characters, at the first letter of
    // "longer".
    EXPECT_EQ(lang.geefNaam(), "S_rvek-with-a-much-l");
    EXPECT_EQ(lang.geefBeschrijving(), "");
}

TEST(DesktopAppBasis, WriteMarkerCarriesProcessAndSystem) {
    struct Geval {
        uint32_t markering, os, pid;
    };
    // The system sits above bit 20 and the process id below it, but they can overlap. In (64 <<
    // 20) | 0x3FFFFF a plain shift by 20 gives 67; the right answer is 64, with the two low bits
    // going to the process id. In (2 << 20) | 7 there is no higher system bit, so bit 21 is the
    // system itself. A value below 2^20 names no system and gives 0.
    for (const Geval& g : {Geval{(8u << 20) | 291u, 8u, 291u},
                           Geval{(64u << 20) | 4242u, 64u, 4242u},
                           // Linux process ids go up to 2^22 and reach into bits 20 and 21.
                           Geval{(64u << 20) | 0x3FFFFFu, 64u, 0x3FFFFFu},
                           Geval{(64u << 20) | 0x100000u, 64u, 0x100000u},
                           Geval{12345u, 0u, 12345u},
                           Geval{(2u << 20) | 7u, 2u, 7u}}) {
        EXPECT_EQ(DesktopAppBasis::geefOSUitMarkering(g.markering), g.os) << g.markering;
        EXPECT_EQ(DesktopAppBasis::geefProcesIdUitMarkering(g.markering), g.pid) << g.markering;
    }
    ProefBasis basis;
    // The marker of the running process must split back into the real process id, whatever its
    // size.
    const uint32_t eigen = basis.geefSchrijfMarkering();
    EXPECT_EQ(DesktopAppBasis::geefOSUitMarkering(eigen), static_cast<uint32_t>(wxOS_UNIX_LINUX));
    EXPECT_EQ(DesktopAppBasis::geefProcesIdUitMarkering(eigen), static_cast<uint32_t>(getpid()));
}

TEST(DesktopAppBasis, PlatformDescriptionPutsTheToolkitFirst) {
    ProefBasis basis;
    const wxString zonder = basis.geefPlatformOmschrijving(false);
    EXPECT_TRUE(zonder.StartsWith("Linux Unix (")) << zonder;
    EXPECT_TRUE(zonder.EndsWith(" bit)")) << zonder;
    const wxString met = basis.geefPlatformOmschrijving(true);
    EXPECT_TRUE(met.StartsWith("wxWidgets (")) << met;
    // The toolkit part is put in front of the short description without changing it, so the long
    // text must end in exactly the text obtained above.
    EXPECT_TRUE(met.EndsWith(") " + wxString::Format("%d.%d.%d", wxMAJOR_VERSION, wxMINOR_VERSION,
                                                     wxRELEASE_NUMBER) + " " + zonder))
        << met;
}
