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
    dialoog.Show();
    for (int i = 0; i < 50; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    auto* paneel = dynamic_cast<wxScrolledWindow*>(dialoog.GetChildren().GetFirst()->GetData());
    ASSERT_NE(paneel, nullptr);
    const wxRect virtueel(paneel->GetVirtualSize());
    ASSERT_TRUE(wxDisplay(0u).GetClientArea().Contains(dialoog.GetScreenRect()))
        << "the form does not fit this screen";

    std::vector<wxWindow*> controls;
    std::vector<wxStaticBox*> groepen;
    for (wxWindow* kind : paneel->GetChildren()) {
        if (!kind->IsShown()) continue;
        if (auto* groep = dynamic_cast<wxStaticBox*>(kind))
            groepen.push_back(groep);
        else
            controls.push_back(kind);
    }
    ASSERT_GT(controls.size(), 30u);
    auto naam = [](wxWindow* w) {
        return wxString::Format("%s %d %s", w->GetClassInfo()->GetClassName(), w->GetId(),
                                w->GetLabel())
            .utf8_string();
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        const wxRect r = controls[i]->GetRect();
        EXPECT_TRUE(virtueel.Contains(r)) << naam(controls[i]) << " lies outside the form";
        EXPECT_GE(r.height, controls[i]->GetBestSize().y) << naam(controls[i]) << " is squashed";
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.Intersects(controls[j]->GetRect()))
                << naam(controls[i]) << " overlaps " << naam(controls[j]);
        for (wxStaticBox* groep : groepen) {
            if (!groep->GetRect().Contains(wxPoint(r.x + r.width / 2, r.y + r.height / 2)))
                continue;
            EXPECT_TRUE(groep->GetRect().Contains(r))
                << naam(controls[i]) << " runs out of the group " << naam(groep);
        }
    }
    dialoog.Hide();
}
