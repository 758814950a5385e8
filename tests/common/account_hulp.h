// Surroundings for the account commands of the main window: the window's
// own test fixture, scripted desktop services (text entry, choice,
// clipboard, drag, browser) that record the exact texts, and helpers that
// select rows, send commands and drive the real entry dialog inside its
// modal loop.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialoog_hulp.h"
#include "venster_omgeving.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "toepassing/vensters/vensterDiensten.h"

namespace accounttest {

struct Gevraagd {
    std::string bericht, titel, begin;
    std::vector<std::string> keuzes;
};

class GeschrevenDiensten : public VensterDiensten {
public:
    GeschrevenDiensten() : vorige(VensterDiensten::installeer(this)) {}
    ~GeschrevenDiensten() override { VensterDiensten::installeer(vorige == this ? nullptr : vorige); }

    // Next text entry or choice: OK with this text; Cancel when none is queued.
    std::deque<std::string> antwoorden;
    std::vector<Gevraagd> gevraagd;
    std::vector<std::string> klembord;  // every text copied
    int klembordResultaat = 0;
    std::vector<std::string> gesleept;
    wxDragResult sleepResultaat = wxDragCopy;
    std::vector<std::string> geopend;
    bool browserStart = true;

    int tekstInvoer(wxWindow*, const wxString& bericht, const wxString& titel, const wxString& begin,
                    wxString& antwoord) override {
        gevraagd.push_back({bericht.utf8_string(), titel.utf8_string(), begin.utf8_string(), {}});
        return neem(antwoord);
    }
    int enkeleKeuze(wxWindow*, const wxString& bericht, const wxString& titel, const wxArrayString& keuzes,
                    wxString& gekozen) override {
        Gevraagd v{bericht.utf8_string(), titel.utf8_string(), "", {}};
        for (const wxString& k : keuzes) v.keuzes.push_back(k.utf8_string());
        gevraagd.push_back(v);
        return neem(gekozen);
    }
    int naarKlembord(const wxString& tekst) override {
        if (klembordResultaat == 0) klembord.push_back(tekst.utf8_string());
        return klembordResultaat;
    }
    wxDragResult sleepTekst(wxWindow*, const wxString& tekst) override {
        gesleept.push_back(tekst.utf8_string());
        return sleepResultaat;
    }
    bool openInBrowser(const wxString& adres) override {
        geopend.push_back(adres.utf8_string());
        return browserStart;
    }

private:
    int neem(wxString& doel) {
        if (antwoorden.empty()) return wxID_CANCEL;
        doel = wxString::FromUTF8(antwoorden.front());
        antwoorden.pop_front();
        return wxID_OK;
    }
    VensterDiensten* vorige;
};

// The entry dialog that exists, if any.
inline GebeurtenisIngaveDialog* bestaandeIngave() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<GebeurtenisIngaveDialog*>(w)) return d;
    return nullptr;
}

class AccountTest : public venstertest::VensterTest {
protected:
    using D = GebeurtenisIngaveDialog;
    static constexpr const char* standaard = "The default collection";

    // A window, unlocked, on a memory database.
    void SetUp() override {
        VensterTest::SetUp();
        bouwVenster();
        ontgrendel();
        // Nobody owns the clipboard, as in a fresh session: the entry
        // dialog's paste buttons then wait for the X server's answer, which
        // must never hold up the dialog.
        dialoogtest::maakKlembordEigenaarloos();
    }

    SorvekListCtrl& lijst() { return *venster->accountsLijst; }
    long rijen() { return lijst().geefAantalAccounts(); }
    wxString cel(long rij, long kolom) { return lijst().OnGetItemText(rij, kolom); }
    long rijVan(const wxString& label) {
        for (long i = 0; i < rijen(); ++i)
            if (cel(i, 0) == label) return i;
        return -1;
    }
    std::vector<std::string> labels() {
        std::vector<std::string> uit;
        for (long i = 0; i < rijen(); ++i) uit.push_back(cel(i, 0).utf8_string());
        return uit;
    }
    // Selects exactly these rows as a user would; the window's selected row
    // follows through the selection event.
    void selecteer(std::initializer_list<const char*> namen) {
        for (long i = 0; i < rijen(); ++i) lijst().SetItemState(i, 0, wxLIST_STATE_SELECTED);
        venster->geselecteerdeRij = -1;
        for (const char* naam : namen) {
            const long rij = rijVan(naam);
            ASSERT_NE(rij, -1) << naam;
            lijst().SetItemState(rij, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            if (venster->geselecteerdeRij != rij) lijstEvent(wxEVT_LIST_ITEM_SELECTED, rij);
        }
    }
    void lijstEvent(wxEventType soort, long rij, int kolom = -1, wxPoint punt = wxPoint()) {
        wxListEvent event(soort, sorvekvenster::ID_ACCOUNTSLIJST);
        event.m_itemIndex = rij;
        event.m_col = kolom;
        event.m_pointDrag = punt;
        event.SetEventObject(&lijst());
        lijst().GetEventHandler()->ProcessEvent(event);
    }
    // A menu command as the menu bar or the popup sends it.
    void opdracht(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(venster);
        venster->GetEventHandler()->ProcessEvent(event);
    }
    // A click on the window's button of the command.
    void knop(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(venster);
        venster->GetEventHandler()->ProcessEvent(event);
    }
    // Runs a command that opens the entry dialog; `actie` works on the open
    // dialog inside its modal loop. False when no dialog opened.
    bool metIngave(int id, std::function<void(D&)> actie) {
        bool geopend = false;
        std::function<void()> werk = [&] {
            D* d = bestaandeIngave();
            if (!d) return;  // the command opened no dialog
            // Not yet in its modal loop, or inside a nested one (a clipboard
            // read waits in one): later.
            if (!d->IsModal() || wxTheClipboard->IsOpened()) return venster->CallAfter(werk);
            geopend = true;
            actie(*d);
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        };
        venster->CallAfter(werk);
        {
            dialoogtest::Waakhond waakhond(std::chrono::seconds(20));  // a stuck dialog fails the run
            opdracht(id);
        }
        app->ProcessPendingEvents();  // a dialog that never opened leaves the call behind
        return geopend;
    }
    static void vulIn(D& d, const std::string& label, const std::string& login, const std::string& wachtwoord) {
        using namespace dialoogtest;
        typ(d, D::ID_LABEL, label);
        typ(d, D::ID_LOGIN, login);
        typ(d, D::ID_WACHTWOORD, wachtwoord);
        typ(d, D::ID_HERHAALWACHTWOORD, wachtwoord);
        werkBij(d);
    }
    void voegCollectieToe(const wxString& naam) {
        ASSERT_EQ(app->voegToe(CollectionRecord(naam, "test"), true), 0) << log.alles();
        venster->vulVerzamelingen();
    }
    // The stored account, decrypted.
    AccountRecord opgeslagen(const wxString& label, const wxString& verzameling = standaard) {
        AccountRecordArray gevonden;
        app->geefAccounts(verzameling, label, wxString(), gevonden);
        if (gevonden.GetCount() != 1) return AccountRecord(wxString(), wxString(), wxString());
        AccountRecord a = gevonden[0];
        app->ontsleutel(a);
        return a;
    }
    int aantal() { return tel("select count(*) from Accounts"); }
    void undo() { ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0) << log.alles(); }

    GeschrevenDiensten diensten;
};

}  // namespace accounttest
