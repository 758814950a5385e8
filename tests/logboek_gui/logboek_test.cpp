// The log book viewer: its filters and search over a known log book, the
// removal that Cancel takes back (and only it) and that OK leaves pending,
// the window's command that shows it, and a large log book typed into key by
// key through the display server.
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/listbox.h>
#include <wx/srchctrl.h>
#include <wx/uiaction.h>

#include "echte_toetsen.h"
#include "opdracht_omgeving.h"
#include "toepassing/vensters/logboekLijst.h"
#include "toepassing/vensters/logboekWeergaveDialoog.h"

using namespace verzamelingtest;
using namespace dialoogtest;
using L = LogboekWeergaveDialoog;
using Namen = std::vector<std::string>;
using echtetoetsen::typVanBuiten;
using echtetoetsen::wachtOp;

namespace {

class Logboek : public OpdrachtTest {
protected:
    // A log book of five known entries in place of the one the set-up wrote.
    void SetUp() override {
        OpdrachtTest::SetUp();
        vulLogboek();
    }
    void vulLogboek() {
        auto id = [&](const wxString& sql) { return tel(sql); };
        const int standaardId = id("select id from Verzamelingen where naam='The default collection'");
        const int werkId = id("select id from Verzamelingen where naam='Werk'");
        const int ann = id("select id from Accounts where login='ann'");
        const int bob = id("select id from Accounts where login='bob'");
        const int amy = id("select id from Accounts where login='amy'");
        ASSERT_EQ(app->executeUpdate("delete from LogBoekMeldingen"), 0);
        const struct {
            const char* tijd;
            const char* gebruiker;
            const char* melding;
            int verzameling, item;
        } rijen[] = {
            {"2024-01-01 10:00:00", "piet", "Aanmaak 50% korting", standaardId, ann},
            {"2024-01-02 10:00:00", "piet", "Wijziging", standaardId, bob},
            {"2024-01-03 10:00:00", "klaas", "Wijziging_x", werkId, amy},
            {"2024-01-04 10:00:00", "klaas", "Zonder account", -1, -1},
            {"2024-01-05 10:00:00", "piet", "500 korting 5X", -1, -1},
        };
        for (const auto& r : rijen)
            ASSERT_EQ(app->executeUpdateMet("insert into LogBoekMeldingen (datumtijd,gebruiker,melding,verzameling,item) "
                                            "values (?,?,?,?,?)",
                                            {r.tijd, r.gebruiker, r.melding, r.verzameling, r.item}),
                      0);
        ASSERT_EQ(app->commitTransaktie(), 0);
    }

    std::unique_ptr<L> open() { return std::make_unique<L>(venster, app.get()); }

    static LogboekLijst& lijst(L& d) { return *zoek<LogboekLijst>(d, L::ID_LOGLIJST); }
    // The messages the list shows, in order.
    static Namen meldingen(L& d) {
        Namen uit;
        for (long i = 0; i < lijst(d).GetItemCount(); ++i)
            uit.push_back(lijst(d).GetItemText(i).AfterFirst('>').Mid(1).utf8_string());
        return uit;
    }
    // A filter: a choice, or the drop-down list of the labels.
    static wxItemContainer* filter(L& d, int id) { return zoek<wxItemContainer>(d, id); }
    static void kies(L& d, int id, const std::string& tekst) {
        wxWindow* venster = wxWindow::FindWindowById(id, &d);
        auto* keuze = filter(d, id);
        ASSERT_NE(keuze->FindString(utf8(tekst)), wxNOT_FOUND) << tekst;
        keuze->SetStringSelection(utf8(tekst));
        wxCommandEvent event(dynamic_cast<wxComboCtrl*>(venster) ? wxEVT_COMBOBOX : wxEVT_CHOICE,
                             id);
        event.SetInt(keuze->GetSelection());
        event.SetString(keuze->GetStringSelection());
        stuur(venster, event);
    }
    // The text typed, then Enter: the list follows at once.
    static void zoekOp(L& d, const std::string& tekst) {
        auto* veld = zoek<wxSearchCtrl>(d, L::ID_ZOEKVELD);
        veld->SetValue(utf8(tekst));  // sends the text event
        wxCommandEvent enter(wxEVT_SEARCH, L::ID_ZOEKVELD);
        enter.SetString(veld->GetValue());
        stuur(veld, enter);
    }
    static Namen keuzes(L& d, int id) {
        Namen uit;
        for (const wxString& s : filter(d, id)->GetStrings()) uit.push_back(s.utf8_string());
        return uit;
    }
    static std::string gekozen(L& d, int id) {
        return filter(d, id)->GetStringSelection().utf8_string();
    }

