// Keys of the main window as a keyboard user types them (XTest under
// openbox): Tab from the search field reaches the accounts list and its
// first hit; Ctrl+N runs whichever of its two commands is enabled, also
// after closing the database from the focused Access button and after a
// close that keeps the accounts unlocked; every shortcut of the menus works
// from the search field; Ctrl+D and Ctrl+Q on a memory database change
// nothing until its question is answered.
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/srchctrl.h>
#include <wx/tglbtn.h>

#include "desktop/h/desktopVragen.h"
#include "dialoog_hulp.h"
#include "echte_toetsen.h"
#include "op_scherm.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;
using namespace sorvekvenster;
using echtetoetsen::wachtOp;

namespace {

// What the window shows when a message box opens: the rows of the accounts
// list and whether the accounts are unlocked.
class BijElkeVraag : public wxModalDialogHook {
public:
    explicit BijElkeVraag(venstertest::ProefVenster& v) : venster(v) { Register(); }
    ~BijElkeVraag() override { Unregister(); }
    int Enter(wxDialog*) override {
        rijen.push_back(venster.accountsLijst->GetItemCount());
        ontgrendeld.push_back(venster.isOntgrendeld());
        return wxID_NONE;  // the box shows
    }
    void Exit(wxDialog*) override {}
    std::vector<int> rijen;
    std::vector<bool> ontgrendeld;

private:
    venstertest::ProefVenster& venster;
};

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

// Message boxes as the program shows them (a real box hands the focus back
// to its parent when it closes); the file chooser is only counted and
// cancelled.
class EchteBerichten : public ToolkitVragen {
public:
    EchteBerichten() : vorige(DesktopVragen::installeer(this)) {}
    ~EchteBerichten() override { DesktopVragen::installeer(vorige); }
    int bestandsDialoog(wxWindow*, const wxString&, const wxString&, const wxString&,
                        const wxString&, long, wxString&) override {
        ++kiezers;
        return wxID_CANCEL;
    }
    int kiezers = 0;

private:
    DesktopVragen* vorige;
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
        EXPECT_TRUE(wachtOp([&] { return ingave.geopend == 1; }))
            << "Ctrl+N did not add an account";
        EXPECT_EQ(bestandsVragen(), 0u);

        // Closed with Ctrl+D (not kept unlocked).
        vragen.antwoord(wxID_NO);
        echtetoetsen::toets('d', wxMOD_CONTROL);
        ASSERT_TRUE(wachtOp([&] { return !app->isDBOpen(); })) << log.alles();
        ASSERT_TRUE(wachtOp([&] { return !venster->toegangKnop->IsEnabled(); }));
        EXPECT_TRUE(wachtOp([&] {
            wxWindow* nu = wxWindow::FindFocus();
            return nu && nu->IsEnabled();
        })) << "the focus rests on a disabled control";

        vragen.annuleerBestand();
        echtetoetsen::toets('n', wxMOD_CONTROL);
        EXPECT_TRUE(wachtOp([&] { return bestandsVragen() == 1; }))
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
        // Typed by another process, as a user's keys come; the list follows
        // the field's text.
        if (*g.zoek) echtetoetsen::typVanBuiten(g.zoek);
        ASSERT_TRUE(wachtOp([&] {
            return venster->zoekVeld->GetValue() == g.zoek &&
                   venster->accountsLijst->GetItemCount() == g.treffers;
        })) << "the field holds '"
            << venster->zoekVeld->GetValue() << "', the list "
            << venster->accountsLijst->GetItemCount() << " rows";

        echtetoetsen::toets(WXK_TAB);
        EXPECT_TRUE(wachtOp([&] { return wxWindow::FindFocus() == venster->accountsLijst; }))
            << "Tab did not reach the accounts list";
        EXPECT_TRUE(wachtOp([&] { return venster->accountsLijst->GetSelectedItemCount() == 1; }))
            << "no hit selected";
        ASSERT_EQ(venster->accountsLijst->GetSelectedItemCount(), 1);
        const long rij =
            venster->accountsLijst->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        EXPECT_EQ(rij, 0);
        EXPECT_EQ(venster->geselecteerdeRij, 0) << "the commands do not see the selected hit";
        EXPECT_EQ(venster->accountsLijst->GetItemText(rij), g.eerste);

