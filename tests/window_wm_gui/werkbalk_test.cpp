// The button row follows its controls: the time-out gauge appears as soon
// as the clock is switched on and the accounts unlocked, and leaves no gap
// when it goes; the row is whole at the window's minimum. The option is
// switched through the menu with real keys, the lock with a real click.
#include <wx/bmpbuttn.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include "account_hulp.h"
#include "op_scherm.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;
using namespace sorvekvenster;

namespace {

// The number entry of the time-out option answers with five minutes.
class VijfMinuten : public accounttest::GeschrevenDiensten {
public:
    int getalInvoer(wxWindow*, const wxString&, const wxString&, const wxString&, long, long, long,
                    long& getal) override {
        getal = 5;
        return wxID_OK;
    }
};

}  // namespace

class Werkbalk : public OpSchermTest {
protected:
    // Application menu, "Activate Password Time-out clock", as typed.
    void schakelKlokInMenu() {
        const bool voor = venster->geefMenuBalk()->IsChecked(ID_ZETAUTOLOGOUT);
        xdotool(
            "windowactivate --sync " + xVenster() +
            " key --clearmodifiers --delay 120 F10 Right Right Right Right Right Down Down Down Down Down Return");
        ASSERT_TRUE(wachtTot([&] {
            return venster->geefMenuBalk()->IsChecked(ID_ZETAUTOLOGOUT) != voor;
        })) << "the menu item did not change";
        draai(300);
    }

    wxWindow* knop(int id) { return wxWindow::FindWindowById(id, venster); }

    // The access group in order, nothing overlapping, no control stretched
    // past its own width, and the whole row in sight.
    void verwachtRijHeel(const std::string& wanneer) {
        SCOPED_TRACE(wanneer);
        wxWindow* slot = venster->toegangPaneel;
        wxWindow* meter = venster->tijdslimietMeter;
        wxWindow* alleenLezen = venster->slechtsLezenKnop;
        EXPECT_LE(venster->toegangKnop->GetSize().x, venster->toegangKnop->GetBestSize().x + 2)
            << "the lock toggle is stretched";
        int rechts = slot->GetScreenRect().GetRight();
        if (meter->IsShown()) {
            EXPECT_TRUE(heelZichtbaar(meter)) << "the gauge is not in sight";
            EXPECT_GE(meter->GetSize().x, venster->FromDIP(40));
            EXPECT_GT(meter->GetScreenRect().GetLeft(), rechts) << "the gauge lies over the lock";
            rechts = meter->GetScreenRect().GetRight();
        }
        const int gat = alleenLezen->GetScreenRect().GetLeft() - rechts;
        EXPECT_GT(gat, 0) << "overlap before the read-only button";
        EXPECT_LE(gat, venster->FromDIP(8)) << "a gap before the read-only button";
        for (int id :
             std::initializer_list<int>{ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN,
                                        ID_TOONWACHTWOORDEN, wxID_ADD, wxID_REFRESH, wxID_EXIT})
            EXPECT_TRUE(heelZichtbaar(knop(id))) << "control " << id << " is clipped";
    }
};

TEST_F(Werkbalk, TheGaugeComesAndGoesWithTheOptionAndTheLock) {
    VijfMinuten diensten;
    toonVenster();
    verwachtRijHeel("locked, clock off");

    schakelKlokInMenu();  // on: nothing shows while locked
    EXPECT_FALSE(venster->tijdslimietMeter->IsShown());
    wachtwoorden.geef(venstertest::meesterWachtwoord);
    klikOp(venster->toegangKnop);
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    EXPECT_TRUE(venster->tijdslimietMeter->IsShown());
    verwachtRijHeel("unlocked, clock on");

    // At the smallest size the row, gauge and all, stays whole.
    verander(200, 150);
    verwachtRijHeel("unlocked, clock on, smallest size");
    verander(1000, 700);

    schakelKlokInMenu();  // off
    EXPECT_FALSE(venster->tijdslimietMeter->IsShown());
    verwachtRijHeel("unlocked, clock off");

    schakelKlokInMenu();  // on again while unlocked
    EXPECT_TRUE(venster->tijdslimietMeter->IsShown());
    verwachtRijHeel("unlocked, clock on again");

    klikOp(venster->toegangKnop);  // lock
    EXPECT_FALSE(venster->isOntgrendeld());
    EXPECT_FALSE(venster->tijdslimietMeter->IsShown());
    verwachtRijHeel("locked again");
}
