// Waits until a top-level window is really on the screen: mapped by the X
// server, which under a window manager happens only once the manager has
// taken the window in. A question shown before that is stacked by the
// manager as if the window were not its owner and can end up behind it.
#pragma once

class wxTopLevelWindow;

namespace SorvekPlatform {

// Runs the event loop until the shown window is mapped or the time is up;
// true when it is mapped.
// Call it right after Show(): a window that was already mapped never
// announces it again.
bool wachtTotOpScherm(wxTopLevelWindow* venster, int maximumMs);

}  // namespace SorvekPlatform
