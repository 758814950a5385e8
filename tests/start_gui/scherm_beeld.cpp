// Xlib is loaded into the test program by the toolkit (GDK), but the test
// program does not link it itself: its functions are looked up at run time.
// The root window is read, never the program's own window: a rectangle of
// the root window inside the screen can always be read, so no X error (whose
// default handler ends the process) can come of a window that has just gone.
#include "scherm_beeld.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>

namespace echtprogramma {

namespace {

struct Xlib {
    decltype(&::XOpenDisplay) openDisplay = nullptr;
    decltype(&::XCloseDisplay) closeDisplay = nullptr;
    decltype(&::XGetImage) getImage = nullptr;

    Xlib() {
        void* bibliotheek = dlopen("libX11.so.6", RTLD_LAZY);
        if (!bibliotheek) return;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(bibliotheek, "XOpenDisplay"));
        closeDisplay =
            reinterpret_cast<decltype(closeDisplay)>(dlsym(bibliotheek, "XCloseDisplay"));
        getImage = reinterpret_cast<decltype(getImage)>(dlsym(bibliotheek, "XGetImage"));
    }
    bool bruikbaar() const { return openDisplay && closeDisplay && getImage; }
};

// The bits of one colour channel in a pixel, scaled to 0..255.
std::uint32_t kanaal(unsigned long pixel, unsigned long masker) {
    if (masker == 0) return 0;
    int schuif = 0;
    while (((masker >> schuif) & 1UL) == 0) ++schuif;
    const unsigned long grootste = masker >> schuif;
    return static_cast<std::uint32_t>(((pixel & masker) >> schuif) * 255UL / grootste);
}

}  // namespace

SchermBeeld schermBeeld(int x, int y, int breedte, int hoogte) {
    static const Xlib xlib;
    SchermBeeld beeld;
    if (!xlib.bruikbaar()) return beeld;
    Display* scherm = xlib.openDisplay(nullptr);
    if (!scherm) return beeld;
    const int schermBreedte = DisplayWidth(scherm, DefaultScreen(scherm));
    const int schermHoogte = DisplayHeight(scherm, DefaultScreen(scherm));
    const int links = std::max(x, 0), boven = std::max(y, 0);
    const int rechts = std::min(x + breedte, schermBreedte);
    const int onder = std::min(y + hoogte, schermHoogte);
    if (rechts > links && onder > boven) {
        XImage* plaatje = xlib.getImage(scherm, DefaultRootWindow(scherm), links, boven,
                                        static_cast<unsigned>(rechts - links),
                                        static_cast<unsigned>(onder - boven), AllPlanes, ZPixmap);
        if (plaatje) {
            beeld.breedte = rechts - links;
            beeld.hoogte = onder - boven;
            beeld.rgb.reserve(static_cast<std::size_t>(beeld.breedte) *
                              static_cast<std::size_t>(beeld.hoogte));
            for (int r = 0; r < beeld.hoogte; ++r)
                for (int k = 0; k < beeld.breedte; ++k) {
                    const unsigned long p = XGetPixel(plaatje, k, r);
                    beeld.rgb.push_back(kanaal(p, plaatje->red_mask) << 16 |
                                        kanaal(p, plaatje->green_mask) << 8 |
                                        kanaal(p, plaatje->blue_mask));
                }
            XDestroyImage(plaatje);
        }
    }
    xlib.closeDisplay(scherm);
    return beeld;
}

}  // namespace echtprogramma
