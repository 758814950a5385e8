// Waits until a top-level window is really on the screen: mapped by the X
// server, which under a window manager happens only once the manager has
// taken the window in. A question shown before that is stacked by the
// manager as if the window were not its owner and can end up behind it.
// Also tells where a shown window's frame is, as the server has it.
#pragma once

class wxPoint;
class wxTopLevelWindow;
class wxListBox;
class wxWindow;

namespace SorvekPlatform {

// Runs the event loop until the shown window is mapped or the time is up;
// true when it is mapped.
// Call it right after Show(): a window that was already mapped never
// announces it again.
bool wachtTotOpScherm(wxTopLevelWindow* venster, int maximumMs);

// Lets the toolkit handle what the display server and the window manager
// have sent (a window's map, place, size and drawing), but no user input:
// keys and clicks stay queued for the event loop that runs next, and no
// command of the user runs in the middle of the caller's wait.
void verwerkSchermBerichten();

// The screen position of a shown window's frame (the window manager's
// borders included), asked of the display server: the toolkit's own
// GetPosition comes from the last configure notice, which it can read as
// the position of the inside of the window. False, and `positie` left
// alone, for a hidden window or when the server cannot be asked.
bool kaderPositie(wxTopLevelWindow* venster, wxPoint& positie);

// Scroll bars that stay on the screen for a window that scrolls: GTK's
// overlay scroll bars show only while the pointer moves over the window,
// so a list whose lines go on to the right looked as if they were cut.
// Nothing for a window without scroll bars of its own.
void zetVasteSchuifbalken(wxWindow* venster);

// The height of all rows of a list box as GTK draws them (its natural
// height); -1 when GTK cannot be asked.
int lijstRijenHoogte(wxListBox* lijst);

}  // namespace SorvekPlatform
