// The account entry dialog's OK and Cancel on the screen the test runs on:
// both lie inside the dialog's client area and on the screen, outside the
// scrolled form, wherever the form is scrolled to.
#pragma once

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/scrolwin.h>

#include "dialoog_hulp.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

namespace dialoogtest {

inline void controleerKnoppenInZicht() {
    const wxRect scherm = wxDisplay(0u).GetGeometry();
    ProefConfiguratie configuratie;
    GebeurtenisIngaveDialog dialoog(
        nullptr, [](const wxString&, const wxString&, const wxString&) { return false; },
        configuratie.get());
    ASSERT_TRUE(toonGetekend(dialoog));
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
