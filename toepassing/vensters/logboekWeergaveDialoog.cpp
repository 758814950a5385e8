#include "toepassing/vensters/logboekWeergaveDialoog.h"

#include <algorithm>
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

// The group box around a filter or the search field. The toolkit measures
// a group box by what its frame holds at its present size, and the group's
// sizer takes that measure as the group's least width: the row could not be
// made narrower than it had been wide, and narrowing the viewer pushed the
// second column out of it. The box needs only its title's width; its sizer
// measures what it holds.
class Groep : public wxStaticBox {
public:
    Groep(wxWindow* ouder, const wxString& titel) : wxStaticBox(ouder, wxID_ANY, titel) {}

protected:
    wxSize DoGetBestSize() const override {
        int boven = 0, rand = 0;
        GetBordersForSizer(&boven, &rand);
        const wxSize titel = GetTextExtent(GetLabelText());
        return wxSize(titel.x + 2 * GetCharWidth() + 2 * rand, boven + rand);
    }
};

// A filter's least width is the one its sentinel needs ("No item selected"
// is read whole at every size the viewer takes), measured while the filter
// holds only that: its measure with its real entries follows the longest.
template <class Filter>
void zetBreedteVanSentinel(Filter* filter, const wxString& sentinel) {
    filter->Append(sentinel);
    filter->InvalidateBestSize();
    filter->SetMinSize(wxSize(filter->GetBestSize().x, wxDefaultCoord));
    filter->Clear();
}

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
    EVT_SHOW(LogboekWeergaveDialoog::OnGetoond)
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
    const wxSize eerste = GetSize();
    herschikFilters();
    const wxRect scherm = geefScherm();
    const int zichtbareRijen = std::max(1, logLijst->GetCountPerPage());
    const int nodig = logLijst->geefBreedteVanEerste(zichtbareRijen) - logLijst->GetClientSize().x;
    const int breedte = std::min(GetSize().x + std::max(nodig, 0), scherm.width);
    if (breedte > GetSize().x) SetSize(breedte, GetSize().y);
    if (GetSize() != eerste) Centre(wxBOTH);
}

wxRect LogboekWeergaveDialoog::geefScherm() const {
    const int nummer = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    return wxDisplay(nummer == wxNOT_FOUND ? 0u : unsigned(nummer)).GetClientArea();
}

void LogboekWeergaveDialoog::zetMinimum() {
    // The row's own least size, each filter as wide as its sentinel: no
    // entry, however long, keeps the viewer from being made narrower.
    const wxRect scherm = geefScherm();
    const wxSize nodig = ClientToWindowSize(GetSizer()->GetMinSize());
    const wxSize minimum(std::min(nodig.x, scherm.width), std::min(nodig.y, scherm.height));
    if (minimum != GetMinSize()) SetMinSize(minimum);
}

void LogboekWeergaveDialoog::OnGetoond(wxShowEvent& event) {
    // The window manager's borders are known once the viewer is shown; a
    // minimum taken before counted none, and left the client area that much
    // narrower than the row. (The viewer's size itself is not yet known
    // here.)
    if (event.IsShown()) zetMinimum();
    event.Skip();
}

void LogboekWeergaveDialoog::herschikFilters() {
    const wxRect scherm = geefScherm();
    zetMinimum();
    const wxSize groter(std::max(GetSize().x, GetMinSize().x),
                        std::max(GetSize().y, GetMinSize().y));
    if (groter != GetSize()) SetSize(groter);
    Layout();

    // Where the screen has room, the viewer grows until every filter shows
    // its entries whole. The two columns share extra width equally, so a
    // filter's shortfall is made up twice over. The toolkit's measure of an
    // owner-drawn combo box is not renewed when entries are added.
    int tekort = 0;
    for (wxWindow* filter :
         {static_cast<wxWindow*>(verzamelingKeuze), static_cast<wxWindow*>(gebruikerKeuze),
          static_cast<wxWindow*>(labelKeuze), static_cast<wxWindow*>(loginKeuze)}) {
        filter->InvalidateBestSize();
        tekort = std::max(tekort, filter->GetBestSize().x - filter->GetSize().x);
    }
    const int breedte = std::min(GetSize().x + 2 * tekort, scherm.width);
    if (breedte <= GetSize().x) return;
    SetSize(breedte, GetSize().y);
    Layout();
    // A viewer already on the screen stays on it as it grows.
    if (IsShown() && GetScreenRect().GetRight() > scherm.GetRight())
        Move(std::max(scherm.x, scherm.GetRight() + 1 - GetSize().x), GetPosition().y);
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
    // The toolkit measures a label in the viewer's font only once it is
    // shown (before, in its default font, narrower), and the viewer's
    // minimum is taken before that: at the minimum the filters got less than
    // their least width. The label's least width is its text's in its own
    // font, and the pixel the toolkit adds to it.
    auto* uitleg = new wxStaticText(this, wxID_STATIC, _("Refine your search:"));
    uitleg->SetMinSize(wxSize(uitleg->GetTextExtent(uitleg->GetLabelText()).x + 1, wxDefaultCoord));
    rij->Add(uitleg, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* kolom = new wxBoxSizer(wxVERTICAL);
    rij->Add(kolom, 1, wxEXPAND | wxALL, 5);
    // The row gives the filters their widths: its two columns are equally
    // wide and share all the width the row has. A filter's own measure (the
    // toolkit's best size) follows its longest entry; a label of 151
    // characters made its column wider than the viewer and left the other
    // column no width at all. A longer entry is shown cut in its filter.
    auto* rooster = new wxFlexGridSizer(2, 2, 5, 10);
    rooster->SetFlexibleDirection(wxVERTICAL);
    rooster->AddGrowableCol(0, 1);
    rooster->AddGrowableCol(1, 1);
    kolom->Add(rooster, 0, wxEXPAND | wxALL, 5);

    // Each choice in a group box of its own, in the grid's order, at least
    // as wide as its sentinel reads.
    auto inGroep = [&](const wxString& titel, const wxString& sentinel, auto maak) {
        auto* groep = new wxStaticBoxSizer(new Groep(this, titel), wxVERTICAL);
        auto* keuze = maak(groep->GetStaticBox());
        zetBreedteVanSentinel(keuze, sentinel);
        groep->Add(keuze, 0, wxEXPAND | wxALL, 5);
        rooster->Add(groep, 0, wxEXPAND, 0);
        return keuze;
    };
    auto keuze = [](int id) { return [id](wxWindow* ouder) { return new wxChoice(ouder, id); }; };
    verzamelingKeuze = inGroep(_("Collection"), alleVerzamelingen(), keuze(ID_VERZAMELING));
    gebruikerKeuze = inGroep(_("User"), nietsGekozen(), keuze(ID_GEBRUIKER));
    labelKeuze = inGroep(_("Label"), nietsGekozen(), [](wxWindow* ouder) -> wxOwnerDrawnComboBox* {
        return new LabelKeuze(ouder, ID_LABEL);
    });
    loginKeuze = inGroep(_("Login"), nietsGekozen(), keuze(ID_LOGIN));

    auto* zoekGroep =
        new wxStaticBoxSizer(new Groep(this, _("Enter a search term here:")), wxVERTICAL);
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
