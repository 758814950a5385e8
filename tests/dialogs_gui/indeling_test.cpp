// The account entry dialog as it is laid out on the screen (1280 x 1024:
// the whole form fits, nothing scrolls): once shown, no control overlaps
// another or is squashed below its natural height, and the controls of a
// group lie inside its box (the Reveal rows once overlapped each other and
// the field above them).
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>

#include <vector>

#include "dialoog_hulp.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

using namespace dialoogtest;

TEST(IngaveIndelingOpScherm, NoControlOverlapsAnotherOnceShown) {
    ProefConfiguratie configuratie;
    GebeurtenisIngaveDialog dialoog(
        nullptr, [](const wxString&, const wxString&, const wxString&) { return false; },
        configuratie.get());
    ASSERT_TRUE(toonGetekend(dialoog));
    auto* paneel = dynamic_cast<wxScrolledWindow*>(dialoog.GetChildren().GetFirst()->GetData());
    ASSERT_NE(paneel, nullptr);
    ASSERT_TRUE(wxDisplay(0u).GetClientArea().Contains(dialoog.GetScreenRect()))
        << "the form does not fit this screen";

    controleerIndeling(*paneel, true);
    dialoog.Hide();
}
