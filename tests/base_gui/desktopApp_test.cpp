// The toolkit application class: settings, main window geometry, about
// box and the language change with restart.
#include <gtest/gtest.h>

#include "geschreven_vragen.h"
#include "kind_proces.h"
#include "log_capture.h"
#include "proef_app.h"
#include "proef_basis.h"
#include "test_env.h"

#include "desktop/platform/procesStart.h"

#include <wx/aboutdlg.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

namespace {

// Position and size of the whole window, frame included, in one rectangle, so one comparison
// covers the four values.
wxRect geometrie(wxTopLevelWindow* venster) { return wxRect(venster->GetPosition(), venster->GetSize()); }

// A main window that refuses to close.
class WeigerendVenster : public wxFrame {
public:
    // The veto makes an ordinary close request fail, so the application must notice that its
    // window is still there.
    WeigerendVenster() : wxFrame(nullptr, wxID_ANY, "Sorvek") {
        Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& e) { e.Veto(); });
    }
};

}  // namespace

TEST(DesktopApp, ReadsItsSettingsAtStartAndWritesThemBackAtTheEnd) {
    {
        // The block closes this configuration before the application is built, so the application
        // starts from the written values.
        auto config = bewaardeConfiguratie();
        config->Write("/Gebruikersinstellingen/toonHulptoolTips", false);
        config->Write("/Operationeel/EersteKeer/TaalGekozen", true);
        config->Write("/Operationeel/GebruikSecretStoreAlGevraagd", true);
        config->Write("/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan", true);
    }
    {
        ProefAppHouder app;
        EXPECT_EQ(app->GetAppName(), "Sorvek");
        EXPECT_EQ(app->GetVendorName(), "Velmora");
        EXPECT_FALSE(app->isTooltipsAan());
        EXPECT_TRUE(app->isTaalGekozen());
        EXPECT_TRUE(app->isSecretStoreGevraagd());
        EXPECT_TRUE(app->isSecretStoreToegestaan());
        // Changed through the application alone. The false found on disk further down shows that
        // the setting is written back when the application ends.
        app->zetSecretStoreToegestaan(false);
    }
    auto config = bewaardeConfiguratie();
    // The defaults in these reads are the opposite of what is expected, so a missing entry cannot
    // pass for a stored one.
    EXPECT_FALSE(config->ReadBool("/Gebruikersinstellingen/toonHulptoolTips", true));
    EXPECT_TRUE(config->ReadBool("/Operationeel/GebruikSecretStoreAlGevraagd", false));
    EXPECT_FALSE(config->ReadBool("/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan", true));
    EXPECT_TRUE(config->HasEntry("/Statistiek/StopDatum"));  // the base wrote its statistics too

    // A new folder has none of the entries written above, which makes the next application a first
    // start.
    sorvektest::nieuweConfiguratieMap();
    ProefAppHouder nieuw;  // a first start: tooltips on, nothing decided
    EXPECT_TRUE(nieuw->isTooltipsAan());
    EXPECT_FALSE(nieuw->isTaalGekozen());
    EXPECT_FALSE(nieuw->isSecretStoreGevraagd());
}

TEST(DesktopApp, RegistersTheMainWindowAndStoresItsGeometryOnlyAbove100Pixels) {
    ProefAppHouder app;
    auto* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek", wxPoint(10, 20), wxSize(300, 200));
    app->zetHoofdVenster(venster, true);
    EXPECT_EQ(app->geefHoofdVenster(), venster);
    EXPECT_EQ(app->GetTopWindow(), venster);
    EXPECT_NE(app->geefHtmlPrinten(), nullptr);

    // 101 by 101 is the smallest size that is stored. The two sizes after it each have one side of
    // exactly 100, which is enough to refuse the whole geometry.
    venster->SetSize(40, 50, 101, 101);
    app->bewaarVensterGeometrie();
    venster->SetSize(60, 70, 100, 400);
    app->bewaarVensterGeometrie();  // too narrow: nothing stored
    venster->SetSize(60, 70, 400, 100);
    app->bewaarVensterGeometrie();  // too low: nothing stored
    wxConfigBase* config = app->geefConfiguratie();
    // The values of the first call are still there: a refused geometry leaves position and size
    // alike untouched, so no mix of old and new can arise.
    EXPECT_EQ(config->ReadLong("/Gebruikersinstellingen/Venster/KoordinaatX", -1), 40);
    EXPECT_EQ(config->ReadLong("/Gebruikersinstellingen/Venster/KoordinaatY", -1), 50);
    EXPECT_EQ(config->ReadLong("/Gebruikersinstellingen/Venster/GrootteX", -1), 101);
    EXPECT_EQ(config->ReadLong("/Gebruikersinstellingen/Venster/GrootteY", -1), 101);
    // Top-level windows are ended with Destroy and not delete, so the toolkit can still handle
    // pending events for them.
    venster->Destroy();
}

