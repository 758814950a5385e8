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
    dialoog.Show();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }

    EXPECT_TRUE(scherm.Contains(dialoog.GetScreenRect())) << "dialog " << dialoog.GetScreenRect().x << ","
                                                           << dialoog.GetScreenRect().y << " "
                                                           << dialoog.GetSize().x << "x" << dialoog.GetSize().y;
    auto* paneel = dynamic_cast<wxScrolledWindow*>(dialoog.GetChildren().GetFirst()->GetData());
    ASSERT_NE(paneel, nullptr);
    EXPECT_TRUE(wxRect(dialoog.GetClientSize()).Contains(paneel->GetRect()));
    const wxRect virtueel(paneel->GetVirtualSize());

    std::vector<wxWindow*> controls;
    for (wxWindow* kind : paneel->GetChildren())
        if (kind->IsShown() && !dynamic_cast<wxStaticBox*>(kind)) controls.push_back(kind);
    ASSERT_GT(controls.size(), 30u);
    auto naam = [](wxWindow* w) { return w->GetClassInfo()->GetClassName() + wxString(" ") + w->GetLabel(); };
    for (size_t i = 0; i < controls.size(); ++i) {
        const wxRect r = controls[i]->GetRect();
        EXPECT_TRUE(virtueel.Contains(r)) << naam(controls[i]) << " lies outside the form";
        EXPECT_GE(r.height, controls[i]->GetBestSize().y) << naam(controls[i]) << " is squashed";
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.Intersects(controls[j]->GetRect()))
                << naam(controls[i]) << " overlaps " << naam(controls[j]);
    }
    dialoog.Hide();
}
