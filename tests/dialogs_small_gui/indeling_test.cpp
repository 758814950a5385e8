// The account entry dialog on the smallest screen the program accepts
// (800 x 600): the dialog stays on the screen, and no control overlaps
// another, is cut off or is squashed below its natural height.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>


#include <vector>

#include "dialoog_hulp.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

using namespace dialoogtest;


TEST(IngaveIndeling, FitsTheSmallestScreenWithoutOverlap) {
    const wxRect scherm = wxDisplay(0u).GetGeometry();
    if (scherm.GetSize() != wxSize(800, 600)) GTEST_SKIP() << "needs an 800x600 screen";
    ProefConfiguratie configuratie;
    GebeurtenisIngaveDialog dialoog(
        nullptr, [](const wxString&, const wxString&, const wxString&) { return false; }, configuratie.get());
    ASSERT_TRUE(toonGetekend(dialoog));

    EXPECT_TRUE(scherm.Contains(dialoog.GetScreenRect())) << "dialog " << dialoog.GetScreenRect().x << ","
                                                           << dialoog.GetScreenRect().y << " "
                                                           << dialoog.GetSize().x << "x" << dialoog.GetSize().y;
    auto* paneel = dynamic_cast<wxScrolledWindow*>(dialoog.GetChildren().GetFirst()->GetData());
    ASSERT_NE(paneel, nullptr);
    EXPECT_TRUE(wxRect(dialoog.GetClientSize()).Contains(paneel->GetRect()));
    controleerIndeling(*paneel, false);
    dialoog.Hide();
}
