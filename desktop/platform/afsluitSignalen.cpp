#include "desktop/platform/afsluitSignalen.h"

#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <utility>

namespace SorvekPlatform {

namespace {

struct Stand {
    AfsluitSignalen::Ontvanger ontvanger;
    int aantal = 0;
    bool gevangen = false;
};

Stand& stand() {
    static Stand s;
    return s;
}

// Runs from the main context's dispatch, on the thread that iterates it
// (the GUI thread): the receiver may do anything an event handler does.
gboolean ontvangen(gpointer gegeven) {
    Stand& s = stand();
    ++s.aantal;
    if (s.ontvanger) {
        // A copy: the receiver may replace itself.
        const AfsluitSignalen::Ontvanger ontvanger = s.ontvanger;
        ontvanger(GPOINTER_TO_INT(gegeven));
    }
    return G_SOURCE_CONTINUE;
}

bool isGenegeerd(int signaal) {
    struct sigaction huidig {};
    return ::sigaction(signaal, nullptr, &huidig) == 0 && !(huidig.sa_flags & SA_SIGINFO) &&
           huidig.sa_handler == SIG_IGN;
}

}  // namespace

bool AfsluitSignalen::vang(Ontvanger ontvanger) {
    Stand& s = stand();
    s.ontvanger = std::move(ontvanger);
    // Without a receiver nothing is taken: the signals keep their action.
    if (s.gevangen || !s.ontvanger) return s.gevangen;
    for (int signaal : {SIGTERM, SIGHUP, SIGINT}) {
        if (isGenegeerd(signaal)) continue;
        if (g_unix_signal_add(signaal, ontvangen, GINT_TO_POINTER(signaal)) != 0) s.gevangen = true;
    }
    return s.gevangen;
}

int AfsluitSignalen::aantal() { return stand().aantal; }

const char* AfsluitSignalen::naam(int signaal) {
    switch (signaal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
        default:
            return "signal";
    }
}

}  // namespace SorvekPlatform
