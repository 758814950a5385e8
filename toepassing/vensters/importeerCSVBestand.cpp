#include "toepassing/vensters/importeerCSVBestand.h"

#include <memory>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/h/celBeginWeergave.h"
#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopKlembord.h"
#include "desktop/h/desktopGrid.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/h/geheimeGridTabel.h"
#include "desktop/h/toolkitVlaggen.h"
#include "desktop/support/geheim.h"
#include "toepassing/accountUitwisseling.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"
#include "desktop/h/tekstVeldToetsen.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"
#include "toepassing/vensters/schermRuimte.h"
#include "toepassing/vensters/sorvekAfbeeldingen.h"
#include "toepassing/vensters/vensterDiensten.h"

wxIMPLEMENT_DYNAMIC_CLASS(ImporteerCSVBestand, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ImporteerCSVBestand, wxDialog)
    EVT_CHAR_HOOK(ImporteerCSVBestand::OnCharHook)
    EVT_CHILD_FOCUS(ImporteerCSVBestand::OnChildFocus)
    EVT_GRID_LABEL_LEFT_DCLICK(ImporteerCSVBestand::OnKolomLabelDubbelKlik)
    EVT_BUTTON(ID_WISSELECTIE, ImporteerCSVBestand::OnClearSelectionClick)
    EVT_UPDATE_UI(ID_WISSELECTIE, ImporteerCSVBestand::OnClearSelectionUpdate)
    EVT_BUTTON(wxID_SELECTALL, ImporteerCSVBestand::OnSelectAllClick)
    EVT_UPDATE_UI(wxID_SELECTALL, ImporteerCSVBestand::OnSelectAllUpdate)
    EVT_UPDATE_UI(ID_AANTALGESELECTEERD, ImporteerCSVBestand::OnAantalGeselecteerdUpdate)
    EVT_COMBOBOX(ID_SCHEIDING, ImporteerCSVBestand::OnParseClick)
    EVT_UPDATE_UI(ID_SCHEIDING, ImporteerCSVBestand::OnParseUpdate)
    EVT_TEXT_ENTER(wxID_ANY, ImporteerCSVBestand::OnBestandEnter)
    EVT_BUTTON(wxID_OPEN, ImporteerCSVBestand::OnParseClick)
    EVT_UPDATE_UI(wxID_OPEN, ImporteerCSVBestand::OnParseUpdate)
    EVT_BUTTON(wxID_REMOVE, ImporteerCSVBestand::OnRemoveClick)
    EVT_UPDATE_UI(wxID_REMOVE, ImporteerCSVBestand::OnRijenAanwezigUpdate)
    EVT_UPDATE_UI(ID_BEWERKELKACCOUNT, ImporteerCSVBestand::OnRijenAanwezigUpdate)
    EVT_BUTTON(wxID_COPY, ImporteerCSVBestand::OnCopyClick)
    EVT_UPDATE_UI(wxID_COPY, ImporteerCSVBestand::OnCopyUpdate)
    EVT_BUTTON(wxID_CUT, ImporteerCSVBestand::OnCutClick)
    EVT_UPDATE_UI(wxID_CUT, ImporteerCSVBestand::OnCopyUpdate)
    EVT_BUTTON(wxID_PASTE, ImporteerCSVBestand::OnPasteClick)
    EVT_UPDATE_UI(wxID_PASTE, ImporteerCSVBestand::OnPasteUpdate)
    EVT_BUTTON(ID_IMPORTEER, ImporteerCSVBestand::OnImportClick)
    EVT_UPDATE_UI(ID_IMPORTEER, ImporteerCSVBestand::OnImportUpdate)
    EVT_BUTTON(wxID_OK, ImporteerCSVBestand::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, ImporteerCSVBestand::OnOkUpdate)
    EVT_BUTTON(wxID_CANCEL, ImporteerCSVBestand::OnCancelClick)
    EVT_UPDATE_UI(wxID_CANCEL, ImporteerCSVBestand::OnCancelUpdate)
    EVT_IDLE(ImporteerCSVBestand::OnIdle)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

const wxColour achtergrond(255, 232, 31);

wxString aanhalen(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }

}  // namespace

ImporteerCSVBestand::ImporteerCSVBestand() = default;

ImporteerCSVBestand::ImporteerCSVBestand(wxWindow* ouder, Sorvek* applicatie, const wxString& verzameling,
                                         wxWindowID id, const wxString& titel, const wxPoint& positie,
                                         const wxSize& grootte, long stijl)
    : app(applicatie) {
    Create(ouder, id, titel, positie, grootte, stijl);

    for (int t = typeLabel; t <= typeKommentaar; ++t) kolomTypes.koppel(t, t, true);
    const char* const labels[] = {wxTRANSLATE("Label"),           wxTRANSLATE("Login"),
                                  wxTRANSLATE("Main password"),   wxTRANSLATE("Auxiliary password"),
                                  wxTRANSLATE("Associated URL"), wxTRANSLATE("Remarks")};
    for (int t = 0; t < 6; ++t) {
        kolomLabels.Add(wxGetTranslation(labels[t]));
        grid->SetColLabelValue(t, kolomLabels[static_cast<size_t>(t)]);
    }
    // Every column as wide as its title from the start: the default width
    // let the titles run into each other before a file was read.
    DesktopGrid::pasMatenAan(grid);
    if (app) verzamelingKeuze->Append(app->geefVerzamelingNamen());
    if (!verzameling.empty()) verzamelingKeuze->SetStringSelection(verzameling);

    wxAcceleratorEntry sneltoetsen[3];
    sneltoetsen[0].Set(wxACCEL_CTRL, 'C', wxID_COPY);
    sneltoetsen[1].Set(wxACCEL_CTRL, 'V', wxID_PASTE);
    sneltoetsen[2].Set(wxACCEL_CTRL, 'X', wxID_CUT);
    SetAcceleratorTable(wxAcceleratorTable(3, sneltoetsen));
}

