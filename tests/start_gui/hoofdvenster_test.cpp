// The main window's first appearance under a window manager: the stored
// geometry holds although the manager places new windows itself.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "proef_app.h"
#include "proef_basis.h"

TEST(Hoofdvenster, TheStoredPositionHoldsUnderTheWindowManager) {
    bewaarGeometrie(231, 224, 700, 500);
    ProefAppHouder app;
    auto* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
    app->zetHoofdVenster(venster, false);
    venster->Show();
    app->zetHoofdVensterOpScherm();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ(venster->GetPosition(), wxPoint(231, 224));
    EXPECT_EQ(venster->GetSize(), wxSize(700, 500));
    venster->Destroy();
    // Gone from the screen before the next test: a window left there by a
    // process that no longer answers stands in the manager's way.
    wxTheApp->ProcessIdle();
    wxTheApp->Yield(true);
}

