// The visible body of the main window: the frame, one panel with every
// control in nested sizers, the status bar, and the picture providers.
#include "toepassing/vensters/sorvekVenster.h"

#include <algorithm>
#include <initializer_list>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

#include "desktop/h/toolkitVlaggen.h"
#include "toepassing/vensters/sorvekAfbeeldingen.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace sorvekvenster;

namespace {
const wxColour achtergrond(255, 232, 31);
const wxColour meterKleur(0, 233, 0);
const char* const ikonen32 = "../../../../grafisch/ikonen/32x32/";

wxBitmap plaatje32(const char* bestand) { return SorvekVenster::GetBitmapResource(wxString(ikonen32) + bestand); }

// A group box whose best size is that of its title. The toolkit measures a
// box with its children where they stand, and its sizer keeps the box at
// least that wide: the box around the accounts list, which fills the
// window, made the window's minimum as wide as the window was.
class GroepDoos : public wxStaticBox {
public:
    using wxStaticBox::wxStaticBox;

protected:
    wxSize DoGetBestSize() const override {
        return wxSize(GetTextExtent(GetLabelText()).x + FromDIP(24), GetCharHeight() + FromDIP(8));
    }
};
// A button whose label changes with the state (Unlock and Unlocked, Start
// and Stop Safe Mode) is as wide as its widest label from the start, so the
// controls beside it keep their places; it ends with the last label.
void houdBreedsteLabel(wxAnyButton* knop, std::initializer_list<wxString> labels) {
    int breedste = 0;
    for (const wxString& label : labels) {
        knop->SetLabel(label);
        knop->InvalidateBestSize();
        breedste = std::max(breedste, knop->GetBestSize().x);
    }
    knop->SetMinSize(wxSize(breedste, -1));
}

// The status bar: field 0 is never seen, 1 carries messages, 2 the
// database. Fixed shares (three and two fifths) cut a message longer than
// its share ("... (missing password" ran into the database field at the
// window's smallest width): the fields follow their texts instead. When
// both fit, each gets its text and the spare room is shared three to two;
// when not, the message comes whole first, the database field keeps at
// least a quarter, and whatever still does not fit is shortened in the
// middle with an ellipsis (a path keeps its start and its file name) and
// shown whole as a tooltip.
class StatusBalk : public wxStatusBar {
public:
    StatusBalk(wxWindow* ouder, wxWindowID id)
        : wxStatusBar(ouder, id,
                      wxSTB_SIZEGRIP | wxSTB_ELLIPSIZE_MIDDLE | wxSTB_SHOW_TIPS | wxBORDER_NONE,
                      "statusBar") {
        const int breedtes[] = {0, -3, -2};
        SetFieldsCount(3, breedtes);
        Bind(wxEVT_SIZE, &StatusBalk::OnGrootte, this);
    }

protected:
    void DoUpdateStatusText(int veld) override {
        pasVeldenAan();
        wxStatusBar::DoUpdateStatusText(veld);
    }

private:
    void OnGrootte(wxSizeEvent& event) {
        pasVeldenAan();
        event.Skip();  // the bar places its fields
    }

    // A text's width with the field's margins.
    int nodig(int veld) const {
        const wxString tekst = GetStatusText(veld);
        return tekst.empty() ? 0 : GetTextExtent(tekst).x + FromDIP(12);
    }

    void pasVeldenAan() {
        // The size grip takes about a square of the bar's height.
        const int ruimte = GetClientSize().x - GetClientSize().y;
        if (ruimte <= 0) return;
        const int bericht = nodig(1), database = nodig(2);
        int breedte;
        if (bericht + database <= ruimte)
            breedte = bericht + (ruimte - bericht - database) * 3 / 5;
        else
            breedte = std::min(bericht, ruimte - std::min(database, ruimte / 4));
        if (breedte == gezet) return;
        gezet = breedte;
        const int breedtes[] = {0, breedte, -1};
        SetStatusWidths(3, breedtes);
    }

    int gezet = -1;
};
}  // namespace