ImporteerCSVBestand::~ImporteerCSVBestand() = default;

bool ImporteerCSVBestand::Create(wxWindow* ouder, wxWindowID id, const wxString& titel,
                                 const wxPoint& positie, const wxSize& grootte, long stijl) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(ouder, id, titel, positie, grootte, stijl, "dialog")) return false;
    CreateControls();
    const wxIcon ikoon = sorvekafbeeldingen::geefIkoon("../../../../grafisch/ikonen/24x24/icons8-import_csv24.png");
    if (ikoon.IsOk()) SetIcon(ikoon);
    pasAanScherm();
    schermruimte::centreer(this);
    return true;
}

void ImporteerCSVBestand::pasAanScherm() {
    const wxSize ruimte = schermruimte::grootsteClient(this);
    // On a screen narrower than the row of the explanation and the
    // selection's buttons, the buttons and the count go below the
    // explanation: squeezed into the row they lay over each other, Select
    // All out of sight and the count cut.
    selectieRij->SetOrientation(wxHORIZONTAL);
    if (GetSizer()->GetMinSize().x > ruimte.x) selectieRij->SetOrientation(wxVERTICAL);
    // At least as large as the controls and never larger than the visible
    // part of the screen; the grid takes what is left.
    const wxSize minimum = GetSizer()->GetMinSize();
    const wxSize kleinste(std::min(minimum.x, ruimte.x), std::min(minimum.y, ruimte.y));
    SetMinClientSize(kleinste);
    const wxSize nu = GetClientSize();
    SetClientSize(std::min(std::max(nu.x, kleinste.x), ruimte.x),
                  std::min(std::max(nu.y, kleinste.y), ruimte.y));
}

