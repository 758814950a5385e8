// The program's log target on the screen. Messages logged while the main
// window is not yet on the screen are held back, so no box opens before or
// behind it; then every box is modal and parented to the main window. Of
// several messages the first one of the highest severity (the reason) is the
// headline and the others follow below it in the order they were logged.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/log.h>

namespace DesktopMeldingen {

struct Indeling {
    wxString kop;   // the headline
    wxString rest;  // the other messages, one paragraph each, in logged order
};

// severities are wxLogLevel values (a lower number is more severe). With
// a maximum number of lines, the box stays within them: a headline longer
// than half of them keeps its first lines, and of the other messages those
// that no longer fit are left out and counted ("... and N more").
Indeling deelIn(const wxArrayString& meldingen, const wxArrayInt& niveaus,
                size_t maximumRegels = static_cast<size_t>(-1));

// The lines a text takes in the box: every line of it, wrapped at
// tekensPerRegel characters.
size_t telRegels(const wxString& tekst);
constexpr size_t tekensPerRegel = 60;

}  // namespace DesktopMeldingen

class DesktopLogGui : public wxLogGui {
public:
    void Flush() override;

    // While held, messages are collected but not shown.
    static void houdVast(bool vast);
    static bool isVastgehouden();

protected:
    void DoShowSingleLogMessage(const wxString& melding, const wxString& titel, int stijl) override;
    void DoShowMultipleLogMessages(const wxArrayString& meldingen, const wxArrayInt& niveaus,
                                   const wxArrayLong& tijden, const wxString& titel,
                                   int stijl) override;

private:
    static void toon(const DesktopMeldingen::Indeling& indeling, const wxString& titel, int stijl);
    static wxWindow* ouderVanBox();
    // The lines of text a box can hold on the screen of its parent.
    static size_t regelsOpScherm(wxWindow* ouder);
};

// Messages logged while the application object is built, before the
// program has a log target of its own: the configuration's report of a
// damaged or unreadable file, a language that could not be installed. The
// toolkit's default target then writes them to standard error, where no
// user sees them, and is replaced before the application starts. The
// program makes a BouwLog the active target before it builds its
// application object: it passes every message on to the target it
// replaced, as before, and keeps a copy until the screen log takes over
// (DesktopApp::neemSchermLogOver, geefDoor), which holds them with the rest
// of the start's messages until the main window is on the screen.
class BouwLog : public wxLog {
public:
    explicit BouwLog(wxLog* eerder) : vorige(eerder) {}
    ~BouwLog() override;  // deletes the target it passes on to
    BouwLog(const BouwLog&) = delete;
    BouwLog& operator=(const BouwLog&) = delete;

    // Becomes the active log target in place of the one set.
    static void vangOp();
    // Logs every message kept so far again through `doel`, in order, and
    // forgets them.
    static void geefDoor(wxLog& doel);

protected:
    void DoLogRecord(wxLogLevel niveau, const wxString& melding,
                     const wxLogRecordInfo& info) override;

private:
    wxLog* vorige;
};
