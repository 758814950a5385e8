// The program's one main window: the accounts list, the menus and buttons,
// the window's state (selected row, sorting, search, collection, reveal,
// safe mode), the auto-logout clock and, while the accounts are unlocked,
// the file splitter object. It reaches the database, the cipher, the
// credential store and the configuration only through the application
// object.
#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "desktop/support/aftelTeller.h"
#include "desktop/support/drieStandVlag.h"
#include "toepassing/vensters/wachtwoordVragen.h"

class AccountRecord;
class ProductInfo;
class DesktopVBS;
class ImporteerCSVBestand;
class wxFileName;
class Sorvek;
class SorvekListCtrl;
class wxListEvent;
class DesktopVersnipperaar;
class wxConfigBase;
class wxGauge;
class wxListBox;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxRadioBox;
class wxCheckBox;
class wxSearchCtrl;
class wxStaticBox;
class wxStatusBar;
class wxToggleButton;
class wxBitmapButton;
class wxButton;

class SorvekVenster : public wxFrame {
    wxDECLARE_CLASS(SorvekVenster);
    wxDECLARE_EVENT_TABLE();

public:
    SorvekVenster(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Sorvek",
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE);
    ~SorvekVenster() override;

    // Frame, menu bar, controls and status bar (sorvekVensterOpbouw.cpp).
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();
    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);

    // Accounts list and collection list box (sorvekVensterLijst.cpp).
    long vulLijst(int criteria, const wxString& verzameling);
    long verversLijst();
    void vulVerzamelingen();
    std::vector<long> geefGeselecteerdeItems() const;
    // The selected row when it is still a row of the list, else -1 (and the
    // stale selection is dropped).
    long geefGeldigeGeselecteerdeRij();

    // Unlock and lock (sorvekVensterToegang.cpp).
    void OnVerkrijgToegangIDClick(wxCommandEvent& event);
    void verkrijgToegang(wxCommandEvent& event);
    void toonToegangStatus();
    // Empties the accounts list: no row, no reveal, no selected row.
    void leegLijst();
    int start();
    int startControleerDatabase();
    void zetSlechtsLezenWeergave();

    // Auto-logout clock (sorvekVensterAutoLogout.cpp).
    int schakelAutoLogout(bool aan);
    void timerUpdateHandler(wxTimerEvent& event);
    void herstartTimer();
    // Pause and resume around a command's modal dialog.
    void pauzeerAutoLogout();
    void hervatAutoLogout();
    // The periods the time-out option offers, in minutes; a stored period in
    // ticks of 6 s is taken within them (geefAutoLogoutTikken).
    static constexpr long autoLogoutMinuutMinimum = 1, autoLogoutMinuutMaximum = 59;
    static unsigned geefAutoLogoutTikken(long opgeslagen);

    // Opening and closing the database (sorvekVensterDatabase.cpp).
    void OnNewClick(wxCommandEvent& event);
    void OnSorvekTempDBIDClick(wxCommandEvent& event);
    void OnOpenClick(wxCommandEvent& event);
    void OnOpenDBSlechtsLezenIDClick(wxCommandEvent& event);
    void openGeschiedenisBestand(wxCommandEvent& event);
    void OnCloseClick(wxCommandEvent& event);
    void OnExitClick(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    // The editing keys of a focused text field (the search field) act on
    // that field before any menu shortcut (Ctrl+Z is no database undo there);
    // then the window's own keys below.
    void OnCharHook(wxKeyEvent& event);
    // Tab in the search field while the list shows accounts: the list takes
    // the focus with its first hit selected (unless a row is selected).
    // True when the key was used (sorvekVensterZoeken.cpp).
    bool tabNaarLijst(const wxKeyEvent& event);
    // A shortcut of the menus runs its command from whatever control has
    // the focus; of the items that carry it (Ctrl+N: New Database and Add
    // account) the enabled one. True when the key is a shortcut of the
    // menus (sorvekVensterMenus.cpp).
    bool voerSneltoetsUit(const wxKeyEvent& event);
    // Commits the pending change and, with `legen`, empties the accounts
    // list and the collections (a close or a reopening that still asks
    // keeps them shown until the database goes).
    int stop(bool legen = true);
    void OnToonDatabaseBestandIDClick(wxCommandEvent& event);
    // Closes the open database for Close, Exit and the close box: 0 closed;
    // 1 the user kept it open (safe mode goes on); 2 it stays open because
    // its last change could not be committed or a memory database could not
    // be saved (reported; the window shows it again).
    int sluitDatabase(wxCommandEvent& event);
    // A request from outside to end the program (SIGTERM, SIGHUP, SIGINT),
    // once only the main loop runs: closes as Exit does, taking every
    // question's keeping answer without asking. Safe mode's temporary
    // changes are kept (as Yes on its question), the pending change is
    // committed, a memory database that holds work is saved to a file of its
    // own (SQLite3App::bewaarWerkgeheugenInBestand), the database closes
    // (taking back the write marker) and the window goes. True when it went;
    // false when the database stays open because its change could not be
    // committed or the memory database saved (said why): the program then
    // stays with it.
    bool sluitOpVerzoek();
    // The display is gone: writes the window's settings (but its geometry,
    // which only the display server can tell) and version control's, with
    // no call to the display.
    void bewaarZonderScherm();

    // Read-only switch, undo, commit and safe mode (sorvekVensterTransakties.cpp).
    void OnSchakelSlechtsLezenIDClick(wxCommandEvent& event);
    void OnUndoClick(wxCommandEvent& event);
    void OnCommitDatabaseIDClick(wxCommandEvent& event);
    void OnCommitIDClick(wxCommandEvent& event);
    void OnVeiligModeIDClick(wxCommandEvent& event);
    // Ends safe mode before anything that closes or replaces the database
    // (close, the read-only switch, a version-control update): asks whether
    // to keep the safe-mode changes, then releases the savepoint (Yes) or
    // rolls back to it and releases it (No), so the database layer leaves
    // savepoint mode. 0 safe mode is off (it was, or it ended); 1 the user
    // cancelled, safe mode goes on; 2 the layer failed (reported), safe mode
    // goes on.
    int verlaatVeiligeMode();
    // Ends safe mode keeping its changes (the question's Yes): 0 safe mode
    // is off; 2 the layer failed (reported), safe mode goes on.
    int bewaarVeiligeMode();
    // The name of the safe-mode savepoint.
    static const wxString& veiligeModeSavepoint();

    // Account commands (sorvekVensterAccounts.cpp).
    void OnAddClick(wxCommandEvent& event);
    void OnBewerkAccountIDClick(wxCommandEvent& event);
    void OnDuplicateClick(wxCommandEvent& event);
    void OnDeleteClick(wxCommandEvent& event);
    void OnVerplaatsItemNaarAndereVerzamelingIDClick(wxCommandEvent& event);

    // Clipboard commands (sorvekVensterKlembord.cpp).
    void OnKopieerLoginIDClick(wxCommandEvent& event);
    void OnKopieerWachtwoordIDClick(wxCommandEvent& event);
    void OnKopieerSleutelveld2IDClick(wxCommandEvent& event);
    void OnKopieerGeheleAccountNaarKlembordIDClick(wxCommandEvent& event);

    // Reveal, remarks, URL and application information (sorvekVensterTonen.cpp).
    void OnToonWachtwoordenIDClick(wxCommandEvent& event);
    void OnToonKommentaarIDClick(wxCommandEvent& event);
    void OnOpenURLIDClick(wxCommandEvent& event);
    void OnToonApplicatieInfoIDClick(wxCommandEvent& event);
    // The address handed to the browser: http and https as they stand, a
    // text without a scheme with "https://" before it; empty for any other
    // scheme (refused).
    static wxString maakBrowserAdres(const wxString& url);

    // Search, sorting and list events (sorvekVensterZoeken.cpp).
    void OnRefreshClick(wxCommandEvent& event);
    void OnZoekInstellingIDChanged(wxCommandEvent& event);
    void OnClearClick(wxCommandEvent& event);
    void OnAccountsListIDSelected(wxListEvent& event);
    void OnAccountsListIDDeselected(wxListEvent& event);
    void OnAccountsListIDItemActivated(wxListEvent& event);
    void OnAccountsListIDRightClick(wxListEvent& event);
    void OnAccountsListIDColLeftClick(wxListEvent& event);
    void OnAccountsListIDBeginDrag(wxListEvent& event);
    // The column under x when columns of these widths stand side by side
    // from 0 (the last column beyond them all).
    static int kolomOpPositie(const std::vector<int>& breedtes, int x);
    // The whole text of a column of an account (secrets as the record holds them).
    static wxString kolomTekst(const AccountRecord& account, int kolom);

    // Maintenance: master-password change, backup and clean-up
    // (sorvekVensterOnderhoud.cpp); file protection
    // (sorvekVensterBestandBeveiliging.cpp); the time-out and credential-store
    // options, about box, update information, web site and language
    // (sorvekVensterOpties.cpp).
    void OnVeranderHoofdWachtwoordIDClick(wxCommandEvent& event);
    void OnSaveasClick(wxCommandEvent& event);
    void OnMaakSchoonDatabaseIDClick(wxCommandEvent& event);
    void OnVersleutelBestandIDClick(wxCommandEvent& event);
    void OnOntsleutelBestandIDClick(wxCommandEvent& event);
    void OnZetAutoLogoutIDClick(wxCommandEvent& event);
    // The double-click action and the compression of protected files: kept
    // at once and confirmed in the status bar.
    void OnDubbelKlikIDClick(wxCommandEvent& event);
    void OnGebruikKompressieIDClick(wxCommandEvent& event);
    void OnGebruikSecretStoreIDClick(wxCommandEvent& event);
    void OnAboutClick(wxCommandEvent& event);
    void OnControleerUpdatesIDClick(wxCommandEvent& event);
    void OnWebsiteIDClick(wxCommandEvent& event);
    void OnWijzigTaalIDClick(wxCommandEvent& event);
    // Proposed output names of the file protection commands (N the input's
    // full name, its extension apart); the restore also gives the extension
    // of its wildcard.
    static wxString stelVersleuteldeNaamVoor(const wxString& naam, const wxString& extensie, bool comprimeren);
    static wxString stelOntsleuteldeNaamVoor(const wxString& naam, const wxString& extensie, bool comprimeren,
                                             wxString& uitvoerExtensie);
    static wxString maakUpdateBericht(const ProductInfo& product, const wxString& platform);
    static wxArrayString geefOverRegels();
    static wxString geefWebAdres();
    static wxString geefDownloadAdres();
    // Version control of the database file (sorvekVensterVBS.cpp).
    void OnVBSStatusIDClick(wxCommandEvent& event);
    void OnVBSUpdateIDClick(wxCommandEvent& event);
    void OnVBSCommitIDClick(wxCommandEvent& event);
    void OnVBSRevertIDClick(wxCommandEvent& event);
    void OnVBSCustomIDClick(wxCommandEvent& event);
    void OnKiesVBSIDClick(wxCommandEvent& event);
    void OnAutoVBSIDClick(wxCommandEvent& event);
    DesktopVBS* geefVBS() const { return vbs; }

    // Collection commands and the collection list box
    // (sorvekVensterVerzamelingen.cpp); the log book (sorvekVensterLogboek.cpp).
    void OnVoegToeVerzamelingIDClick(wxCommandEvent& event);
    void OnVeranderVerzamelingIDClick(wxCommandEvent& event);
    void OnVerwijderVerzamelingIDClick(wxCommandEvent& event);
    void OnVerzamelingenLijstIDSelected(wxCommandEvent& event);
    void OnVerzamelingenLijstIDDoubleClicked(wxCommandEvent& event);
    void OnToonLogboekIDClick(wxCommandEvent& event);

    // Dump and CSV export and import (sorvekVensterImportExport.cpp).
    void OnExportDumpBestandIDClick(wxCommandEvent& event);
    void OnImportDumpBestandIDClick(wxCommandEvent& event);
    void OnExporteerCSVBestandIDClick(wxCommandEvent& event);
    void OnImporteerCSVBestandIDClick(wxCommandEvent& event);
    // The file dialog of these commands: false when the user cancelled. A
    // file to write gets the extension when it has none, and its folder
    // becomes the last data folder.
    bool kiesUitwisselBestand(const wxString& titel, const wxString& extensie,
                              const wxString& omschrijving, bool opslaan, wxFileName& bestand);
    // Shows the CSV import dialog modally; tests put a function in its place
    // that drives the dialog and gives its answer.
    int toonImportDialoog(ImporteerCSVBestand& dialoog);
    std::function<int(ImporteerCSVBestand&)> importDialoogVervanger;

    // Enabling rules (sorvekVensterRegels.cpp). The one update-UI handler of
    // every menu item, tool and button: enabled as isIngeschakeld says for
    // the window's state (the reveal button's label and the credential-store
    // mark follow the state as well).
    void OnOpdrachtUpdate(wxUpdateUIEvent& event);
    // A control about to be disabled while it holds the focus hands the
    // focus to the accounts list (sorvekVensterRegels.cpp).
    void laatFocusNietOpUitgeschakeld(wxObject* besturing);
    // While the window is active, a focus on nothing or on a disabled
    // control of it moves to a control that takes keys (from the idle
    // handler).
    void houdFocusBruikbaar();
    // The accounts list, or else the first enabled control that takes the
    // focus from the keyboard, gets the focus.
    void geefFocusAanBruikbareBesturing();
    void OnMenuHighlight(wxMenuEvent& event);

    // The window's state as the enabling rules read it.
    struct Toestand {
        bool open = false;
        bool alleenLezen = false;
        bool schrijfbaar = false;
        bool werkgeheugen = false;
        bool onbevestigd = false;
        bool ontgrendeld = false;
        bool veiligeMode = false;
        bool rij = false;
        bool een = false;
        bool zoektekst = false;
        bool versiebeheer = false;
        wxString urlCel;  // the selected row's URL cell as the list shows it
    };
    // Virtual so that the tests can set a state for an update pass.
    virtual Toestand geefToestand() const;
    // Whether the command of an id is enabled in a state (the rule of its
    // update-UI handler); ids without a rule are always enabled.
    static bool isIngeschakeld(int id, const Toestand& t);
    static bool isWebAdres(const wxString& cel);

    // Used by the commands of the window.
    SorvekListCtrl* geefAccountsLijst() const { return accountsLijst; }
    wxMenuBar* geefMenuBalk() const { return menuBalk; }
    wxMenu* geefPopupMenu() const { return popupMenu; }
    AftelTeller& geefAftelTeller() { return aftelTeller; }
    wxTimer& geefTimer() { return timer; }
    DesktopVersnipperaar* geefVersnipperaar() const { return versnipperaar; }
    wxString geefZoekTekst() const { return zoekTekst; }
    void zetStatusTekst(const wxString& tekst, int veld = 1);

    // The row key (collection, label, login) of a row as the list shows it.
    AccountRecord rijSleutel(long rij) const;
    // The stored account of the selected row (secrets encrypted). False when no row
    // is selected, or (with an error logged) when the store has no account
    // with that key any more.
    bool leesGeselecteerdeAccount(AccountRecord& account);

    // The colour set of the window.
    static const wxColour groen, blauw, donkerBlauw, donkerRood, rood, geel, lichtGeel, violet;

protected:
    // The settings the destructor writes back (the geometry aside).
    void bewaarInstellingen();

    // Menus (sorvekVensterMenus.cpp).
    void maakMenuBalk();
    void maakPopupMenu();
    void maakVersnipperaar(const wxString& wachtwoord);
    void wisVersnipperaar();

    // Steps of unlocking and locking (sorvekVensterToegang.cpp).
    void vergrendel();
    void ontgrendel(wxCommandEvent& event);
    void eersteGebruik();
    void ontgrendelMet(const wxString& wachtwoord);
    bool databaseWeigert(const wxString& wachtwoord);
    // Whether a password opens the accounts: 0 it fits the configuration's
    // hash and the open database does not refuse it, or it fits the open
    // database alone (then taken over); 1 it fits neither; 2 it fits the
    // configuration but the open database refuses it.
    int toetsWachtwoord(const wxString& wachtwoord);
    // Deletes the key ring's refused password and says why, in the log and
    // in `notitie` (said above the password entry).
    void vergeetOpgeslagenWachtwoord(const wxString& waarom, wxString& notitie);
    bool isBruikbaarWachtwoord(const wxString& wachtwoord);
    bool neemNieuwMasterPassword(const wxString& wachtwoord);
    void controleerDatabaseNaOntgrendelen();
    void sluitNaTeVeelPogingen(wxCommandEvent& event);
    void openDatabase(bool alleenLezen);

    // Version control around opening and closing (sorvekVensterVBS.cpp):
    // creating the object with its menu marks, closing the database with
    // the quiet revert of a file whose only difference from its committed
    // version is the write marker, and the client's operations run with the
    // database closed and reopened as a file is opened.
    enum class VBSBewerking { commit, update, revert, custom };
    void maakVBS();
    void sluitDBMetVBS();
    bool moetStilTerugdraaien(const wxFileName& bestand);
    void voerVBSBewerkingUit(VBSBewerking bewerking);
    bool heropenNaVBS(const wxFileName& bestand, bool alleenLezen);

    // Modal questions, through the application's replaceable prompts
    // (sorvekVensterVragen.cpp). The password entry overwrites the dialog's
    // text before the dialog goes.
    // Steps of the maintenance commands (sorvekVensterOnderhoud.cpp).
    void veranderHoofdWachtwoord();
    int maakBeschermdeBackup();
    int maakDatabaseSchoon();

    bool vraagWachtwoord(const wxString& vraag, const wxString& titel, WachtwoordVragen::Soort soort,
                         wxString& wachtwoord);
    int vraagJaNee(const wxString& vraag, const wxString& titel, long stijl);  // wxID_YES, wxID_NO, ...

    // Safe mode shown on the panel, the toggle button and the check item
    // (sorvekVensterTransakties.cpp).
    void toonVeiligeMode(bool aan);
    // After an import: when the database undid safe mode's savepoint with
    // the import, safe mode is shown as ended (sorvekVensterImportExport.cpp).
    void volgVeiligeMode();
    // After SQLite undid stored work (a commit, a release or a write that
    // failed on a full disk or an I/O error; the database layer counts it):
    // safe mode, the collections, the list and the status text show the
    // database as it is, the status text what was lost. False when nothing
    // was lost since the last look (sorvekVensterTransakties.cpp).
    bool volgVerlies();
    // The same on every idle pass, for the commits that other commands make
    // on their way (the previous change committed before a write, a log
    // book entry, a backup).
    void OnIdle(wxIdleEvent& event);
    // The open file replaced by another program (sorvekVensterVervangen.cpp):
    // asked of the database layer whenever the window comes to the front.
    void OnActiveer(wxActivateEvent& event);
    // After the layer found the open file replaced (at a commit, a write or
    // the window's activation; it counts the findings and has saved the
    // work): safe mode, the list and the status show the database as it is,
    // and the user is offered the file that now stands at the path. False
    // when nothing was found since the last look.
    bool volgVervangen();
    // Closes the replaced file (it commits nothing) and opens the one at the
    // path in the same mode, started as every opened file is.
    void openVervangenBestand();
    // After a close that did not happen: the lists of the database that
    // stays open come back and the status says why (sorvekVensterDatabase.cpp).
    void toonBlijftOpen(const wxString& reden);
    // Exit's way out of a database that cannot be closed: the pending change,
    // or everything inside the savepoints, is rolled back.
    void gooiWijzigingenWeg();

    // Lays the panel out again after one of its controls was shown, hidden
    // or changed its size (the time-out gauge, a new label or picture), and
    // lets the window's minimum follow what the contents now need
    // (sorvekVensterOpbouw.cpp).
    void herschikPaneel(wxWindow* veranderd = nullptr);

    // Controls, in declaration order.
    wxPanel* hoofdPaneel;
    SorvekListCtrl* accountsLijst;
    wxStaticBox* toegangGroep;
    wxPanel* toegangPaneel;
    wxToggleButton* toegangKnop;
    wxGauge* tijdslimietMeter;
    wxBitmapButton* slechtsLezenKnop;
    wxBitmapButton* toonWachtwoordenKnop;
    wxBitmapButton* dupliceerKnop;
    wxListBox* verzamelingenLijst;
    wxButton* commitKnop;
    wxToggleButton* veiligeModeKnop;
    wxRadioBox* zoekCriteria;
    wxCheckBox* zoekExact;
    wxSearchCtrl* zoekVeld;
    wxMenu* bestandMenu;
    wxStatusBar* statusBalk;

    wxMenu* popupMenu;
    wxMenuBar* menuBalk;
    long geselecteerdeRij;
    int sorteerKolom;
    DrieStandVlag toonWachtwoorden;
    wxString zoekTekst;
    wxString huidigeVerzameling;
    int sorteerRichting;
    Sorvek* app;
    wxConfigBase* configuratie;
    AftelTeller aftelTeller;
    wxTimer timer;
    wxArrayString kolomTitels;
    wxFileHistory bestandsGeschiedenis;
    DrieStandVlag veiligeModeVlag;
    // The database layer's loss count the window shows (volgVerlies).
    unsigned long getoondVerlies = 0;
    // The database layer's count of replaced files the window showed.
    unsigned long getoondVervangen = 0;
    DesktopVersnipperaar* versnipperaar;
    // The user just switched the use of the credential store on (until the
    // next unlock).
    bool secretStoreNetAangezet = false;
    // Version control.
    DesktopVBS* vbs;
};
