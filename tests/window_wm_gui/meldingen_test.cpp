// The screen log's box on a real screen under the window manager: however
// many messages wait, the box stays on the screen with OK in sight, and
// Return closes it.
#include <wx/display.h>
#include <wx/log.h>


#include "desktop/h/desktopMeldingen.h"
#include "dialoog_hulp.h"
#include "op_scherm.h"

using namespace opscherm;

namespace {

struct Geval {
    const char* wat;
    int aantal;
    wxString (*tekst)(int);
};

wxString verwijderd(int i) { return wxString::Format("The account \"label %d\" was deleted.", i); }
wxString achtergebleven(int i) {
    return wxString::Format(
        "A temporary copy that an interrupted backup, export or restore left behind was removed: "
        "/home/gebruiker/.local/state/Velmora/Sorvek/SorvekTijdelijk.%d/kluis.dbso",
        1000 + i);
}

}  // namespace

TEST(Meldingenbox, TheBoxStaysOnTheScreen) {
    const Geval gevallen[] = {{"40 accounts deleted", 40, verwijderd},
                              {"1,003 accounts deleted", 1003, verwijderd},
                              {"47 leftovers removed at the start", 47, achtergebleven}};
    const wxRect scherm = wxDisplay(0u).GetGeometry();
    auto* log = new DesktopLogGui;
    wxLog* vorige = wxLog::SetActiveTarget(log);
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        for (int i = 0; i < g.aantal; ++i) wxLogMessage("%s", g.tekst(i));
        // The user looks at the box and presses Return, on a second
        // thread: the box runs its own modal loop.
        // Its place is read once the manager has placed and activated it.
        std::string geometrie;
        Beantwoorder gebruiker(".", "Return", [&](const std::string& box) {
            geometrie = uitvoer("xdotool getwindowgeometry " + box + " | tr -d '\\n'");
        });
        {
            dialoogtest::Waakhond waakhond(std::chrono::seconds(240));
            wxLog::FlushActive();
            ASSERT_TRUE(gebruiker.wacht());
        }
        int x = 0, y = 0, b = 0, h = 0;
        ASSERT_EQ(std::sscanf(geometrie.c_str(),
                              "Window %*d  Position: %d,%d (screen: %*d)  Geometry: %dx%d", &x, &y,
                              &b, &h),
                  4)
            << geometrie;
        EXPECT_TRUE(scherm.Contains(wxRect(x, y, b, h))) << geometrie;
    }
    delete wxLog::SetActiveTarget(vorige);
}
