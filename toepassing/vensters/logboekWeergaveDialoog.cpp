#include "toepassing/vensters/logboekWeergaveDialoog.h"

#include <chrono>
#include <cstdint>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/crt.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "desktop/h/desktopVragen.h"
#include "desktop/h/toolkitVlaggen.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/logboekLijst.h"

wxIMPLEMENT_DYNAMIC_CLASS(LogboekWeergaveDialoog, wxDialog);

namespace {

// The label filter: a drop-down list of its own, read-only as a choice. The
// list draws only the labels in view, however many accounts there are;
// letters typed jump to the first label that begins with them, the arrows
// step, F4 or Alt+Down opens the list. Escape while the list is open closes
// the list only: the dialog would take it for its Cancel (or, with Cancel
// disabled, for OK) and end.
//
// The typed beginning is kept here: letters typed less than
// `prefixTijdMs` apart (by the keys' own times, so however long the viewer
// was busy in between) add up. In the closed filter a typed label is chosen
// once typing pauses (the viewer's `zoekPauzeMs`): every choice refills the
// logins and the log. In the open list typing only moves the highlight;
// Enter or a click chooses.
class LabelKeuze : public wxOwnerDrawnComboBox {
    wxDECLARE_EVENT_TABLE();

public:
    LabelKeuze(wxWindow* ouder, wxWindowID id)
        : wxOwnerDrawnComboBox(ouder, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               nullptr, wxCB_READONLY) {
        pauze.SetOwner(this);
    }

private:
    static constexpr std::uint32_t prefixTijdMs = 1000;

    void OnToetsVooraf(wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && IsPopupShown()) {
            Dismiss();
            return;
        }
        const wxChar teken = event.GetUnicodeKey();
        const int mods = event.GetModifiers();
        if (teken == WXK_NONE || !wxIsprint(teken) || (mods != wxMOD_NONE && mods != wxMOD_SHIFT)) {
            getypt.clear();
            event.Skip();
            return;
        }
        // The X server's time of the key; a steady clock when it has none.
        std::uint32_t tijd = static_cast<std::uint32_t>(event.GetTimestamp());
        if (tijd == 0)
            tijd =
                static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
        if (getypt.empty() || tijd - vorigeToets >= prefixTijdMs) getypt.clear();
        getypt += teken;
        vorigeToets = tijd;

        const unsigned int aantal = GetCount();
        unsigned int gevonden = 0;
        while (gevonden < aantal &&
               GetString(gevonden).Left(getypt.length()).CmpNoCase(getypt) != 0)
            ++gevonden;
        if (gevonden == aantal) {
            getypt.clear();
            wxBell();
            return;
        }
        const int rij = static_cast<int>(gevonden);
        if (IsPopupShown()) {
            // The list's own highlight: Enter or a click chooses it.
            wxVListBox* const lijst = GetVListBoxComboPopup();
            lijst->SetSelection(rij);
        } else if (rij != GetSelection() || pauze.IsRunning()) {
            // Each key starts the pause again.
            SetSelection(rij);
            pauze.StartOnce(LogboekWeergaveDialoog::zoekPauzeMs);
        }
    }

    // Typing paused: the typed label is chosen, as by a click.
    void OnPauze(wxTimerEvent&) {
        wxCommandEvent gekozen(wxEVT_COMBOBOX, GetId());
        gekozen.SetEventObject(this);
        gekozen.SetInt(GetSelection());
        gekozen.SetString(GetValue());
        ProcessWindowEvent(gekozen);
    }

    wxString getypt;  // the beginning typed so far
    std::uint32_t vorigeToets = 0;
    wxTimer pauze;
};

// clang-format off
wxBEGIN_EVENT_TABLE(LabelKeuze, wxOwnerDrawnComboBox)
    EVT_CHAR_HOOK(LabelKeuze::OnToetsVooraf)
    EVT_TIMER(wxID_ANY, LabelKeuze::OnPauze)
wxEND_EVENT_TABLE()
// clang-format on

}  // namespace

