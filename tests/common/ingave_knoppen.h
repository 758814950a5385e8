// The account entry dialog's OK and Cancel on the screen the test runs on:
// both lie inside the dialog's client area and on the screen, outside the
// scrolled form, wherever the form is scrolled to.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/scrolwin.h>

#include "dialoog_hulp.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

namespace dialoogtest {

// Holds the window manager (started by tests/with-wm.sh) stopped while it
// lives: a window shown meanwhile is framed only once it goes on, as a busy
// manager does well after the showing.
class OpgehoudenManager {
public:
    OpgehoudenManager() {
        const char* pid = std::getenv("SORVEK_WM_PID");
        if (pid && *pid) manager = static_cast<pid_t>(std::atol(pid));
        if (manager > 0 && kill(manager, SIGSTOP) != 0) manager = 0;
    }
    ~OpgehoudenManager() { laatGaan(); }
    OpgehoudenManager(const OpgehoudenManager&) = delete;
    OpgehoudenManager& operator=(const OpgehoudenManager&) = delete;
    bool houdtOp() const { return manager > 0; }
    void laatGaan() {
        if (manager > 0) kill(manager, SIGCONT);
        manager = 0;
    }

private:
    pid_t manager = 0;
};

// With `laatOmlijst`, the window manager frames the dialog only after the
// dialog has measured itself on its showing.
inline void controleerKnoppenInZicht(bool laatOmlijst = false) {
    const wxRect scherm = wxDisplay(0u).GetGeometry();
    ProefConfiguratie configuratie;
    GebeurtenisIngaveDialog dialoog(
        nullptr, [](const wxString&, const wxString&, const wxString&) { return false; },
        configuratie.get());
    if (laatOmlijst) {
        OpgehoudenManager manager;
        ASSERT_TRUE(manager.houdtOp())
            << "no window manager to hold up (run under tests/with-wm.sh)";
        const std::shared_ptr<bool> getoond = naHetTonen(dialoog);
        dialoog.Show();
        ASSERT_TRUE(echtetoetsen::wachtOp([&] { return *getoond; }));
        ASSERT_EQ(dialoog.GetSize(), dialoog.GetClientSize()) << "the dialog was framed already";
        manager.laatGaan();
        // The toolkit learns the border once the manager has framed it; what
        // the dialog does about that comes after, then its drawing.
        ASSERT_TRUE(
            echtetoetsen::wachtOp([&] { return dialoog.GetSize() != dialoog.GetClientSize(); }));
        auto verwerkt = std::make_shared<bool>(false);
        dialoog.CallAfter(
            [&dialoog, verwerkt] { dialoog.CallAfter([verwerkt] { *verwerkt = true; }); });
        ASSERT_TRUE(echtetoetsen::wachtOp([&] { return *verwerkt; }));
        ASSERT_TRUE(opnieuwGeverfd(&dialoog));
    } else {
        ASSERT_TRUE(toonGetekend(dialoog));
    }
    auto* paneel = dynamic_cast<wxScrolledWindow*>(dialoog.GetChildren().GetFirst()->GetData());
    ASSERT_NE(paneel, nullptr);
    const wxRect dialoogRect = dialoog.GetScreenRect();
    EXPECT_TRUE(scherm.Contains(dialoogRect))
        << "dialog " << dialoogRect.x << "," << dialoogRect.y << " " << dialoogRect.width << "x"
        << dialoogRect.height;
    const wxRect client(dialoog.ClientToScreen(wxPoint(0, 0)), dialoog.GetClientSize());

    auto controleer = [&](const char* waar) {
        for (int id : {wxID_OK, wxID_CANCEL}) {
            wxWindow* knop = dialoog.FindWindow(id);
            ASSERT_NE(knop, nullptr);
            const wxRect r = knop->GetScreenRect();
            const std::string naam = (id == wxID_OK ? "OK " : "Cancel ") + std::string(waar);
            EXPECT_TRUE(knop->IsShownOnScreen()) << naam;
            EXPECT_TRUE(client.Contains(r))
                << naam << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                << ", dialog client " << client.x << "," << client.y << " " << client.width << "x"
                << client.height;
            EXPECT_TRUE(scherm.Contains(r)) << naam << " lies off the screen";
            EXPECT_FALSE(paneel->GetScreenRect().Intersects(r))
                << naam << " lies in the scrolled form";
        }
    };
    controleer("with the form at its top");
    paneel->Scroll(0, paneel->GetVirtualSize().y);
    ASSERT_TRUE(opnieuwGeverfd(&dialoog));
    controleer("with the form at its end");
    dialoog.Hide();
}

}  // namespace dialoogtest
