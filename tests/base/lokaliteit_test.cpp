// Installing the interface language: locale, catalogue folders and the
// three catalogues.
#include <gtest/gtest.h>

#include "log_capture.h"
#include "lokaliteiten.h"
#include "proef_basis.h"
#include "test_env.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <clocale>
#include <cstdlib>

namespace {

// A language id the toolkit does not know.
const int onbruikbareTaal = wxLANGUAGE_USER_DEFINED + 1000;

void vereisLokaliteit(const char* naam) {
    if (!lokaliteiten::zorgVoor(naam)) GTEST_SKIP() << "cannot compile the " << naam << " locale";
}

// A catalogue folder holding empty catalogues of the given domains for one
// language, registered with the toolkit.
class ExtraCatalogi {
public:
    // The toolkit looks for prefix/language/LC_MESSAGES/domain.mo, so the folders are built in
    // that shape. The same small catalogue is copied under each domain name, because these tests
    // ask whether a catalogue is found and not what it translates.
    ExtraCatalogi(const std::string& taal, std::initializer_list<const char*> domeinen) {
        const std::string doel = map.path() + "/" + taal + "/LC_MESSAGES";
        wxFileName::Mkdir(doel, 0700, wxPATH_MKDIR_FULL);
        const std::string leeg = lokaliteiten::catalogusMap() + "/sv/LC_MESSAGES/Sorvek.mo";
        for (const char* domein : domeinen)
            EXPECT_TRUE(wxCopyFile(leeg, doel + "/" + domein + ".mo")) << leeg;
        // The prefix is registered with the toolkit as a whole, not with one locale object, so it
        // stays in force for locales made later in the same process.
        wxLocale::AddCatalogLookupPathPrefix(map.path());
    }

private:
    // A member rather than a local of the constructor, so the folder is held for as long as the
    // test looks up catalogues in it.
    sorvektest::TempDir map{"sorvek-catalogi"};
};

}  // namespace

TEST(Lokaliteit, SwedishIsInstalledAsSwedenWithTheBuiltCatalogues) {
    vereisLokaliteit("sv_SE");
    ProefBasis basis;
    // Starts after the basis is built, so messages from installing the start language do not count
    // here.
    sorvektest::LogCapture log;
    EXPECT_EQ(basis.initLokaliteit(wxLANGUAGE_SWEDISH), 0);
    EXPECT_TRUE(log.regels().empty()) << log.alles();
    // The plain language is resolved to its country form, and that resolved id is also the one
    // stored as the preference below.
    EXPECT_EQ(basis.geefTaalId(), wxLANGUAGE_SWEDISH_SWEDEN);
    EXPECT_EQ(basis.geefLokaliteitStatus(), 0);
    // setlocale with a null pointer changes nothing and returns the current locale, which shows
    // that the C library was switched too.
    EXPECT_NE(std::string(std::setlocale(LC_ALL, nullptr)).find("sv_SE"), std::string::npos);
    EXPECT_EQ(basis.geefConfiguratie()->ReadLong("/Gebruikersinstellingen/Encoding", 0),
              wxLANGUAGE_SWEDISH_SWEDEN);
    // An explicit installation counts as the user's choice, unlike the language picked at a first
    // start. The default of false makes a missing entry fail.
    EXPECT_TRUE(basis.geefConfiguratie()->ReadBool("/Operationeel/EersteKeer/TaalGekozen", false));
}

TEST(Lokaliteit, AFirstStartInEnglishAddsNoCatalogue) {
    vereisLokaliteit("en_GB");
    // The preference must be stored before the basis exists, since the constructor installs the
    // language.
    bewaardeConfiguratie()->Write("/Gebruikersinstellingen/Encoding", long(wxLANGUAGE_ENGLISH));
    // Here the capture comes before the basis, because the start itself is what must stay free of
    // errors.
    sorvektest::LogCapture log;
    ProefBasis basis;
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    EXPECT_EQ(basis.geefTaalId(), wxLANGUAGE_ENGLISH);
    // The status is 5 and not 0, yet no error was logged above: English is in use without an added
    // catalogue.
    EXPECT_EQ(basis.geefLokaliteitStatus(), 5);
    EXPECT_TRUE(basis.isTaalGekozenVeld());
}

TEST(Lokaliteit, AnUnusableLanguageIsReportedAndChangesNothing) {
    ProefBasis basis;
    const int voor = basis.geefTaalId();
    const wxString naam = wxLocale::GetLanguageName(onbruikbareTaal);
    sorvektest::LogCapture log;
    EXPECT_EQ(basis.initLokaliteit(onbruikbareTaal), 2);
    // One failure gives two messages, in this order: first the locale that could not be set up,
    // then the language system of the application as a whole.
    EXPECT_EQ(log.fouten(),
              (std::vector<std::string>{
                  "Could not initialise the Locale for \"" + naam.utf8_string() + "\" .",
                  "Could not initialise the Internationalization Locale system for \"Sorvek\"."}));
    EXPECT_EQ(basis.geefLokaliteitStatus(), 2);
    // After the failure there is no locale object, while the language id and the stored preference
    // keep their earlier values. Callers must allow for a null locale beside a valid id.
    EXPECT_EQ(basis.geefLokaliteit(), nullptr);
    EXPECT_EQ(basis.geefTaalId(), voor);
    EXPECT_EQ(basis.geefConfiguratie()->ReadLong("/Gebruikersinstellingen/Encoding", 0), voor);
}