bool SorvekVenster::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
    wxFrame::Create(parent, id, caption, pos, size, style, "frame");
    SetBackgroundColour(achtergrond);
    CreateControls();
    SetIcon(GetIconResource(sorvekafbeeldingen::productIkoon));
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void SorvekVenster::CreateControls() {
    maakMenuBalk();

    auto* topSizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(topSizer);

    hoofdPaneel = new wxPanel(this, ID_HOOFDPANEEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    hoofdPaneel->SetBackgroundColour(achtergrond);
    topSizer->Add(hoofdPaneel, 1, wxEXPAND, 0);

    auto* paneelSizer = new wxBoxSizer(wxVERTICAL);
    hoofdPaneel->SetSizer(paneelSizer);

    // A group box with its static-box sizer; its controls are its children.
    auto groep = [](wxWindow* ouder, const wxString& titel, int richting,
                    wxStaticBox** doos = nullptr) {
        auto* box =
            new GroepDoos(ouder, wxID_ANY, titel, wxDefaultPosition, wxDefaultSize, 0, "groupBox");
        if (doos) *doos = box;
        return new wxStaticBoxSizer(box, richting);
    };
    auto bitmapKnop = [](wxWindow* ouder, int id, const wxBitmap& plaatje, const wxString& tip) {
        auto* knop = new wxBitmapButton(ouder, id, plaatje, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                        wxDefaultValidator, "button");
        knop->SetToolTip(tip);
        // A grey picture while disabled: the theme only dims a picture, and
        // a light one such as Add's looked enabled.
        knop->SetBitmapDisabled(plaatje.ConvertToDisabled());
        return knop;
    };

    // Accounts: the list and the button row.
    wxStaticBoxSizer* accountsGroep = groep(hoofdPaneel, _("Accounts"), wxVERTICAL);
    paneelSizer->Add(accountsGroep, 1, wxEXPAND, 0);
    wxWindow* accountsDoos = accountsGroep->GetStaticBox();

    accountsLijst = new SorvekListCtrl(accountsDoos, ID_ACCOUNTSLIJST, wxDefaultPosition, wxDefaultSize,
                                       wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE);
    accountsLijst->SetBackgroundColour(lichtGeel);
    // The list's best size is the sum of its column widths, and the columns
    // fill the window: as part of the window's minimum it would keep the
    // window from ever becoming narrower. The list needs room for its header
    // and a few rows; the button row and the search row set the width.
    const int regelHoogte = accountsLijst->GetCharHeight() + FromDIP(6);
    accountsLijst->SetMinSize(wxSize(FromDIP(120), 7 * regelHoogte));
    accountsGroep->Add(accountsLijst, 1, wxEXPAND | wxALL, FromDIP(1));

    auto* knoppenRij = new wxBoxSizer(wxHORIZONTAL);
    accountsGroep->Add(knoppenRij, 0, wxALL, FromDIP(1));

    // Access: lock toggle on its coloured panel, the gauge, the read-only button.
    wxStaticBoxSizer* toegang = groep(accountsDoos, _("Access"), wxHORIZONTAL, &toegangGroep);
    knoppenRij->Add(toegang, 0, wxEXPAND | wxALL, FromDIP(1));
    toegangPaneel = new wxPanel(toegangGroep, ID_TOEGANGPANEEL, wxDefaultPosition, wxDefaultSize,
                                wxBORDER_SUNKEN | wxTAB_TRAVERSAL, "panel");
    toegangPaneel->SetBackgroundColour(rood);
    toegang->Add(toegangPaneel, 0, wxEXPAND | wxALL, 0);
    auto* toegangPaneelSizer = new wxBoxSizer(wxHORIZONTAL);
    toegangPaneel->SetSizer(toegangPaneelSizer);
    toegangKnop = new wxToggleButton(toegangPaneel, ID_VERKRIJGTOEGANG, _("Unlock"), wxDefaultPosition, wxDefaultSize,
                                     0, wxDefaultValidator, "check");
    toegangKnop->SetValue(false);
    houdBreedsteLabel(toegangKnop, {_("Unlocked"), _("Unlock")});
    toegangPaneelSizer->Add(toegangKnop, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(2));

    tijdslimietMeter = new wxGauge(toegangGroep, ID_TIJDSLIMIETMETER, 100, wxDefaultPosition, wxSize(FromDIP(50), -1),
                                   wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "gauge");
    tijdslimietMeter->SetValue(100);
    tijdslimietMeter->SetToolTip(_("This gauge indicates the time-out period."));
    tijdslimietMeter->SetForegroundColour(meterKleur);
    // The gauge's place stays while it is hidden: the buttons after it
    // never move under the pointer when the clock comes or goes.
    toegang->Add(tijdslimietMeter, 1,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxRESERVE_SPACE_EVEN_IF_HIDDEN,
                 FromDIP(2));

    slechtsLezenKnop =
        bitmapKnop(toegangGroep, ID_SCHAKELSLECHTSLEZEN, plaatje32("icons8-man_reading_a_book.png"),
                   _("This button switches the current database between read-write and read-only mode."));
    toegang->Add(slechtsLezenKnop, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));

    // Reveal.
    wxStaticBox* doos = nullptr;
    wxStaticBoxSizer* onthul = groep(accountsDoos, _("Reveal"), wxHORIZONTAL, &doos);
    knoppenRij->Add(onthul, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(3));
    toonWachtwoordenKnop = bitmapKnop(doos, ID_TOONWACHTWOORDEN, plaatje32("icons8-eye.png"),
                                      _("Reveal the passwords in the selected account."));
    onthul->Add(toonWachtwoordenKnop, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(2));
    onthul->Add(bitmapKnop(doos, ID_TOONKOMMENTAAR, plaatje32("icons8-comments.png"),
                           _("Show commentary field in the selected account.")),
                0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(2));
    onthul->Add(bitmapKnop(doos, ID_OPENURL, plaatje32("icons8-safari32.png"),
                           _("Open the URL of the selected account in the default web browser.")),
                0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));

    // Modify.
    wxStaticBoxSizer* wijzig = groep(accountsDoos, _("Modify"), wxHORIZONTAL, &doos);
    knoppenRij->Add(wijzig, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(3));
    wijzig->Add(bitmapKnop(doos, wxID_ADD, plaatje32("icons8-new.png"), _("Add a new account.")), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(2));
    wijzig->Add(bitmapKnop(doos, ID_BEWERKACCOUNT, plaatje32("icons8-edit_row.png"), _("Edit the selected account.")),
                0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(2));
    dupliceerKnop = bitmapKnop(doos, wxID_DUPLICATE, plaatje32("icons8-replicate_rows32.png"),
                               _("Duplicate the selected account."));
    wijzig->Add(dupliceerKnop, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(2));
    wijzig->Add(bitmapKnop(doos, ID_VERPLAATSITEM, plaatje32("icons8-forward_button.png"),
                           _("Move one or more accounts to a different collection.")),
                0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(2));
    wijzig->Add(bitmapKnop(doos, wxID_DELETE, plaatje32("icons8-remove32.png"),
                           _("Remove one or more accounts from the collection.")),
                0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));

    // Application.
    wxStaticBoxSizer* applicatie = groep(accountsDoos, _("Application"), wxHORIZONTAL, &doos);
    knoppenRij->Add(applicatie, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(3));
    applicatie->Add(bitmapKnop(doos, wxID_REFRESH, plaatje32("icons8-available_updates.png"), _("Refresh the list")), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(2));
    applicatie->Add(bitmapKnop(doos, ID_WEBSITE, GetBitmapResource(sorvekafbeeldingen::productIkoon),
                               _("Visit the Velmora web site for news and updates of Sorvek.")),
                    0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));
    applicatie->Add(bitmapKnop(doos, wxID_EXIT, plaatje32("icons8-shutdown.png"), _("Close the application.")), 0,
                    wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));

    // The lower row: collections, database actions, search.
    auto* onderRij = new wxBoxSizer(wxHORIZONTAL);
    paneelSizer->Add(onderRij, 0, wxEXPAND, 0);

    wxStaticBoxSizer* verzamelingGroep = groep(hoofdPaneel, _("Collection selection"), wxVERTICAL, &doos);
    onderRij->Add(verzamelingGroep, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(2));
    const wxString beginVerzamelingen[] = {_("All collections"), _("First collection")};
    verzamelingenLijst = new wxListBox(doos, ID_VERZAMELINGENLIJST, wxDefaultPosition, wxDefaultSize, 2,
                                       beginVerzamelingen, wxLB_SINGLE | wxLB_HSCROLL, wxDefaultValidator, "listBox");
    verzamelingenLijst->SetSelection(0);
    verzamelingGroep->Add(verzamelingenLijst, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL, FromDIP(2));

    wxStaticBoxSizer* acties = groep(hoofdPaneel, _("Actions"), wxVERTICAL, &doos);
    onderRij->Add(acties, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(2));
    wxStaticBox* beheerDoos = nullptr;
    wxStaticBoxSizer* beheer = groep(doos, _("Database management"), wxVERTICAL, &beheerDoos);
    acties->Add(beheer, 0, wxEXPAND | wxTOP | wxBOTTOM, FromDIP(2));
    auto* undoKnop = new wxButton(beheerDoos, wxID_UNDO, _("Undo"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "button");
    undoKnop->SetToolTip(_("Undo the last database modification."));
    beheer->Add(undoKnop, 0, wxEXPAND | wxALL, FromDIP(2));
    commitKnop = new wxButton(beheerDoos, ID_COMMIT, _("Commit"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");
    commitKnop->SetToolTip(_("Commit the last database modification."));
    beheer->Add(commitKnop, 0, wxEXPAND | wxALL, FromDIP(2));
    veiligeModeKnop = new wxToggleButton(beheerDoos, ID_VEILIGMODE, _("Start Safe Mode"), wxDefaultPosition,
                                         wxDefaultSize, 0, wxDefaultValidator, "check");
    veiligeModeKnop->SetValue(false);
    houdBreedsteLabel(veiligeModeKnop, {_("Stop Safe Mode"), _("Start Safe Mode")});
    veiligeModeKnop->SetToolTip(
        _("Enter safe mode for modifying the database as much as you want, with the option "
          "to revert all changes if you are not satisfied."));
    beheer->Add(veiligeModeKnop, 0, wxEXPAND | wxALL, FromDIP(2));

    auto* zoekKolom = new wxBoxSizer(wxVERTICAL);
    onderRij->Add(zoekKolom, 1, wxEXPAND | wxALL, FromDIP(1));
    auto* zoekRij = new wxBoxSizer(wxHORIZONTAL);
    zoekKolom->Add(zoekRij, 0, wxEXPAND, 0);
    auto* criteriaSizer = new wxBoxSizer(wxVERTICAL);
    zoekRij->Add(criteriaSizer, 0, wxALL, FromDIP(1));
    const wxString criteria[] = {_("Label"), _("Login"), _("URL"), _("Comments"), _("Everywhere")};
    zoekCriteria = new wxRadioBox(hoofdPaneel, ID_ZOEKCRITERIA, _("Search criteria"), wxDefaultPosition, wxDefaultSize,
                                  5, criteria, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "radioBox");
    zoekCriteria->SetSelection(0);
    criteriaSizer->Add(zoekCriteria, 0, wxALIGN_CENTER_HORIZONTAL, 0);

    wxStaticBoxSizer* zoeken = groep(hoofdPaneel, _("Search"), wxVERTICAL, &doos);
    zoekRij->Add(zoeken, 1, wxALIGN_CENTER_VERTICAL, 0);
    zoekExact = new wxCheckBox(doos, ID_ZOEKEXACT, _("Exact match"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "check");
    zoekExact->SetValue(false);
    zoeken->Add(zoekExact, 0, wxALL, FromDIP(3));
    zoekVeld = new wxSearchCtrl(doos, ID_ZOEKVELD, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(160), -1), 0,
                                wxDefaultValidator, "searchCtrl");
    zoekVeld->SetToolTip(
        _("Enter a search term. The search term is also used to insert a new account with the Add button."));
    zoeken->Add(zoekVeld, 1, wxEXPAND | wxALL, FromDIP(3));
    zoeken->Add(
        new wxButton(doos, wxID_CLEAR, _("Clear"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button"),
        0, wxEXPAND | wxALL, FromDIP(3));

    statusBalk = new StatusBalk(this, ID_STATUSBALK);
    SetStatusBar(statusBalk);
}

void SorvekVenster::herschikPaneel(wxWindow* veranderd) {
    // A sizer places its controls only when told. The gauge keeps its place
    // while hidden and the state-dependent labels have their widest width
    // from the start, so this moves nothing the user may be pointing at; a
    // control whose size does change (a translation's label) is placed anew.
    if (veranderd) veranderd->InvalidateBestSize();
    hoofdPaneel->Layout();
    if (!GetSizer()) return;
    // Only a changed minimum goes to the window manager.
    const wxSize nodig = GetSizer()->ComputeFittingClientSize(this);
    if (nodig != GetMinClientSize()) SetMinClientSize(nodig);
    const wxSize minimum = GetMinSize(), grootte = GetSize();
    if (grootte.x < minimum.x || grootte.y < minimum.y)
        SetSize(wxSize(std::max(grootte.x, minimum.x), std::max(grootte.y, minimum.y)));
}

wxBitmap SorvekVenster::GetBitmapResource(const wxString& name) { return sorvekafbeeldingen::geefBitmap(name); }

wxIcon SorvekVenster::GetIconResource(const wxString& name) { return sorvekafbeeldingen::geefIkoon(name); }
