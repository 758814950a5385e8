// The main window's first form: starting the opened database and the two
// close requests.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/statusbr.h>

#include <memory>

#include "geschreven_vragen.h"
#include "log_capture.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekVenster.h"

namespace {

class VensterTest : public ::testing::Test {
protected:
    void SetUp() override {
        vorige = wxApp::GetInstance();
        app = std::make_unique<Sorvek>();
        app->openGeconfigureerdeDB(wxEmptyString);
        venster = new SorvekVenster(nullptr, wxID_ANY, "Sorvek", wxDefaultPosition, wxDefaultSize,
                                    wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE);
        app->zetHoofdVenster(venster, false);
    }
    void TearDown() override {
        if (!app->IsScheduledForDestruction(venster)) venster->Destroy();
        app->ProcessIdle();  // deletes the window while the application lives
        app.reset();
        wxApp::SetInstance(vorige);
    }
    // Field 1 carries the window's messages.
    wxString status() { return venster->GetStatusBar()->GetStatusText(1); }

    sorvektest::LogCapture log;
    sorvektest::GeschrevenVragen vragen;
    std::unique_ptr<Sorvek> app;
    SorvekVenster* venster = nullptr;
    wxAppConsole* vorige = nullptr;
};

}  // namespace

TEST_F(VensterTest, StartsTheDatabaseAndClosesItOnTheFirstRequest) {
    ASSERT_EQ(venster->start(), 0);
    EXPECT_EQ(status(), "Sorvek is ready. Please unlock the opened file.");
    EXPECT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusEnkel);

    vragen.antwoord(wxID_NO);  // do not save the memory database in a file
    EXPECT_TRUE(venster->Close());  // never vetoed
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_FALSE(app->IsScheduledForDestruction(venster));

    log.wis();
    EXPECT_EQ(venster->start(), 1);
    EXPECT_TRUE(log.bevat("No database was opened."));

    EXPECT_TRUE(venster->Close());
    EXPECT_TRUE(app->IsScheduledForDestruction(venster));
}

TEST_F(VensterTest, ADatabaseErrorIsReported) {
    app->ExecuteUpdate("create table LabelLoginIndex(x)");  // the index name is taken
    log.wis();
    EXPECT_EQ(venster->start(), 2);
    EXPECT_TRUE(log.bevat("A database error was encountered.")) << log.alles();
    EXPECT_EQ(status(), "Sorvek has encountered an error. Repair the database.");
}

// Cancel on the question about another process's write marker gives up the
// start: the database is closed and nothing calls it damaged (was: "A
// database error was encountered" and "Repair the database").
TEST_F(VensterTest, CancelOnTheWriteMarkerQuestionOpensNothing) {
    app->ExecuteUpdate("pragma user_version=" + std::to_string((8 << 20) | 4242));
    vragen.antwoord(wxID_CANCEL);
    log.wis();
    EXPECT_EQ(venster->startControleerDatabase(), 2);
    EXPECT_EQ(vragen.gesteld().size(), 1u);
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    EXPECT_EQ(status().utf8_string(), "No database was opened.");
    EXPECT_FALSE(app->isDBOpen());
}
