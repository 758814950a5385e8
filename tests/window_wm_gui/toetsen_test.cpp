// Keys of the main window as a keyboard user types them (XTest under
// openbox): Tab from the search field reaches the accounts list and its
// first hit, and Ctrl+N runs whichever of its two commands is enabled, also
// after closing the database from the focused Access button.
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/srchctrl.h>
#include <wx/tglbtn.h>

#include "echte_toetsen.h"
#include "op_scherm.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;
using namespace sorvekvenster;

namespace {

// Counts the account entry dialogs that would open and closes each at once.
class IngaveTeller : public wxModalDialogHook {
public:
    IngaveTeller() { Register(); }
    ~IngaveTeller() override { Unregister(); }
    int Enter(wxDialog* dialoog) override {
        if (dynamic_cast<GebeurtenisIngaveDialog*>(dialoog)) ++geopend;
        return wxID_CANCEL;
    }
    int geopend = 0;
};

}  // namespace

class Toetsen : public OpSchermTest {
protected:
    // The window on a database file, shown and unlocked with a real click.
    void toonOntgrendeld() {
        bouwApp();
        openBestand("kluis.dbso");
        toonVenster();
        wachtwoorden.geef(venstertest::meesterWachtwoord);
        klikOp(venster->toegangKnop, [this] { return venster->isOntgrendeld(); });
        ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    }
    // Ctrl+N with the focus on `focus`: Add account while the database is
    // open and unlocked; after Ctrl+D closes it, New Database asks where.
    void ctrlNVoorEnNaSluiten(wxWindow* focus) {
        IngaveTeller ingave;
        echtetoetsen::geefFocus(focus);

        echtetoetsen::toets('n', wxMOD_CONTROL);
        EXPECT_EQ(ingave.geopend, 1) << "Ctrl+N did not add an account";
        EXPECT_EQ(bestandsVragen(), 0u);

        // Closed with Ctrl+D (not kept unlocked).
        vragen.antwoord(wxID_NO);
        echtetoetsen::toets('d', wxMOD_CONTROL);
        ASSERT_TRUE(echtetoetsen::wachtTot([&] { return !app->isDBOpen(); })) << log.alles();
        ASSERT_TRUE(echtetoetsen::wachtTot([&] { return !venster->toegangKnop->IsEnabled(); }));
        echtetoetsen::rust();
        wxWindow* nu = wxWindow::FindFocus();
        EXPECT_TRUE(nu && nu->IsEnabled()) << "the focus rests on a disabled control";

        vragen.annuleerBestand();
        echtetoetsen::toets('n', wxMOD_CONTROL);
        EXPECT_TRUE(echtetoetsen::wachtTot([&] { return bestandsVragen() == 1; }))
            << "Ctrl+N did not start a new database";
        EXPECT_EQ(ingave.geopend, 1);
        EXPECT_EQ(vragen.overgebleven(), 0u);
    }
    size_t bestandsVragen() const {
        size_t n = 0;
        for (const auto& vraag : vragen.gesteld())
            n += vraag.soort == sorvektest::GesteldeVraag::Bestand;
        return n;
    }
};

TEST_F(Toetsen, TabFromTheSearchFieldReachesTheListAndItsFirstHit) {
    toonOntgrendeld();
    voegAccountToe("alpha", "a", "1");
    voegAccountToe("alpine", "b", "2");
    voegAccountToe("beta", "c", "3");
    venster->verversLijst();
    const struct {
        const char* zoek;
        int treffers;
        const char* eerste;
        const char* tweede;
    } gevallen[] = {
        {"", 3, "alpha", "alpine"}, {"alp", 2, "alpha", "alpine"}, {"bet", 1, "beta", "beta"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(std::string("search text '") + g.zoek + "'");
        venster->zoekVeld->Clear();
        echtetoetsen::geefFocus(venster->zoekVeld);
        echtetoetsen::typ(g.zoek);
        ASSERT_EQ(venster->accountsLijst->GetItemCount(), g.treffers);

        echtetoetsen::toets(WXK_TAB);
        EXPECT_TRUE(echtetoetsen::wachtTot([&] {
            return wxWindow::FindFocus() == venster->accountsLijst;
        })) << "Tab did not reach the accounts list";
        ASSERT_EQ(venster->accountsLijst->GetSelectedItemCount(), 1) << "no hit selected";
        const long rij =
            venster->accountsLijst->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        EXPECT_EQ(rij, 0);
        EXPECT_EQ(venster->geselecteerdeRij, 0) << "the commands do not see the selected hit";
        EXPECT_EQ(venster->accountsLijst->GetItemText(rij), g.eerste);

        // The list has the keys now: Down goes to the next hit.
        echtetoetsen::toets(WXK_DOWN);
        const long volgende =
            venster->accountsLijst->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        ASSERT_NE(volgende, -1);
        EXPECT_EQ(venster->accountsLijst->GetItemText(volgende), g.tweede);
    }
}

TEST_F(Toetsen, CtrlNRunsTheEnabledOfItsTwoCommands) {
    toonOntgrendeld();
    ctrlNVoorEnNaSluiten(venster->accountsLijst);
}

// Closing disables the Access button that holds the focus: the focus moves
// on, so Ctrl+N still reaches the window and New Database.
TEST_F(Toetsen, CtrlNRunsNewDatabaseAfterClosingFromTheAccessButton) {
    bouwApp();
    openBestand("kluis.dbso");
    toonVenster();
    wachtwoorden.geef(venstertest::meesterWachtwoord);
    echtetoetsen::geefFocus(venster->toegangKnop);
    echtetoetsen::toets(' ');  // unlocked from the keyboard: the focus stays on the button
    ASSERT_TRUE(echtetoetsen::wachtTot([&] { return venster->isOntgrendeld(); })) << log.alles();
    ctrlNVoorEnNaSluiten(venster->toegangKnop);
}
