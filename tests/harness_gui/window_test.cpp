// A real window can be built and driven under the virtual display.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>

TEST(HarnessGui, AWindowCanBeBuiltAndItsHandlerCalled) {
    auto* venster = new wxFrame(nullptr, wxID_ANY, "test");
    auto* knop = new wxButton(venster, wxID_OK, "OK");
    int geklikt = 0;
    knop->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++geklikt; });
    wxCommandEvent klik(wxEVT_BUTTON, wxID_OK);
    klik.SetEventObject(knop);
    knop->GetEventHandler()->ProcessEvent(klik);
    EXPECT_EQ(geklikt, 1);
    venster->Destroy();
}
