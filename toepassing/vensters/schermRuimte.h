// Room on the screen for a dialog: the visible part of the display its
// parent is on (panels and docks left out), the dialog's frame kept inside
// it, and its controls measured again once it is shown.
#pragma once

#include <functional>

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace schermruimte {

// The largest client size of the window whose frame, the window manager's
// borders included, still fits in the visible part of the screen. The
// borders are the toolkit's once the window was shown; before that a
// generous guess.
wxSize grootsteClient(const wxTopLevelWindow* venster);

// Centres the window on its parent and moves it so that its frame lies
// inside the visible part of the screen, as far as it fits (the toolkit's
// centring keeps only the top left corner on the screen).
void centreer(wxTopLevelWindow* venster);

// Measures the window again: every control's best size is forgotten,
// `pasAan` sizes the window, which is laid out and centred. GTK works out a
// control's style (its font among them) only once its window is on the
// screen: measured before, labels and text fields came out smaller than
// they are. A dialog does this after its first showing. A window the
// window manager had not framed yet is measured once more when the toolkit
// learns the manager's border.
void meetOpnieuw(wxTopLevelWindow* venster, const std::function<void()>& pasAan);

}  // namespace schermruimte
