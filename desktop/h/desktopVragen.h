// Every question the program puts to the user in a modal box, and every
// file dialog, goes through this one small interface. The program uses the
// toolkit's real dialogs (the default); tests install an object that gives
// scripted answers and records what was asked.
#pragma once

#include <wx/string.h>

class wxAboutDialogInfo;
class wxMessageDialog;
class wxWindow;

class DesktopVragen {
public:
    virtual ~DesktopVragen() = default;

    // A modal message box. `stijl` takes the toolkit's message-box flags
    // (wxOK, wxYES_NO, wxCANCEL, wxYES_DEFAULT/wxNO_DEFAULT, wxICON_*,
    // wxCENTRE). Returns the id of the button used: wxID_OK, wxID_YES,
    // wxID_NO or wxID_CANCEL (also when the box was closed otherwise).
    // Escape and the box's close box give wxID_CANCEL, also on a box without
    // a Cancel button (wxYES_NO alone): they are no answer. A caller acts on
    // the answer that gives something up (wxID_YES to leave, to delete, to
    // let go) and takes every other one as keeping the user's work.
    virtual int berichtVenster(wxWindow* ouder, const wxString& tekst, const wxString& titel,
                               long stijl) = 0;

    // A modal file dialog. `stijl` takes the toolkit's file-dialog flags
    // (wxFD_OPEN or wxFD_SAVE, wxFD_OVERWRITE_PROMPT, wxFD_FILE_MUST_EXIST).
    // Returns wxID_OK with the chosen full path in `gekozen`, or wxID_CANCEL
    // (then `gekozen` is left alone).
    virtual int bestandsDialoog(wxWindow* ouder, const wxString& titel, const wxString& map,
                                const wxString& bestand, const wxString& jokerFilter, long stijl,
                                wxString& gekozen) = 0;

    // The modal about box (wxAboutBox). The default shows the real one.
    virtual void overVenster(wxWindow* ouder, const wxAboutDialogInfo& info);

    // The object in use; the toolkit's dialogs unless another was installed.
    static DesktopVragen& huidige();
    // Installs `vragen` (not owned; null restores the toolkit's dialogs) and
    // returns the object that was in use.
    static DesktopVragen* installeer(DesktopVragen* vragen);

    // The parent of a message, question or chooser asked for over `ouder`:
    // while a modal dialog is open, the innermost one, which holds the
    // keyboard and every other window is disabled; otherwise `ouder`. A box
    // made a child of the main window under an open dialog (a stay-on-top
    // one above all) came up beneath that dialog, where nobody could reach
    // it, while it held the input.
    static wxWindow* ouderVoor(wxWindow* ouder);
    // A message box's style over that parent: a parent that stays on top
    // makes its box stay on top too, so no window manager puts it below.
    static long boxStijl(const wxWindow* ouder, long stijl);
};

// The toolkit's real dialogs: wxMessageDialog, wxFileDialog, wxAboutBox.
class ToolkitVragen : public DesktopVragen {
public:
    int berichtVenster(wxWindow* ouder, const wxString& tekst, const wxString& titel,
                       long stijl) override;
    int bestandsDialoog(wxWindow* ouder, const wxString& titel, const wxString& map,
                        const wxString& bestand, const wxString& jokerFilter, long stijl,
                        wxString& gekozen) override;

    // Shows a message box modally and gives the result as berichtVenster
    // does: wxID_OK, wxID_YES or wxID_NO, anything else wxID_CANCEL.
    static int toonBericht(wxMessageDialog& venster);
};