// OK has no entry: the toolkit ends the dialog with wxID_OK.
// clang-format off
wxBEGIN_EVENT_TABLE(LogboekWeergaveDialoog, wxDialog)
    EVT_CHOICE(ID_VERZAMELING, LogboekWeergaveDialoog::OnVerzamelingGekozen)
    EVT_CHOICE(ID_GEBRUIKER, LogboekWeergaveDialoog::OnFilterGewijzigd)
    EVT_COMBOBOX(ID_LABEL, LogboekWeergaveDialoog::OnLabelGekozen)
    EVT_UPDATE_UI(ID_LABEL, LogboekWeergaveDialoog::OnLabelKeuzeUpdate)
    EVT_CHOICE(ID_LOGIN, LogboekWeergaveDialoog::OnFilterGewijzigd)
    EVT_UPDATE_UI(ID_LOGIN, LogboekWeergaveDialoog::OnLoginKeuzeUpdate)
    EVT_SEARCH(ID_ZOEKVELD, LogboekWeergaveDialoog::OnFilterGewijzigd)
    EVT_SEARCH_CANCEL(ID_ZOEKVELD, LogboekWeergaveDialoog::OnFilterGewijzigd)
    EVT_TEXT(ID_ZOEKVELD, LogboekWeergaveDialoog::OnZoekTekstGewijzigd)
    EVT_TIMER(ID_ZOEKPAUZE, LogboekWeergaveDialoog::OnZoekPauze)
    EVT_BUTTON(wxID_REMOVE, LogboekWeergaveDialoog::OnRemoveClick)
    EVT_UPDATE_UI(wxID_REMOVE, LogboekWeergaveDialoog::OnRemoveUpdate)
    EVT_BUTTON(wxID_CANCEL, LogboekWeergaveDialoog::OnCancelClick)
    EVT_UPDATE_UI(wxID_CANCEL, LogboekWeergaveDialoog::OnCancelUpdate)
    EVT_CHAR_HOOK(LogboekWeergaveDialoog::OnToetsVooraf)
wxEND_EVENT_TABLE()
    // clang-format on

    const char* const LogboekWeergaveDialoog::verwijderSavepoint = "SorvekLogboekWissen";
int LogboekWeergaveDialoog::zoekPauzeMs = 300;

LogboekWeergaveDialoog::LogboekWeergaveDialoog()
    : logLijst(nullptr),
      verzamelingKeuze(nullptr),
      gebruikerKeuze(nullptr),
      labelKeuze(nullptr),
      loginKeuze(nullptr),
      zoekVeld(nullptr),
      app(nullptr),
      logboekGewijzigd(false),
      eigenSavepoint(false) {}

LogboekWeergaveDialoog::LogboekWeergaveDialoog(wxWindow* ouder, Sorvek* app_, wxWindowID id, const wxString& titel,
                                               const wxPoint& positie, const wxSize& grootte, long stijl)
    : LogboekWeergaveDialoog() {
    app = app_;
    zoekPauze.SetOwner(this, ID_ZOEKPAUZE);
    wxDialog::Create(ouder, id, titel, positie, grootte, stijl, "dialog");
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    verzamelingKeuze->Clear();
    const wxArrayString namen = app->geefVerzamelingNamen();
    if (!namen.IsEmpty()) verzamelingKeuze->Append(namen);
    verzamelingKeuze->Append(alleVerzamelingen());
    verzamelingKeuze->SetSelection(static_cast<int>(verzamelingKeuze->GetCount()) - 1);

    vulLabels();

    gebruikerKeuze->Clear();
    const wxArrayString gebruikers =
        app->executeStringQuery("select distinct gebruiker from LogBoekZicht order by gebruiker asc");
    if (!gebruikers.IsEmpty()) gebruikerKeuze->Append(gebruikers);
    gebruikerKeuze->Append(nietsGekozen());
    gebruikerKeuze->SetSelection(static_cast<int>(gebruikerKeuze->GetCount()) - 1);

    // The log book queries match the search text with LIKE (a "%" or "_"
    // is then only itself); the style stays set afterwards.
    app->zetGlobZoeken(false);
    vulLogboekLijst();
    pasBreedteAanRegels();
}