TEST(Lokaliteit, ALanguageWithoutSystemLocaleIsUsedThroughItsTranslations) {
    // German is never compiled for the tests, and the private locale folder
    // is empty: only C is left, as on a bare system.
    sorvektest::TempDir leeg{"sorvek-geen-lokaliteiten"};
    const char* oud = std::getenv("LOCPATH");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string bewaard = oud ? oud : "";
    setenv("LOCPATH", leeg.path().c_str(), 1);
    {
        ProefBasis basis;
        sorvektest::LogCapture log;
        EXPECT_EQ(basis.zetLokaliteit(wxLANGUAGE_GERMAN, true), 0);
        EXPECT_TRUE(log.regels().empty()) << log.alles();
        // Success without a locale object is the point of this case: the language counts as
        // installed and chosen, and the lack of a system locale is reported separately.
        EXPECT_EQ(basis.geefLokaliteit(), nullptr);
        EXPECT_TRUE(basis.isSysteemLokaliteitAfwezig());
        EXPECT_TRUE(basis.isTaalGekozenVeld());
        // Read from disk while the basis is still alive, so the choice is saved at once and not
        // just at the end.
        EXPECT_EQ(bewaardeConfiguratie()->ReadLong("/Gebruikersinstellingen/Encoding", 0), wxLANGUAGE_GERMAN);
        EXPECT_TRUE(bewaardeConfiguratie()->ReadBool("/Operationeel/EersteKeer/TaalGekozen", false));

        // The catalogues are found by the language's name alone.
        const int resultaat = basis.initLokaliteit(wxLANGUAGE_GERMAN);
        EXPECT_TRUE(basis.heeftVertaling(wxLANGUAGE_GERMAN));
        EXPECT_TRUE(basis.heeftVertaling(wxLANGUAGE_ENGLISH));
        EXPECT_FALSE(basis.heeftVertaling(wxLANGUAGE_LATIN)) << "no catalogue is built for it";
        // The toolkit's own German catalogue comes from the system and may be absent. The result
        // of 0 and the translated "Cancel" can be expected just where it is installed.
        if (wxFileName::FileExists("/usr/share/locale/de/LC_MESSAGES/wxstd-3.2.mo")) {
            EXPECT_EQ(resultaat, 0) << log.alles();
            EXPECT_EQ(wxGetTranslation("Cancel"), "Abbrechen");
        }
    }
    // The variable belongs to the whole process, so it is put back for later tests, or removed if
    // it was not set before.
    if (oud)
        setenv("LOCPATH", bewaard.c_str(), 1);
    else
        unsetenv("LOCPATH");
}

TEST(Lokaliteit, StartFallsBackToTheSystemLanguage) {
    bewaardeConfiguratie()->Write("/Gebruikersinstellingen/Encoding", long(onbruikbareTaal));
    sorvektest::LogCapture log;
    {
        ProefBasis basis;
        EXPECT_EQ(basis.geefTaalId(), DesktopAppBasis::geefSysteemTaal());
        // Two messages come from the failed preference and the third announces the fallback. The
        // ASSERT stops the test before index 2 is used on a shorter list.
        ASSERT_EQ(log.fouten().size(), 3u) << log.alles();
        EXPECT_EQ(log.fouten()[2],
                  "The application locale could not be set according to your preferences! A reset "
                  "to the default system language will be attempted.");
    }
    // The unusable preference is overwritten with the system language, so the next start does not
    // meet the same failure.
    EXPECT_EQ(bewaardeConfiguratie()->ReadLong("/Gebruikersinstellingen/Encoding", 0),
              DesktopAppBasis::geefSysteemTaal());
}

TEST(Lokaliteit, AMissingStandardCatalogueFailsWhileTheApplicationCatalogueCounts) {
    vereisLokaliteit("fi_FI");
    // With the toolkit's catalogue installed, the failure this test needs would not occur.
    if (wxFileName::FileExists("/usr/share/locale/fi/LC_MESSAGES/wxstd-3.2.mo"))
        GTEST_SKIP() << "the toolkit's Finnish catalogue is installed";
    // Both application domains are supplied and the toolkit's own is left out, so a single
    // catalogue is missing.
    ExtraCatalogi catalogi("fi", {"Velmoradesktop", "Sorvek"});
    ProefBasis basis;
    sorvektest::LogCapture log;
    EXPECT_EQ(basis.initLokaliteit(wxLANGUAGE_FINNISH), 2);
    EXPECT_EQ(log.fouten(), std::vector<std::string>{
                                "Could not add the standard wxWidgets catalog for language \"Finnish\""});
    // The return value and the status differ on purpose: the call gives 2 for the missing standard
    // catalogue, while the status stays 0 because the application's catalogue was added. The
    // language is in use all the same.
    EXPECT_EQ(basis.geefLokaliteitStatus(), 0);
    EXPECT_EQ(basis.geefTaalId(), wxLANGUAGE_FINNISH);
}

TEST(Lokaliteit, ApplikatieNamesAlsoTryTheCatalogueOfTheirPrefix) {
    vereisLokaliteit("sv_SE");
    // No catalogue is made for "XYApplikatie" itself, so the success below can come just from
    // cutting the name to "XY".
    ExtraCatalogi catalogi("sv", {"XY"});
    {
        ProefBasis basis("XYApplikatie");
        sorvektest::LogCapture log;
        EXPECT_EQ(basis.initLokaliteit(wxLANGUAGE_SWEDISH_SWEDEN), 0);
        EXPECT_TRUE(log.fouten().empty()) << log.alles();
    }
    {
        // "Applikatie" at position 1 is no prefix: only the whole name is tried.
        ProefBasis basis("XApplikatie");
        sorvektest::LogCapture log;
        EXPECT_EQ(basis.initLokaliteit(wxLANGUAGE_SWEDISH_SWEDEN), 2);
        EXPECT_EQ(log.fouten(), std::vector<std::string>{
                                    "Could not add language catalogs for application \"XApplikatie\" "
                                    "and language \"Swedish (Sweden)\" "});
    }
}
