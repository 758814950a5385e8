// The main window's first appearance under a window manager: the stored
// geometry holds although the manager places new windows itself.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <string>

#include <unistd.h>

#include "desktop/platform/vensterOpScherm.h"
#include "echt_programma.h"
#include "proef_app.h"
#include "proef_basis.h"

namespace {

// Runs the event loop until `voorwaarde` holds; its limit of a minute only
// ends a test that would otherwise hang.
bool wachtTot(const std::function<bool()>& voorwaarde) {
    const auto einde = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!voorwaarde()) {
        if (std::chrono::steady_clock::now() > einde) return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

}  // namespace

TEST(Hoofdvenster, TheStoredPositionHoldsUnderTheWindowManager) {
    bewaarGeometrie(231, 224, 700, 500);
    ProefAppHouder app;
    auto* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
    app->zetHoofdVenster(venster, false);
    venster->Show();
    app->zetHoofdVensterOpScherm();
    // The display server has the frame at the stored place.
    wxPoint kader;
    const bool daar = wachtTot(
        [&] { return SorvekPlatform::kaderPositie(venster, kader) && kader == wxPoint(231, 224); });
    EXPECT_TRUE(daar) << "the frame is at " << kader.x << "," << kader.y;
    EXPECT_EQ(venster->GetPosition(), wxPoint(231, 224));
    EXPECT_EQ(venster->GetSize(), wxSize(700, 500));
    // Gone from the screen before the next test: a window left there by a
    // process that no longer answers stands in the manager's way.
    const std::string x = echtprogramma::hoofdVenster(getpid());
    EXPECT_FALSE(x.empty()) << "the window is not on the screen";
    venster->Destroy();
    EXPECT_TRUE(wachtTot([&] { return !echtprogramma::zichtbaar(x); })) << "the window stayed";
}
