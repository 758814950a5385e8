// The credential store against a Secret Service whose key ring is locked
// and whose unlock prompt never answers (tests/stille_sleutelring.py on a
// private session bus): every call gives up after its time limit, asks the
// service to dismiss the prompt, and the window goes on without the key ring.
#include <gtest/gtest.h>

#include <libsecret/secret.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/h/sleutelringWachter.h"
#include "desktop/platform/secretService.h"
#include "dialoog_hulp.h"
#include "echte_toetsen.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

// The method calls the stand-in service received, in order.
std::vector<std::string> oproepen() {
    const char* pad = std::getenv("SORVEK_STILLE_SLEUTELRING_LOG");
    std::vector<std::string> regels;
    if (!pad) return regels;
    std::ifstream bestand(pad);
    for (std::string regel; std::getline(bestand, regel);)
        if (regel != "ready") regels.push_back(regel);
    return regels;
}

size_t telOproepen(const std::vector<std::string>& regels, const std::string& naam) {
    size_t n = 0;
    for (const std::string& regel : regels) n += regel == naam;
    return n;
}

// The number of calls of that name once the service has written at least
// `aantal` (it writes each as it gets it, in a process of its own, maybe
// after the call that caused it has returned).
size_t oproepenNa(const std::string& naam, size_t aantal) {
    echtetoetsen::wachtOp([&] { return telOproepen(oproepen(), naam) >= aantal; });
    return telOproepen(oproepen(), naam);
}

const char* const verlopen = "The system's key ring did not answer in time.";

class StilleSleutelring : public VensterTest {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        ASSERT_NE(std::getenv("SORVEK_STILLE_SLEUTELRING_LOG"), nullptr);
        vorigeLimiet = SorvekPlatform::SecretServiceOpslag::geefTijdslimiet();
        SorvekPlatform::SecretServiceOpslag::zetTijdslimiet(300);
    }
    void TearDown() override {
        SorvekPlatform::SecretServiceOpslag::zetTijdslimiet(vorigeLimiet);
        VensterTest::TearDown();
    }
    // A hanging call ends the test program instead of the test run.
    dialoogtest::Waakhond waakhond{std::chrono::seconds(150)};
    int vorigeLimiet = 0;
};

}  // namespace

TEST_F(StilleSleutelring, EveryCallGivesUpAfterItsLimitAndDismissesThePrompt) {
    SorvekPlatform::SecretServiceOpslag opslag;
    ASSERT_TRUE(opslag.isOk()) << "the session opens without a prompt";
    EXPECT_FALSE(opslag.isVerlopen());

    struct Geval {
        const char* naam;
        std::function<bool(wxString&)> oproep;
    };
    const std::vector<Geval> gevallen = {
        {"load",
         [&](wxString& fout) {
             wxString geheim;
             return opslag.laad("Sorvek", geheim, fout);
         }},
        {"save", [&](wxString& fout) { return opslag.bewaar("Sorvek", "iemand", "geheim", fout); }},
        {"delete", [&](wxString& fout) { return opslag.verwijder("Sorvek", fout); }},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const size_t prompts = telOproepen(oproepen(), "Prompt");
        const size_t dismissed = telOproepen(oproepen(), "Dismiss");
        wxString fout;
        EXPECT_FALSE(geval.oproep(fout));
        EXPECT_TRUE(opslag.isVerlopen());
        EXPECT_EQ(fout, verlopen) << fout;
        // The service was asked to prompt, and to dismiss that prompt once
        // the call was given up.
        EXPECT_EQ(oproepenNa("Prompt", prompts + 1), prompts + 1);
        EXPECT_EQ(oproepenNa("Dismiss", dismissed + 1), dismissed + 1);
    }
}

