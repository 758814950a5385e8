// The main window as a user has it: shown under the window manager, sized
// by it, driven with real keys and clicks (xdotool) while the test runs the
// event loop.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>

#include "dialoog_hulp.h"
#include "test_env.h"
#include "venster_omgeving.h"

namespace opscherm {

// Output of a shell command (xdotool), without the final line end.
using sorvektest::uitvoer;

// Runs the event loop until `klaar` holds or the time is up; whether it held.
// The default limit only ends a test that hangs: the window manager's and
// the X server's answers on a busy machine stay far below it.
inline bool wachtTot(const std::function<bool()>& klaar, int maximumMs = 60000) {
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
// event loop (a command that opens a modal dialog keeps running it), until
// the command has ended.
inline void xdotool(const std::string& argumenten) {
    std::atomic<bool> klaar{false};
    std::thread draad([&] {
        uitvoer("xdotool " + argumenten + " 2>/dev/null");
        klaar = true;
    });
    wachtTot([&] { return klaar.load(); });
    draad.join();
}

// A user who waits for a box of this process whose title matches `titel`
// (xdotool's --name) and answers it with `toetsen` (xdotool's key names),
// from a thread of its own while the test's thread runs the box's modal
// loop. The keys go once the window manager has made the box active and it
// holds the X server's keyboard focus; `opgemerkt`, when given, is called
// with the box's X window then, before the keys. Every wait is on what it
// waits for; its limit of a minute only ends a test that hangs.
class Beantwoorder {
public:
    Beantwoorder(const std::string& titel, const std::string& toetsen,
                 std::function<void(const std::string&)> opgemerkt = nullptr)
        : draad([this, titel, toetsen, opgemerkt] { beantwoord(titel, toetsen, opgemerkt); }) {}
    ~Beantwoorder() {
        stop = true;
        if (draad.joinable()) draad.join();
    }
    // Runs the event loop until the box was answered and has left the
    // screen, or the user gave up; whether it was answered.
    ::testing::AssertionResult wacht() {
        wachtTot([this] { return klaar.load(); }, 4 * 60000);
        stop = true;
        if (draad.joinable()) draad.join();
        if (uitkomst.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << uitkomst;
    }

private:
    // Whether `voorwaarde` came to hold within a minute.
    bool binnenEenMinuut(const std::function<bool()>& voorwaarde) {
        const auto einde = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!stop && !voorwaarde()) {
            if (std::chrono::steady_clock::now() > einde) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !stop;
    }
    void beantwoord(const std::string& titel, const std::string& toetsen,
                    const std::function<void(const std::string&)>& opgemerkt) {
        const std::string zichtbaar = "xdotool search --all --onlyvisible --pid " +
                                      std::to_string(getpid()) + " --name '" + titel +
                                      "' 2>/dev/null";
        std::string box;
        if (!binnenEenMinuut([&] {
                box = uitvoer(zichtbaar + " | head -n 1");
                return !box.empty();
            })) {
            uitkomst = "no box titled '" + titel + "' came";
        } else if (!binnenEenMinuut([&] {
                       uitvoer("xdotool windowactivate " + box + " 2>/dev/null");
                       return uitvoer("xdotool getwindowfocus 2>/dev/null") == box;
                   })) {
            uitkomst = "the box '" + titel + "' never got the keyboard";
        } else {
            if (opgemerkt) opgemerkt(box);
            uitvoer("xdotool key --clearmodifiers " + toetsen + " 2>/dev/null");
            if (!binnenEenMinuut([&] { return uitvoer(zichtbaar + " | grep -x " + box).empty(); }))
                uitkomst = "the box '" + titel + "' stayed after " + toetsen;
        }
        klaar = true;
    }

    std::atomic<bool> stop{false}, klaar{false};
    std::string uitkomst;
    std::thread draad;
};

// The place and size of an X window on the screen, inside the manager's
// borders.
inline wxRect xRechthoek(const std::string& id) {
    const std::string geometrie = uitvoer("xdotool getwindowgeometry " + id + " 2>/dev/null");
    int x = 0, y = 0, b = 0, h = 0;
    if (std::sscanf(geometrie.c_str(), "Window %*s Position: %d,%d (screen: %*d) Geometry: %dx%d",
                    &x, &y, &b, &h) != 4)
        return wxRect();
    return wxRect(x, y, b, h);
}

// Whether the window manager has given the top-level window the size the
// toolkit asked for last, and the toolkit knows it: its X window with the
// borders the manager drew round it (_NET_FRAME_EXTENTS) has the window's
// own size. A move asked for with the size has then been made too: the
// toolkit asks for both at once.
inline bool geplaatst(const wxTopLevelWindow& w, const std::string& id) {
    if (id.empty()) return false;
    const wxRect binnen = xRechthoek(id);
    const std::string randen = uitvoer("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
    int links = 0, rechts = 0, boven = 0, onder = 0;
    const size_t is = randen.find('=');
    if (binnen.IsEmpty() || is == std::string::npos ||
        std::sscanf(randen.c_str() + is + 1, " %d, %d, %d, %d", &links, &rechts, &boven, &onder) !=
            4)
        return false;
    return binnen.GetSize() + wxSize(links + rechts, boven + onder) == w.GetSize();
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

// The middle of a control on the screen, once its window has drawn itself
// anew: the toolkit lays a window out before it draws it, so a control
// moved by a new size or layout is then where a click finds it.
inline wxPoint middenOpScherm(wxWindow* w) {
    EXPECT_TRUE(dialoogtest::opnieuwGeverfd(wxGetTopLevelParent(w)))
        << "the window never drew itself";
    return w->GetScreenRect().GetPosition() + w->GetSize() / 2;
}

// Brings the pointer onto the middle of a control from elsewhere, as a user
// moves it there, and runs the event loop until the control has seen it
// come: GTK lets a button take a click only after the pointer entered it,
// and a click sent at once after the move could come first on a busy
// machine. Whether it came.
inline bool wijsAan(wxWindow* w) {
    const wxPoint midden = middenOpScherm(w);
    bool binnen = false;
    const auto binnenGekomen = [&](wxMouseEvent& e) {
        binnen = true;
        e.Skip();
    };
    w->Bind(wxEVT_ENTER_WINDOW, binnenGekomen);
    xdotool("mousemove 0 0 mousemove " + std::to_string(midden.x) + " " +
            std::to_string(midden.y));
    const bool gekomen = wachtTot([&] { return binnen; });
    w->Unbind(wxEVT_ENTER_WINDOW, binnenGekomen);
    return gekomen;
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
    std::atomic<bool> klaar{false};
    std::thread draad([&] {
        uitvoer(opdracht);
        klaar = true;
    });
    wachtTot([&] { return klaar.load(); });  // the window keeps answering meanwhile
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
        EXPECT_TRUE(wachtTot([this] { return geplaatst(*venster, xVenster()); }))
            << "the window manager never showed the window at its size";
        return *venster;
    }

    // The frame's X window (the manager's client): of this process and
    // titled so, both (xdotool takes any one criterion without --all, and a
    // tooltip of the window is then found as well).
    std::string xVenster() {
        return uitvoer("xdotool search --all --onlyvisible --pid " + std::to_string(getpid()) +
                       " --name '^Sorvek$' 2>/dev/null | head -n 1");
    }

    // The smallest size the window asks the manager for (its size hints).
    wxSize minimum() {
        const std::string hints = uitvoer("xprop -id " + xVenster() + " WM_NORMAL_HINTS");
        int b = 0, h = 0;
        const size_t plaats = hints.find("minimum size:");
        if (plaats != std::string::npos)
            std::sscanf(hints.c_str() + plaats, "minimum size: %d by %d", &b, &h);
        return wxSize(b, h);
    }

    // The window manager sizes the window, as a user's drag of its border
    // does; the X window's size once the manager has given it what the
    // window allows (no smaller than its minimum) and the toolkit has taken
    // it.
    wxSize verander(int breedte, int hoogte) {
        const std::string x = xVenster();
        EXPECT_FALSE(x.empty()) << "the window is not on the screen";
        const wxSize klein = minimum();
        const wxSize verwacht(std::max(breedte, klein.x), std::max(hoogte, klein.y));
        xdotool("windowsize " + x + " " + std::to_string(breedte) + " " + std::to_string(hoogte));
        wxSize na;
        EXPECT_TRUE(wachtTot([&] {
            na = xRechthoek(x).GetSize();
            return na == verwacht && geplaatst(*venster, x);
        })) << "the window is "
            << na.x << "x" << na.y << ", not " << verwacht.x << "x" << verwacht.y;
        return na;
    }

    // A real click in the middle of a control; the event loop runs until
    // `gevolg`, what the click brings about, holds.
    void klikOp(wxWindow* w, const std::function<bool()>& gevolg) {
        // No --sync: the window manager at times leaves a new window of this
        // process inactive after an earlier test's windows went (xdotool then
        // waited 15 s for an activation that never came); the click itself
        // activates the window.
        xdotool("windowactivate " + xVenster());
        EXPECT_TRUE(wijsAan(w)) << "the pointer never came onto the control";
        xdotool("click 1");
        wachtTot(gevolg);
    }
};

}  // namespace opscherm
