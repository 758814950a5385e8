// Switching back to English through the language dialog: English is the
// program's own language, so a system without its locale says nothing about
// a missing locale; the restart goes on as for any language.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <cstdlib>
#include <memory>

#include "geschreven_vragen.h"
#include "kind_proces.h"
#include "log_capture.h"
#include "sorvek_omgeving.h"
#include "test_env.h"
#include "toepassing/sorvek.h"
#include "toepassing/taalKeuzeDialoog.h"
#include "toepassing/vensters/sorvekVenster.h"

namespace {

// The language dialog, once open: the user double-clicks the "English" row.
void kiesEngelsInDialoog(bool& gekozen) {
    // The dialog is created and shown inside the application's own call, so it has to be looked up
    // among the open windows. One that is not modal yet is passed over, leaving gekozen false so
    // that the next timer tick tries again.
    for (wxWindow* venster : wxTopLevelWindows) {
        auto* dialoog = dynamic_cast<TaalKeuzeDialoog*>(venster);
        if (!dialoog || !dialoog->IsModal()) continue;
        auto* lijst = wxStaticCast(dialoog->FindWindow(TaalKeuzeDialoog::ID_TAALLIJST), wxListCtrl);
        for (long rij = 0; rij < lijst->GetItemCount(); ++rij) {
            if (lijst->GetItemText(rij) != "English") continue;
            // The list event carries the row in m_itemIndex. Sent through the list's handler, it
            // travels up to the dialog as a real double-click would.
            wxListEvent activering(wxEVT_LIST_ITEM_ACTIVATED, TaalKeuzeDialoog::ID_TAALLIJST);
            activering.m_itemIndex = rij;
            activering.SetEventObject(lijst);
            lijst->GetEventHandler()->ProcessEvent(activering);
            gekozen = true;
            return;
        }
    }
}

}  // namespace

TEST(TaalEngels, SwitchingBackToEnglishNeedsNoSystemLocale) {
    // No locale at all but C, as on a bare system.
    sorvektest::TempDir leeg{"sorvek-geen-lokaliteiten"};
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards oud
    // serves only as a null test, which keeps an unset variable apart from an empty one when
    // restoring.
    const char* oud = std::getenv("LOCPATH");
    const std::string bewaard = oud ? oud : "";
    setenv("LOCPATH", leeg.path().c_str(), 1);

    sorvektest::TempDir map;
    kindproces::KindOmgeving kind{map.file("argv")};
    sorvektest::LogCapture log;
    sorvektest::GeschrevenVragen vragen;
    wxAppConsole* vorige = wxApp::GetInstance();
    {
        // This block ends the application's life before the previous instance and LOCPATH are put
        // back.
        auto app = std::make_unique<Sorvek>();
        app->openGeconfigureerdeDB(wxEmptyString);
        auto* venster = new SorvekVenster(nullptr, wxID_ANY, "Sorvek", wxDefaultPosition,
                                          wxDefaultSize, wxDEFAULT_FRAME_STYLE);
        app->zetHoofdVenster(venster, false);
        vragen.antwoord(wxID_YES);  // restart

        bool gekozen = false;
        wxTimer gebruiker;
        // kiesTaal blocks while its dialog is modal, so the user's action must come from a timer,
        // which still fires in the dialog's nested loop.
        gebruiker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!gekozen) kiesEngelsInDialoog(gekozen);
        });
        gebruiker.Start(50);
        wxTimer nooduitgang;
        nooduitgang.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the main loop did not end";
            app->ExitMainLoop();
        });
        nooduitgang.StartOnce(60000);
        // Queued so that it runs inside the main loop, which the restart then has something to
        // end.
        app->CallAfter([&] { app->kiesTaal(); });
        app->MainLoop();
        nooduitgang.Stop();
        gebruiker.Stop();

        EXPECT_TRUE(gekozen);
        ASSERT_EQ(vragen.gesteld().size(), 1u) << vragen.gesteld().back().tekst;
        EXPECT_EQ(vragen.gesteld()[0].titel, "Restart the application");
        EXPECT_EQ(sorvektest::leesConfiguratie("/Operationeel/EigenHerstart"), "1");
        // The setting holds the language id as decimal text, not a name.
        EXPECT_EQ(sorvektest::leesConfiguratie("/Gebruikersinstellingen/Encoding"),
                  wxString::Format("%d", static_cast<int>(wxLANGUAGE_ENGLISH)));
        // Destroy only schedules a top-level window; ProcessIdle deletes it while the application
        // still exists.
        if (!app->IsScheduledForDestruction(venster)) venster->Destroy();
        app->ProcessIdle();
    }
    wxApp::SetInstance(vorige);
    if (oud)
        setenv("LOCPATH", bewaard.c_str(), 1);
    else
        unsetenv("LOCPATH");
}
