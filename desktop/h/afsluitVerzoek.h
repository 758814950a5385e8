// A request from outside to end the program: SIGTERM, SIGHUP or SIGINT
// (SorvekPlatform::AfsluitSignalen), or the loss of the display. The
// program then closes as Exit does, taking at every question the answer
// that keeps the user's work, and ends within seconds.
//
// From the first signal on, every modal dialog that opens returns
// wxID_CANCEL without being shown (Cancel is the keeping answer of every
// question, see DesktopVragen), and the dialogs already open end, the
// innermost first and each only from its own loop (not while a run inside
// it is busy), as their close box ends them: a native message box or file
// chooser answered as closed, a dialog of the toolkit sent the close
// request, a dialog whose Cancel would keep it open (BewarendEinde) ended
// through its own keeping answer; menus that are dropped down go. A
// waiting window stops its wait (WachtVenster) and a run with Cancel stops
// as its Cancel stops it (the store's progress dialogs). Messages go to
// standard error, and are held for the screen meanwhile. Once only the main
// loop runs (no dialog open, no wait, no run), the owner's close runs: when
// it must keep the program open to keep the user's work, questions are
// shown again, with the held messages, and a later signal tries again.
#pragma once

#include <wx/modalhook.h>

#include <functional>
#include <memory>
#include <vector>

class wxDialog;

// A dialog whose Cancel (and so its close box) may keep it open to keep
// what the user did in it, after a question (the CSV import dialog asks
// before it undoes the accounts it stored): a request to end the program
// ends it through this instead.
class BewarendEinde {
public:
    virtual ~BewarendEinde() = default;
    // Ends the open modal dialog with the answer that keeps the user's
    // work, asking nothing.
    virtual void eindigBewarend() = 0;
};

class AfsluitVerzoek : private wxModalDialogHook {
public:
    // `sluit` closes the program as Exit does once only the main loop runs:
    // true when the program goes (its main loop ends), false when it stays
    // because it could not close without losing the user's work (it has
    // logged why).
    explicit AfsluitVerzoek(std::function<bool()> sluit);
    ~AfsluitVerzoek() override;
    AfsluitVerzoek(const AfsluitVerzoek&) = delete;
    AfsluitVerzoek& operator=(const AfsluitVerzoek&) = delete;

    // Receives SIGTERM, SIGHUP and SIGINT from now on (the program's start).
    void vang();
    // The display is gone: from now on no dialog is shown and messages go
    // to standard error only; the caller closes at once, nothing waits for
    // the main loop.
    void zonderScherm();

    // Whether the program is closing on such a request: every modal dialog
    // gives wxID_CANCEL unseen, and a run that can be cancelled stops.
    static bool isBezig();

private:
    class Klok;
    class Log;
    struct OpenDialoog {
        wxDialog* dialoog;
        int diepte;  // the main context's dispatch depth at its ShowModal
    };

    int Enter(wxDialog* dialoog) override;
    void Exit(wxDialog* dialoog) override;
    void ontvang(int signaal);
    void tik();
    void eindig(wxDialog* dialoog);
    bool isVeiligMoment() const;
    void neemLogOver(bool doorgeven);
    void geefLogTerug();

    std::function<bool()> sluit;
    std::unique_ptr<Klok> klok;
    std::vector<OpenDialoog> open;
    // The dialog last ended and the ticks it has had since.
    wxDialog* laatstGeeindigd = nullptr;
    int ticksSindsEinde = 0;
    bool gevangen = false;
    bool bezig = false;
    bool geenScherm = false;
    bool vorigeVastgehouden = false;
};
