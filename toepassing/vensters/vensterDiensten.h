// What the main window's account commands ask of the desktop besides the
// database: a text entry, a choice from a list, the clipboard, dragging a
// text out of the window and the web browser. The program uses the
// toolkit's real ones (the default); tests install an object that answers
// from a script and records the exact texts, without a real drag, browser
// or clipboard.
#pragma once

#include <wx/arrstr.h>
#include <wx/dnd.h>
#include <wx/string.h>

class wxWindow;

class VensterDiensten {
public:
    virtual ~VensterDiensten() = default;

    // wxTextEntryDialog, style wxOK | wxCANCEL. wxID_OK with the text as
    // entered in `antwoord`; otherwise wxID_CANCEL and `antwoord` is left alone.
    virtual int tekstInvoer(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                            const wxString& beginWaarde, wxString& antwoord) = 0;
    // wxSingleChoiceDialog, style wxCHOICEDLG_STYLE, with the entry equal to
    // `gekozen` preselected (the first entry when it is empty or not in the
    // list). wxID_OK with the chosen text in `gekozen`; otherwise wxID_CANCEL.
    virtual int enkeleKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                            const wxArrayString& keuzes, wxString& gekozen) = 0;
    // The text becomes the clipboard's content: 0; 1 the clipboard cannot be
    // opened; 2 it refused the text.
    virtual int naarKlembord(const wxString& tekst) = 0;
    // Drags the text out of `bron` (copying is the only operation offered)
    // and gives the drag's result.
    virtual wxDragResult sleepTekst(wxWindow* bron, const wxString& tekst) = 0;
    // Opens the address in the default browser; true when the browser started.
    virtual bool openInBrowser(const wxString& adres) = 0;
    // wxNumberEntryDialog over minimum ... maximum. wxID_OK with the number
    // in `getal`; otherwise wxID_CANCEL. The default shows the real dialog.
    virtual int getalInvoer(wxWindow* ouder, const wxString& bericht, const wxString& prompt,
                            const wxString& titel, long beginWaarde, long minimum, long maximum, long& getal);

    // The object in use; the toolkit's own unless another was installed.
    static VensterDiensten& huidige();
    // Installs `diensten` (not owned; null restores the toolkit's) and
    // returns the object that was in use.
    static VensterDiensten* installeer(VensterDiensten* diensten);
};

// The toolkit's dialogs, the system clipboard, a real drag and the browser.
class ToolkitVensterDiensten : public VensterDiensten {
public:
    int tekstInvoer(wxWindow* ouder, const wxString& bericht, const wxString& titel, const wxString& beginWaarde,
                    wxString& antwoord) override;
    int enkeleKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel, const wxArrayString& keuzes,
                    wxString& gekozen) override;
    int naarKlembord(const wxString& tekst) override;
    wxDragResult sleepTekst(wxWindow* bron, const wxString& tekst) override;
    bool openInBrowser(const wxString& adres) override;
};
