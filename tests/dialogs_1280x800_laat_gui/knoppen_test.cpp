// A busy window manager frames the account entry dialog well after it was
// shown and had measured itself. The toolkit learns the borders of a kind
// of window from the first one framed, so this program shows no window
// before it.
#include <wx/display.h>

#include "ingave_knoppen.h"

TEST(IngaveKnoppen, StayInSightWhenTheWindowManagerFramesTheDialogLate) {
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1280, 800));
    dialoogtest::controleerKnoppenInZicht(true);
}