    int logRegels() { return tel("select count(*) from LogBoekMeldingen"); }
    // Yes to the removal question and the master password.
    void verwijder(L& d) {
        vragen.antwoord(wxID_YES);
        dialogen.wachtwoord(venstertest::meesterWachtwoord);
        klik(d, wxID_REMOVE);
        EXPECT_TRUE(d.isLogboekGewijzigd()) << log.alles();
    }
};

}  // namespace

TEST_F(Logboek, ChoicesStartOnTheirSentinelsAndListEveryEntry) {
    auto d = open();
    EXPECT_EQ(keuzes(*d, L::ID_VERZAMELING), (Namen{"Leeg", "The default collection", "Werk", "All collections"}));
    EXPECT_EQ(keuzes(*d, L::ID_GEBRUIKER), (Namen{"klaas", "piet", "No item selected"}));
    EXPECT_EQ(keuzes(*d, L::ID_LABEL), (Namen{"alfa", "beta", "alfa", "No item selected"}));
    EXPECT_EQ(keuzes(*d, L::ID_LOGIN), (Namen{"No item selected"}));
    EXPECT_EQ(gekozen(*d, L::ID_VERZAMELING), "All collections");
    EXPECT_EQ(meldingen(*d), (Namen{"Aanmaak 50% korting", "Wijziging", "Wijziging_x", "Zonder account",
                                    "500 korting 5X"}));
    EXPECT_EQ(lijst(*d).GetItemText(2),
              "2024-01-03 10:00:00 username=klaas:  [collection=Werk]  [label=alfa]  "
              "[login=amy] ==> Wijziging_x");
}

