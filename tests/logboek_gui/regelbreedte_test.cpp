// The log book viewer's lines can be read whole: the list scrolls
// sideways as far as its longest line in view reaches, at the viewer's
// own size, so no line is cut at its end.
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include <chrono>

#include "opdracht_omgeving.h"
#include "toepassing/vensters/logboekLijst.h"
#include "toepassing/vensters/logboekWeergaveDialoog.h"

using namespace verzamelingtest;
using L = LogboekWeergaveDialoog;

namespace {

class Regelbreedte : public OpdrachtTest {
protected:
    // Runs the event loop for a while: the viewer is shown and drawn.
    static void draai(int ms) {
        const auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < einde) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
};

}  // namespace

TEST_F(Regelbreedte, TheLinesInViewFitAtTheFirstSizeAndTheScrollRangeReachesTheLongest) {
    auto voegToe = [&](const wxString& melding) {
        ASSERT_EQ(app->executeUpdateMet(
                      "insert into LogBoekMeldingen (datumtijd,gebruiker,melding) values (?,?,?)",
                      {"2024-01-06 10:00:00", "piet", melding}),
                  0);
        ASSERT_EQ(app->commitTransaktie(), 0);
    };
    // The width of the listed line that ends with `tekst`.
    auto regelBreedte = [](LogboekLijst& lijst, const wxString& tekst) {
        for (long i = 0; i < lijst.GetItemCount(); ++i)
            if (lijst.GetItemText(i).EndsWith(tekst))
                return lijst.GetTextExtent(lijst.GetItemText(i)).x;
        return -1;
    };

    // A line that fits on the screen is whole at the viewer's first size
    // (the only line: the set-up's entries name long keys).
    ASSERT_EQ(app->executeUpdate("delete from LogBoekMeldingen"), 0);
    const wxString gewoon =
        "Een gewone melding over een account met een lange naam in een verzameling";
    voegToe(gewoon);
    int hoogteZonderBalk = 0;
    {
        L viewer(venster, app.get());
        viewer.Show();
        draai(500);
        auto* lijst = dialoogtest::zoek<LogboekLijst>(viewer, L::ID_LOGLIJST);
        const int nodig = regelBreedte(*lijst, gewoon);
        ASSERT_GT(nodig, 0);
        EXPECT_LE(nodig, lijst->GetClientSize().x) << "the line is cut at the viewer's first size";
        hoogteZonderBalk = lijst->GetClientSize().y;
        viewer.Hide();
    }

    // A line longer than the screen: the viewer stays on the screen, the
    // horizontal scroll range reaches that line's end, and the scroll bar
    // is there to be seen (it takes its room below the lines; GTK's overlay
    // bar showed only while the pointer moved over the list).
    const wxString lang = "Een lange melding " + wxString('x', 300) + " einde";
    voegToe(lang);
    L viewer(venster, app.get());
    viewer.Show();
    draai(500);
    auto* lijst = dialoogtest::zoek<LogboekLijst>(viewer, L::ID_LOGLIJST);
    EXPECT_LE(viewer.GetSize().x, wxGetDisplaySize().x);
    const int langste = regelBreedte(*lijst, lang);
    ASSERT_GT(langste, lijst->GetClientSize().x);
    int stapX = 0, stapY = 0;
    lijst->GetScrollPixelsPerUnit(&stapX, &stapY);
    EXPECT_GE(lijst->GetScrollRange(wxHORIZONTAL) * stapX, langste);
    EXPECT_LT(lijst->GetClientSize().y, hoogteZonderBalk) << "no scroll bar to be seen";
    viewer.Hide();
}