        // The list has the keys now: Down goes to the next hit (checked
        // once the key has reached the window and been handled).
        echtetoetsen::ToetsTeller omlaag(venster, WXK_DOWN);
        echtetoetsen::toets(WXK_DOWN);
        ASSERT_TRUE(wachtOp([&] { return omlaag.keren == 1; })) << "Down never came";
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
    ASSERT_TRUE(wachtOp([&] { return venster->isOntgrendeld(); })) << log.alles();
    ctrlNVoorEnNaSluiten(venster->toegangKnop);
}

// The focus a close leaves behind takes keys also while the accounts stay
// unlocked without a database: unlocked by a click (the Access button keeps
// the focus), closed with Ctrl+D, the real question answered Yes; Ctrl+N
// then starts a new database and Tab moves a visible focus.
TEST_F(Toetsen, CtrlNRunsNewDatabaseAfterAClosedDatabaseKeepsTheAccountsUnlocked) {
    toonOntgrendeld();
    ASSERT_EQ(wxWindow::FindFocus(), venster->toegangKnop);
    EchteBerichten berichten;
    {
        dialoogtest::Waakhond waakhond(std::chrono::seconds(60));
        Beantwoorder gebruiker("Sorvek is unlocked with the current master password", "Return");
        echtetoetsen::toets('d', wxMOD_CONTROL);
        ASSERT_TRUE(gebruiker.wacht());
    }
    ASSERT_TRUE(wachtOp([&] { return !app->isDBOpen(); })) << log.alles();
    ASSERT_TRUE(venster->isOntgrendeld()) << "Yes did not keep the accounts unlocked";
    EXPECT_TRUE(wachtOp([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && focus->IsEnabled() && focus->IsShownOnScreen();
    })) << "the focus rests on a disabled control or nowhere";

    echtetoetsen::toets('n', wxMOD_CONTROL);
    EXPECT_TRUE(wachtOp([&] { return berichten.kiezers == 1; }))
        << "Ctrl+N did not start a new database";
}

// Every Ctrl shortcut of the menus typed in the search field runs its
// command, in a state that enables it; the field's own editing key (cut)
// stays the field's. Ctrl+Z is Undo there: the field keeps no undo of its
// own. The commands are only recorded, not run. The
// menus have no Alt shortcuts (no mnemonics).
TEST_F(Toetsen, EveryShortcutOfTheMenusWorksFromTheSearchField) {
    bouwApp();
    openBestand("kluis.dbso");
    toonVenster();
    std::vector<int> gezien;
    venster->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { gezien.push_back(e.GetId()); });

    SorvekVenster::Toestand open;
    open.open = open.schrijfbaar = open.onbevestigd = open.ontgrendeld = true;
    open.rij = open.een = open.zoektekst = open.versiebeheer = true;
    open.urlCel = "https://example.org";
    SorvekVenster::Toestand zonder;
    zonder.ontgrendeld = zonder.zoektekst = true;
    constexpr int shift = wxMOD_CONTROL | wxMOD_SHIFT;
    const struct Geval {
        const char* naam;
        bool metDatabase;
        int toets;
        int modifiers;
        int opdracht;  // 0: the field's own key, no command
        const char* tekstNa = "abc";
    } gevallen[] = {
        {"Ctrl+N, no database", false, 'n', wxMOD_CONTROL, wxID_NEW},
        {"Ctrl+Shift+N", false, 'n', shift, ID_SORVEKTEMPDB},
        {"Ctrl+O", false, 'o', wxMOD_CONTROL, wxID_OPEN},
        {"Ctrl+Shift+O", false, 'o', shift, ID_OPENDBSLECHTSLEZEN},
        {"Ctrl+Shift+S", true, 's', shift, wxID_SAVEAS},
        {"Ctrl+D", true, 'd', wxMOD_CONTROL, wxID_CLOSE},
        {"Ctrl+Q", true, 'q', wxMOD_CONTROL, wxID_EXIT},
        {"Ctrl+T", true, 't', wxMOD_CONTROL, ID_SCHAKELSLECHTSLEZEN},
        {"Ctrl+S", true, 's', wxMOD_CONTROL, ID_COMMITDATABASE},
        {"Ctrl+L", true, 'l', wxMOD_CONTROL, ID_KOPIEERLOGIN},
        {"Ctrl+K", true, 'k', wxMOD_CONTROL, ID_KOPIEERWACHTWOORD},
        {"Ctrl+Shift+K", true, 'k', shift, ID_KOPIEERSLEUTELVELD2},
        {"Ctrl+R", true, 'r', wxMOD_CONTROL, ID_KOPIEERGEHELEACCOUNT},
        {"Ctrl+P", true, 'p', wxMOD_CONTROL, ID_TOONWACHTWOORDEN},
        {"Ctrl+Shift+P", true, 'p', shift, ID_TOONKOMMENTAAR},
        {"Ctrl+B", true, 'b', wxMOD_CONTROL, ID_OPENURL},
        {"Ctrl+N, database open", true, 'n', wxMOD_CONTROL, wxID_ADD},
        {"Ctrl+E", true, 'e', wxMOD_CONTROL, ID_BEWERKACCOUNT},
        {"Ctrl+Y", true, 'y', wxMOD_CONTROL, ID_VBSSTATUS},
        {"Ctrl+U", true, 'u', wxMOD_CONTROL, ID_VBSUPDATE},
        {"Ctrl+I", true, 'i', wxMOD_CONTROL, ID_VBSCOMMIT},
        {"Ctrl+X cuts", true, 'x', wxMOD_CONTROL, 0, ""},
        {"Ctrl+Z, a field without an undo of its own", true, 'z', wxMOD_CONTROL, wxID_UNDO},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        venster->vasteToestand = g.metDatabase ? open : zonder;
        venster->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ASSERT_TRUE(venster->zoekVeld->IsEnabled());
        venster->zoekVeld->ChangeValue("abc");
        venster->zoekVeld->SelectAll();
        echtetoetsen::geefFocus(venster->zoekVeld);
        gezien.clear();
        echtetoetsen::toets(g.toets, g.modifiers);
        if (g.opdracht == 0) {
            // A shortcut that does run afterwards shows that the key was handled.
            echtetoetsen::toets('y', wxMOD_CONTROL);
            ASSERT_TRUE(wachtOp([&] { return !gezien.empty(); }));
            EXPECT_EQ(gezien, std::vector<int>{ID_VBSSTATUS}) << "the key ran a command";
            EXPECT_EQ(venster->zoekVeld->GetValue(), g.tekstNa);
            continue;
        }
        EXPECT_TRUE(wachtOp([&] { return !gezien.empty(); })) << "the shortcut did nothing";
        EXPECT_EQ(gezien, std::vector<int>{g.opdracht});
        EXPECT_EQ(venster->zoekVeld->GetValue(), g.tekstNa) << "the key changed the field";
    }
    venster->vasteToestand.reset();
}