TEST_F(Logboek, FiltersAndSearchNarrowTheList) {
    struct Geval {
        const char* naam;
        std::vector<std::pair<int, std::string>> keuzes;  // in this order
        std::string zoekTekst;
        Namen verwacht;
    };
    const Geval gevallen[] = {
        {"collection", {{L::ID_VERZAMELING, "Werk"}}, "", {"Wijziging_x"}},
        {"user", {{L::ID_GEBRUIKER, "klaas"}}, "", {"Wijziging_x", "Zonder account"}},
        {"user and search", {{L::ID_GEBRUIKER, "piet"}}, "korting", {"Aanmaak 50% korting", "500 korting 5X"}},
        // A label selects its first login at once; the login filter applies.
        {"label", {{L::ID_LABEL, "alfa"}}, "", {"Wijziging_x"}},
        {"label and other login", {{L::ID_LABEL, "alfa"}, {L::ID_LOGIN, "ann"}}, "", {"Aanmaak 50% korting"}},
        {"collection then label", {{L::ID_VERZAMELING, standaard}, {L::ID_LABEL, "beta"}}, "", {"Wijziging"}},
        {"label back to its sentinel", {{L::ID_LABEL, "alfa"}, {L::ID_LABEL, "No item selected"}}, "",
         {"Aanmaak 50% korting", "Wijziging", "Wijziging_x", "Zonder account", "500 korting 5X"}},
        {"another collection resets the label", {{L::ID_LABEL, "beta"}, {L::ID_VERZAMELING, "Werk"}}, "",
         {"Wijziging_x"}},
        // Free text over user, collection, label, login and message.
        {"free text: user", {}, "klaas", {"Wijziging_x", "Zonder account"}},
        {"free text: login", {}, "bob", {"Wijziging"}},
        {"free text: % is itself", {}, "50%", {"Aanmaak 50% korting"}},
        {"free text: _ is itself", {}, "_x", {"Wijziging_x"}},
        {"filtered: % is itself", {{L::ID_GEBRUIKER, "piet"}}, "50%", {"Aanmaak 50% korting"}},
        {"nothing matches", {{L::ID_VERZAMELING, "Leeg"}}, "", {}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        auto d = open();
        for (const auto& [id, tekst] : g.keuzes) kies(*d, id, tekst);
        if (!g.zoekTekst.empty()) zoekOp(*d, g.zoekTekst);
        EXPECT_EQ(meldingen(*d), g.verwacht);
    }
}

TEST_F(Logboek, LabelAndCollectionChoicesRefillTheirDependants) {
    auto d = open();
    kies(*d, L::ID_LABEL, "alfa");
    EXPECT_EQ(keuzes(*d, L::ID_LOGIN), (Namen{"amy", "ann"}));  // in the store's order, no sentinel
    EXPECT_EQ(gekozen(*d, L::ID_LOGIN), "amy");
    werkBij(*d);
    EXPECT_TRUE(aan(*d, L::ID_LOGIN));
    // The filtered listing names its keys with capitals.
    EXPECT_TRUE(lijst(*d).GetItemText(0).Contains("[Collection=Werk]")) << lijst(*d).GetItemText(0);

    kies(*d, L::ID_LABEL, "No item selected");
    EXPECT_EQ(keuzes(*d, L::ID_LOGIN), (Namen{"No item selected"}));
    werkBij(*d);
    EXPECT_FALSE(aan(*d, L::ID_LOGIN));

    kies(*d, L::ID_VERZAMELING, "Werk");
    EXPECT_EQ(keuzes(*d, L::ID_LABEL), (Namen{"alfa", "No item selected"}));
    EXPECT_EQ(gekozen(*d, L::ID_LABEL), "No item selected");
}

TEST_F(Logboek, RemoveThenCancelTakesOnlyTheRemovalBack) {
    // A change pending before the viewer opens is the user's own.
    ASSERT_EQ(app->voegToe(CollectionRecord("Eerder", ""), true), 0);
    const int voor = logRegels();
    auto d = open();
    werkBij(*d);
    EXPECT_TRUE(aan(*d, wxID_REMOVE));
    EXPECT_FALSE(aan(*d, wxID_CANCEL));  // nothing to take back yet

    verwijder(*d);
    EXPECT_EQ(logRegels(), 0);
    EXPECT_EQ(lijst(*d).GetItemCount(), 0);
    werkBij(*d);
    EXPECT_FALSE(aan(*d, wxID_REMOVE));
    EXPECT_TRUE(aan(*d, wxID_CANCEL));

    klik(*d, wxID_CANCEL);
    EXPECT_EQ(logRegels(), voor);
    EXPECT_EQ(tel("select count(*) from Verzamelingen where naam='Eerder'"), 1);
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(Logboek, RemoveAnsweredNoOrWithARefusedPasswordRemovesNothing) {
    const int voor = logRegels();
    auto d = open();
    vragen.antwoord(wxID_NO);
    klik(*d, wxID_REMOVE);
    EXPECT_TRUE(dialogen.gevraagd().empty());

    vragen.antwoord(wxID_YES);
    dialogen.annuleer();
    klik(*d, wxID_REMOVE);
    EXPECT_TRUE(log.bevat("Removing the log entries was unsucessful.")) << log.alles();
    EXPECT_FALSE(d->isLogboekGewijzigd());
    EXPECT_EQ(logRegels(), voor);
    EXPECT_EQ(lijst(*d).GetItemCount(), voor);
}

// Whatever the database's transaction state (the single pending change,
// safe mode's savepoint, or every statement committed at once after safe
// mode ended), Cancel takes back exactly the removal: the user's work from
// before stays, and so does safe mode. The states follow one another.
TEST_F(Logboek, CancelKeepsEarlierWorkInEveryTransactionMode) {
    struct Geval {
        const char* naam;
        std::function<void()> zetModus;
        Namen savepoints;
    };
    const Geval gevallen[] = {
        {"single pending change", [] {}, {}},
        {"safe mode", [&] { ASSERT_EQ(app->zetTransaktie(1, "SorvekVeiligeMode"), 0); }, {"SorvekVeiligeMode"}},
        {"after safe mode", [&] { ASSERT_EQ(app->zetTransaktie(0, "SorvekVeiligeMode"), 0); }, {}},
    };
    const int voor = logRegels();
    int eerder = 0;
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        g.zetModus();
        const int modus = app->geefTransaktieModus();
        ASSERT_EQ(app->voegToe(CollectionRecord(wxString::Format("Eerder %d", ++eerder), ""), true), 0);
        const int logVoor = logRegels();

        auto d = open();
        verwijder(*d);
        EXPECT_EQ(logRegels(), 0);
        klik(*d, wxID_CANCEL);
        d.reset();

        EXPECT_EQ(logRegels(), logVoor);
        EXPECT_EQ(tel("select count(*) from Verzamelingen where naam like 'Eerder %'"), eerder);
        EXPECT_EQ(app->geefTransaktieModus(), modus);
        Namen savepoints;
        for (const wxString& s : app->geefSavepoints()) savepoints.push_back(s.utf8_string());
        EXPECT_EQ(savepoints, g.savepoints);
        EXPECT_TRUE(log.fouten().empty()) << log.alles();
    }
    EXPECT_EQ(logRegels(), voor + eerder);  // the log book of every addition is there
}

TEST_F(Logboek, InSafeModeOKLeavesTheRemovalInsideSafeMode) {
    ASSERT_EQ(app->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    const int voor = logRegels();
    {
        auto d = open();
        verwijder(*d);
    }  // ended otherwise than by Cancel
    EXPECT_EQ(logRegels(), 0);
    EXPECT_EQ(app->geefSavepoints().size(), 1u);
    // Throwing safe mode's changes away brings the log book back.
    ASSERT_EQ(app->rollbackTransaktie("SorvekVeiligeMode"), 0);
    EXPECT_EQ(logRegels(), voor);
}

TEST_F(Logboek, TheWindowCommandShowsTheViewerAndOKLeavesTheRemovalForUndo) {
    const int voor = logRegels();
    vragen.antwoord(wxID_YES);
    dialogen.wachtwoord(venstertest::meesterWachtwoord);
    std::string titel;
    EXPECT_EQ(metDialogen(sorvekvenster::ID_TOONLOGBOEK,
                          {[&](wxDialog& d) {
                              titel = d.GetTitle().utf8_string();
                              klik(d, wxID_REMOVE);
                              klik(d, wxID_OK);
                          }}),
              1u);
    EXPECT_EQ(titel, "The database logbook entries");
    EXPECT_EQ(logRegels(), 0);
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());
    EXPECT_EQ(opSchijf("select count(*) from LogBoekMeldingen"), (Namen{std::to_string(voor)}));

    ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0);  // the window's Undo
    EXPECT_EQ(logRegels(), voor);
}