TEST(DesktopApp, RestoresAStoredGeometryOnlyWhenItFitsTheDisplay) {
    // The cases are built from the real display size, so they follow the screen the test runs on.
    // It must have room for the first case, which reaches to 530 by 440.
    const wxSize scherm = wxGetDisplaySize();
    const int b = scherm.GetWidth(), h = scherm.GetHeight();
    struct Geval {
        const char* wat;
        wxRect bewaard, huidig, verwacht;
    };
    // A stored geometry within reach is used and moved into view if needed: x = b with width 200
    // becomes b - 200, and y = h - 100 with height 400 becomes h - 400. One that is too large or
    // too far off is dropped for the current geometry. If that does not fit either, the window
    // takes half the display, centred: on 1280 by 1024 this is 640 by 512 at (320, 256).
    const Geval gevallen[] = {
        {"stored fits", {30, 40, 500, 400}, {10, 10, 200, 150}, {30, 40, 500, 400}},
        // Valid, but out of sight: moved back onto the screen.
        {"x equal to the display width", {b, 0, 200, 150}, {10, 10, 200, 150}, {b - 200, 0, 200, 150}},
        {"reaching past the bottom", {30, h - 100, 500, 400}, {10, 10, 200, 150}, {30, h - 400, 500, 400}},
        {"stored off-screen, current fits", {b + 1720, 40, 500, 400}, {10, 20, 200, 150}, {10, 20, 200, 150}},
        {"stored too high", {0, 0, 500, h + 1}, {10, 20, 200, 150}, {10, 20, 200, 150}},
        {"neither fits", {-5, 40, 500, 400}, {10, 20, b + 10, 150}, {b / 4, h / 4, b / 2, h / 2}},
    };
    for (const Geval& g : gevallen) {
        sorvektest::nieuweConfiguratieMap();
        // Stored before the application is built, with the window still at its own place;
        // zetHoofdVenster is the call that decides between the two.
        bewaarGeometrie(g.bewaard.x, g.bewaard.y, g.bewaard.width, g.bewaard.height);
        ProefAppHouder app;
        auto* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek", g.huidig.GetPosition(), g.huidig.GetSize());
        app->zetHoofdVenster(venster, false);
        EXPECT_EQ(geometrie(venster), g.verwacht) << g.wat;
        venster->Destroy();
    }
}

TEST(DesktopApp, AboutBoxShowsPlatformThenProductAndTheCreditLines) {
    ProefAppHouder app;
    auto* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
    app->zetHoofdVenster(venster, false);
    // Records the about box instead of showing it, so the test does not wait for a user.
    sorvektest::GeschrevenVragen vragen;
    wxArrayString extra;
    extra.Add("Botan cryptography");
    extra.Add("SQLite");
    app->toonOver("https://sorvek.example/", wxNullIcon, extra);

    ASSERT_EQ(vragen.overVensters().size(), 1u);
    const auto& [ouder, info] = vragen.overVensters()[0];
    EXPECT_EQ(ouder, venster);
    EXPECT_EQ(info.GetName(), "Sorvek");
    EXPECT_EQ(info.GetVersion(), "11.01.2025_5.0.1.e");
    EXPECT_EQ(info.GetDescription(),
              app->geefPlatformOmschrijving(true) + "\n\n" + DesktopAppBasis::geefProductBeschrijving());
    EXPECT_FALSE(info.GetCopyright().empty());
    EXPECT_EQ(info.GetWebSiteURL(), "https://sorvek.example/");
    // The toolkit's credit comes first and the two extra lines follow in the order given, each
    // with a line break in front.
    ASSERT_EQ(info.GetDevelopers().size(), 3u);
    EXPECT_EQ(info.GetDevelopers()[0],
              "The wxWidgets cross-platform GUI toolkit. (https://www.wxwidgets.org) ");
    EXPECT_EQ(info.GetDevelopers()[1], "\nBotan cryptography");
    EXPECT_EQ(info.GetDevelopers()[2], "\nSQLite");
    venster->Destroy();
}

