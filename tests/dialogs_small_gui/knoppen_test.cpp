// OK and Cancel of the account entry dialog stay in sight on the smallest
// screen the program accepts, where the form itself scrolls.
#include <wx/display.h>

#include "ingave_knoppen.h"

TEST(IngaveKnoppen, StayInSightOnTheSmallestScreen) {
    // The area's screen size comes from its "needs" file: a wrong size is a
    // broken set-up, never a pass.
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(800, 600));
    dialoogtest::controleerKnoppenInZicht();
}
