// Real keys under the virtual display: every key goes through the X server
// (XTest), so the toolkit's and GTK's own key handling, shortcuts and menu
// accelerators included, sees it as it sees a user's typing.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <functional>
#include <string>

namespace echtetoetsen {

// Runs the event loop until the condition holds, at most about `ms`.
inline bool wachtTot(const std::function<bool()>& voorwaarde, int ms = 3000) {
    for (int i = 0; i < ms / 5; ++i) {
        if (voorwaarde()) return true;
        wxYield();
        wxMilliSleep(5);
    }
    return voorwaarde();
}

// Lets the event loop work off what the keys started.
inline void rust(int ms = 60) {
    for (int i = 0; i < ms / 5; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

// Gives a control of a shown window the keyboard focus, as a click would.
inline void geefFocus(wxWindow* veld) {
    wxTopLevelWindow* venster = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(veld));
    ASSERT_NE(venster, nullptr);
    venster->Raise();
    venster->SetFocus();
    veld->SetFocus();
    ASSERT_TRUE(wachtTot([&] { return wxWindow::FindFocus() == veld || veld->HasFocus(); }))
        << "the control never got the focus";
    rust();
}

// Types a text key by key, letting the event loop run after each key.
inline void typ(const std::string& tekst) {
    wxUIActionSimulator toetsen;
    for (char c : tekst) {
        const bool hoofdletter = c >= 'A' && c <= 'Z';
        toetsen.Char(c, hoofdletter ? wxMOD_SHIFT : wxMOD_NONE);
        rust(20);
    }
    rust();
}

// One key with modifiers (wxMOD_CONTROL, ...).
inline void toets(int code, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator toetsen;
    toetsen.Char(code, modifiers);
    rust();
}

}  // namespace echtetoetsen