namespace {

// A log book of many entries (as after years of use, or an import), every
// fifth a change, shown in the viewer on the screen.
class GrootLogboek : public Logboek {
protected:
    static constexpr int aantal = 20000;

    void SetUp() override {
        Logboek::SetUp();
        ASSERT_EQ(app->executeUpdate(wxString::Format(
                      "with recursive r(i) as (select 1 union all select i+1 from r where i<%d) "
                      "insert into LogBoekMeldingen (datumtijd,gebruiker,melding) "
                      "select datetime(1700000000+i*60,'unixepoch'),'piet',"
                      "case when i%%5==0 then 'Wijziging '||i else 'entry '||i end from r",
                      aantal)),
                  0);
        ASSERT_EQ(app->commitTransaktie(), 0);
        vorigePauze = L::zoekPauzeMs;
    }
    void TearDown() override {
        L::zoekPauzeMs = vorigePauze;
        Logboek::TearDown();
    }

    // The number of rows of the free-text search as the view selects them.
    int zoekTreffers(const std::string& tekst) {
        const std::string c = " like '%" + tekst + "%'";
        return tel(utf8(
            "select count(*) from (select distinct * from LogBoekZicht where verzameling" + c +
            " or gebruiker" + c + " or label" + c + " or login" + c + " or melding" + c + ")"));
    }

    int vorigePauze = 0;
};

}  // namespace

