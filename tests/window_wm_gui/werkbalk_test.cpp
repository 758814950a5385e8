// The button row follows its controls: the time-out gauge appears as soon
// as the clock is switched on and the accounts unlocked, in a place of its
// own that stays when it goes, so no button moves under the pointer; the row
// is whole at the window's minimum. The option is switched through the menu
// with real keys, the lock and the read-only switch with real clicks.
#include <wx/bmpbuttn.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <string>
#include <vector>

#include "account_hulp.h"
#include "geschreven_vragen.h"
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

// Scripted answers that also note how many rows the accounts list shows
// behind each question.
class VragenVoorDeLijst : public sorvektest::GeschrevenVragen {
public:
    explicit VragenVoorDeLijst(venstertest::ProefVenster& v) : venster(v) {}
    int berichtVenster(wxWindow* ouder, const wxString& tekst, const wxString& titel,
                       long stijl) override {
        rijen.push_back(venster.accountsLijst->GetItemCount());
        return GeschrevenVragen::berichtVenster(ouder, tekst, titel, stijl);
    }
    std::vector<int> rijen;

private:
    venstertest::ProefVenster& venster;
};

}  // namespace

class Werkbalk : public OpSchermTest {
protected:
    // Application menu, "Activate Password Time-out clock", typed key by key
    // from another process: each key goes once the menu shows what the key
    // before it did (the menu that opened, the item that is selected), so no
    // key goes ahead of a menu that a busy machine has not opened yet.
    void schakelKlokInMenu() {
        wxMenuBar* balk = venster->geefMenuBalk();
        const bool voor = balk->IsChecked(ID_ZETAUTOLOGOUT);
        wxMenu* doel = nullptr;
        ASSERT_NE(balk->FindItem(ID_ZETAUTOLOGOUT, &doel), nullptr);
        int plaats = 0;
        while (plaats < static_cast<int>(balk->GetMenuCount()) && balk->GetMenu(plaats) != doel)
            ++plaats;
        ASSERT_LT(plaats, static_cast<int>(balk->GetMenuCount())) << "not in a menu of the bar";

        struct Volger {
            wxWindow* venster;
            wxMenu* open = nullptr;
            int gekozen = wxID_NONE;
            void geopend(wxMenuEvent& e) {
                open = e.GetMenu();
                e.Skip();
            }
            void gemarkeerd(wxMenuEvent& e) {
                gekozen = e.GetMenuId();
                e.Skip();
            }
            explicit Volger(wxWindow* v) : venster(v) {
                venster->Bind(wxEVT_MENU_OPEN, &Volger::geopend, this);
                venster->Bind(wxEVT_MENU_HIGHLIGHT, &Volger::gemarkeerd, this);
            }
            ~Volger() {
                venster->Unbind(wxEVT_MENU_OPEN, &Volger::geopend, this);
                venster->Unbind(wxEVT_MENU_HIGHLIGHT, &Volger::gemarkeerd, this);
            }
        } volger(venster);

        const std::string xv = xVenster();
        xdotool("windowactivate --sync " + xv);
        ASSERT_TRUE(wachtTot([&] { return uitvoer("xdotool getwindowfocus 2>/dev/null") == xv; }))
            << "the window never got the keyboard";
        xdotool("key --clearmodifiers F10");
        ASSERT_TRUE(wachtTot([&] { return volger.open == balk->GetMenu(0); }))
            << "F10 opened no first menu";
        for (int i = 1; i <= plaats; ++i) {
            xdotool("key --clearmodifiers Right");
            ASSERT_TRUE(wachtTot([&] { return volger.open == balk->GetMenu(i); }))
                << "Right opened no menu " << i;
        }
        for (int stap = 0; volger.gekozen != ID_ZETAUTOLOGOUT; ++stap) {
            ASSERT_LT(stap, 30) << "Down never reached the item";
            const int vorige = volger.gekozen;
            xdotool("key --clearmodifiers Down");
            ASSERT_TRUE(wachtTot([&] { return volger.gekozen != vorige; }))
                << "Down selected nothing";
        }
        xdotool("key --clearmodifiers Return");
        ASSERT_TRUE(wachtTot([&] { return balk->IsChecked(ID_ZETAUTOLOGOUT) != voor; }))
            << "the menu item did not change";
    }

    wxWindow* knop(int id) { return wxWindow::FindWindowById(id, venster); }

