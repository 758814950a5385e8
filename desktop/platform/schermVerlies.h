// The loss of the X display (the X server ends at logout, or dies). GDK's
// handler of a lost connection ends the process at once (_exit(1)), before
// the pending change is committed or the write marker taken back. Its
// replacement here runs what the program must still do and then ends the
// process with status 1.
#pragma once

namespace SorvekPlatform {

// From now on a lost connection to the display calls `bijVerlies` once (on
// the thread whose call to the X server found it gone), then ends the
// process with status 1 without returning to the toolkit. `bijVerlies` may
// make no call to the X server, directly or through the toolkit (no
// window, no box, no cursor: messages to standard error), and must not
// return to code that would. Null gives the handler before back (once the
// program has nothing left to keep). Call once the toolkit has opened the
// display (GDK installs its own handler then).
void vangSchermVerlies(void (*bijVerlies)());

}  // namespace SorvekPlatform
