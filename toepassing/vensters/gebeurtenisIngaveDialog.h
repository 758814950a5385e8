// The modal form in which the user types one account (collection, label,
// login, main and auxiliary password with their repeat fields, URL and
// remarks), with the front end of the password generator. It never writes
// to the database: the caller fills it, shows it and reads the result.
//
// Caller protocol:
//   GebeurtenisIngaveDialog dlg(venster, &wxGetApp());
//   dlg.vulVerzamelingen(namen);           // collection names, in order
//   dlg.leesInstellingen(configuratie);    // the stored options
//   dlg.zetAccount(record, true);          // true: offer Duplicate
//   int antwoord = dlg.ShowModal();        // wxID_OK, wxID_DUPLICATE, wxID_CANCEL
//   AccountRecord nieuw = dlg.geefAccount();
// The destructor writes the options back, whatever the answer was.
#pragma once

#include <wx/scrolwin.h>

#include "toepassing/accountRecord.h"

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/timer.h>

#include <functional>

class Sorvek;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxClipboardEvent;
class wxConfigBase;
class wxPanel;
class wxRadioBox;
class wxSpinCtrl;
class wxSpinEvent;
class wxStdDialogButtonSizer;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;
class wxUpdateUIEvent;

class GebeurtenisIngaveDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(GebeurtenisIngaveDialog);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_GEBEURTENISINGAVEDIALOG = 10000,
        ID_PANEEL = 10001,
        ID_AUTOECHOSTAND = 10002,
        ID_VERZAMELING = 10003,
        ID_VERZAMELINGVINKJE = 10004,
        ID_LABEL = 10005,
        ID_LABELVINKJE = 10006,
        ID_LOGIN = 10007,
        ID_LOGINVINKJE = 10008,
        ID_WACHTWOORD = 10009,
        ID_HERHAALWACHTWOORD = 10010,
        ID_HULPWACHTWOORD = 10011,
        ID_PLAKHULPWACHTWOORD = 10012,
        ID_HERHAALHULPWACHTWOORD = 10013,
        ID_URL = 10014,
        ID_PLAKURL = 10015,
        ID_SCHEIDINGSLIJN = 10016,
        ID_TOONWACHTWOORDVELD = 10017,
        ID_TOONWACHTWOORD = 10018,
        ID_TOONHULPWACHTWOORDVELD = 10019,
        ID_TOONHULPWACHTWOORD = 10020,
        ID_KOMMENTAAR = 10021,
        ID_VERSLEUTELKOMMENTAAR = 10022,
        ID_SPECIALETEKENS = 10023,
        ID_NUMMERS = 10024,
        ID_HOOFDLETTERS = 10025,
        ID_UITSPREEKBAAR = 10026,
        ID_MINLENGTE = 10027,
        ID_MAXLENGTE = 10028,
        ID_GENEREERKNOP = 10029,
        ID_GEGENEREERDWACHTWOORD = 10030,
        ID_LENGTELABEL = 10031,
        ID_VELDKEUZE = 10032,
        ID_KLEMBORDKLOK = 10033,
    };

    // The one question the dialog puts to the password store: does an
    // account with this collection, label and login exist? The main window
    // passes the application's Sorvek::bestaatAccount.
    using BestaatAccountVraag =
        std::function<bool(const wxString& verzameling, const wxString& label, const wxString& login)>;

    // Colours of a repeat field whose text equals, or differs from, its password.
    static const wxColour overeenkomstKleur;  // RGB (0, 250, 0)
    static const wxColour verschilKleur;      // RGB (250, 0, 0)

    // The object without its window (the toolkit's dynamic creation): no
    // store question and no configuration.
    GebeurtenisIngaveDialog();
    // From plain parts (tests, tools): the store question and the
    // configuration that the destructor writes the options to
    // (leesInstellingen may hand another one).
    GebeurtenisIngaveDialog(wxWindow* ouder, BestaatAccountVraag bestaatAccount,
                            wxConfigBase* configuratie, wxWindowID id = ID_GEBEURTENISINGAVEDIALOG,
                            const wxString& titel = wxGetTranslation("New Login"),
                            const wxPoint& positie = wxDefaultPosition,
                            const wxSize& grootte = wxDefaultSize,
                            long stijl = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                         wxSTAY_ON_TOP);
    // The program's form: the store question and the configuration are the
    // application object's (not null).
    GebeurtenisIngaveDialog(wxWindow* ouder, Sorvek* applicatie, wxWindowID id = ID_GEBEURTENISINGAVEDIALOG,
                            const wxString& titel = wxGetTranslation("New Login"),
                            const wxPoint& positie = wxDefaultPosition,
                            const wxSize& grootte = wxDefaultSize,
                            long stijl = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                         wxSTAY_ON_TOP);
    // Writes the options to the configuration.
    ~GebeurtenisIngaveDialog() override;

    // Replaces the collection choice by these names and selects the first.
    void vulVerzamelingen(const wxArrayString& namen);
    // Keeps the configuration and loads the options into their controls.
    void leesInstellingen(wxConfigBase* configuratie);
    // Fills the form from the account (without change events, so the form
    // counts as unchanged) and shows or hides the Duplicate button.
    void zetAccount(const AccountRecord& account, bool toonDupliceer);
    // The record built by OK or Duplicate; after Cancel the one given to zetAccount.
    AccountRecord geefAccount() const { return resultaat; }

    // Event handlers (static event table).
    void OnAutoEchoStandIDClick(wxCommandEvent& event);
    void OnAutoEchoStandIDUpdate(wxUpdateUIEvent& event);
    void OnDuplicateClick(wxCommandEvent& event);
    void OnDuplicateUpdate(wxUpdateUIEvent& event);
    void valideerInvoer(wxCommandEvent& event);
    void OnVerzamelingVinkjeUpdate(wxUpdateUIEvent& event);
    void OnInvoerGewijzigd(wxCommandEvent& event);
    void OnLabelVinkjeUpdate(wxUpdateUIEvent& event);
    void OnLoginVinkjeUpdate(wxUpdateUIEvent& event);
    void OnWachtwoordGewijzigd(wxCommandEvent& event);
    void OnPasteClick(wxCommandEvent& event);
    void OnPlakUpdate(wxUpdateUIEvent& event);
    void OnActiveer(wxActivateEvent& event);
    void OnToon(wxShowEvent& event);
    void OnKlembordKlok(wxTimerEvent& event);
    void OnKlembordAntwoord(wxClipboardEvent& event);
    void OnHerhaalVeldUpdate(wxUpdateUIEvent& event);
    void OnHulpWachtwoordGewijzigd(wxCommandEvent& event);
    void OnPlakHulpWachtwoordIDClick(wxCommandEvent& event);
    void OnOptioneelVeldGewijzigd(wxCommandEvent& event);
    void OnPlakURLIDClick(wxCommandEvent& event);
    void OnToonWachtwoordIDClick(wxCommandEvent& event);
    void OnToonWachtwoordIDUpdate(wxUpdateUIEvent& event);
    void OnToonHulpWachtwoordIDClick(wxCommandEvent& event);
    void OnToonHulpWachtwoordIDUpdate(wxUpdateUIEvent& event);
    void OnVersleutelCommentaarUpdate(wxUpdateUIEvent& event);
    void OnMinLengteGewijzigd(wxSpinEvent& event);
    void OnMaxLengteGewijzigd(wxSpinEvent& event);
    void OnGenereerKnopIDClick(wxCommandEvent& event);
    void OnClearClick(wxCommandEvent& event);
    void OnGeneratorActieUpdate(wxUpdateUIEvent& event);
    void OnCopyClick(wxCommandEvent& event);
    void OnApplyClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnOkUpdate(wxUpdateUIEvent& event);
    void OnCancelClick(wxCommandEvent& event);