TEST_F(StilleSleutelring, UnlockFallsBackToThePasswordEntryWithANote) {
    bouwApp();
    app->zetSecretStoreToegestaan(true);
    ProefVenster& v = bouwVenster();
    const size_t aangemaakt = telOproepen(oproepen(), "CreateItem");

    wachtwoorden.geef(meesterWachtwoord);
    klikSlot();
    EXPECT_TRUE(v.isOntgrendeld()) << log.alles();
    ASSERT_EQ(wachtwoorden.gevraagd().size(), 1u);
    EXPECT_EQ(wachtwoorden.gevraagd()[0].vraag,
              "The system's key ring did not answer in time: please type the master password.\n"
              "What is the master password for accessing your data?");
    // A key ring that did not answer is not one that holds nothing: the use
    // stays on, and the typed password is not offered to it again now.
    EXPECT_TRUE(app->isSecretStoreToegestaan());
    EXPECT_EQ(telOproepen(oproepen(), "CreateItem"), aangemaakt);
    EXPECT_FALSE(log.bevat("added to your computer's key management system")) << log.alles();
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

// While the unlock waits for the key ring the event loop runs: the main
// window is painted, timers fire, a window says what is waited for, and the
// user's click on its Stop button (a real click through the X server) ends
// the wait at once; the password entry follows. The time limit lies far
// beyond any wait of this test: a stop that does not work ends the call at
// this limit, which the test tells apart by the entry's text.
TEST_F(StilleSleutelring, TheWindowLivesWhileItWaitsAndTheUserCanStopWaiting) {
    SorvekPlatform::SecretServiceOpslag::zetTijdslimiet(90000);
    bouwApp();
    app->zetSecretStoreToegestaan(true);
    ProefVenster& v = bouwVenster();
    v.Show();
    ASSERT_TRUE(echtetoetsen::wachtOp([&] { return v.IsShownOnScreen(); }));
    const size_t dismissed = telOproepen(oproepen(), "Dismiss");

    int verfBeurten = 0;
    v.hoofdPaneel->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        ++verfBeurten;
        e.Skip();
    });
    // Ticks while the unlock runs; once the waiting window is on the screen
    // and the main window was painted meanwhile, the user clicks Stop.
    int tikken = 0, verfTijdensWachten = -1;
    wxString wachtTekst;
    std::atomic<int> stopX{-1}, stopY{-1};
    wxTimer klok;
    klok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++tikken;
        v.hoofdPaneel->Refresh();
        wxWindow* wachten = wxWindow::FindWindowByName(SleutelringWachter::vensterNaam);
        if (!wachten || !wachten->IsShownOnScreen()) return;
        if (verfTijdensWachten < 0) {
            verfTijdensWachten = verfBeurten;
            for (wxWindow* kind : wachten->GetChildren())
                if (auto* tekst = dynamic_cast<wxStaticText*>(kind))
                    wachtTekst += tekst->GetLabel();
        }
        wxWindow* stop = wachten->FindWindow(wxID_CANCEL);
        if (stop && verfBeurten > verfTijdensWachten && stopX < 0) {
            const wxPoint midden = stop->GetScreenRect().GetPosition() + stop->GetSize() / 2;
            stopY = midden.y;
            stopX = midden.x;
        }
    });
    std::atomic<bool> klaar{false};
    std::thread gebruiker([&] {
        while (!klaar && stopX < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (klaar) return;
        sorvektest::uitvoer("xdotool mousemove --sync " + std::to_string(stopX.load()) + " " +
                            std::to_string(stopY.load()) + " click 1 2>/dev/null");
    });
    wachtwoorden.geef(meesterWachtwoord);
    klok.Start(50);
    klikSlot();
    klok.Stop();
    klaar = true;
    gebruiker.join();

    EXPECT_GT(tikken, 0) << "no timer fired while the key ring was waited for";
    ASSERT_GE(verfTijdensWachten, 0) << "no window showed the wait";
    EXPECT_NE(wachtTekst.Find("key ring"), wxNOT_FOUND) << wachtTekst;
    EXPECT_GT(verfBeurten, verfTijdensWachten) << "the main window was not painted while it waited";
    EXPECT_EQ(wxWindow::FindWindowByName(SleutelringWachter::vensterNaam), nullptr);
    EXPECT_TRUE(v.IsEnabled());
    // The stop gave the call up as the time limit does: the service was
    // asked to dismiss its prompt, and the password entry says why it asks.
    EXPECT_EQ(oproepenNa("Dismiss", dismissed + 1), dismissed + 1);
    ASSERT_EQ(wachtwoorden.gevraagd().size(), 1u);
    EXPECT_EQ(wachtwoorden.gevraagd()[0].vraag,
              "You stopped waiting for the system's key ring: please type the master password.\n"
              "What is the master password for accessing your data?");
    EXPECT_TRUE(v.isOntgrendeld()) << log.alles();
    EXPECT_TRUE(app->isSecretStoreToegestaan());
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(StilleSleutelring, SwitchingTheOptionOffEndsWithAFailedDeletion) {
    bouwApp();
    app->zetSecretStoreToegestaan(true);
    ProefVenster& v = bouwVenster();
    vragen.antwoord(wxID_YES);  // delete the stored password
    wxCommandEvent uit(wxEVT_MENU, sorvekvenster::ID_GEBRUIKSECRETSTORE);
    uit.SetInt(0);
    v.GetEventHandler()->ProcessEvent(uit);
    EXPECT_FALSE(app->isSecretStoreToegestaan());
    EXPECT_TRUE(log.bevat(
        std::string("Failed to delete credentials from the system secret store. ") + verlopen))
        << log.alles();
    EXPECT_FALSE(log.bevat("was deleted")) << log.alles();
}

// Declined (the option off): an unlock asks the key ring nothing, not even for
// a connection, so no waiting window shows however slowly it would answer
// (here it answers a new connection only after two seconds).
TEST_F(StilleSleutelring, ADeclinedKeyRingIsNotAskedAtUnlockAndNothingWaits) {
    bouwApp();
    app->zetSecretStoreToegestaan(false);
    ProefVenster& v = bouwVenster();
    v.Show();
    ASSERT_TRUE(echtetoetsen::wachtOp([&] { return v.IsShownOnScreen(); }));
    // Earlier connections of this process are dropped: a call now would
    // have to open a session, which the service answers late and records.
    secret_service_disconnect();
    const std::string traag = std::string(std::getenv("SORVEK_STILLE_SLEUTELRING_LOG")) + ".traag";
    std::ofstream(traag) << 2000;
    const size_t voor = oproepen().size();

    bool wachtVenster = false;
    wxTimer klok;
    klok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wachtVenster = wachtVenster || wxWindow::FindWindowByName(SleutelringWachter::vensterNaam);
    });
    klok.Start(20);
    for (int ronde = 0; ronde < 2; ++ronde) {
        SCOPED_TRACE(ronde == 0 ? "first unlock" : "unlock after a lock");
        wachtwoorden.geef(meesterWachtwoord);
        klikSlot();
        EXPECT_TRUE(v.isOntgrendeld()) << log.alles();
        klikSlot();  // lock
        EXPECT_FALSE(v.isOntgrendeld());
    }
    klok.Stop();
    std::remove(traag.c_str());

    EXPECT_FALSE(wachtVenster) << "a window waited for the declined key ring";
    EXPECT_EQ(oproepen().size(), voor) << "the declined key ring was called";
    ASSERT_EQ(wachtwoorden.gevraagd().size(), 2u);
    EXPECT_EQ(wachtwoorden.gevraagd()[0].vraag,
              "What is the master password for accessing your data?");
    EXPECT_FALSE(app->isSecretStoreToegestaan());
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}
