// How the open database is written, from the window: safe mode kept or
// thrown away when it ends by its toggle, a close or the read-only switch
// (proved on disk after the file is closed), undo and commit
// (seen from a second connection), and the read-only switch.
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include "db_omgeving.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;

namespace {

class Transakties : public VensterTest {
protected:
    // A writable file with the window on it, unlocked.
    ProefVenster& bouwOpBestand(const std::string& naam) {
        bouwApp();
        openBestand(naam);
        ProefVenster& v = bouwVenster();
        ontgrendel();
        return v;
    }
    // A click on the safe-mode toggle, as the toolkit sends it (the button
    // has already changed its state).
    void klikVeiligeMode() {
        // SetValue sends no event of its own, so the button is flipped by hand first and the event
        // follows. A handler that reads the button then finds the new state, as after a real
        // click.
        venster->veiligeModeKnop->SetValue(!venster->veiligeModeKnop->GetValue());
        wxCommandEvent klik(wxEVT_TOGGLEBUTTON, ID_VEILIGMODE);
        klik.SetEventObject(venster->veiligeModeKnop);
        venster->veiligeModeKnop->GetEventHandler()->ProcessEvent(klik);
    }
    // The same command can arrive from the menu or from a button; `soort` picks the event type, so
    // tests can take either way in.
    void opdracht(int id, wxEventType soort = wxEVT_MENU) {
        wxCommandEvent klik(soort, id);
        venster->ProcessWindowEvent(klik);
    }
    // Checks that the menu tick, the button's label and the panel's colour agree with the button,
    // and returns the button's state. Whether that state is the right one is for the caller to
    // check.
    bool veiligeModeGetoond() {
        const bool aan = venster->veiligeModeKnop->GetValue();
        EXPECT_EQ(venster->menuBalk->IsChecked(ID_VEILIGMODE), aan);
        EXPECT_EQ(venster->veiligeModeKnop->GetLabel(), aan ? "Stop Safe Mode" : "Start Safe Mode");
        EXPECT_EQ(venster->hoofdPaneel->GetBackgroundColour(), aan ? SorvekVenster::groen : SorvekVenster::geel);
        return aan;
    }
    bool exitMogelijk() { return SorvekVenster::isIngeschakeld(wxID_EXIT, venster->geefToestand()); }
};

struct VerlaatGeval {
    const char* naam;
    enum { knop, sluitKnop, schakelaar } via;  // the toggle, the close box, the read-only switch
    int antwoord;
    // Rows labelled 'een' or 'twee' left in the file: 2 when safe mode's changes are kept, 0 when
    // thrown away. The earlier 'oud' is not counted in it.
    long long rijenOpSchijf;
};

}  // namespace

TEST_F(Transakties, SafeModeKeepsOrThrowsAwayItsChanges) {
    const VerlaatGeval gevallen[] = {
        {"toggle, Yes keeps", VerlaatGeval::knop, wxID_YES, 2},
        {"toggle, No throws away", VerlaatGeval::knop, wxID_NO, 0},
        {"close box, Yes keeps", VerlaatGeval::sluitKnop, wxID_YES, 2},
        {"close box, No throws away", VerlaatGeval::sluitKnop, wxID_NO, 0},
        {"read-only switch, No throws away", VerlaatGeval::schakelaar, wxID_NO, 0},
    };
    int n = 0;
    for (const VerlaatGeval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // A file for each case (veilig0.dbso, veilig1.dbso and so on), so rows kept by one case
        // cannot be counted in the next.
        const std::string bestand = "veilig" + std::to_string(n++) + ".dbso";
        ProefVenster& v = bouwOpBestand(bestand);
        voegAccountToe("oud", "ik", "x");  // pending: starting safe mode commits it
        klikVeiligeMode();
        ASSERT_TRUE(v.veiligeModeVlag.isAan()) << log.alles();
        EXPECT_TRUE(veiligeModeGetoond());
        EXPECT_FALSE(exitMogelijk());
        EXPECT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusSavepoints);
        voegAccountToe("een", "ik", "1");
        voegAccountToe("twee", "ik", "2");

        vragen.antwoord(g.antwoord);
        // Also the index of the next question to be asked, which is how its title is looked up
        // below.
        const size_t voor = vragen.gesteld().size();
        if (g.via == VerlaatGeval::sluitKnop) {
            EXPECT_TRUE(v.Close());
            EXPECT_FALSE(app->isDBOpen()) << log.alles();
        } else if (g.via == VerlaatGeval::schakelaar) {
            // Queued second, because the question about safe mode comes first and takes
            // g.antwoord. Swapping the two would give each question the other's answer.
            vragen.antwoord(wxID_YES);  // "close it and proceed?"
            opdracht(ID_SCHAKELSLECHTSLEZEN);
            EXPECT_TRUE(app->isDBOpen() && app->isAlleenLezen()) << log.alles();
        } else {
            klikVeiligeMode();
            EXPECT_TRUE(app->isDBOpen());
            // The 1 is 'oud'. Yes therefore shows 1 + 2 = 3 accounts, No shows 1 + 0 = 1.
            EXPECT_EQ(v.accountsLijst->GetItemCount(), 1 + g.rijenOpSchijf);
        }
        // An ASSERT, because the next line reads element `voor`, which does not exist if nothing
        // was asked.
        ASSERT_GT(vragen.gesteld().size(), voor);
        EXPECT_EQ(vragen.gesteld()[voor].titel, "The End of of safe mode.");
        EXPECT_TRUE(v.veiligeModeVlag.isStand(0));
        EXPECT_FALSE(veiligeModeGetoond());
        EXPECT_TRUE(exitMogelijk());
        EXPECT_TRUE(app->geefSavepoints().empty());
        EXPECT_NE(app->geefTransaktieModus(), SQLite3Basis::modusSavepoints);

        // After the toggle or the switch the database is still open; the window is closed here so
        // that the count below is made on a closed file. The close box has already done so.
        if (g.via != VerlaatGeval::sluitKnop) {
            EXPECT_TRUE(v.Close());
        }
        dbtest::RuweVerbinding schijf(pad(bestand));
        EXPECT_EQ(schijf.getal("select count(*) from Accounts where label in ('een','twee')"), g.rijenOpSchijf);
        // Expected in the "No" cases as well: 'oud' was committed when safe mode started, so
        // throwing away safe mode's changes must not reach it.
        EXPECT_EQ(schijf.getal("select count(*) from Accounts where label='oud'"), 1);
    }
    // The five cases queue six answers, the read-only switch needing two. One left over would mean
    // that an expected question never came.
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

