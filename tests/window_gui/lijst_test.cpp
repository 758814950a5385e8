// The accounts list: masked, cut and revealed cells, the list's colour by
// state, the reveal that belongs to one account, and the collection box.
#include <wx/listbox.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <wx/menu.h>
#include <wx/regex.h>

#include "toepassing/vensters/sorvekVensterIds.h"

#include "venster_omgeving.h"

using namespace venstertest;

namespace {

const wxString zestien = "1234567890abcdef";  // 16 characters

class Lijst : public VensterTest {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        bouwVenster();
        ontgrendel();
        voegAccountToe("alfa", "a", "", "https://example.org/a/long/path", zestien);
        voegAccountToe("beta", "b", "een heel lang wachtwoord van veertig tekens", "x.org", zestien + "g");
        voegAccountToe("gamma", "c", "gamma-geheim", "https://", "geheime opmerking", true);
        voegAccountToe("delta", "d", "delta-geheim");
        ASSERT_EQ(venster->verversLijst(), 4);
    }
    long rijVan(const wxString& label) {
        for (long i = 0; i < venster->accountsLijst->geefAantalAccounts(); ++i)
            if (cel(i, 0) == label) return i;
        return -1;
    }
    wxString cel(long rij, long kolom) { return venster->accountsLijst->OnGetItemText(rij, kolom); }
    // True when any cell of the list shows the text.
    bool toont(const wxString& tekst) {
        for (long i = 0; i < venster->accountsLijst->geefAantalAccounts(); ++i)
            for (long k = 0; k < 8; ++k)
                if (cel(i, k) == tekst) return true;
        return false;
    }
};

}  // namespace

TEST_F(Lijst, CellsAreMaskedAndCut) {
    const long alfa = rijVan("alfa"), beta = rijVan("beta"), gamma = rijVan("gamma");
    EXPECT_EQ(alfa, 0);                     // sorted by label, ascending
    EXPECT_EQ(cel(alfa, 2), "**********");  // an empty password
    EXPECT_EQ(cel(beta, 2), "**********");  // a long one
    EXPECT_EQ(cel(beta, 3), "**********");
    EXPECT_EQ(cel(alfa, 4), zestien);                // 16 characters: whole
    EXPECT_EQ(cel(beta, 4), zestien + "...");        // 17: cut
    EXPECT_EQ(cel(gamma, 4), "**********");          // encrypted remark
    EXPECT_EQ(cel(alfa, 6), "https://example....");  // 16 characters and "..."
    EXPECT_EQ(cel(beta, 6), "x.org");
    EXPECT_EQ(cel(alfa, 5), "The default collection");
    EXPECT_EQ(cel(alfa, 1), "a");
    EXPECT_TRUE(wxRegEx("^[0-9]{4}-[0-9]{2}-[0-9]{2}$").Matches(cel(alfa, 7))) << cel(alfa, 7);
    EXPECT_EQ(cel(alfa, 8), "Test");
    EXPECT_EQ(cel(99, 0), "");  // not a row
}

TEST_F(Lijst, RevealShowsOneAccountAndFollowsItOrEnds) {
    SorvekListCtrl& lijst = *venster->accountsLijst;
    const long gamma = rijVan("gamma");
    lijst.zetOnthuldeRij(1, gamma);
    EXPECT_EQ(cel(gamma, 2), "gamma-geheim");
    EXPECT_EQ(cel(gamma, 4), "geheime opmerking");
    EXPECT_EQ(cel(rijVan("delta"), 2), "**********");

    // Sorting the other way moves the account: its secrets move with it.
    venster->sorteerRichting = 2;
    venster->verversLijst();
    EXPECT_NE(rijVan("gamma"), gamma);
    EXPECT_EQ(cel(rijVan("gamma"), 2), "gamma-geheim");
    EXPECT_EQ(cel(gamma, 2), "**********");

    // A search that leaves the account out shows no secret anywhere.
    venster->zoekTekst = "et";
    ASSERT_EQ(venster->verversLijst(), 1);
    EXPECT_FALSE(toont("gamma-geheim"));
    EXPECT_FALSE(toont("geheime opmerking"));
    EXPECT_EQ(lijst.geefOnthuldeRij(), -1);

    // Hiding puts the placeholders back into the revealed copy.
    venster->zoekTekst.clear();
    venster->verversLijst();
    lijst.zetOnthuldeRij(1, rijVan("delta"));
    EXPECT_TRUE(toont("delta-geheim"));
    lijst.zetOnthuldeRij(0, -1);
    EXPECT_FALSE(toont("delta-geheim"));
}

