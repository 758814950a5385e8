// The modal dialog through which the user imports accounts from any
// delimited text file: pick a file and a separator, read it into the grid,
// give columns their types by double-clicking their labels, select rows and
// import them into a collection. The caller runs it inside one import unit
// of the store (Sorvek::beginImport) and undoes that unit after Cancel.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/weakref.h>

#include "desktop/h/afsluitVerzoek.h"
#include "toepassing/accountRecord.h"
#include "toepassing/vensters/kolomTypeMap.h"

class Sorvek;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChildFocusEvent;
class wxChoice;
class wxComboBox;
class wxFilePickerCtrl;
class wxGrid;
class wxGridEvent;
class wxIdleEvent;
class wxPanel;
class wxTextCtrl;
class wxUpdateUIEvent;

class ImporteerCSVBestand : public wxDialog, public BewarendEinde {
    wxDECLARE_DYNAMIC_CLASS(ImporteerCSVBestand);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_IMPORTEERCSVBESTAND = 10000,
        ID_PANEEL = 10001,
        ID_GRID = 10002,
        ID_BESTANDKIEZER = 10003,
        ID_SCHEIDING = 10004,
        ID_WISSELECTIE = 10006,  // the "Clear selection" button and the collection choice
        ID_IMPORTEER = 10008,
        ID_AANTALGESELECTEERD = 10013,
        ID_BEWERKELKACCOUNT = 10019,
    };
    // Column types; the type's number is its index in the label list.
    enum { typeLabel, typeLogin, typeWachtwoord, typeSleutelveld2, typeUrl, typeKommentaar, typeGeen };
    // Dialog states.
    enum { toestandLeeg = 0, toestandGelezen = 1, toestandGeimporteerd = 3 };

    ImporteerCSVBestand();
    ImporteerCSVBestand(wxWindow* ouder, Sorvek* applicatie, const wxString& verzameling,
                        wxWindowID id = ID_IMPORTEERCSVBESTAND,
                        const wxString& titel = wxGetTranslation("Import a login/password CSV file"),
                        const wxPoint& positie = wxDefaultPosition, const wxSize& grootte = wxSize(200, 150),
                        long stijl = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                     wxTAB_TRAVERSAL);
    ~ImporteerCSVBestand() override;

    // Reads the picked file into the grid with the chosen separator.
    void leesCSVInGrid();
    // Imports the selected rows into the chosen collection.
    void importGridInVerzameling();
    // Asks the type of a column (the double click on its label).
    void kiesKolomType(int kolom);

    // The rows selected over the grid's full width, ascending; only rows
    // that the last file read filled count (the grid keeps the rows of an
    // earlier, longer file, emptied).
    wxArrayInt geefGeselecteerdeRijen() const;
    // Whether geefGeselecteerdeRijen has any row, without listing them (the
    // update passes ask it all the time).
    bool heeftGeselecteerdeRijen() const;
    int geefToestand() const { return toestand; }
    // Whether accounts stored by this dialog are pending: OK keeps them and
    // Cancel undoes them, whatever Remove or a later reading did to the grid.
    bool heeftOpgeslagenAccounts() const { return opgeslagenAccounts > 0; }
    const KolomTypeMap& geefKolomTypeMap() const { return kolomTypes; }
    // The program must end: the accounts this dialog stored are kept (OK),
    // without them the dialog ends as Cancel does. Nothing is asked.
    void eindigBewarend() override;
    const wxArrayString& geefKolomLabels() const { return kolomLabels; }
    wxGrid* geefGrid() const { return grid; }
    wxFilePickerCtrl* geefBestandKiezer() const { return bestandKiezer; }
    wxComboBox* geefScheiding() const { return scheiding; }
    wxChoice* geefVerzamelingKeuze() const { return verzamelingKeuze; }
    wxCheckBox* geefBewerkElkAccount() const { return bewerkElkAccount; }

    // Event handlers (static event table).
    void OnKolomLabelDubbelKlik(wxGridEvent& event);
    // The dialog's Ctrl+C, Ctrl+X and Ctrl+V work on the grid's cells; while
    // a text field (the file field, a cell editor) has the focus, the
    // editing keys act on that field instead.
    void OnCharHook(wxKeyEvent& event);
    // Notes the control that took the keyboard focus (zetBeschikbaar).
    void OnChildFocus(wxChildFocusEvent& event);
    void OnClearSelectionClick(wxCommandEvent& event);
    void OnClearSelectionUpdate(wxUpdateUIEvent& event);
    void OnSelectAllClick(wxCommandEvent& event);
    void OnSelectAllUpdate(wxUpdateUIEvent& event);
    void OnAantalGeselecteerdUpdate(wxUpdateUIEvent& event);
    void OnParseClick(wxCommandEvent& event);
    // Enter in the file field: reads the file, as the parse button does.
    void OnBestandEnter(wxCommandEvent& event);
    void OnParseUpdate(wxUpdateUIEvent& event);
    void OnRemoveClick(wxCommandEvent& event);
    void OnRijenAanwezigUpdate(wxUpdateUIEvent& event);
    void OnCopyClick(wxCommandEvent& event);
    void OnCopyUpdate(wxUpdateUIEvent& event);
    void OnCutClick(wxCommandEvent& event);
    void OnPasteClick(wxCommandEvent& event);
    void OnPasteUpdate(wxUpdateUIEvent& event);
    void OnImportClick(wxCommandEvent& event);
    void OnImportUpdate(wxUpdateUIEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnOkUpdate(wxUpdateUIEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnCancelUpdate(wxUpdateUIEvent& event);
    // Measures the cells that came into view, and the dialog once it is
    // first on the screen (meetOpnieuw).
    void OnIdle(wxIdleEvent& event);

private:
    bool Create(wxWindow* ouder, wxWindowID id, const wxString& titel, const wxPoint& positie,
                const wxSize& grootte, long stijl);
    void CreateControls();
    // Sizes the dialog to its controls within the visible part of the
    // screen, the selection's row in two lines where one is too wide.
    void pasAanScherm();
    void meetOpnieuw();
    void herlabelKolommen();
    // The account of a grid row from the typed columns.
    AccountRecord maakAccount(int rij, const wxString& verzameling, const wxDateTime& tijd) const;
    // The cells as the grid's table holds them (no copies: they may be
    // passwords).
    const wxString& cel(int rij, int kolom) const;
    const wxString& celVanType(int rij, int type) const;
    // The entry dialog for one record; true after OK.
    bool bewerkAccount(AccountRecord& account);
    bool heeftCelFocus() const;
    // Enables or disables the control of an update pass. The control that
    // holds the dialog's keyboard focus gives it to the grid first: GTK takes
    // the focus from a control it disables and gives it to none, and then
    // Escape never reached the dialog (a click on Remove, Clear selection or
    // Execute disables the button clicked).
    void zetBeschikbaar(wxUpdateUIEvent& event, bool beschikbaar);
    // Ends the dialog with the code (also when it is not shown modally).
    void sluit(int code);

    wxPanel* paneel = nullptr;
    wxBoxSizer* selectieRij = nullptr;
    wxGrid* grid = nullptr;
    wxTextCtrl* aantalGeselecteerd = nullptr;
    wxFilePickerCtrl* bestandKiezer = nullptr;
    wxComboBox* scheiding = nullptr;
    wxChoice* verzamelingKeuze = nullptr;
    wxCheckBox* bewerkElkAccount = nullptr;
    wxButton* importeerKnop = nullptr;
    wxButton* okKnop = nullptr;
    wxButton* annuleerKnop = nullptr;
    // The control of this dialog that took the keyboard focus last. It keeps
    // the dialog's focus while a progress dialog or a question is in front,
    // where the toolkit's own focus is on that window.
    wxWeakRef<wxWindow> focusControl;

    // The rows the last file read filled: the grid's first rows.
    int geefBestandsRijen() const;

    int toestand = toestandLeeg;
    int bestandsRijen = 0;
    // Accounts the runs of this dialog stored that the caller's import unit
    // still holds; the state says only what the grid shows.
    int opgeslagenAccounts = 0;
    bool opnieuwGemeten = false;
    wxArrayString kolomLabels;
    KolomTypeMap kolomTypes{typeGeen, 0, 127, 0};
    Sorvek* app = nullptr;
};