TEST_F(Transakties, CancellingTheEndOfSafeModeKeepsItOn) {
    ProefVenster& v = bouwOpBestand("annuleer.dbso");
    klikVeiligeMode();
    voegAccountToe("een", "ik", "1");
    v.verversLijst();
    // One cancel for the toggle, one for the close further down.
    vragen.antwoord(wxID_CANCEL).antwoord(wxID_CANCEL);
    klikVeiligeMode();
    EXPECT_TRUE(v.veiligeModeVlag.isAan());
    // The simulated click had already switched the button off, so after the cancel the window must
    // have put it back on.
    EXPECT_TRUE(veiligeModeGetoond());
    EXPECT_FALSE(exitMogelijk());
    // A close cancelled in the same question keeps the database and safe mode.
    opdracht(wxID_CLOSE);
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_TRUE(v.veiligeModeVlag.isAan());
    EXPECT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusSavepoints);
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 1);
}

TEST_F(Transakties, CommitAndUndoAsSeenFromAnotherConnection) {
    ProefVenster& v = bouwOpBestand("undo.dbso");
    dbtest::RuweVerbinding ander(pad("undo.dbso"));
    voegAccountToe("blijft", "ik", "1");
    // SQLite hides uncommitted rows from other connections, so 0 here shows that the account is
    // still pending.
    ASSERT_EQ(ander.getal("select count(*) from Accounts"), 0);
    opdracht(ID_COMMIT, wxEVT_BUTTON);
    EXPECT_EQ(ander.getal("select count(*) from Accounts where label='blijft'"), 1);
    EXPECT_EQ(v.status(), "Last database modification committed.");
    // Undo reaches back to the last commit only; with nothing pending it has to be disabled.
    EXPECT_FALSE(SorvekVenster::isIngeschakeld(wxID_UNDO, v.geefToestand()));

    voegAccountToe("weg", "ik", "2");
    v.verversLijst();
    ASSERT_EQ(v.accountsLijst->GetItemCount(), 2);
    // Takes back 'weg' alone: the list goes from 2 to 1, and 'blijft' stays because it was
    // committed before.
    opdracht(wxID_UNDO);
    EXPECT_EQ(v.status(), "Last database modification undone.");
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 1);
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
    // Closed before the last counts, to prove that closing does not write the undone account after
    // all.
    app->sluitDB();
    EXPECT_EQ(ander.getal("select count(*) from Accounts"), 1);
    EXPECT_EQ(ander.getal("select count(*) from Accounts where label='weg'"), 0);
}

TEST_F(Transakties, ReadOnlySwitchBothWaysAndNoKeepsTheMode) {
    ProefVenster& v = bouwOpBestand("schakel.dbso");
    // Deliberately left uncommitted, so that the switch has a pending change to deal with when it
    // closes the file.
    voegAccountToe("een", "ik", "1");
    ASSERT_TRUE(SorvekVenster::isIngeschakeld(ID_SCHAKELSLECHTSLEZEN, v.geefToestand()));

    vragen.antwoord(wxID_YES);  // "close it and proceed?"
    opdracht(ID_SCHAKELSLECHTSLEZEN);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_TRUE(app->isAlleenLezen());
    EXPECT_TRUE(v.isOntgrendeld());
    EXPECT_EQ(v.menuBalk->GetLabel(ID_SCHAKELSLECHTSLEZEN), "Switch current database to read+write mode\tCtrl+T");
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 1);  // the pending change was committed first

    vragen.antwoord(wxID_NO);  // the database stays as it is
    // Sent as a button event this time, so both ways into the command are covered.
    opdracht(ID_SCHAKELSLECHTSLEZEN, wxEVT_BUTTON);
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_TRUE(app->isAlleenLezen());

    vragen.antwoord(wxID_YES);
    opdracht(ID_SCHAKELSLECHTSLEZEN);
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_FALSE(app->isAlleenLezen());
    EXPECT_EQ(v.menuBalk->GetLabel(ID_SCHAKELSLECHTSLEZEN), "Switch current database to read-only mode\tCtrl+T");
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

TEST_F(Transakties, MemoryDatabaseHasNoReadOnlySwitch) {
    bouwApp();  // the configured memory database
    ProefVenster& v = bouwVenster();
    ontgrendel();
    voegAccountToe("een", "ik", "1");
    EXPECT_FALSE(SorvekVenster::isIngeschakeld(ID_SCHAKELSLECHTSLEZEN, v.geefToestand()));
    // Sent although the command is disabled: ProcessWindowEvent goes straight to the handlers,
    // past the greyed menu item. The handler itself must therefore leave the memory database
    // alone, as its account would be lost with it.
    opdracht(ID_SCHAKELSLECHTSLEZEN);
    EXPECT_TRUE(app->isWerkgeheugenDB());
    EXPECT_EQ(tel("select count(*) from Accounts"), 1);
}
