// Xlib is loaded into the test program by the toolkit (GDK), but the test
// program does not link it itself: its functions are looked up at run time.
#include "kluis_programma.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace kluisprogramma {

namespace {

// decltype takes each pointer's type from the Xlib header without using the function, so nothing
// needs linking.
struct Xlib {
    decltype(&::XOpenDisplay) open = nullptr;
    decltype(&::XCloseDisplay) sluit = nullptr;
    decltype(&::XGetKeyboardControl) stand = nullptr;
    decltype(&::XAutoRepeatOff) uit = nullptr;
    decltype(&::XAutoRepeatOn) aan = nullptr;

    Xlib() {
        // The handle is never closed, which keeps the looked-up pointers valid until the process
        // ends.
        void* bibliotheek = dlopen("libX11.so.6", RTLD_LAZY);
        if (!bibliotheek) return;
        open = reinterpret_cast<decltype(open)>(dlsym(bibliotheek, "XOpenDisplay"));
        sluit = reinterpret_cast<decltype(sluit)>(dlsym(bibliotheek, "XCloseDisplay"));
        stand = reinterpret_cast<decltype(stand)>(dlsym(bibliotheek, "XGetKeyboardControl"));
        uit = reinterpret_cast<decltype(uit)>(dlsym(bibliotheek, "XAutoRepeatOff"));
        aan = reinterpret_cast<decltype(aan)>(dlsym(bibliotheek, "XAutoRepeatOn"));
    }
    // One missing symbol rules out all five, so callers test once before any call.
    bool bruikbaar() const { return open && sluit && stand && uit && aan; }
};

const Xlib& xlib() {
    static const Xlib x;
    return x;
}

}  // namespace

ZonderToetsHerhaling::ZonderToetsHerhaling() {
    if (!xlib().bruikbaar()) return;
    Display* scherm = xlib().open(nullptr);
    if (!scherm) return;
    XKeyboardState toetsenbord{};
    xlib().stand(scherm, &toetsenbord);
    // Read before the switch-off: with repeat already off, as inside another such object, this
    // stays false and the destructor changes nothing.
    herhaalde = toetsenbord.global_auto_repeat == AutoRepeatModeOn;
    xlib().uit(scherm);
    // Closing sends the buffered request; the setting belongs to the server and outlasts this
    // connection.
    xlib().sluit(scherm);
}

ZonderToetsHerhaling::~ZonderToetsHerhaling() {
    // Also covers a failed constructor, so no null pointer is called here.
    if (!herhaalde) return;
    if (Display* scherm = xlib().open(nullptr)) {
        xlib().aan(scherm);
        xlib().sluit(scherm);
    }
}

}  // namespace kluisprogramma
