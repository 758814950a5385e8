// The accounts list's header on the screen follows its columns: after the
// first account of an empty list (the add command's refill) the columns take
// the widths of their cells, and the header showed its titles at the old
// places wherever nothing had covered it ("Login Login", "La: modification
// date") until another collection was chosen.
#include <wx/tglbtn.h>

#include "op_scherm.h"

using namespace opscherm;

namespace {

class Lijstkop : public OpSchermTest {
protected:
    // The list's header: the child of the list above its rows.
    wxWindow* kop() {
        wxWindow* gevonden = nullptr;
        for (wxWindow* kind : venster->accountsLijst->GetChildren())
            if (!gevonden || kind->GetSize().y < gevonden->GetSize().y) gevonden = kind;
        return gevonden;
    }
    // Pixels that differ between two pictures of the same place.
    static int verschil(const wxImage& a, const wxImage& b) {
        if (a.GetSize() != b.GetSize()) return -1;
        int anders = 0;
        const unsigned char* p = a.GetData();
        const unsigned char* q = b.GetData();
        for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++anders;
        return anders;
    }
};

}  // namespace

TEST_F(Lijstkop, TheHeaderShowsTheNewWidthsAfterTheFirstAccountOfAnEmptyList) {
    bouwApp();
    openBestand("kluis.dbso");
    toonVenster();
    venster->Maximize();
    draai(500);
    wachtwoorden.geef(venstertest::meesterWachtwoord);
    klikOp(venster->toegangKnop);
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    ASSERT_EQ(venster->accountsLijst->geefAantalAccounts(), 0);
    draai(500);
    wxWindow* koprij = kop();
    ASSERT_NE(koprij, venster->accountsLijst);
    ASSERT_LT(koprij->GetSize().y, venster->accountsLijst->GetSize().y / 2);

    // What the add command does after its dialog: store, then refill.
    const std::vector<int> voor = [&] {
        std::vector<int> breedtes;
        for (int k = 0; k < venster->accountsLijst->GetColumnCount(); ++k)
            breedtes.push_back(venster->accountsLijst->GetColumnWidth(k));
        return breedtes;
    }();
    voegAccountToe("Bankrekening ING", "jan.de.vries.langere.login@example.org", "geheim");
    venster->verversLijst();
    draai(500);
    ASSERT_NE(venster->accountsLijst->GetColumnWidth(1), voor[1])
        << "the login column did not widen";

    const wxRect rand = koprij->GetScreenRect();
    const wxImage getoond = schermBeeld(rand);
    // The same header drawn anew from its columns.
    koprij->Refresh();
    koprij->Update();
    draai(300);
    const wxImage opnieuw = schermBeeld(rand);
    EXPECT_EQ(verschil(getoond, opnieuw), 0) << "the header shows stale titles";
}