void LogboekWeergaveDialoog::pasBreedteAanRegels() {
    // The lines of the first screenful are read whole at the viewer's first
    // size, as far as the screen allows; longer ones, and those further
    // down, are reached with the horizontal scroll bar. The controls' own
    // width cut every line at about 650 pixels.
    herschikFilters();
    const wxRect scherm = geefScherm();
    const int zichtbareRijen = std::max(1, logLijst->GetCountPerPage());
    const int nodig = logLijst->geefBreedteVanEerste(zichtbareRijen) - logLijst->GetClientSize().x;
    if (nodig <= 0) return;
    const int breedte = std::min(GetSize().x + nodig, scherm.width);
    if (breedte <= GetSize().x) return;
    SetSize(breedte, GetSize().y);
    Centre(wxBOTH);
}

wxRect LogboekWeergaveDialoog::geefScherm() const {
    const int nummer = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    return wxDisplay(nummer == wxNOT_FOUND ? 0u : unsigned(nummer)).GetClientArea();
}

void LogboekWeergaveDialoog::herschikFilters() {
    // The sizes the viewer was given at its creation were measured with the
    // filters still empty.
    const wxRect scherm = geefScherm();
    const wxSize nodig = ClientToWindowSize(GetSizer()->GetMinSize());
    const wxSize minimum(std::min(nodig.x, scherm.width), std::min(nodig.y, scherm.height));
    SetMinSize(minimum);
    const wxSize groter(std::max(GetSize().x, minimum.x), std::max(GetSize().y, minimum.y));
    if (groter != GetSize()) SetSize(groter);
    Layout();
}

LogboekWeergaveDialoog::~LogboekWeergaveDialoog() {
    if (eigenSavepoint && app) app->zetTransaktie(0, verwijderSavepoint);
}

wxString LogboekWeergaveDialoog::alleVerzamelingen() { return _("All collections"); }
wxString LogboekWeergaveDialoog::nietsGekozen() { return _("No item selected"); }

wxString LogboekWeergaveDialoog::keuzeOfLeeg(const wxItemContainerImmutable* keuze,
                                             const wxString& sentinel) {
    const wxString gekozen = keuze->GetStringSelection();
    return gekozen == sentinel ? wxString() : gekozen;
}