private:
    void initialiseer();
    void CreateControls();
    // Sizes the dialog to the form, within the visible part of the screen.
    void pasAanScherm();
    // Measures the controls again once the dialog is on the screen and
    // sizes it to the form as measured then.
    void meetOpnieuw();
    // The text of the selected collection, empty when none is selected.
    wxString geefGekozenVerzameling() const;
    // True when the selected collection is the "no collection yet" item.
    bool isGeenVerzamelingGekozen() const;
    // Asks the store whether the shown key exists; false means a duplicate
    // may be taken. Nothing is asked for the "no collection yet" item.
    void werkDupliceerToestemmingBij();
    // The OK rule: the form (changed, a collection selected, label, login
    // and main password filled) and both repeat fields equal to their
    // password.
    bool isVormGeldig() const;
    bool isInvoerGeldig() const;
    void markeerGewijzigd();
    void plakIn(wxTextCtrl* veld, wxTextCtrl* herhaalVeld);
    // Asks the clipboard's content kind without waiting; the answer arrives
    // as wxEVT_CLIPBOARD_CHANGED. Nothing is asked while a question is out.
    void vraagKlembordSoort();
    void bouwResultaat();
    wxString maakModusTekst() const;
    void genereer();
    void kleurHerhaalVeld(wxTextCtrl* herhaalVeld, const wxColour& kleur);

    // Controls (children of the dialog; the toolkit destroys them).
    // Scrolls when the screen is smaller than the form.
    wxScrolledWindow* paneel;
    wxStdDialogButtonSizer* knoppenSizer;  // OK and Cancel, below the form
    wxToggleButton* autoEchoStand;
    wxButton* dupliceerKnop;
    wxChoice* verzamelingKeuze;
    wxTextCtrl* labelVeld;
    wxTextCtrl* loginVeld;
    wxTextCtrl* wachtwoordVeld;
    wxTextCtrl* herhaalWachtwoordVeld;
    wxTextCtrl* hulpWachtwoordVeld;
    wxTextCtrl* herhaalHulpWachtwoordVeld;
    wxTextCtrl* urlVeld;
    wxTextCtrl* toonWachtwoordVeld;
    wxCheckBox* toonWachtwoord;
    wxTextCtrl* toonHulpWachtwoordVeld;
    wxCheckBox* toonHulpWachtwoord;
    wxTextCtrl* kommentaarVeld;
    wxCheckBox* versleutelKommentaar;
    wxCheckBox* specialeTekens;
    wxCheckBox* nummers;
    wxCheckBox* hoofdletters;
    wxCheckBox* uitspreekbaar;
    wxSpinCtrl* minLengte;
    wxSpinCtrl* maxLengte;
    wxButton* genereerKnop;
    wxTextCtrl* gegenereerdWachtwoord;
    wxStaticText* lengteLabel;
    wxRadioBox* veldKeuze;
    wxButton* okKnop;
    wxButton* annuleerKnop;

    BestaatAccountVraag bestaatAccount;
    wxConfigBase* configuratie;
    AccountRecord resultaat;
    bool gewijzigd;
    // The last answer of the store: no account with the shown key exists.
    bool dupliceerToegestaan;
    bool opnieuwGemeten;
    // The clipboard's content kind (DesktopFunkties::KlembordSoort) as last
    // answered; the paste buttons follow it. Asked again when the dialog
    // opens or is activated, after its own Copy and once a second.
    int klembordSoort;
    wxTimer klembordKlok;
};
