#include "desktop/platform/schermVerlies.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

namespace SorvekPlatform {

namespace {

void (*opVerlies)() = nullptr;
// The handler that was installed before this one (GDK's), given back when
// the program no longer has anything to keep.
XIOErrorHandler vorigeHandler = nullptr;
bool geinstalleerd = false;

void meld(const char* tekst) {
    // Only write(2): the handler runs in the middle of whatever call found
    // the connection gone.
    for (size_t gedaan = 0, lengte = std::strlen(tekst); gedaan < lengte;) {
        const ssize_t n = ::write(STDERR_FILENO, tekst + gedaan, lengte - gedaan);
        if (n <= 0) break;
        gedaan += static_cast<size_t>(n);
    }
}

int verbindingVerloren(Display*) {
    // Anything the handler does that still reaches the server lands here
    // again: the process then only ends.
    static bool bezig = false;
    if (bezig) ::_exit(1);
    bezig = true;
    meld("The connection to the X display was lost: the database is closed before the end.\n");
    if (opVerlies) opVerlies();
    ::_exit(1);
}

}  // namespace

void vangSchermVerlies(void (*bijVerlies)()) {
    opVerlies = bijVerlies;
    // Xlib is loaded with the toolkit's GDK; its headers give the types only.
    using ZetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    static ZetHandler zet = reinterpret_cast<ZetHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
    if (!zet) return;
    if (bijVerlies && !geinstalleerd) {
        vorigeHandler = zet(verbindingVerloren);
        geinstalleerd = true;
    } else if (!bijVerlies && geinstalleerd) {
        zet(vorigeHandler);
        geinstalleerd = false;
    }
}

}  // namespace SorvekPlatform
