// The requests to end that the system sends a program as signals: SIGTERM
// (the service manager at logout and shutdown, `kill`), SIGHUP (the
// terminal the program runs in went away) and SIGINT (Ctrl+C in that
// terminal). Their default action ends the process on the spot, with the
// pending change, the write marker and the settings left as they were.
//
// They are received through GLib's default main context: the signal
// handler only wakes the context, and the receiver runs from whatever
// event loop dispatches it next (the main loop, a modal dialog's loop, a
// native message box's, the slices of a waiter), never inside the handler.
// A signal the program was started with ignored (nohup's SIGHUP) stays
// ignored.
#pragma once

#include <functional>

namespace SorvekPlatform {

class AfsluitSignalen {
public:
    using Ontvanger = std::function<void(int signaal)>;

    // Receives the three signals from now on: `ontvanger` is called once for
    // every one the event loop sees (two deliveries before it looked may
    // come as one). A later call only replaces the receiver; an empty one
    // leaves the signals received and counted, and does nothing else. False
    // when not one of them could be taken.
    static bool vang(Ontvanger ontvanger);

    // How many have been received so far.
    static int aantal();

    // The signal's name for messages: "SIGTERM", "SIGHUP", "SIGINT".
    static const char* naam(int signaal);
};

}  // namespace SorvekPlatform