// Reveal and hide fit the columns to the cells as they read: the revealed
// secret fits, hiding gives the masked width back, and so does another
// selection that ends a reveal. A revealed row out of sight fits as well.
TEST_F(Lijst, RevealHideAndSelectionFitTheSecretColumns) {
    SorvekListCtrl& lijst = *venster->accountsLijst;
    const wxString lang = "een heel lang wachtwoord van veertig tekens";
    const long beta = rijVan("beta");
    auto wissel = [&] {
        wxCommandEvent e(wxEVT_MENU, sorvekvenster::ID_TOONWACHTWOORDEN);
        venster->GetEventHandler()->ProcessEvent(e);
    };
    auto selecteer = [&](long rij) {
        wxListEvent e(wxEVT_LIST_ITEM_SELECTED, lijst.GetId());
        e.m_itemIndex = rij;
        e.SetEventObject(&lijst);
        lijst.GetEventHandler()->ProcessEvent(e);
    };
    const int gemaskeerd = lijst.GetColumnWidth(2);
    ASSERT_LT(gemaskeerd, lijst.GetTextExtent(lang).x);

    selecteer(beta);
    EXPECT_EQ(lijst.GetColumnWidth(2), gemaskeerd) << "a selection alone changes no width";
    wissel();
    ASSERT_EQ(cel(beta, 2), lang);
    EXPECT_GT(lijst.GetColumnWidth(2), lijst.GetTextExtent(lang).x);
    wissel();
    ASSERT_EQ(cel(beta, 2), "**********");
    EXPECT_EQ(lijst.GetColumnWidth(2), gemaskeerd);

    wissel();
    EXPECT_GT(lijst.GetColumnWidth(2), lijst.GetTextExtent(lang).x);
    selecteer(rijVan("alfa"));
    EXPECT_EQ(cel(beta, 2), "**********");
    EXPECT_EQ(lijst.GetColumnWidth(2), gemaskeerd);

    // A list one row high measures its top row only; the revealed row
    // below it still fits.
    lijst.SetSize(lijst.GetSize().x, lijst.GetCharHeight());
    ASSERT_EQ(lijst.GetTopItem(), 0);
    ASSERT_LE(lijst.GetCountPerPage(), 1);
    selecteer(beta);
    wissel();
    EXPECT_GT(lijst.GetColumnWidth(2), lijst.GetTextExtent(lang).x);
}

TEST_F(Lijst, ListColourFollowsTheState) {
    EXPECT_EQ(venster->accountsLijst->GetBackgroundColour(), SorvekVenster::lichtGeel);
    venster->veiligeModeVlag.zetAan();
    venster->verversLijst();
    EXPECT_EQ(venster->accountsLijst->GetBackgroundColour(), SorvekVenster::groen);
    venster->veiligeModeVlag.zetUit();
    klikSlot();  // lock
    venster->verversLijst();
    EXPECT_EQ(venster->accountsLijst->GetBackgroundColour(), SorvekVenster::rood);
    EXPECT_EQ(venster->status(1), "Account database is initialized but not ready for usage (missing password)");
}