TEST(DesktopApp, ALanguageChangeNeedsYesAndAWindowThatCloses) {
    ProefAppHouder app;
    const long voor = app->geefConfiguratie()->ReadLong("/Gebruikersinstellingen/Encoding", 0);
    auto* weigerend = new WeigerendVenster;
    app->zetHoofdVenster(weigerend, false);

    sorvektest::GeschrevenVragen vragen;
    // The answers are used up in order: the first question gets No, the second gets Yes.
    vragen.antwoord(wxID_NO).antwoord(wxID_YES);
    app->taalGewijzigd(wxLANGUAGE_SWEDISH_SWEDEN);  // No
    app->taalGewijzigd(wxLANGUAGE_SWEDISH_SWEDEN);  // Yes, but the window stays
    ASSERT_EQ(vragen.gesteld().size(), 2u);
    EXPECT_EQ(vragen.gesteld()[0].titel, "Restart the application");
    EXPECT_EQ(vragen.gesteld()[0].tekst,
              "A new application language was selected.\n"
              "Do you want to proceed (Any unsaved data might be lost) ?\n"
              "Please select YES to put the changes into effect and restart the application.\n");
    EXPECT_EQ(vragen.gesteld()[0].stijl, wxYES_NO);
    EXPECT_EQ(vragen.gesteld()[0].ouder, weigerend);
    // Neither the refusal nor the window that stayed open may leave a trace. A language or restart
    // mark saved too early would take effect at the next start although no restart took place.
    EXPECT_EQ(app->geefConfiguratie()->ReadLong("/Gebruikersinstellingen/Encoding", 0), voor);
    EXPECT_FALSE(app->geefConfiguratie()->ReadBool("/Operationeel/EigenHerstart", false));
    weigerend->Destroy();
}

TEST(DesktopApp, ALanguageChangeSavesTheLanguageRestartsAndEndsTheMainLoop) {
    sorvektest::TempDir map;
    const std::string uitvoer = map.file("argv");
    // Stays in place for the whole test, since the restart is launched later, from inside the main
    // loop.
    kindproces::KindOmgeving omgeving(uitvoer);
    ProefAppHouder app;
    auto* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
    app->zetHoofdVenster(venster, false);
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_YES);

    // The restart ends the main loop; a stuck loop fails instead of hanging.
    wxTimer nooduitgang;
    nooduitgang.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the main loop did not end";
        app->ExitMainLoop();
    });
    // One minute is far more than the change needs, so the timer fires just when the loop is
    // stuck.
    nooduitgang.StartOnce(60000);
    // Queued so that it runs once the main loop is active; called directly, there would be no
    // running loop for it to end.
    app->CallAfter([&] { app->taalGewijzigd(wxLANGUAGE_ENGLISH_US); });
    app->MainLoop();
    // Stopped before the remaining checks, so the timer cannot report a failure after the loop has
    // ended properly.
    nooduitgang.Stop();

    auto config = bewaardeConfiguratie();
    EXPECT_EQ(config->ReadLong("/Gebruikersinstellingen/Encoding", 0), wxLANGUAGE_ENGLISH_US);
    EXPECT_TRUE(config->ReadBool("/Operationeel/EigenHerstart", false));
    // The new process runs on its own, so its command line may arrive after the main loop has
    // ended and has to be waited for.
    const std::vector<std::string> argv = kindproces::wachtOpOpdrachtregel(uitvoer);
    ASSERT_EQ(argv.size(), 1u);
    EXPECT_EQ(argv[0], SorvekPlatform::eigenProgrammaPad().utf8_string());
}
