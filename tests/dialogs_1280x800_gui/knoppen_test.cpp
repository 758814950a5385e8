// OK and Cancel of the account entry dialog stay in sight on a 1280 x 800
// screen, which is lower than the whole form.
#include <wx/display.h>

#include "ingave_knoppen.h"

TEST(IngaveKnoppen, StayInSightOnA1280x800Screen) {
    if (wxDisplay(0u).GetGeometry().GetSize() != wxSize(1280, 800))
        GTEST_SKIP() << "needs a 1280x800 screen";
    dialoogtest::controleerKnoppenInZicht();
}
