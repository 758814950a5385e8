// The main window as a user has it: shown under the window manager, sized
// by it, driven with real keys and clicks (xdotool) while the test runs the
// event loop.
#pragma once

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "test_env.h"
#include "venster_omgeving.h"

namespace opscherm {

// Output of a shell command (xdotool), without the final line end.
using sorvektest::uitvoer;

// Runs the event loop until `klaar` holds or the time is up; whether it held.
inline bool wachtTot(const std::function<bool()>& klaar, int maximumMs = 5000) {
    const auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(maximumMs);
    while (!klaar()) {
        if (std::chrono::steady_clock::now() > einde) return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

// Runs the event loop for a while (the window manager's answers come in).
inline void draai(int ms) {
    wachtTot([] { return false; }, ms);
}

// Runs an xdotool command on a second thread while this one runs the
// event loop (a command that opens a modal dialog keeps running it).
inline void xdotool(const std::string& argumenten, int maximumMs = 15000) {
    bool klaar = false;
    std::thread draad([&] {
        uitvoer("xdotool " + argumenten + " 2>/dev/null");
        klaar = true;
    });
    wachtTot([&] { return klaar; }, maximumMs);
    draad.join();
}

// Whether the whole control is on the screen: inside the client area of
// every window that holds it, up to the frame.
inline bool heelZichtbaar(wxWindow* w) {
    if (!w || !w->IsShownOnScreen()) return false;
    const wxRect rand = w->GetScreenRect();
    for (wxWindow* p = w->GetParent(); p; p = p->GetParent()) {
        const wxRect binnen(p->ClientToScreen(wxPoint(0, 0)), p->GetClientSize());
        if (!binnen.Contains(rand)) return false;
        if (p->IsTopLevel()) break;
    }
    return true;
}

// The pixels of a part of the screen as the X server shows them. Taken by a
// child run of this test program (Schermfoto.DISABLED_Neem): in one
// process the toolkit's screen context gives the first picture again at
// every later capture.
inline wxImage schermBeeld(const wxRect& rand) {
    const sorvektest::TempDir map{"sorvek-schermfoto"};
    const std::string bestand = map.file("beeld.png");
    const std::string opdracht =
        "SORVEK_SCHERMFOTO='" + bestand + "' SORVEK_SCHERMFOTO_RAND='" + std::to_string(rand.x) +
        " " + std::to_string(rand.y) + " " + std::to_string(rand.width) + " " +
        std::to_string(rand.height) + "' /proc/" + std::to_string(getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=Schermfoto.DISABLED_Neem >/dev/null 2>&1";
    bool klaar = false;
    std::thread draad([&] {
        uitvoer(opdracht);
        klaar = true;
    });
    wachtTot([&] { return klaar; }, 60000);  // the window keeps answering meanwhile
    draad.join();
    wxImage beeld;
    EXPECT_TRUE(beeld.LoadFile(bestand, wxBITMAP_TYPE_PNG)) << "no picture of the screen";
    return beeld;
}

class OpSchermTest : public venstertest::VensterTest {
protected:
    // The window as the program makes it: registered as the main window
    // (the stored geometry), shown, and started on the open database.
    venstertest::ProefVenster& toonVenster() {
        if (!app) bouwApp();
        venster = new venstertest::ProefVenster;
        app->zetHoofdVenster(venster, false);
        venster->Show();
        app->zetHoofdVensterOpScherm();
        venster->start();
        draai(300);
        return *venster;
    }

    // The frame's X window (the manager's client).
    std::string xVenster() {
        return uitvoer("xdotool search --onlyvisible --pid " + std::to_string(getpid()) +
                       " --name '^Sorvek$' 2>/dev/null | head -n 1");
    }

    // The size of the frame's X window (without the manager's borders).
    wxSize xGrootte() {
        const std::string geometrie =
            uitvoer("xdotool getwindowgeometry " + xVenster() + " | sed -n 's/.*Geometry: //p'");
        int b = 0, h = 0;
        if (std::sscanf(geometrie.c_str(), "%dx%d", &b, &h) != 2) ADD_FAILURE() << geometrie;
        return wxSize(b, h);
    }

    // The window manager sizes the window, as a user's drag of its border
    // does; the X window's size once it stays.
    wxSize verander(int breedte, int hoogte) {
        const std::string x = xVenster();
        EXPECT_FALSE(x.empty()) << "the window is not on the screen";
        xdotool("windowsize " + x + " " + std::to_string(breedte) + " " + std::to_string(hoogte));
        wxSize vorige;
        int stil = 0;
        wachtTot([&] {
            const wxSize nu = venster->GetSize();
            stil = nu == vorige ? stil + 1 : 0;
            vorige = nu;
            return stil >= 30;
        });
        return xGrootte();
    }

    // A real click in the middle of a control; the event loop runs until
    // `gevolg` holds (at most five seconds), or for half a second.
    void klikOp(wxWindow* w, const std::function<bool()>& gevolg = nullptr) {
        const wxPoint midden = w->GetScreenRect().GetPosition() + w->GetSize() / 2;
        // No --sync: the window manager at times leaves a new window of this
        // process inactive after an earlier test's windows went (xdotool then
        // waited 15 s for an activation that never came); the click itself
        // activates the window, and the server handles the move before it.
        xdotool("windowactivate " + xVenster() + " mousemove " + std::to_string(midden.x) + " " +
                std::to_string(midden.y) + " click 1");
        if (gevolg)
            wachtTot(gevolg);
        else
            draai(500);
    }
};

}  // namespace opscherm
