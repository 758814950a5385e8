// The minimum display size of the start-up checks, against the real
// (virtual) display.
#include <gtest/gtest.h>

#include "proef_basis.h"
#include "log_capture.h"

#include <wx/gdicmn.h>

TEST(SchermGrootte, ADisplayOfExactlyTheMinimumPassesOnePixelLessFails) {
    // The limits are derived from the display in use, so the test holds for whatever size it has.
    const wxSize scherm = wxGetDisplaySize();
    ASSERT_GT(scherm.GetWidth(), 0);
    ProefBasis basis("Sorvek", true);

    sorvektest::LogCapture log;
    EXPECT_EQ(basis.onInitRoutines(scherm.GetWidth(), scherm.GetHeight(), true), 0);
    // A passed check is silent as well as returning 0.
    EXPECT_TRUE(log.regels().empty()) << log.alles();

    struct Geval {
        int breedte, hoogte;
    };
    // Each case exceeds one dimension only, so width and height are both proven to count. On a
    // 1280x1024 display they ask for 1281x1024 and 1280x1025.
    for (const Geval& g : {Geval{scherm.GetWidth() + 1, scherm.GetHeight()},
                           Geval{scherm.GetWidth(), scherm.GetHeight() + 1}}) {
        // The errors are compared as a whole list, so the previous case's message must be gone.
        log.wis();
        EXPECT_EQ(basis.onInitRoutines(g.breedte, g.hoogte, true), 2);
        EXPECT_EQ(log.fouten(),
                  std::vector<std::string>{wxString::Format(
                      " \"Sorvek\" requires a minimum screen resolution of %dx%d pixels.\n"
                      "The starting of \"Sorvek\" is cancelled.",
                      g.breedte, g.hoogte).utf8_string()});
    }
    // The usual minimum on the test display.
    EXPECT_EQ(basis.onInitRoutines(800, 600, true), 0);
}
