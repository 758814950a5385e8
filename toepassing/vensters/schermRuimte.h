// Room on the screen for a dialog: the visible part of the display its
// parent is on (panels and docks left out), the dialog's frame kept inside
// it, and its controls measured again once it is shown.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace schermruimte {

// The largest client size of the window whose frame, the window manager's
// borders included, still fits in the visible part of the screen. The
// borders are the toolkit's once the window was shown; before that a
// generous guess.
wxSize grootsteClient(const wxTopLevelWindow* venster);

// Moves the window so that its frame lies inside the visible part of the
// screen, as far as it fits (the toolkit's centring only keeps the top left
// corner on the screen).
void houBinnen(wxTopLevelWindow* venster);

// Forgets the best size of every control in the window. GTK works out a
// control's style (its font among them) only once its window is on the
// screen: measured before, labels and text fields came out smaller than
// they are. A dialog measures again after its first showing.
void vergeetBesteMaten(wxWindow* venster);

}  // namespace schermruimte
