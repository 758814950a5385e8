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

// severities are wxLogLevel values (a lower number is more severe).
Indeling deelIn(const wxArrayString& meldingen, const wxArrayInt& niveaus);

}  // namespace DesktopMeldingen

class DesktopLogGui : public wxLogGui {
public:
    void Flush() override;

    // While held, messages are collected but not shown.
    static void houdVast(bool vast);

protected:
    void DoShowSingleLogMessage(const wxString& melding, const wxString& titel, int stijl) override;
    void DoShowMultipleLogMessages(const wxArrayString& meldingen, const wxArrayInt& niveaus,
                                   const wxArrayLong& tijden, const wxString& titel,
                                   int stijl) override;

private:
    static void toon(const DesktopMeldingen::Indeling& indeling, const wxString& titel, int stijl);
};
