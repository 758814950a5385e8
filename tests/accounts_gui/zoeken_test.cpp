// Searching by each criterion, exact and containing, and sorting by each
// sortable column; then the whole day of a user as one walk.
#include <wx/srchctrl.h>

#include "account_hulp.h"

using namespace accounttest;
using namespace dialoogtest;
using namespace sorvekvenster;

namespace {
// Drives the accounts window through its own controls and events, then compares the rows, cells
// and status texts it shows. The fixture stores three accounts before its tests, out of label
// order, and reloads the list; zoekMet turns a criterion, an exact flag and a text into one
// search. The walk at the end uses the base fixture instead, adds its accounts through the dialog
// and leans on the state that each step leaves for the next.
class Zoeken : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Every searchable column holds a word of its own; "a_c" tests that
        // "_" is no wildcard in a contains-search.
        voegAccountToe("mail", "zoe", "1", "https://mail.example", "privé");
        // The word abc is the login here and the label of the next account, so one search text
        // must find different rows under criteria 0 and 1, and both under criterion 4.
        voegAccountToe("bank", "abc", "2", "https://bank.example", "a_c note");
        voegAccountToe("abc", "yan", "3", "https://shop.example", "geheim", true);
        venster->verversLijst();
    }
    void zoekMet(int criteria, bool exact, const std::string& tekst) {
        zoek<wxRadioBox>(*venster, ID_ZOEKCRITERIA)->SetSelection(criteria);
        zoek<wxCheckBox>(*venster, ID_ZOEKEXACT)->SetValue(exact);
        // ChangeValue sends no text event, unlike SetValue, so the search runs once, from the
        // button event below, with all three settings in place.
        venster->zoekVeld->ChangeValue(utf8(tekst));
        wxCommandEvent klik(wxEVT_BUTTON, wxID_REFRESH);
        venster->GetEventHandler()->ProcessEvent(klik);
    }
};
using Labels = std::vector<std::string>;
}  // namespace

TEST_F(Zoeken, EachCriterionExactAndContaining) {
    // gevonden lists the labels in row order. For {0, false, "b"} the labels abc and bank contain
    // a b and mail does not, so two rows remain.
    const struct {
        int criteria;
        bool exact;
        const char* tekst;
        Labels gevonden;
    } gevallen[] = {
        {0, true, "abc", {"abc"}},
        {0, false, "b", {"abc", "bank"}},
        {1, true, "abc", {"bank"}},
        {1, false, "Y", {"abc"}},  // LIKE ignores the case of ASCII letters
        {2, true, "https://mail.example", {"mail"}},
        {2, false, "shop", {"abc"}},
        {3, false, "a_c", {"bank"}},
        {3, false, "a%c", {}},
        {3, false, "geheim", {}},  // encrypted remarks are not searched in the clear
        {4, false, "abc", {"abc", "bank"}},
        {4, false, "mail.ex", {"mail"}},  // only in the URL
        {4, true, "privé", {"mail"}},
    };
    for (const auto& g : gevallen) {
        zoekMet(g.criteria, g.exact, g.tekst);
        EXPECT_EQ(labels(), g.gevonden) << g.criteria << " " << g.exact << " " << g.tekst;
        // An empty result has a status text of its own; both texts end in a space after the
        // closing quote.
        if (g.gevonden.empty())
            EXPECT_EQ(venster->status(), "No items found with query \"" + std::string(g.tekst) + "\" ");
        else
            EXPECT_EQ(venster->status(), "Displaying " + std::to_string(g.gevonden.size()) + " query results for \"" +
                                             g.tekst + "\" ");
    }
    // An empty text is no query: all three rows come back and the status has its form without one.
    zoekMet(0, false, "");
    EXPECT_EQ(venster->status(), "Displaying 3 items.");
    EXPECT_EQ(rijen(), 3);
}

TEST_F(Zoeken, TypingSearchesAndALockedWindowOnlyRings) {
    venster->zoekVeld->SetValue("ban");  // a change of the text runs the search
    EXPECT_EQ(labels(), Labels{"bank"});
    EXPECT_EQ(venster->zoekTekst, "ban");
    klikSlot();
    // The field is now empty, but a locked window runs no search: no rows appear and zoekTekst
    // keeps the last text searched for.
    zoekMet(0, false, "");
    EXPECT_EQ(rijen(), 0);
    EXPECT_EQ(venster->zoekTekst, "ban");
}