void LogboekWeergaveDialoog::CreateControls() {
    SetBackgroundColour(wxColour(255, 232, 31));
    SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));

    auto* dialoogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialoogSizer);

    logLijst = new LogboekLijst(this, ID_LOGLIJST, app);
    dialoogSizer->Add(logLijst, 1, wxEXPAND | wxALL, 5);

    auto* rij = new wxBoxSizer(wxHORIZONTAL);
    dialoogSizer->Add(rij, 0, wxEXPAND | wxALL, 5);
    rij->Add(new wxStaticText(this, wxID_STATIC, _("Refine your search:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* kolom = new wxBoxSizer(wxVERTICAL);
    rij->Add(kolom, 1, wxEXPAND | wxALL, 5);
    auto* rooster = new wxFlexGridSizer(2, 2, 5, 10);
    kolom->Add(rooster, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Each choice in a group box of its own, in the grid's order.
    auto inGroep = [&](const wxString& titel, auto maak) {
        auto* groep = new wxStaticBoxSizer(wxVERTICAL, this, titel);
        auto* keuze = maak(groep->GetStaticBox());
        groep->Add(keuze, 0, wxEXPAND | wxALL, 5);
        rooster->Add(groep, 0, wxEXPAND, 0);
        return keuze;
    };
    auto keuze = [](int id) { return [id](wxWindow* ouder) { return new wxChoice(ouder, id); }; };
    verzamelingKeuze = inGroep(_("Collection"), keuze(ID_VERZAMELING));
    gebruikerKeuze = inGroep(_("User"), keuze(ID_GEBRUIKER));
    labelKeuze = inGroep(_("Label"), [](wxWindow* ouder) -> wxOwnerDrawnComboBox* {
        return new LabelKeuze(ouder, ID_LABEL);
    });
    loginKeuze = inGroep(_("Login"), keuze(ID_LOGIN));

    auto* zoekGroep = new wxStaticBoxSizer(wxVERTICAL, this, _("Enter a search term here:"));
    zoekVeld = new wxSearchCtrl(zoekGroep->GetStaticBox(), ID_ZOEKVELD, wxEmptyString);
    zoekGroep->Add(zoekVeld, 0, wxEXPAND | wxALL, 5);
    kolom->Add(zoekGroep, 0, wxEXPAND | wxALL, 5);

    auto* verwijder = new wxBitmapButton(this, wxID_REMOVE,
                                         wxArtProvider::GetBitmap(wxART_DELETE, wxART_BUTTON, wxSize(72, 72)),
                                         wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    verwijder->SetToolTip(_("Remove all entries from the log book."));
    rij->Add(verwijder, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* knoppen = new wxStdDialogButtonSizer;
    knoppen->AddButton(new wxButton(this, wxID_OK, _("OK")));
    knoppen->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    knoppen->Realize();
    dialoogSizer->Add(knoppen, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void LogboekWeergaveDialoog::vulLogboekLijst() {
    zoekPauze.Stop();
    const wxString zoekTekst = zoekVeld->GetValue();
    const wxString verzameling = keuzeOfLeeg(verzamelingKeuze, alleVerzamelingen());
    const wxString gebruiker = keuzeOfLeeg(gebruikerKeuze, nietsGekozen());
    const wxString label = keuzeOfLeeg(labelKeuze, nietsGekozen());
    const wxString login = keuzeOfLeeg(loginKeuze, nietsGekozen());
    const bool vrijeTekst =
        verzameling.empty() && gebruiker.empty() && label.empty() && login.empty();
    // Only the ids of the rows are read; the list builds the lines in view.
    logLijst->toon(vrijeTekst ? app->zoekLogboekIds(zoekTekst)
                              : app->geefLogboekIds(zoekTekst, gebruiker,
                                                    AccountRecord(verzameling, label, login)),
                   vrijeTekst);
    getoondeZoekTekst = zoekTekst;
}

void LogboekWeergaveDialoog::vulLabels() {
    labelKeuze->Clear();
    // A label that several accounts share is listed once per account. Only
    // the labels are read: a store holds thousands of accounts.
    const wxArrayString labels =
        app->geefLabels(keuzeOfLeeg(verzamelingKeuze, alleVerzamelingen()));
    if (!labels.IsEmpty()) labelKeuze->Append(labels);
    labelKeuze->Append(nietsGekozen());
    labelKeuze->SetSelection(static_cast<int>(labelKeuze->GetCount()) - 1);
    zetLoginOpSentinel();
}

void LogboekWeergaveDialoog::zetLoginOpSentinel() {
    loginKeuze->Clear();
    loginKeuze->Append(nietsGekozen());
    loginKeuze->SetSelection(0);
}

void LogboekWeergaveDialoog::OnVerzamelingGekozen(wxCommandEvent& event) {
    vulLabels();
    herschikFilters();
    vulLogboekLijst();
}

void LogboekWeergaveDialoog::OnLabelGekozen(wxCommandEvent& event) {
    const wxString label = keuzeOfLeeg(labelKeuze, nietsGekozen());
    if (label.empty()) {
        OnVerzamelingGekozen(event);
    } else {
        AccountRecordArray accounts;
        if (app->geefAccounts(keuzeOfLeeg(verzamelingKeuze, alleVerzamelingen()), label, wxString(), accounts) ==
            0) {
            loginKeuze->Clear();
            for (size_t i = 0; i < accounts.GetCount(); ++i) loginKeuze->Append(accounts[i].login);
            if (loginKeuze->GetCount() > 0) loginKeuze->SetSelection(0);
            herschikFilters();
        }
    }
    vulLogboekLijst();
}

void LogboekWeergaveDialoog::OnFilterGewijzigd(wxCommandEvent& event) { vulLogboekLijst(); }

void LogboekWeergaveDialoog::OnZoekTekstGewijzigd(wxCommandEvent& event) {
    // Every key starts the pause again: the list follows once typing rests.
    zoekPauze.StartOnce(zoekPauzeMs);
}

void LogboekWeergaveDialoog::OnZoekPauze(wxTimerEvent& event) {
    if (zoekVeld->GetValue() != getoondeZoekTekst) vulLogboekLijst();
}

void LogboekWeergaveDialoog::OnLabelKeuzeUpdate(wxUpdateUIEvent& event) { event.Skip(); }

void LogboekWeergaveDialoog::OnLoginKeuzeUpdate(wxUpdateUIEvent& event) {
    const int gekozen = labelKeuze->GetSelection();
    event.Enable(gekozen != wxNOT_FOUND && gekozen != static_cast<int>(labelKeuze->GetCount()) - 1);
}

void LogboekWeergaveDialoog::OnRemoveClick(wxCommandEvent& event) {
    if (DesktopVragen::huidige().berichtVenster(this, _("Do you want to remove all entries from the log book?"),
                                                _("Remove all messages from the log book."),
                                                wxYES_NO | wxICON_QUESTION | wxCENTRE) != wxID_YES)
        return;

    // In the single pending transaction the removal begins a transaction of
    // its own (what was pending is committed first), so rolling that back
    // takes only the removal away. Otherwise the removal is held in a
    // savepoint of its own, nested in safe mode's.
    bool gehouden = false;
    if (!eigenSavepoint && app->geefTransaktieModus() != SQLite3Basis::modusEnkel) {
        if (app->zetTransaktie(1, verwijderSavepoint) != 0) {
            wxLogWarning("%s", _("Removing the log entries was unsucessful."));
            return;
        }
        gehouden = true;
    }
    if (app->wisLogboek() == 0) {
        logboekGewijzigd = true;
        eigenSavepoint = eigenSavepoint || gehouden;
    } else {
        if (gehouden) {
            // Nothing of this attempt may stay; what it wrote before the
            // failure (a break-in warning) is kept.
            app->zetTransaktie(0, verwijderSavepoint);
        }
        wxLogWarning("%s", _("Removing the log entries was unsucessful."));
    }
    vulLogboekLijst();
}

void LogboekWeergaveDialoog::OnRemoveUpdate(wxUpdateUIEvent& event) {
    event.Enable(logLijst->GetItemCount() > 0 && !app->isAlleenLezen());
}

void LogboekWeergaveDialoog::OnCancelClick(wxCommandEvent& event) {
    // Only this viewer's own removal is taken back: without one nothing is
    // rolled back (the pending change before the viewer belongs to the user).
    if (logboekGewijzigd) {
        if (eigenSavepoint) {
            // SQLite keeps a savepoint that was rolled back to; it is then
            // released, empty, so safe mode's savepoint is the innermost again.
            if (app->rollbackTransaktie(verwijderSavepoint) == 0) {
                app->zetTransaktie(0, verwijderSavepoint);
                eigenSavepoint = false;
                logboekGewijzigd = false;
            }
        } else if (app->rollbackTransaktie(wxString()) == 0) {
            logboekGewijzigd = false;
        }
    }
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void LogboekWeergaveDialoog::OnCancelUpdate(wxUpdateUIEvent& event) { event.Enable(logboekGewijzigd); }

void LogboekWeergaveDialoog::OnToetsVooraf(wxKeyEvent& event) {
    // The toolkit's own focus order passes the drawn label filter by (Tab
    // from it skipped the login filter, Shift+Tab from the login filter
    // skipped it): Tab and Shift+Tab into and out of it follow the row of
    // filters here, past a disabled one. Once its list has been open, the
    // toolkit takes the filter for a container of that list and would pass
    // the focus on to it: the filter is made focusable again first.
    const bool tab = event.GetKeyCode() == WXK_TAB &&
                     (event.GetModifiers() == wxMOD_NONE || event.GetModifiers() == wxMOD_SHIFT);
    wxWindow* const focus = FindFocus();
    if (tab && focus != nullptr) {
        wxWindow* const rij[] = {verzamelingKeuze, gebruikerKeuze, labelKeuze, loginKeuze,
                                 zoekVeld};
        const int aantal = static_cast<int>(WXSIZEOF(rij));
        int hier = 0;
        while (hier < aantal && rij[hier] != focus && !rij[hier]->IsDescendant(focus)) ++hier;
        const int stap = event.ShiftDown() ? -1 : 1;
        int naar = hier + stap;
        while (hier < aantal && naar >= 0 && naar < aantal && !rij[naar]->IsEnabled()) naar += stap;
        if (hier < aantal && naar >= 0 && naar < aantal &&
            (rij[hier] == labelKeuze || rij[naar] == labelKeuze)) {
            wxWindow* const doel = rij[naar];
            CallAfter([this, doel] {
                if (doel == labelKeuze) labelKeuze->SetCanFocus(true);
                doel->SetFocusFromKbd();
            });
            return;
        }
    }
    event.Skip();
}