// Typed key by key through the display server: each key only starts the
// pause (the list keeps its rows), the search runs once typing rests, the
// list is virtual with exactly the query's rows, and only the lines in view
// are ever built, also after a jump to the end. The letters come from
// another process; while the first ones are typed the pause is longer than
// any busy machine takes between two keys, so a search there can only come
// from a key that searched at once.
TEST_F(GrootLogboek, TypingKeyByKeySearchesAfterThePauseAndBuildsOnlyTheLinesInView) {
    L::zoekPauzeMs = 600000;  // no pause ends while the first letters are typed
    const int alle = zoekTreffers("");
    auto d = open();
    d->Show();
    auto* lijstVenster =
        dynamic_cast<LogboekLijst*>(wxWindow::FindWindowById(L::ID_LOGLIJST, d.get()));
    ASSERT_NE(lijstVenster, nullptr) << "the list is no virtual list";
    LogboekLijst& rijen = *lijstVenster;
    ASSERT_TRUE(rijen.HasFlag(wxLC_VIRTUAL));
    ASSERT_TRUE(wachtOp([&] { return rijen.geefAantalGebouwd() > 0; }))
        << "the list was never drawn";
    EXPECT_EQ(rijen.GetItemCount(), alle);
    const size_t perScherm = static_cast<size_t>(rijen.GetCountPerPage()) + 2;
    EXPECT_LE(rijen.geefAantalGebouwd(), perScherm);
    EXPECT_EQ(rijen.GetItemText(0), "2023-11-14 22:14:20 username=piet: ==> entry 1");

    auto* veld = zoek<wxSearchCtrl>(*d, L::ID_ZOEKVELD);
    wxUIActionSimulator toetsen;
    toetsen.MouseMove(veld->GetScreenRect().GetPosition() + wxPoint(10, 10));
    echtetoetsen::geefFocus(veld);
    typVanBuiten("wij");
    ASSERT_TRUE(wachtOp([&] { return veld->GetValue() == "wij"; })) << veld->GetValue();
    EXPECT_EQ(rijen.GetItemCount(), alle) << "a key searched at once";
    // The last letter with the usual pause: the search follows once it ends.
    L::zoekPauzeMs = 300;
    typVanBuiten("z");
    ASSERT_TRUE(wachtOp([&] { return veld->GetValue() == "wijz"; })) << veld->GetValue();
    const int treffers = zoekTreffers("wijz");
    ASSERT_EQ(treffers, aantal / 5 + 2);
    ASSERT_TRUE(wachtOp([&] { return rijen.GetItemCount() != alle; }))
        << "no search after the pause";
    EXPECT_EQ(rijen.GetItemCount(), treffers);
    ASSERT_TRUE(wachtOp([&] { return rijen.geefAantalGebouwd() > 0; }));
    EXPECT_LE(rijen.geefAantalGebouwd(), perScherm);

    // The end of the list: its lines are built when they come into view.
    rijen.EnsureVisible(treffers - 1);
    ASSERT_TRUE(wachtOp([&] { return rijen.geefAantalGebouwd() > perScherm - 2; }));
    EXPECT_LE(rijen.geefAantalGebouwd(), 2 * perScherm);
    EXPECT_EQ(rijen.GetItemText(treffers - 1),
              "2024-01-03 10:00:00 username=klaas:  [collection=Werk]  "
              "[label=alfa]  [login=amy] ==> Wijziging_x");
    EXPECT_EQ(rijen.GetItemText(treffers - 3),
              "2023-11-28 19:33:20 username=piet: ==> Wijziging 20000");
    EXPECT_EQ(rijen.GetItemText(0), "2023-11-14 22:18:20 username=piet: ==> Wijziging 5");

    // Letters typed in the list start no search through every line; the
    // viewer counts the keys it is handed, so the test knows they were.
    rijen.SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    rijen.SetFocus();
    ASSERT_TRUE(wachtOp([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus == &rijen || (focus && focus->GetParent() == &rijen);
    }));
    int gezien = 0;
    d->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& toets) {
        gezien += toets.GetKeyCode() == 'Q';
        toets.Skip();
    });
    const size_t voorToetsen = rijen.geefAantalGebouwd();
    ASSERT_TRUE(toetsen.Char('q'));
    ASSERT_TRUE(toetsen.Char('q'));
    ASSERT_TRUE(wachtOp([&] { return gezien == 2; })) << "the keys never reached the viewer";
    EXPECT_LE(rijen.geefAantalGebouwd(), voorToetsen + perScherm);
    d->Hide();
}