void ImporteerCSVBestand::CreateControls() {
    auto* hoofd = new wxBoxSizer(wxVERTICAL);
    SetSizer(hoofd);
    paneel = new wxPanel(this, ID_PANEEL, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL,
                         "panel");
    paneel->SetBackgroundColour(achtergrond);
    hoofd->Add(paneel, 1, wxGROW | wxALL, 3);
    auto* kolom = new wxBoxSizer(wxVERTICAL);
    paneel->SetSizer(kolom);

    grid = new wxGrid(paneel, ID_GRID, wxDefaultPosition, FromDIP(wxSize(500, 250)),
                      wxRAISED_BORDER | wxHSCROLL | wxVSCROLL, "grid");
    grid->SetToolTip(_("Please select one or more lines in the import grid that must be imported."));
    grid->SetBackgroundColour(wxColour(245, 48, 12));
    grid->SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                         ".SF NS Text"));
    grid->SetDefaultColSize(25);
    grid->SetDefaultRowSize(13);
    grid->SetColLabelSize(13);
    grid->SetRowLabelSize(25);
    // The cells hold an imported file's passwords: the table wipes them.
    grid->SetTable(new GeheimeGridTabel(1, 6), true, wxGrid::wxGridSelectCells);
    // A repaint draws only what a cell shows: its measured beginning.
    grid->SetDefaultRenderer(new CelBeginWeergave);
    kolom->Add(grid, 1, wxGROW | wxALL, 3);

    // The explanation, then the selection's buttons and count beside it, or
    // below it on a narrow screen (pasAanScherm).
    selectieRij = new wxBoxSizer(wxHORIZONTAL);
    kolom->Add(selectieRij, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    auto* uitleg = new wxStaticText(paneel, wxID_STATIC,
                                    _("Double click on the column labels for changing the column order."));
    uitleg->SetFont(wxFont(16, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           ".SF NS Text"));
    selectieRij->Add(uitleg, 0, wxALIGN_CENTER | wxALL, 3);
    auto* selectieKnoppen = new wxBoxSizer(wxHORIZONTAL);
    selectieRij->Add(selectieKnoppen, 0, wxALIGN_CENTER);
    selectieKnoppen->Add(new wxButton(paneel, ID_WISSELECTIE, _("Clear selection")), 0, wxALL, 3);
    selectieKnoppen->Add(new wxButton(paneel, wxID_SELECTALL, _("Select &All")), 0, wxALL, 3);
    selectieKnoppen->Add(new wxStaticText(paneel, wxID_STATIC, _("Number of items selected")), 0,
                         wxALIGN_CENTER_VERTICAL | wxALL, 3);
    aantalGeselecteerd = new wxTextCtrl(paneel, ID_AANTALGESELECTEERD, "0", wxDefaultPosition,
                                        wxDefaultSize, wxTE_READONLY | wxTE_CENTRE);
    aantalGeselecteerd->SetMaxLength(4);
    aantalGeselecteerd->SetToolTip(_("Please select one or more lines in the import grid that must be imported."));
    selectieKnoppen->Add(aantalGeselecteerd, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    auto* groepen = new wxBoxSizer(wxHORIZONTAL);
    kolom->Add(groepen, 0, wxGROW | wxALL, 3);

    auto* bestandGroep = new wxStaticBoxSizer(wxVERTICAL, paneel, _("File Import settings"));
    groepen->Add(bestandGroep, 1, wxGROW | wxALL, 3);
    bestandKiezer = new wxFilePickerCtrl(paneel, ID_BESTANDKIEZER, wxEmptyString, _("Load a CSV file"),
                                         _("CSV files (*.csv)|*.csv"), wxDefaultPosition, wxDefaultSize,
                                         wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL,
                                         wxDefaultValidator, "filepicker");
    bestandKiezer->SetToolTip(_("Import a CSV file with data separated by the selected separation symbol"));
    // Enter in the file field reads the file (OnBestandEnter); without this
    // it went to the default button, Cancel, and closed the dialog.
    if (wxTextCtrl* veld = bestandKiezer->GetTextCtrl())
        veld->SetWindowStyleFlag(veld->GetWindowStyleFlag() | wxTE_PROCESS_ENTER);
    bestandGroep->Add(bestandKiezer, 0, wxGROW | wxALL, 3);
    auto* leesRij = new wxBoxSizer(wxHORIZONTAL);
    bestandGroep->Add(leesRij, 0, wxGROW | wxALL, 3);
    const wxString scheidingen[] = {_("semicolon (;)"), _("comma (,)"), _("space ( )"), _("tab (_)")};
    scheiding = new wxComboBox(paneel, ID_SCHEIDING, scheidingen[0], wxDefaultPosition, wxDefaultSize,
                               4, scheidingen, wxCB_READONLY, wxDefaultValidator, "comboBox");
    scheiding->SetSelection(0);
    leesRij->Add(scheiding, 0, wxALL, 3);
    leesRij->Add(new wxButton(paneel, wxID_OPEN, _("Parse the CSV file")), 1, wxALL, 3);
    auto* verwijder = new wxButton(paneel, wxID_REMOVE, _("Remove"));
    verwijder->SetToolTip(_("Remove all imported lines from the table"));
    leesRij->Add(verwijder, 0, wxALL, 3);

    auto* importGroep = new wxStaticBoxSizer(wxVERTICAL, paneel, _("Import settings"));
    groepen->Add(importGroep, 0, wxGROW | wxALL, 3);
    auto* verzamelingGroep = new wxStaticBoxSizer(wxVERTICAL, paneel, _("Import into collection :"));
    importGroep->Add(verzamelingGroep, 0, wxGROW | wxALL, 3);
    verzamelingKeuze = new wxChoice(paneel, ID_WISSELECTIE, wxDefaultPosition, wxDefaultSize, 0,
                                    nullptr, 0, wxDefaultValidator, "choice");
    verzamelingGroep->Add(verzamelingKeuze, 0, wxGROW | wxALL, 3);
    bewerkElkAccount = new wxCheckBox(paneel, ID_BEWERKELKACCOUNT, _("Edit each account before importing"));
    bewerkElkAccount->SetToolTip(
        _("When the two mandatory fields are missing, completion is mandatory. When the mandatory "
          "fields have been assigned a column, completion is not required anymore but editing can "
          "still be selected."));
    importGroep->Add(bewerkElkAccount, 0, wxALL, 3);

    auto* uitvoerGroep = new wxStaticBoxSizer(wxVERTICAL, paneel, _("Import selection and execution"));
    groepen->Add(uitvoerGroep, 0, wxGROW | wxALL, 3);
    const std::pair<int, const char*> verborgen[] = {
        {wxID_COPY, wxTRANSLATE("Copy content to the clipboard.")},
        {wxID_CUT, wxTRANSLATE("Cut content to the clipboard.")},
        {wxID_PASTE, wxTRANSLATE("Paste content from the clipboard.")}};
    for (const auto& [id, tip] : verborgen) {
        auto* knop = new wxButton(paneel, id, _("Button"));
        knop->SetToolTip(wxGetTranslation(tip));
        knop->Hide();
        uitvoerGroep->Add(knop, 0, wxALL, 3);
    }
    uitvoerGroep->Add(new wxStaticText(paneel, wxID_STATIC,
                                       _("Please note that entries must have\na unique combination of "
                                         "label and login, \notherwise they cannot be imported."),
                                       wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE),
                      0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    importeerKnop = new wxButton(paneel, ID_IMPORTEER, _("Execute the import"));
    importeerKnop->SetFont(wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                  false, ".SF NS Text"));
    uitvoerGroep->Add(importeerKnop, 0, wxGROW | wxALL, 3);

    auto* knoppen = new wxStdDialogButtonSizer;
    okKnop = new wxButton(paneel, wxID_OK, _("OK"));
    annuleerKnop = new wxButton(paneel, wxID_CANCEL, _("Cancel"));
    knoppen->AddButton(okKnop);
    knoppen->AddButton(annuleerKnop);
    knoppen->Realize();
    annuleerKnop->SetDefault();
    kolom->Add(knoppen, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
}

int ImporteerCSVBestand::geefBestandsRijen() const {
    return grid ? std::min(bestandsRijen, grid->GetNumberRows()) : 0;
}

wxArrayInt ImporteerCSVBestand::geefGeselecteerdeRijen() const {
    wxArrayInt rijen;
    if (!grid) return rijen;
    const int kolommen = grid->GetNumberCols();
    std::vector<bool> gekozen(static_cast<size_t>(geefBestandsRijen()), false);
    for (const wxGridBlockCoords& blok : grid->GetSelectedBlocks()) {
        if (blok.GetLeftCol() > 0 || blok.GetRightCol() < kolommen - 1) continue;
        for (int r = std::max(blok.GetTopRow(), 0); r <= blok.GetBottomRow() && r < static_cast<int>(gekozen.size()); ++r)
            gekozen[static_cast<size_t>(r)] = true;
    }
    for (size_t r = 0; r < gekozen.size(); ++r)
        if (gekozen[r]) rijen.Add(static_cast<int>(r));
    return rijen;
}

bool ImporteerCSVBestand::heeftGeselecteerdeRijen() const {
    if (!grid) return false;
    const int kolommen = grid->GetNumberCols();
    const int aantalRijen = geefBestandsRijen();
    for (const wxGridBlockCoords& blok : grid->GetSelectedBlocks()) {
        if (blok.GetLeftCol() > 0 || blok.GetRightCol() < kolommen - 1) continue;
        const int eerste = std::max(blok.GetTopRow(), 0);
        if (eerste <= blok.GetBottomRow() && eerste < aantalRijen) return true;
    }
    return false;
}

void ImporteerCSVBestand::leesCSVInGrid() {
    const wxFileName bestand(bestandKiezer->GetPath());
    const int index = std::max(scheiding->GetSelection(), 0);
    const int vorigeKolommen = grid->GetNumberCols();
    // A large file shows its progress (per mille, every step of the reading
    // from its start) with Cancel, from the first report until the reading
    // ends; Cancel leaves the grid as it was.
    std::unique_ptr<Voortgang> voortgang;
    const auto melder = [&](size_t gedaan, size_t totaal) {
        if (!voortgang)
            voortgang = SorvekDialogen::huidige().voortgang(
                this, _("Reading") + aanhalen(bestand.GetFullName()),
                _("Reading the file, please wait ...."), 1000, SorvekDialogen::voortgangStijl);
        return voortgang->werkBij(static_cast<int>(gedaan * 1000 / std::max<size_t>(totaal, 1)),
                                  wxString());
    };
    // Once the grid begins to fill, Cancel can no longer act: the dialog
    // shows it disabled instead of leaving it live and ignored.
    const auto vullenBegint = [&] {
        return !voortgang || voortgang->zonderAfbreken(_("Filling the grid, please wait ...."));
    };
    const int gelezen =
        DesktopGrid::importeerCSVBestandInGrid(bestand, index, grid, melder, vullenBegint);
    voortgang.reset();
    if (gelezen != 0) return;
    bestandsRijen = static_cast<int>(
        static_cast<const GeheimeGridTabel*>(grid->GetTable())->aantalBestandsRijen());
    for (int k = vorigeKolommen; k < grid->GetNumberCols(); ++k) {
        kolomLabels.Add(grid->GetColLabelValue(k));
        kolomTypes.koppel(typeGeen, k, true);
    }
    toestand = toestandGelezen;
}

void ImporteerCSVBestand::herlabelKolommen() {
    // A typed column shows its type; a column without one its own letter
    // (an empty label: the grid's default for that position), so untyped
    // columns stay apart after the types were moved.
    for (int i = 0; i < grid->GetNumberCols() && i < static_cast<int>(kolomLabels.size()); ++i) {
        const int type = kolomTypes.geefType(i);
        grid->SetColLabelValue(
            i, type >= 0 && type < typeGeen ? kolomLabels[static_cast<size_t>(type)] : wxString());
    }
    DesktopGrid::pasMatenAan(grid);
}

void ImporteerCSVBestand::kiesKolomType(int kolom) {
    if (kolom < 0 || kolom >= grid->GetNumberCols()) return;
    if (!kolomTypes.isBindbaar(kolom)) {
        wxLogWarning(_("Only the first %d columns can be given a type."), kolomTypes.geefGeenKolom());
        return;
    }
    // Only the seven types are offered: the entries of the label list beyond
    // them are the letters of added columns, not types.
    wxArrayString keuzes;
    for (size_t i = 0; i < kolomLabels.size() && i < static_cast<size_t>(KolomTypeMap::aantalTypes); ++i)
        keuzes.Add(kolomLabels[i]);
    // The column's own type is preselected: OK without a choice keeps it.
    const size_t huidig = static_cast<size_t>(kolomTypes.geefType(kolom));
    wxString gekozen = huidig < keuzes.size() ? keuzes[huidig] : wxString();
    if (VensterDiensten::huidige().enkeleKeuze(
            this, _("Please select the column type that will be used for this column"),
            _("Column name:"), keuzes, gekozen) != wxID_OK)
        return;
    const int type = keuzes.Index(gekozen, true);
    if (type == wxNOT_FOUND) return;
    kolomTypes.kenToe(kolom, type);
    herlabelKolommen();
}

void ImporteerCSVBestand::OnKolomLabelDubbelKlik(wxGridEvent& event) {
    if (event.GetCol() >= 0 && event.GetRow() < 0) kiesKolomType(event.GetCol());
}

const wxString& ImporteerCSVBestand::cel(int rij, int kolom) const {
    return static_cast<const GeheimeGridTabel*>(grid->GetTable())->geefCel(rij, kolom);
}

const wxString& ImporteerCSVBestand::celVanType(int rij, int type) const {
    static const wxString leeg;
    const int kolom = kolomTypes.geefKolom(type);
    if (kolom == kolomTypes.geefGeenKolom() || kolom < 0 || kolom >= grid->GetNumberCols()) return leeg;
    return cel(rij, kolom);
}

AccountRecord ImporteerCSVBestand::maakAccount(int rij, const wxString& verzameling,
                                               const wxDateTime& tijd) const {
    return AccountRecord(verzameling, celVanType(rij, typeLabel), celVanType(rij, typeLogin),
                         celVanType(rij, typeWachtwoord), celVanType(rij, typeSleutelveld2),
                         celVanType(rij, typeUrl), celVanType(rij, typeKommentaar), false, tijd);
}

bool ImporteerCSVBestand::bewerkAccount(AccountRecord& account) {
    GebeurtenisIngaveDialog dialoog(this, app, GebeurtenisIngaveDialog::ID_GEBEURTENISINGAVEDIALOG,
                                    _("New Login"));
    dialoog.leesInstellingen(app->geefConfiguratie());
    dialoog.vulVerzamelingen(app->geefVerzamelingNamen());
    dialoog.zetAccount(account, false);
    if (dialoog.ShowModal() != wxID_OK) return false;
    AccountRecord bewerkt = dialoog.geefAccount();
    const GeheimeVeldenWisser wisBewerkt(bewerkt);
    account.wisGeheimeVelden();
    account = bewerkt;
    return true;
}

void ImporteerCSVBestand::importGridInVerzameling() {
    if (!app) return;
    const wxArrayInt rijen = geefGeselecteerdeRijen();
    const int n = static_cast<int>(rijen.size());
    if (n == 0) return;
    const wxString verzameling = verzamelingKeuze->GetStringSelection();
    const wxDateTime tijd = wxDateTime::Now();
    const bool bewerken = bewerkElkAccount->IsChecked();

    // The accepted records, each with the grid row it came from.
    struct Aanvaard {
        AccountRecord account;
        int rij;
    };
    std::vector<Aanvaard> nieuw, vervangen;
    // Room for every row from the start: a growing vector copies its records
    // (a wxString has no move) and leaves the old copies unwiped. The clear
    // passwords are wiped on every way out.
    nieuw.reserve(rijen.size());
    vervangen.reserve(rijen.size());
    struct WisAanvaard {
        std::vector<Aanvaard>& lijst;
        ~WisAanvaard() {
            for (Aanvaard& a : lijst) a.account.wisGeheimeVelden();
        }
    } wisNieuw{nieuw}, wisVervangen{vervangen};
    // The record is copied once, straight into its place: a temporary
    // element would go back to the heap with the clear passwords in it.
    auto neemOp = [](std::vector<Aanvaard>& lijst, const AccountRecord& account, int rij) {
        lijst.push_back({AccountRecord(account.datum), rij});
        lijst.back().account = account;
    };

    {
        std::unique_ptr<Voortgang> a;
        if (!bewerken)
            a = SorvekDialogen::huidige().voortgang(
                this, _("Importing accounts into") + aanhalen(verzameling),
                wxString::Format(_("Import account #%d of #%d"), 1, n), n, SorvekDialogen::voortgangStijl);
        int k = 1;
        for (int rij : rijen) {
            AccountRecord account = maakAccount(rij, verzameling, tijd);
            const GeheimeVeldenWisser wisAccount(account);
            if (bewerken) bewerkAccount(account);
            bool overslaan = false;
            while (!account.isGeldig()) {
                const int antwoord = DesktopVragen::huidige().berichtVenster(
                    this,
                    _("The entry with label") + aanhalen(account.label) + _("and login") +
                        aanhalen(account.login) +
                        _("did not meet the minimal standards for usage as an account.") + "\n" +
                        _("Would you like to modify the entry and try again?") + "\n" +
                        _("Choose \"no\" if you wish to skip this entry or choose \"cancel\" to abort "
                          "the entire process."),
                    _("The entry does not meet the minimal criteria for a login and password."),
                    wxYES_NO | wxCANCEL | wxICON_EXCLAMATION | wxCENTRE);
                if (antwoord == wxID_YES) {
                    bewerkAccount(account);
                } else if (antwoord == wxID_NO) {
                    overslaan = true;
                    break;
                } else {
                    return;  // the whole import abandoned: nothing stored
                }
            }
            if (overslaan) continue;
            if (app->bestaatAccount(account)) {
                const int antwoord = DesktopVragen::huidige().berichtVenster(
                    this,
                    _("The account with label") + aanhalen(account.label) + "and login" +
                        aanhalen(account.login) +
                        _("already exists in the selected collection. Do you want to update it "
                          "with the new entry (yes), skip it (no) or cancel the operation "
                          "(cancel)?"),
                    _("Account already exists."), wxYES_NO | wxCANCEL | wxICON_EXCLAMATION);
                if (antwoord == wxID_YES)
                    neemOp(vervangen, account, rij);
                else if (antwoord == wxID_NO)
                    continue;
                else
                    return;
            } else {
                neemOp(nieuw, account, rij);
            }
            if (a) {
                a->werkBij(std::min(k, n), wxString::Format(_("Import item #%d of #%d"), k, n));
                ++k;
            }
        }
    }
    if (nieuw.empty() && vervangen.empty()) return;

    const int m = static_cast<int>(nieuw.size() + vervangen.size());
    std::unique_ptr<Voortgang> b = SorvekDialogen::huidige().voortgang(
        this, _("Encrypting new accounts in") + aanhalen(verzameling),
        wxString::Format(_("Encrypt and store item #%d of #%d"), 0, m), m, SorvekDialogen::voortgangStijl);
    // Only rows whose account really went into the database are marked.
    std::vector<int> opgeslagen;
    // Every account is encrypted first, on every core; then they are stored
    // one by one in the order of the list.
    std::vector<AccountRecord> versleuteld;
    versleuteld.reserve(static_cast<size_t>(m));
    uitwisseling::WisBijEinde wisVersleuteld{versleuteld};
    for (const Aanvaard& a : nieuw) versleuteld.push_back(a.account);
    for (const Aanvaard& a : vervangen) versleuteld.push_back(a.account);
    std::vector<int> versleuteling;
    const bool afgebroken =
        !app->bewerkGeheimen(versleuteld, versleuteling, Sorvek::versleutelStil, [&](size_t klaar) {
            const int k = static_cast<int>(klaar);
            return b->werkBij(k, wxString::Format(_("Encrypt and store item #%d of #%d"), k, m));
        });
    // Not every accepted row was stored: the run was aborted or an account
    // could not be encrypted.
    bool gestopt = afgebroken;
    // The database undid the whole import unit after a failed write (the
    // store has reported it): nothing of this dialog's imports is stored.
    bool verloren = false;
    // The accounts that could not be encrypted, each of which ended its
    // list: said once storing is over, with what was stored.
    std::vector<const Aanvaard*> onversleuteld;
    // Stores one list in its order, from position `eerste` of the encrypted
    // records. An account that cannot be encrypted ends its list; the other
    // list still follows. A write the store refuses is reported by the store
    // and the list goes on, unless the database has undone the import: then
    // nothing more is written.
    auto slaOp = [&](std::vector<Aanvaard>& lijst, size_t eerste, bool alsVervanging) {
        for (size_t i = 0; i < lijst.size(); ++i) {
            const Aanvaard& a = lijst[i];
            const size_t nummer = eerste + i;
            if (versleuteling[nummer] != 0) {
                onversleuteld.push_back(&a);
                gestopt = true;
                return;
            }
            const AccountRecord& account = versleuteld[nummer];
            const int resultaat = alsVervanging ? app->vervang(account, account, false, false)
                                                : app->voegToe(account, false);
            if (resultaat == 0) {
                opgeslagen.push_back(a.rij);
            } else if (app->controleerImport() != 0) {
                verloren = true;
                return;
            }
        }
    };
    if (!afgebroken) {
        slaOp(nieuw, 0, false);
        if (!verloren) slaOp(vervangen, nieuw.size(), true);
    }
    b.reset();

    // Why an account could not be encrypted, reported on this thread as the
    // store reports it (the cipher names the cause, the store the account).
    auto meldOnversleuteld = [&] {
        for (const Aanvaard* a : onversleuteld) {
            AccountRecord opnieuw(a->account);
            const GeheimeVeldenWisser wisOpnieuw(opnieuw);
            app->versleutel(opnieuw);
        }
    };
    if (verloren) {
        opgeslagenAccounts = 0;
        meldOnversleuteld();
        // Earlier runs of this dialog went with it: the rows they marked
        // "imported" are read from the file again, so that the grid shows
        // nothing as stored that is not.
        if (toestand == toestandGeimporteerd) {
            leesCSVInGrid();
            toestand = toestandGelezen;
        }
        return;
    }
    static const wxString geimporteerd = _("imported");
    for (int rij : opgeslagen)
        for (int kolom = 0; kolom < grid->GetNumberCols(); ++kolom)
            grid->SetCellValue(rij, kolom, geimporteerd);
    if (!opgeslagen.empty()) toestand = toestandGeimporteerd;
    opgeslagenAccounts += static_cast<int>(opgeslagen.size());
    if (!onversleuteld.empty()) {
        // First what became of the selection, then the cause.
        const Aanvaard& eerste = *onversleuteld.front();
        wxLogError(
            "%s",
            wxString::Format(_("The import stopped at row %s: the account with label %s "
                               "and login %s could not be encrypted."),
                             grid->GetRowLabelValue(eerste.rij),
                             DesktopFunkties::tussenAanhalingstekens(eerste.account.label, false),
                             DesktopFunkties::tussenAanhalingstekens(eerste.account.login, false)) +
                "\n" +
                wxString::Format(_("%d of the %d selected rows were stored; the rest of "
                                   "the selection was not stored and stays selected."),
                                 static_cast<int>(opgeslagen.size()), n) +
                "\n" + _("OK keeps the rows stored in this dialog; Cancel undoes them."));
        meldOnversleuteld();
    }
    if (!gestopt) {
        grid->ClearSelection();
        return;
    }
    // The rows that were not stored stay selected; the stored ones (now
    // reading "imported") leave the selection, so that running the import
    // again cannot store them a second time.
    for (int rij : opgeslagen) grid->DeselectRow(rij);
}

void ImporteerCSVBestand::OnClearSelectionClick(wxCommandEvent&) { grid->ClearSelection(); }

void ImporteerCSVBestand::OnClearSelectionUpdate(wxUpdateUIEvent& event) {
    zetBeschikbaar(event, heeftGeselecteerdeRijen());
}

void ImporteerCSVBestand::OnSelectAllClick(wxCommandEvent&) {
    // Every row the file filled; the rows an earlier, longer file left
    // (emptied) stay out.
    const int rijen = geefBestandsRijen();
    if (rijen > 0 && grid->GetNumberCols() > 0)
        grid->SelectBlock(0, 0, rijen - 1, grid->GetNumberCols() - 1);
}

void ImporteerCSVBestand::OnSelectAllUpdate(wxUpdateUIEvent& event) {
    zetBeschikbaar(event, toestand == toestandGelezen && geefBestandsRijen() > 0);
}

void ImporteerCSVBestand::OnAantalGeselecteerdUpdate(wxUpdateUIEvent& event) {
    event.SetText(wxString::Format("%d", static_cast<int>(geefGeselecteerdeRijen().size())));
}

void ImporteerCSVBestand::OnParseClick(wxCommandEvent&) { leesCSVInGrid(); }

void ImporteerCSVBestand::OnBestandEnter(wxCommandEvent& event) {
    wxTextCtrl* veld = bestandKiezer->GetTextCtrl();
    if (!veld || event.GetEventObject() != veld) {
        event.Skip();
        return;
    }
    // As the parse button: only a file that exists is read; Enter on any
    // other text does nothing (and never closes the dialog).
    const wxString pad = veld->GetValue();
    if (pad.empty() || !wxFileName::FileExists(pad)) return;
    if (bestandKiezer->GetPath() != pad) bestandKiezer->SetPath(pad);
    leesCSVInGrid();
}

void ImporteerCSVBestand::OnParseUpdate(wxUpdateUIEvent& event) {
    const wxString pad = bestandKiezer->GetPath();
    zetBeschikbaar(event, !pad.empty() && wxFileName::FileExists(pad));
}

void ImporteerCSVBestand::OnRemoveClick(wxCommandEvent&) {
    grid->ClearGrid();
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    bestandsRijen = 0;
    toestand = toestandLeeg;
}

void ImporteerCSVBestand::OnRijenAanwezigUpdate(wxUpdateUIEvent& event) {
    zetBeschikbaar(event, grid->GetNumberRows() > 0);
}

bool ImporteerCSVBestand::heeftCelFocus() const {
    const wxWindow* focus = wxWindow::FindFocus();
    const bool focusInGrid = focus && (focus == grid || grid->IsDescendant(const_cast<wxWindow*>(focus)));
    return focusInGrid && grid->GetGridCursorRow() >= 0 && grid->GetGridCursorCol() >= 0;
}

void ImporteerCSVBestand::OnCharHook(wxKeyEvent& event) {
    if (!TekstVeldToetsen::verwerk(event)) event.Skip();
}

void ImporteerCSVBestand::OnChildFocus(wxChildFocusEvent& event) {
    focusControl = event.GetWindow();
    event.Skip();
}

void ImporteerCSVBestand::zetBeschikbaar(wxUpdateUIEvent& event, bool beschikbaar) {
    // The grid's cells take the focus: the dialog never disables them, and
    // the buttons that disable themselves act on its rows. The control's own
    // state is asked: while a modal window is in front the dialog is
    // disabled as a whole, and the control's update still comes.
    const wxObject* control = event.GetEventObject();
    if (!beschikbaar && control && control == focusControl.get() && focusControl->IsThisEnabled())
        grid->GetGridWindow()->SetFocus();
    event.Enable(beschikbaar);
}

void ImporteerCSVBestand::OnCopyClick(wxCommandEvent&) {
    const int r = grid->GetGridCursorRow(), k = grid->GetGridCursorCol();
    if (r < 0 || k < 0) return;
    if (DesktopFunkties::kopieerTekstNaarKlipbord(cel(r, k)) != 0)
        wxLogError(_("Error copying the cell content to the clipboard."));
}

void ImporteerCSVBestand::OnCopyUpdate(wxUpdateUIEvent& event) {
    zetBeschikbaar(
        event, heeftCelFocus() && !cel(grid->GetGridCursorRow(), grid->GetGridCursorCol()).empty());
}

void ImporteerCSVBestand::OnCutClick(wxCommandEvent& event) {
    const int r = grid->GetGridCursorRow(), k = grid->GetGridCursorCol();
    if (r < 0 || k < 0) return;
    OnCopyClick(event);
    grid->SetCellValue(r, k, wxEmptyString);
}

void ImporteerCSVBestand::OnPasteClick(wxCommandEvent&) {
    const int r = grid->GetGridCursorRow(), k = grid->GetGridCursorCol();
    if (r < 0 || k < 0) return;
    GeheimeTekst tekst;
    if (DesktopFunkties::kopieerTekstVanKlipbord(tekst.tekst(), false) == 0)
        grid->SetCellValue(r, k, tekst.tekst());
    else
        wxLogError(_("Sorvek was unable to paste text data from the clipboard."));
}

void ImporteerCSVBestand::OnPasteUpdate(wxUpdateUIEvent& event) {
    // The clipboard is asked only when the user pastes: asking it on every
    // update pass would wait on its owner (a hung owner froze the program).
    zetBeschikbaar(event, heeftCelFocus());
}

void ImporteerCSVBestand::OnImportClick(wxCommandEvent&) { importGridInVerzameling(); }

void ImporteerCSVBestand::OnImportUpdate(wxUpdateUIEvent& event) {
    zetBeschikbaar(event,
                   heeftGeselecteerdeRijen() && !verzamelingKeuze->GetStringSelection().empty());
}

void ImporteerCSVBestand::OnOkClick(wxCommandEvent&) {
    // Only Yes gives the selection up: Escape and the question's close box
    // answer nothing, and the dialog stays with its selection.
    if (heeftGeselecteerdeRijen() &&
        DesktopVragen::huidige().berichtVenster(
            this,
            _("You selected rows for import that have not been imported yet.") + "\n" +
                _("Continuing now will result in losing this selection.") + "\n" +
                _("Do you want to proceed?"),
            _("Losing the selection"), wxYES_NO | wxNO_DEFAULT) != wxID_YES)
        return;
    sluit(wxID_OK);
}

void ImporteerCSVBestand::eindigBewarend() {
    sluit(heeftOpgeslagenAccounts() ? wxID_OK : wxID_CANCEL);
}

void ImporteerCSVBestand::OnOkUpdate(wxUpdateUIEvent& event) {
    // Stored accounts can always be kept: after Remove or another reading
    // the state no longer says that there are any.
    zetBeschikbaar(event, toestand == toestandGeimporteerd || heeftOpgeslagenAccounts());
    if (toestand == toestandGeimporteerd) {
        if (GetDefaultItem() != okKnop) okKnop->SetDefault();
    } else if (GetDefaultItem() != annuleerKnop) {
        annuleerKnop->SetDefault();
    }
}

void ImporteerCSVBestand::OnCancelClick(wxCommandEvent&) {
    // Only Yes throws the imported accounts away: Escape and the question's
    // close box answer nothing, and the dialog stays open with them. Asked
    // whenever accounts of this dialog are stored, also after Remove or
    // another reading emptied or refilled the grid.
    if (heeftOpgeslagenAccounts() &&
        DesktopVragen::huidige().berichtVenster(
            this,
            _("You have imported items into a buffer that will be lost when you cancel now.") +
                "\n" + _("Do you really want to cancel the import action now?"),
            _("Leaving the import dialogue"),
            wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION) != wxID_YES)
        return;
    sluit(wxID_CANCEL);
}

void ImporteerCSVBestand::sluit(int code) {
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void ImporteerCSVBestand::meetOpnieuw() {
    schermruimte::meetOpnieuw(this, [this] { pasAanScherm(); });
}

void ImporteerCSVBestand::OnIdle(wxIdleEvent& event) {
    // Measured again once on the screen: before, GTK gave the controls the
    // sizes of a smaller font, and a row too wide for the screen looked as
    // if it fitted. (In idle time: nothing is left queued for a dialog that
    // goes before it came to it.)
    if (!opnieuwGemeten && IsShownOnScreen()) {
        opnieuwGemeten = true;
        meetOpnieuw();
    }
    // Cells that scrolled into view (or that a larger window shows) are
    // measured now; only the ones in view were measured after the reading.
    DesktopGrid::pasMatenAanInBeeld(grid);
    event.Skip();
}

void ImporteerCSVBestand::OnCancelUpdate(wxUpdateUIEvent& event) {
    zetBeschikbaar(event, !grid->IsCellEditControlShown());
}
