// The user's "Stop waiting": Escape typed through the X server by another
// process on the waiting window of a client run, once that window is the
// active window and the client has reached the point the test waits for.
#pragma once

#include <wx/timer.h>
#include <wx/toplevel.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "desktop/h/desktopVBS.h"
#include "test_env.h"

class Stopper {
public:
    explicit Stopper(std::function<bool()> bereikt_) : bereikt(std::move(bereikt_)) {
        klok.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            auto* wachten = dynamic_cast<wxTopLevelWindow*>(
                wxWindow::FindWindowByName(DesktopVBS::wachtVensterNaam));
            if (wachten && wachten->IsShownOnScreen() && wachten->IsActive() && bereikt())
                stoppen = true;
        });
        klok.Start(50);
        draad = std::thread([this] {
            while (!klaar && !stoppen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (stoppen && !klaar) sorvektest::uitvoer("xdotool key Escape 2>/dev/null");
        });
    }
    ~Stopper() {
        klok.Stop();
        klaar = true;
        draad.join();
    }
    Stopper(const Stopper&) = delete;
    Stopper& operator=(const Stopper&) = delete;

    // Whether Escape was typed.
    bool isGestopt() const { return stoppen; }

private:
    std::function<bool()> bereikt;
    wxTimer klok;
    std::atomic<bool> stoppen{false}, klaar{false};
    std::thread draad;
};
