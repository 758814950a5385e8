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

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs the event loop until the condition holds. The limit only ends a test
// that would otherwise hang; a busy machine's delays stay far below it.
inline bool wachtOp(const std::function<bool()>& voorwaarde) { return wachtTot(voorwaarde, 60000); }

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

// Types a text key by key from another process (xdotool), `tussenMs` apart,
// while this thread runs the event loop. The keys go to the window that has
// the keyboard (geefFocus first). A person's keys come from outside the
// program: each leaves on time however long the program is busy with the
// one before, and the display server stamps it with its own time. Sent
// from this thread, a key waits until the event loop hands control back,
// so on a busy machine letters that must come in quick succession (a
// label's beginning, a search typed as one word) arrive far apart.
// Returns once xdotool has sent every key; what the keys do is for the
// caller to wait on.
inline void typVanBuiten(const std::string& tekst, int tussenMs = 100) {
    const std::string tussen = std::to_string(tussenMs);
    const char* const argv[] = {"xdotool", "type",        "--delay", tussen.c_str(),
                                "--",      tekst.c_str(), nullptr};
    pid_t typist = 0;
    ASSERT_EQ(
        posix_spawnp(&typist, "xdotool", nullptr, nullptr, const_cast<char* const*>(argv), environ),
        0)
        << "xdotool could not be started";
    int stand = -1;
    const bool klaar = wachtOp([&] { return waitpid(typist, &stand, WNOHANG) == typist; });
    if (!klaar) {
        kill(typist, SIGKILL);
        waitpid(typist, nullptr, 0);
    }
    ASSERT_TRUE(klaar) << "xdotool never finished typing";
    ASSERT_TRUE(WIFEXITED(stand) && WEXITSTATUS(stand) == 0) << "xdotool failed: " << stand;
    rust();
}

// Counts the keys with the given code that reach a top-level window: its
// key hook sees each before any control handles it, and once the count
// has grown the key has been handled whole.
class ToetsTeller {
public:
    ToetsTeller(wxWindow* v, int c) : venster(v), code(c) {
        venster->Bind(wxEVT_CHAR_HOOK, &ToetsTeller::gezien, this);
    }
    ~ToetsTeller() { venster->Unbind(wxEVT_CHAR_HOOK, &ToetsTeller::gezien, this); }
    ToetsTeller(const ToetsTeller&) = delete;
    ToetsTeller& operator=(const ToetsTeller&) = delete;
    int keren = 0;

private:
    void gezien(wxKeyEvent& e) {
        keren += e.GetKeyCode() == code;
        e.Skip();
    }
    wxWindow* venster;
    int code;
};

// One key with modifiers (wxMOD_CONTROL, ...).
inline void toets(int code, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator toetsen;
    toetsen.Char(code, modifiers);
    rust();
}

}  // namespace echtetoetsen