    // The access group in order, nothing overlapping, no control stretched
    // past its own width, and the whole row in sight.
    void verwachtRijHeel(const std::string& wanneer) {
        SCOPED_TRACE(wanneer);
        wxWindow* slot = venster->toegangPaneel;
        wxWindow* meter = venster->tijdslimietMeter;
        wxWindow* alleenLezen = venster->slechtsLezenKnop;
        EXPECT_LE(venster->toegangKnop->GetSize().x,
                  venster->toegangKnop->GetEffectiveMinSize().x + 2)
            << "the lock toggle is stretched";
        // The gauge's place is there, shown or not.
        if (meter->IsShown()) {
            EXPECT_TRUE(heelZichtbaar(meter)) << "the gauge is not in sight";
        }
        EXPECT_GE(meter->GetSize().x, venster->FromDIP(40));
        EXPECT_GT(meter->GetScreenRect().GetLeft(), slot->GetScreenRect().GetRight())
            << "the gauge lies over the lock";
        const int gat = alleenLezen->GetScreenRect().GetLeft() - meter->GetScreenRect().GetRight();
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
    klikOp(venster->toegangKnop, [this] { return venster->isOntgrendeld(); });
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

    klikOp(venster->toegangKnop, [this] { return !venster->isOntgrendeld(); });  // lock
    EXPECT_FALSE(venster->isOntgrendeld());
    EXPECT_FALSE(venster->tijdslimietMeter->IsShown());
    verwachtRijHeel("locked again");
}

// Every control of both rows keeps its place and size while the gauge comes
// and goes (the clock switched through the menu), the lock toggle says
// Unlock or Unlocked, safe mode starts and the read-only picture changes: a
// click meant for Reveal never lands on the read-only switch. That switch
// answered No ("... close it and proceed?") changes nothing, the status
// included.
TEST_F(Werkbalk, EveryButtonKeepsItsPlaceAndTheSwitchAnsweredNoChangesNothing) {
    VijfMinuten diensten;
    bouwApp();
    openBestand("kluis.dbso");
    toonVenster();
    const int ids[] = {ID_VERKRIJGTOEGANG,
                       ID_TIJDSLIMIETMETER,
                       ID_SCHAKELSLECHTSLEZEN,
                       ID_TOONWACHTWOORDEN,
                       ID_TOONKOMMENTAAR,
                       ID_OPENURL,
                       wxID_ADD,
                       ID_BEWERKACCOUNT,
                       wxID_DUPLICATE,
                       ID_VERPLAATSITEM,
                       wxID_DELETE,
                       wxID_REFRESH,
                       ID_WEBSITE,
                       wxID_EXIT,
                       wxID_UNDO,
                       ID_COMMIT,
                       ID_VEILIGMODE,
                       wxID_CLEAR};
    // Each control's place and size on the screen, as "x,y wxh".
    const auto plaatsen = [&] {
        std::vector<std::string> rand;
        for (int id : ids) {
            const wxRect r = knop(id)->GetScreenRect();
            rand.push_back(
                wxString::Format("%d,%d %dx%d", r.x, r.y, r.width, r.height).ToStdString());
        }
        return rand;
    };
    const std::vector<std::string> begin = plaatsen();
    const auto verwachtZelfdePlaatsen = [&](const char* wanneer) {
        SCOPED_TRACE(wanneer);
        const std::vector<std::string> nu = plaatsen();
        for (size_t i = 0; i < nu.size(); ++i)
            EXPECT_EQ(nu[i], begin[i]) << "control " << ids[i] << " moved";
    };

    wachtwoorden.geef(venstertest::meesterWachtwoord);
    klikOp(venster->toegangKnop, [&] { return venster->isOntgrendeld(); });
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    voegAccountToe("bank", "jan", "geheim");
    venster->verversLijst();
    verwachtZelfdePlaatsen("unlocked");
    schakelKlokInMenu();
    ASSERT_TRUE(venster->tijdslimietMeter->IsShown());
    verwachtZelfdePlaatsen("the gauge shown");
    schakelKlokInMenu();
    ASSERT_FALSE(venster->tijdslimietMeter->IsShown());
    verwachtZelfdePlaatsen("the gauge hidden");
    schakelKlokInMenu();
    ASSERT_TRUE(venster->tijdslimietMeter->IsShown());
    verwachtZelfdePlaatsen("the gauge shown again");

    klikOp(venster->veiligeModeKnop, [&] { return venster->veiligeModeVlag.isAan(); });
    ASSERT_TRUE(venster->veiligeModeVlag.isAan()) << log.alles();
    verwachtZelfdePlaatsen("safe mode");
    vragen.antwoord(wxID_YES);  // keep its changes
    klikOp(venster->veiligeModeKnop, [&] { return !venster->veiligeModeVlag.isAan(); });
    ASSERT_FALSE(venster->veiligeModeVlag.isAan()) << log.alles();

    // No on the read-only switch's question: nothing happened, and the list
    // stayed behind the question.
    const wxString bericht = venster->status(1), database = venster->status(2);
    {
        VragenVoorDeLijst nee(*venster);
        nee.antwoord(wxID_NO);
        klikOp(venster->slechtsLezenKnop, [&] { return !nee.gesteld().empty(); });
        ASSERT_EQ(nee.gesteld().size(), 1u);
        EXPECT_EQ(nee.gesteld()[0].tekst,
                  "A Database file is already opened and in use.\nDo you want to close it and "
                  "proceed?");
        EXPECT_EQ(nee.rijen, std::vector<int>{1}) << "the list behind the question";
    }
    EXPECT_EQ(venster->status(1).utf8_string(), bericht.utf8_string());
    EXPECT_EQ(venster->status(2).utf8_string(), database.utf8_string());
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_FALSE(app->isAlleenLezen());
    EXPECT_EQ(venster->accountsLijst->GetItemCount(), 1);

    // Yes: read-only, with the other picture in the same place.
    vragen.antwoord(wxID_YES);
    klikOp(venster->slechtsLezenKnop, [&] { return app->isAlleenLezen(); });
    ASSERT_TRUE(app->isAlleenLezen()) << log.alles();
    verwachtZelfdePlaatsen("read-only");

    klikOp(venster->toegangKnop, [&] { return !venster->isOntgrendeld(); });
    ASSERT_FALSE(venster->isOntgrendeld());
    verwachtZelfdePlaatsen("locked again");
}
