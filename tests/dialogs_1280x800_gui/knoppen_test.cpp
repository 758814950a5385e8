// OK and Cancel of the account entry dialog stay in sight on a 1280 x 800
// screen, which is lower than the whole form.
#include <wx/display.h>

#include "ingave_knoppen.h"

TEST(IngaveKnoppen, StayInSightOnA1280x800Screen) {
    // The area's screen size comes from its "needs" file: a wrong size is a
    // broken set-up, never a pass.
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1280, 800));
    dialoogtest::controleerKnoppenInZicht();
}
