// The first start's language question on the configured memory database:
// its restart offers no save of a database that was never started, while a
// started memory database saved on the way out is the one opened next.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <memory>

#include "geschreven_vragen.h"
#include "kind_proces.h"
#include "log_capture.h"
#include "sorvek_omgeving.h"
#include "test_env.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekVenster.h"

namespace {

class EersteStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        vorige = wxApp::GetInstance();
        app = std::make_unique<Sorvek>();
        app->openGeconfigureerdeDB(wxEmptyString);  // nothing configured: a memory database
        venster = new SorvekVenster(nullptr, wxID_ANY, "Sorvek", wxDefaultPosition, wxDefaultSize,
                                    wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE);
        app->zetHoofdVenster(venster, false);
    }
    void TearDown() override {
        if (venster && !app->IsScheduledForDestruction(venster)) venster->Destroy();
        app->ProcessIdle();
        app.reset();  // writes the settings
        wxApp::SetInstance(vorige);
    }
    // The language change as the language question hands it over; its
    // restart ends the main loop.
    void kiesEngels() {
        wxTimer nooduitgang;
        nooduitgang.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the main loop did not end";
            app->ExitMainLoop();
        });
        nooduitgang.StartOnce(60000);
        app->CallAfter([&] { app->taalGewijzigd(wxLANGUAGE_ENGLISH_US); });
        app->MainLoop();
        nooduitgang.Stop();
    }

    sorvektest::TempDir map;
    kindproces::KindOmgeving kind{map.file("argv")};
    sorvektest::LogCapture log;
    sorvektest::GeschrevenVragen vragen;
    std::unique_ptr<Sorvek> app;
    SorvekVenster* venster = nullptr;
    wxAppConsole* vorige = nullptr;
};

}  // namespace

TEST_F(EersteStartTest, TheRestartOffersNoSaveOfAMemoryDatabaseNeverStarted) {
    ASSERT_TRUE(app->isWerkgeheugenDB());
    vragen.antwoord(wxID_YES);  // restart
    kiesEngels();
    ASSERT_EQ(vragen.gesteld().size(), 1u) << vragen.gesteld().back().tekst;
    EXPECT_EQ(vragen.gesteld()[0].titel, "Restart the application");
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_EQ(sorvektest::leesConfiguratie("/Operationeel/EigenHerstart"), "1");
}

TEST_F(EersteStartTest, AStartedMemoryDatabaseSavedAtTheRestartIsTheOneOpenedNext) {
    ASSERT_EQ(venster->start(), 0);
    // Only a database with a master password is offered for saving.
    app->zetEersteMasterPassword(wxString::FromUTF8(sorvektest::meesterWachtwoord));
    const std::string bestand = map.file("bewaard.dbso");
    vragen.antwoord(wxID_YES).antwoord(wxID_YES).kiesBestand(bestand);  // restart, save, where
    kiesEngels();
    EXPECT_EQ(vragen.overgebleven(), 0u);
    ASSERT_FALSE(app->isDBOpen());
    venster->Destroy();
    app->ProcessIdle();
    venster = nullptr;
    app.reset();
    wxApp::SetInstance(vorige);

    app = std::make_unique<Sorvek>();
    app->openGeconfigureerdeDB(wxEmptyString);
    EXPECT_FALSE(app->isWerkgeheugenDB());
    EXPECT_EQ(app->geefDBPad().GetFullPath().utf8_string(), bestand);
    EXPECT_TRUE(app->bestaatTabel("Informatie"));
}