TEST_F(Lijst, ReadOnlyDatabaseIsViolet) {
    app->commitTransaktie();
    const wxFileName kopie(pad("kopie.dbso"));
    ASSERT_EQ(app->backupDB(kopie), 0) << log.alles();
    app->sluitDB();
    ASSERT_EQ(app->openNieuwPad(kopie, true, wxEmptyString), 0) << log.alles();
    ASSERT_EQ(venster->startControleerDatabase(), 0) << log.alles();
    EXPECT_EQ(venster->verversLijst(), 4);
    EXPECT_EQ(venster->accountsLijst->GetBackgroundColour(), SorvekVenster::violet);
    EXPECT_EQ(venster->status(1), "Account database (read-only) is initialized and ready for usage");
    EXPECT_EQ(venster->menuBalk->GetLabel(sorvekvenster::ID_SCHAKELSLECHTSLEZEN),
              "Switch current database to read+write mode\tCtrl+T");
}

TEST_F(Lijst, SelectedRowIsCheckedAgainstTheList) {
    venster->geselecteerdeRij = 3;
    EXPECT_TRUE(venster->geefToestand().rij);
    venster->zoekTekst = "alfa";
    venster->verversLijst();
    venster->geselecteerdeRij = 3;  // left over from the longer list
    EXPECT_FALSE(venster->geefToestand().rij);
    EXPECT_EQ(venster->geefGeldigeGeselecteerdeRij(), -1);
    EXPECT_EQ(venster->geselecteerdeRij, -1);
}

TEST_F(Lijst, CollectionBoxSelectsTheCurrentCollectionIgnoringCase) {
    venster->huidigeVerzameling = "the DEFAULT collection";
    venster->vulVerzamelingen();
    ASSERT_EQ(venster->verzamelingenLijst->GetCount(), 1u);
    EXPECT_EQ(venster->verzamelingenLijst->GetSelection(), 0);
    venster->huidigeVerzameling = "renamed elsewhere";
    venster->vulVerzamelingen();
    EXPECT_EQ(venster->verzamelingenLijst->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(venster->huidigeVerzameling, "");
}

TEST_F(Lijst, ColumnsFitTitlesAndCellsShareTheSpareWidthAndKeepTheUsersWidths) {
    SorvekListCtrl& lijst = *venster->accountsLijst;
    venster->SetSize(1200, 700);
    venster->Layout();
    lijst.SetColumnWidth(0, 500);
    lijst.SetColumnWidth(6, 3);
    venster->verversLijst();
    int som = 0;
    for (int k = 0; k < 8; ++k) {
        wxListItem kop;
        kop.SetMask(wxLIST_MASK_TEXT);
        lijst.GetColumn(k, kop);
        int nodig = lijst.GetTextExtent(kop.GetText()).x;
        for (long rij = 0; rij < lijst.geefAantalAccounts(); ++rij)
            nodig = std::max(nodig, lijst.GetTextExtent(cel(rij, k)).x);
        EXPECT_GT(lijst.GetColumnWidth(k), nodig) << "column " << k << " cuts its title or a cell";
        som += lijst.GetColumnWidth(k);
    }
    // The spare width is shared out, without a horizontal scroll bar.
    EXPECT_LE(som, lijst.GetClientSize().x);
    EXPECT_GE(som, lijst.GetClientSize().x - 8);

    // A width the user drags stays through refills and is what is stored;
    // the others stay automatic.
    lijst.SetColumnWidth(0, 321);
    wxListEvent sleep(wxEVT_LIST_COL_END_DRAG, lijst.GetId());
    sleep.SetColumn(0);
    sleep.SetEventObject(&lijst);
    lijst.GetEventHandler()->ProcessEvent(sleep);
    venster->verversLijst();
    EXPECT_EQ(lijst.GetColumnWidth(0), 321);
    EXPECT_EQ(lijst.geefEigenBreedte(0), 321);
    EXPECT_EQ(lijst.geefEigenBreedte(1), -1);

    const int login = lijst.GetColumnWidth(1);
    venster->zoekTekst = "niets van dit alles";
    EXPECT_EQ(venster->verversLijst(), 0);
    EXPECT_EQ(lijst.GetColumnWidth(0), 321);
    EXPECT_EQ(lijst.GetColumnWidth(1), login) << "no results leave the widths";
}