// A memory database closed with Ctrl+D or left with Ctrl+Q asks whether to
// save it. Until the user has answered, the window stays as it was: the list
// keeps its rows behind the question, and the answers that keep the database
// (Escape on the question; at Exit also Escape on "cannot be closed") leave
// it open, unlocked and listed. The real boxes are answered by keys of
// another process.
TEST_F(Toetsen, AMemoryDatabaseStaysAsItWasUntilItsQuestionIsAnswered) {
    bouwApp();  // a memory database
    toonVenster();
    wachtwoorden.geef(venstertest::meesterWachtwoord);
    klikOp(venster->toegangKnop, [this] { return venster->isOntgrendeld(); });
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    voegAccountToe("bank", "jan", "geheim");
    venster->verversLijst();
    ASSERT_EQ(venster->accountsLijst->GetItemCount(), 1);
    EchteBerichten berichten;
    const std::string geheugenVraag = "Database is a memory database";

    const auto alsVoorheen = [&](const char* wanneer) {
        SCOPED_TRACE(wanneer);
        EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(venster)) << "the window went";
        EXPECT_TRUE(app->isDBOpen());
        EXPECT_TRUE(app->isWerkgeheugenDB());
        EXPECT_TRUE(venster->isOntgrendeld()) << "the accounts were locked";
        EXPECT_EQ(venster->accountsLijst->GetItemCount(), 1) << "the list was emptied";
        EXPECT_EQ(venster->toegangKnop->GetLabel().utf8_string(), "Unlocked");
        EXPECT_TRUE(log.bevat("The memory database was not saved to a file, so it stays open."))
            << log.alles();
    };
    {
        SCOPED_TRACE("Ctrl+D, Escape");
        BijElkeVraag vragenOpScherm(*venster);
        dialoogtest::Waakhond waakhond(std::chrono::seconds(60));
        echtetoetsen::geefFocus(venster->accountsLijst);
        Beantwoorder gebruiker(geheugenVraag, "Escape");
        echtetoetsen::toets('d', wxMOD_CONTROL);
        ASSERT_TRUE(gebruiker.wacht());
        EXPECT_EQ(vragenOpScherm.rijen, std::vector<int>{1}) << "the list behind the question";
        alsVoorheen("after Ctrl+D, Escape");
    }
    {
        SCOPED_TRACE("Ctrl+Q, Escape, Escape");
        BijElkeVraag vragenOpScherm(*venster);
        dialoogtest::Waakhond waakhond(std::chrono::seconds(60));
        echtetoetsen::geefFocus(venster->accountsLijst);
        Beantwoorder eerste(geheugenVraag, "Escape");
        Beantwoorder tweede("The database cannot be closed", "Escape");
        echtetoetsen::toets('q', wxMOD_CONTROL);
        ASSERT_TRUE(eerste.wacht());
        ASSERT_TRUE(tweede.wacht()) << "Exit did not ask what to do";
        EXPECT_EQ(vragenOpScherm.rijen, (std::vector<int>{1, 1}))
            << "the list behind the questions";
        EXPECT_EQ(vragenOpScherm.ontgrendeld, (std::vector<bool>{true, true}))
            << "the accounts locked behind the questions";
        alsVoorheen("after Ctrl+Q, Escape, Escape");
    }
}
