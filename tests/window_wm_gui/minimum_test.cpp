// The main window's minimum under a window manager: what the contents need
// (the whole button row, the search row, a few rows of the list), never the
// size stored at the last exit, and the user can shrink the window to it.
#include <wx/listctrl.h>

#include "op_scherm.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;
using namespace sorvekvenster;

namespace {

void bewaarGrootte(int breedte, int hoogte) {
    const wxString groep = "/Gebruikersinstellingen/Venster/";
    venstertest::schrijfConfiguratie(groep + "KoordinaatX", "40");
    venstertest::schrijfConfiguratie(groep + "KoordinaatY", "40");
    venstertest::schrijfConfiguratie(groep + "GrootteX", wxString::Format("%d", breedte));
    venstertest::schrijfConfiguratie(groep + "GrootteY", wxString::Format("%d", hoogte));
}

}  // namespace

class Minimum : public OpSchermTest {
protected:
    // Every control of the button row and the lower row whole on the
    // screen, and at least three rows of the list.
    void verwachtAllesZichtbaar(const std::string& wanneer) {
        for (int id : std::initializer_list<int>{
                 ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, ID_TOONWACHTWOORDEN, wxID_ADD,
                 wxID_DELETE, wxID_REFRESH, ID_WEBSITE, wxID_EXIT, ID_VEILIGMODE, ID_ZOEKCRITERIA,
                 ID_ZOEKEXACT, ID_ZOEKVELD, wxID_CLEAR})
            EXPECT_TRUE(heelZichtbaar(wxWindow::FindWindowById(id, venster)))
                << "control " << id << " is clipped " << wanneer;
        EXPECT_GE(venster->accountsLijst->GetCountPerPage(), 3) << wanneer;
    }
};

TEST_F(Minimum, TheStoredSizeIsNoMinimumAndTheWindowShrinksToItsContents) {
    const struct { int breedte, hoogte; } gevallen[] = {{1198, 800}, {600, 400}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(wxString::Format("stored %d x %d", g.breedte, g.hoogte).utf8_string());
        bewaarGrootte(g.breedte, g.hoogte);
        bouwApp();
        toonVenster();
        verwachtAllesZichtbaar("at the start");
        EXPECT_LT(venster->GetMinSize().x, 900) << "the minimum is the stored width";

        // A user's resize to 900 x 600 is granted.
        EXPECT_EQ(verander(900, 600), wxSize(900, 600));
        // Shrinking further stops at the contents' minimum, with all of
        // them still in sight.
        const wxSize klein = verander(200, 150);
        EXPECT_LT(klein.x, 900);
        EXPECT_LT(klein.y, 600);
        verwachtAllesZichtbaar("at the smallest size");
        sluitVenster();
        sluitApp();
    }
}