TEST_F(Zoeken, EachSortableColumnAscendingThenDescending) {
    ASSERT_EQ(app->ExecuteUpdate("update Accounts set datum='2020-01-01' where label='abc'"), 1);
    ASSERT_EQ(app->ExecuteUpdate("update Accounts set datum='2019-01-01' where label='mail'"), 1);
    ASSERT_EQ(app->ExecuteUpdate("update Accounts set datum='2021-01-01' where label='bank'"), 1);
    // Each column gives another ascending order, with no equal values, so a sort on a wrong column
    // shows and descending is the exact reverse.
    const struct {
        int kolom;
        Labels oplopend;
    } gevallen[] = {
        {0, {"abc", "bank", "mail"}},
        {1, {"bank", "abc", "mail"}},
        {6, {"bank", "mail", "abc"}},
        {7, {"mail", "abc", "bank"}},
    };
    for (const auto& g : gevallen) {
        lijstEvent(wxEVT_LIST_COL_CLICK, -1, g.kolom);
        // The first click may land on the column already sorted by and turn it round; if it ends
        // at direction 2, one more click makes the check begin with ascending.
        if (venster->sorteerRichting == 2) lijstEvent(wxEVT_LIST_COL_CLICK, -1, g.kolom);
        EXPECT_EQ(labels(), g.oplopend) << g.kolom;
        lijstEvent(wxEVT_LIST_COL_CLICK, -1, g.kolom);
        EXPECT_EQ(labels(), Labels(g.oplopend.rbegin(), g.oplopend.rend())) << g.kolom;
    }
    // The remarks sort by their stored text: the encrypted one is a block.
    lijstEvent(wxEVT_LIST_COL_CLICK, -1, 4);
    EXPECT_EQ(venster->sorteerKolom, 4);

    // The secret columns neither sort nor keep the selected row.
    selecteer({"bank"});
    const Labels voor = labels();
    lijstEvent(wxEVT_LIST_COL_CLICK, -1, 2);
    EXPECT_EQ(labels(), voor);
    EXPECT_EQ(venster->sorteerKolom, 4);
    EXPECT_EQ(venster->geselecteerdeRij, -1);
}

TEST_F(Zoeken, SelectingTwiceDeselectsAndAnotherRowEndsTheReveal) {
    selecteer({"bank"});
    opdracht(ID_TOONWACHTWOORDEN);
    EXPECT_EQ(cel(rijVan("bank"), 2), "2");
    lijstEvent(wxEVT_LIST_ITEM_SELECTED, rijVan("mail"));
    EXPECT_EQ(venster->geselecteerdeRij, rijVan("mail"));
    // The same ten asterisks stand for "2" here and for "b-2" in the walk, so the mask does not
    // show a password's length.
    EXPECT_EQ(cel(rijVan("bank"), 2), "**********");
    EXPECT_FALSE(venster->toonWachtwoorden.isAan());
    lijstEvent(wxEVT_LIST_ITEM_SELECTED, rijVan("mail"));
    EXPECT_EQ(venster->geselecteerdeRij, -1);
}

// Add three accounts through the entry dialog, search, sort, reveal, copy,
// lock, unlock, edit and undo the edit.
TEST_F(AccountTest, WalkThroughADay) {
    const char* const namen[][3] = {{"mail", "zoe", "m-1"}, {"bank", "abc", "b-2"}, {"shop", "yan", "s-3"}};
    for (const auto& n : namen)
        ASSERT_TRUE(metIngave(wxID_ADD, [&](D& d) {
            vulIn(d, n[0], n[1], n[2]);
            klik(d, wxID_OK);
        }));
    EXPECT_EQ(aantal(), 3);
    // The accounts were added as mail, bank, shop, so this order comes from the list's sort and
    // not from the order of adding.
    EXPECT_EQ(labels(), (std::vector<std::string>{"bank", "mail", "shop"}));

    venster->zoekVeld->SetValue("a");
    EXPECT_EQ(labels(), (std::vector<std::string>{"bank", "mail"}));
    venster->zoekVeld->Clear();
    EXPECT_EQ(rijen(), 3);

    lijstEvent(wxEVT_LIST_COL_CLICK, -1, 1);  // by login
    EXPECT_EQ(labels(), (std::vector<std::string>{"bank", "shop", "mail"}));

    selecteer({"shop"});
    opdracht(ID_TOONWACHTWOORDEN);
    EXPECT_EQ(cel(rijVan("shop"), 2), "s-3");
    EXPECT_EQ(cel(rijVan("bank"), 2), "**********");
    opdracht(ID_KOPIEERWACHTWOORD);
    // The whole clipboard record is compared, so a second copy would fail here too.
    EXPECT_EQ(diensten.klembord, std::vector<std::string>{"s-3"});

    klikSlot();
    EXPECT_FALSE(venster->isOntgrendeld());
    EXPECT_EQ(rijen(), 0);
    EXPECT_FALSE(venster->toonWachtwoorden.isAan());
    ontgrendel();
    EXPECT_EQ(cel(rijVan("shop"), 2), "**********");  // the reveal ended with the lock

    selecteer({"shop"});
    ASSERT_TRUE(metIngave(sorvekvenster::ID_BEWERKACCOUNT, [&](D& d) {
        typ(d, D::ID_WACHTWOORD, "s-4");
        typ(d, D::ID_HERHAALWACHTWOORD, "s-4");
        werkBij(d);
        klik(d, wxID_OK);
    }));
    EXPECT_EQ(opgeslagen("shop").geefSleutelveld(0), "s-4");
    undo();
    EXPECT_EQ(opgeslagen("shop").geefSleutelveld(0), "s-3");
    EXPECT_EQ(aantal(), 3);
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}
