// Surroundings for the collection commands and the log book viewer: the
// main window unlocked on a database file, two collections with accounts,
// a second raw connection that sees only what is committed on disk, and a
// runner that works on each modal dialog a command opens, in turn.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "dialoog_hulp.h"
#include "venster_omgeving.h"
#include "db_omgeving.h"
#include "geschreven_dialogen.h"
#include "toepassing/vensters/sorvekVensterIds.h"

namespace verzamelingtest {

inline constexpr const char* standaard = "The default collection";

class OpdrachtTest : public venstertest::VensterTest {
protected:
    // "The default collection" holds alfa/ann and beta/bob, "Werk" holds
    // alfa/amy, "Leeg" holds nothing; everything committed.
    void SetUp() override {
        VensterTest::SetUp();
        bouwApp();
        openBestand("kluis.dbso");
        bouwVenster();
        ontgrendel();
        ASSERT_EQ(app->voegToe(CollectionRecord("Werk", "werk"), true), 0) << log.alles();
        ASSERT_EQ(app->voegToe(CollectionRecord("Leeg", "leeg"), true), 0) << log.alles();
        voegAccountToe("alfa", "ann", "geheim-1");
        voegAccountToe("beta", "bob", "geheim-2");
        AccountRecord werk("Werk", "alfa", "amy", "geheim-3", wxEmptyString, wxEmptyString, wxEmptyString, false,
                           wxDateTime(20, wxDateTime::Jun, 2024));
        ASSERT_EQ(app->versleutel(werk), 0);
        ASSERT_EQ(app->voegToe(werk, true), 0) << log.alles();
        ASSERT_EQ(app->commitTransaktie(), 0);
        venster->vulVerzamelingen();
        venster->verversLijst();
    }

    std::string bestand() const { return pad("kluis.dbso"); }
    // What another process reads from the file now.
    std::vector<std::string> opSchijf(const std::string& sql) {
        dbtest::RuweVerbinding ruw(bestand(), true);
        return ruw.teksten(sql);
    }
    std::vector<std::string> verzamelingenOpSchijf() {
        return opSchijf("select naam from Verzamelingen order by naam");
    }

    std::vector<std::string> lijstBoxNamen() {
        std::vector<std::string> uit;
        for (const wxString& n : venster->verzamelingenLijst->GetStrings()) uit.push_back(n.utf8_string());
        return uit;
    }
    // The labels and collections the accounts list shows, "label/collection".
    std::vector<std::string> getoond() {
        std::vector<std::string> uit;
        SorvekListCtrl& lijst = *venster->accountsLijst;
        for (long i = 0; i < lijst.geefAantalAccounts(); ++i)
            uit.push_back((lijst.OnGetItemText(i, 0) + "/" + lijst.OnGetItemText(i, 5)).utf8_string());
        return uit;
    }

    void opdracht(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(venster);
        venster->GetEventHandler()->ProcessEvent(event);
    }

    // Runs the command; every action works, in turn, on the next modal
    // dialog the command opens (a dialog the action leaves open is
    // cancelled). Returns how many dialogs were opened.
    size_t metDialogen(int id, std::vector<std::function<void(wxDialog&)>> acties) {
        // A timer looks for the next modal dialog: it fires from the modal
        // loop of whichever dialog is open, also between two dialogs.
        size_t volgende = 0;
        wxTimer klok;
        klok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxDialog* d = modaalDialoog();
            if (!d || volgende >= acties.size()) return;
            acties[volgende++](*d);
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        });
        klok.Start(10);
        {
            dialoogtest::Waakhond waakhond(std::chrono::seconds(20));  // a stuck dialog fails the run
            opdracht(id);
        }
        klok.Stop();
        return volgende;
    }

    static wxDialog* modaalDialoog() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) return d;
        return nullptr;
    }

    sorvektest::GeschrevenDialogen dialogen;
};

}  // namespace verzamelingtest
