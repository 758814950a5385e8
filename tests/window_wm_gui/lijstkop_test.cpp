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
    const wxSize voor = venster->GetSize();
    venster->Maximize();
    ASSERT_TRUE(wachtTot([&] {
        return venster->IsMaximized() && venster->GetSize() != voor &&
               geplaatst(*venster, xVenster());
    })) << "the window manager did not maximise the window";
    wachtwoorden.geef(venstertest::meesterWachtwoord);
    klikOp(venster->toegangKnop, [this] { return venster->isOntgrendeld(); });
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    ASSERT_EQ(venster->accountsLijst->geefAantalAccounts(), 0);
    wxWindow* koprij = kop();
    ASSERT_NE(koprij, venster->accountsLijst);
    ASSERT_LT(koprij->GetSize().y, venster->accountsLijst->GetSize().y / 2);

    // What the add command does after its dialog: store, then refill.
    const std::vector<int> breedtes = [&] {
        std::vector<int> kolommen;
        for (int k = 0; k < venster->accountsLijst->GetColumnCount(); ++k)
            kolommen.push_back(venster->accountsLijst->GetColumnWidth(k));
        return kolommen;
    }();
    voegAccountToe("Bankrekening ING", "jan.de.vries.langere.login@example.org", "geheim");
    const auto breder = [&] { return venster->accountsLijst->GetColumnWidth(1) != breedtes[1]; };
    dialoogtest::VerfTeller kopGeverfd(koprij, breder);
    venster->verversLijst();
    ASSERT_TRUE(wachtTot(breder)) << "the login column did not widen";
    // What the screen shows once the header has drawn itself with the new
    // widths (a header that is not drawn again shows its old titles at the
    // end of the wait).
    wachtTot([&] { return kopGeverfd.keren > 0; });

    const wxRect rand = koprij->GetScreenRect();
    const wxImage getoond = schermBeeld(rand);
    // The same header drawn anew from its columns.
    ASSERT_TRUE(dialoogtest::opnieuwGeverfd(koprij));
    const wxImage opnieuw = schermBeeld(rand);
    EXPECT_EQ(verschil(getoond, opnieuw), 0) << "the header shows stale titles";
}
