// OK and Cancel of the account entry dialog stay in sight on the smallest
// screen the program accepts, where the form itself scrolls.
#include <wx/display.h>

#include "ingave_knoppen.h"

TEST(IngaveKnoppen, StayInSightOnTheSmallestScreen) {
    if (wxDisplay(0u).GetGeometry().GetSize() != wxSize(800, 600))
        GTEST_SKIP() << "needs an 800x600 screen";
    dialoogtest::controleerKnoppenInZicht();
}
