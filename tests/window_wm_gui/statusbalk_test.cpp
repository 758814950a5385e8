// The status bar under openbox: each text whole inside its own field, as
// the bar's font measures it, at the window's smallest width and at a
// larger one; a text that cannot fit beside the other is shortened with an
// ellipsis, never cut off or run into the next field.
#include <wx/dcclient.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

#include "op_scherm.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;
using namespace sorvekvenster;

class Statusbalk : public OpSchermTest {
protected:
    // The width the bar's font gives a text.
    int tekstBreedte(const wxString& tekst) {
        wxClientDC dc(venster->GetStatusBar());
        dc.SetFont(venster->GetStatusBar()->GetFont());
        return dc.GetTextExtent(tekst).x;
    }
    // Whether a field shows its text whole: the text with a small margin on
    // each side inside the field's rectangle, the rectangle inside the bar.
    bool heel(int veld, std::string& verslag) {
        wxStatusBar* balk = venster->GetStatusBar();
        wxRect rand;
        if (!balk->GetFieldRect(veld, rand)) return false;
        const wxString tekst = balk->GetStatusText(veld);
        const int breedte = tekstBreedte(tekst);
        verslag = "field " + std::to_string(veld) + " '" + tekst.utf8_string() + "': text " +
                  std::to_string(breedte) + " px, field " + std::to_string(rand.width) +
                  " px from " + std::to_string(rand.x) + ", bar " +
                  std::to_string(balk->GetClientSize().x) + " px";
        return breedte + 4 <= rand.width && rand.GetRight() < balk->GetClientSize().x;
    }
    void verwachtHeel(const std::string& wanneer) {
        // The bar shortens a text while it draws it.
        ASSERT_TRUE(dialoogtest::opnieuwGeverfd(venster->GetStatusBar()))
            << wanneer << ": never drawn";
        std::string verslag;
        EXPECT_TRUE(heel(1, verslag)) << wanneer << ": " << verslag;
        const bool databaseHeel = heel(2, verslag);
        EXPECT_TRUE(databaseHeel || venster->GetStatusBar()->GetField(2).IsEllipsized())
            << wanneer << ": " << verslag << " (cut, no ellipsis)";
        // Both fit side by side here: neither is shortened.
        const int beide = tekstBreedte(venster->status(1)) + tekstBreedte(venster->status(2));
        if (beide + venster->FromDIP(80) <= venster->GetStatusBar()->GetClientSize().x) {
            EXPECT_TRUE(databaseHeel) << wanneer << ": " << verslag;
        }
    }
};

TEST_F(Statusbalk, EveryTextStaysWholeInItsField) {
    bouwApp();
    openBestand("kluis.dbso");
    toonVenster();
    for (const wxSize grootte : {wxSize(200, 150), wxSize(1000, 700)}) {
        const wxSize x = verander(grootte.x, grootte.y);
        const std::string waar = " at " + std::to_string(x.x) + " px";
        venster->toonToegangStatus();
        verwachtHeel("locked" + waar);
        // A refill while locked (a column click, a database opened while
        // locked) says why the list stays empty.
        venster->verversLijst();
        verwachtHeel("locked, list refilled" + waar);

        wachtwoorden.geef(venstertest::meesterWachtwoord);
        klikOp(venster->toegangKnop, [this] { return venster->isOntgrendeld(); });
        ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
        verwachtHeel("unlocked" + waar);

        klikOp(venster->toegangKnop, [this] { return !venster->isOntgrendeld(); });
        verwachtHeel("locked again" + waar);
    }
    // A message longer than the whole bar is shortened, not cut.
    venster->SetStatusText(wxString('x', 400), 1);
    ASSERT_TRUE(dialoogtest::opnieuwGeverfd(venster->GetStatusBar())) << "never drawn";
    std::string verslag;
    EXPECT_TRUE(heel(1, verslag) || venster->GetStatusBar()->GetField(1).IsEllipsized()) << verslag;
}
