// The modal viewer of the open database's log book: one line per entry,
// narrowed by four choices (collection, user, label, login) and a free-text
// search, with one command that removes every entry. The list is virtual:
// a listing reads only the ids of its rows and a line is built when it
// comes into view; typing in the search field refills the list once the
// typing pauses. The removal stays the
// database's pending change when the viewer ends with OK; Cancel takes
// exactly that removal back and nothing else.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/timer.h>

class LogboekLijst;
class Sorvek;
class wxChoice;
class wxItemContainerImmutable;
class wxOwnerDrawnComboBox;
class wxSearchCtrl;

class LogboekWeergaveDialoog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(LogboekWeergaveDialoog);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_LOGLIJST = 10000,
        ID_ZOEKVELD = 10001,
        ID_VERZAMELING = 10002,
        ID_LABEL = 10003,
        ID_LOGIN = 10004,
        ID_GEBRUIKER = 10005,
        ID_ZOEKPAUZE = 10006,  // the timer of the search text
        ID_LOGBOEKWEERGAVEDIALOOG = 10078,
    };
    // The pause in typing, in milliseconds, after which the list follows
    // the search text (Enter follows it at once) or a label typed in the
    // label filter; tests may lengthen it.
    static int zoekPauzeMs;
    // The savepoint around a removal when the database is not in its single
    // pending transaction (safe mode, or every statement committed at once):
    // Cancel rolls back to it, so the work before the removal stays.
    static const char* const verwijderSavepoint;

    // The object without its window (the toolkit's dynamic creation).
    LogboekWeergaveDialoog();
    LogboekWeergaveDialoog(wxWindow* ouder, Sorvek* app, wxWindowID id = ID_LOGBOEKWEERGAVEDIALOOG,
                           const wxString& titel = wxGetTranslation("The database logbook entries"),
                           const wxPoint& positie = wxDefaultPosition, const wxSize& grootte = wxDefaultSize,
                           long stijl = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER);
    // A removal still held in the viewer's own savepoint joins the work
    // around it (the viewer ended otherwise than by Cancel).
    ~LogboekWeergaveDialoog() override;

    void CreateControls();
    // Fills the list from the choices and the search text.
    void vulLogboekLijst();
    // Widens the viewer (within the screen) to the lines in its first view.
    void pasBreedteAanRegels();
    // Lays the row of filters out again once their entries changed. The
    // row gives each filter its width (the two columns share it equally,
    // each at least as wide as its sentinel needs); the viewer grows within
    // the screen until the filters show their entries whole, and a longer
    // entry is cut inside its own filter.
    void herschikFilters();
    // The client area of the screen the viewer opens on.
    wxRect geefScherm() const;

    void OnVerzamelingGekozen(wxCommandEvent& event);
    void OnLabelGekozen(wxCommandEvent& event);
    void OnFilterGewijzigd(wxCommandEvent& event);
    void OnZoekTekstGewijzigd(wxCommandEvent& event);
    void OnZoekPauze(wxTimerEvent& event);
    void OnLabelKeuzeUpdate(wxUpdateUIEvent& event);
    void OnLoginKeuzeUpdate(wxUpdateUIEvent& event);
    void OnRemoveClick(wxCommandEvent& event);
    void OnRemoveUpdate(wxUpdateUIEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnCancelUpdate(wxUpdateUIEvent& event);
    // Tab and Shift+Tab into and out of the label filter.
    void OnToetsVooraf(wxKeyEvent& event);
    // The minimum again once the window manager's borders are known.
    void OnGetoond(wxShowEvent& event);

    bool isLogboekGewijzigd() const { return logboekGewijzigd; }

private:
    // The translated sentinels, as they read at this moment.
    static wxString alleVerzamelingen();
    static wxString nietsGekozen();
    // The choice's selected text; empty when it stands on its sentinel.
    static wxString keuzeOfLeeg(const wxItemContainerImmutable* keuze, const wxString& sentinel);
    // Refills the label choice for the chosen collection and resets the
    // login choice; both end on their sentinels.
    void vulLabels();
    void zetLoginOpSentinel();
    // The viewer's minimum is the row's, within the screen.
    void zetMinimum();

    LogboekLijst* logLijst;
    wxChoice* verzamelingKeuze;
    wxChoice* gebruikerKeuze;
    // A label per account: thousands of entries, so the list drops down as
    // a virtual list that draws only the labels in view (the toolkit's
    // native choice measured every entry again for each one it held).
    wxOwnerDrawnComboBox* labelKeuze;
    wxChoice* loginKeuze;
    wxSearchCtrl* zoekVeld;
    Sorvek* app;
    bool logboekGewijzigd;
    bool eigenSavepoint;  // the removal is held in verwijderSavepoint
    wxTimer zoekPauze;
    wxString getoondeZoekTekst;  // the search text the list follows
};
