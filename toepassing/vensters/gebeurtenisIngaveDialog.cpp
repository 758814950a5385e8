#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopKlembord.h"
#include "desktop/h/toolkitVlaggen.h"
#include "passwordgenerator/wachtwoordGenerator.h"
#include "desktop/support/aftelTeller.h"
#include "desktop/support/geheim.h"
#include "toepassing/sorvek.h"
#include "desktop/platform/vensterOpScherm.h"
#include "toepassing/vensters/ingaveAfbeeldingen.h"
#include "toepassing/vensters/schermRuimte.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/confbase.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <new>

wxIMPLEMENT_DYNAMIC_CLASS(GebeurtenisIngaveDialog, wxDialog);

wxBEGIN_EVENT_TABLE(GebeurtenisIngaveDialog, wxDialog)
    EVT_TOGGLEBUTTON(ID_AUTOECHOSTAND, GebeurtenisIngaveDialog::OnAutoEchoStandIDClick)
    EVT_UPDATE_UI(ID_AUTOECHOSTAND, GebeurtenisIngaveDialog::OnAutoEchoStandIDUpdate)
    EVT_BUTTON(wxID_DUPLICATE, GebeurtenisIngaveDialog::OnDuplicateClick)
    EVT_UPDATE_UI(wxID_DUPLICATE, GebeurtenisIngaveDialog::OnDuplicateUpdate)
    EVT_CHOICE(ID_VERZAMELING, GebeurtenisIngaveDialog::valideerInvoer)
    EVT_UPDATE_UI(ID_VERZAMELINGVINKJE, GebeurtenisIngaveDialog::OnVerzamelingVinkjeUpdate)
    EVT_TEXT(ID_LABEL, GebeurtenisIngaveDialog::OnInvoerGewijzigd)
    EVT_UPDATE_UI(ID_LABELVINKJE, GebeurtenisIngaveDialog::OnLabelVinkjeUpdate)
    EVT_TEXT(ID_LOGIN, GebeurtenisIngaveDialog::OnInvoerGewijzigd)
    EVT_UPDATE_UI(ID_LOGINVINKJE, GebeurtenisIngaveDialog::OnLoginVinkjeUpdate)
    EVT_TEXT(ID_WACHTWOORD, GebeurtenisIngaveDialog::OnWachtwoordGewijzigd)
    EVT_BUTTON(wxID_PASTE, GebeurtenisIngaveDialog::OnPasteClick)
    EVT_UPDATE_UI(wxID_PASTE, GebeurtenisIngaveDialog::OnPlakUpdate)
    EVT_TEXT(ID_HERHAALWACHTWOORD, GebeurtenisIngaveDialog::OnInvoerGewijzigd)
    EVT_UPDATE_UI(ID_HERHAALWACHTWOORD, GebeurtenisIngaveDialog::OnHerhaalVeldUpdate)
    EVT_TEXT(ID_HULPWACHTWOORD, GebeurtenisIngaveDialog::OnHulpWachtwoordGewijzigd)
    EVT_BUTTON(ID_PLAKHULPWACHTWOORD, GebeurtenisIngaveDialog::OnPlakHulpWachtwoordIDClick)
    EVT_UPDATE_UI(ID_PLAKHULPWACHTWOORD, GebeurtenisIngaveDialog::OnPlakUpdate)
    EVT_TEXT(ID_HERHAALHULPWACHTWOORD, GebeurtenisIngaveDialog::OnInvoerGewijzigd)
    EVT_UPDATE_UI(ID_HERHAALHULPWACHTWOORD, GebeurtenisIngaveDialog::OnHerhaalVeldUpdate)
    EVT_TEXT(ID_URL, GebeurtenisIngaveDialog::OnOptioneelVeldGewijzigd)
    EVT_BUTTON(ID_PLAKURL, GebeurtenisIngaveDialog::OnPlakURLIDClick)
    EVT_UPDATE_UI(ID_PLAKURL, GebeurtenisIngaveDialog::OnPlakUpdate)
    EVT_CHECKBOX(ID_TOONWACHTWOORD, GebeurtenisIngaveDialog::OnToonWachtwoordIDClick)
    EVT_UPDATE_UI(ID_TOONWACHTWOORD, GebeurtenisIngaveDialog::OnToonWachtwoordIDUpdate)
    EVT_CHECKBOX(ID_TOONHULPWACHTWOORD, GebeurtenisIngaveDialog::OnToonHulpWachtwoordIDClick)
    EVT_UPDATE_UI(ID_TOONHULPWACHTWOORD, GebeurtenisIngaveDialog::OnToonHulpWachtwoordIDUpdate)
    EVT_TEXT(ID_KOMMENTAAR, GebeurtenisIngaveDialog::OnOptioneelVeldGewijzigd)
    EVT_CHECKBOX(ID_VERSLEUTELKOMMENTAAR, GebeurtenisIngaveDialog::OnOptioneelVeldGewijzigd)
    EVT_UPDATE_UI(ID_VERSLEUTELKOMMENTAAR, GebeurtenisIngaveDialog::OnVersleutelCommentaarUpdate)
    EVT_SPINCTRL(ID_MINLENGTE, GebeurtenisIngaveDialog::OnMinLengteGewijzigd)
    EVT_SPINCTRL(ID_MAXLENGTE, GebeurtenisIngaveDialog::OnMaxLengteGewijzigd)
    EVT_BUTTON(ID_GENEREERKNOP, GebeurtenisIngaveDialog::OnGenereerKnopIDClick)
    EVT_BUTTON(wxID_CLEAR, GebeurtenisIngaveDialog::OnClearClick)
    EVT_UPDATE_UI(wxID_CLEAR, GebeurtenisIngaveDialog::OnGeneratorActieUpdate)
    EVT_BUTTON(wxID_COPY, GebeurtenisIngaveDialog::OnCopyClick)
    EVT_UPDATE_UI(wxID_COPY, GebeurtenisIngaveDialog::OnGeneratorActieUpdate)
    EVT_BUTTON(wxID_APPLY, GebeurtenisIngaveDialog::OnApplyClick)
    EVT_UPDATE_UI(wxID_APPLY, GebeurtenisIngaveDialog::OnGeneratorActieUpdate)
    EVT_BUTTON(wxID_OK, GebeurtenisIngaveDialog::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, GebeurtenisIngaveDialog::OnOkUpdate)
    EVT_BUTTON(wxID_CANCEL, GebeurtenisIngaveDialog::OnCancelClick)
    EVT_ACTIVATE(GebeurtenisIngaveDialog::OnActiveer)
    EVT_SHOW(GebeurtenisIngaveDialog::OnToon)
    EVT_TIMER(ID_KLEMBORDKLOK, GebeurtenisIngaveDialog::OnKlembordKlok)
    EVT_CLIPBOARD_CHANGED(GebeurtenisIngaveDialog::OnKlembordAntwoord)
wxEND_EVENT_TABLE()

const wxColour GebeurtenisIngaveDialog::overeenkomstKleur(0, 250, 0);
const wxColour GebeurtenisIngaveDialog::verschilKleur(250, 0, 0);

namespace {

const wxColour achtergrondKleur(255, 232, 31);
const int knoppenRand = 5;  // around the row of OK and Cancel
const char* const optieGroep = "/Configuratie/IngaveDialoog";

// The item a collection choice holds before it is filled: no collection yet.
wxString geenVerzamelingTekst() { return _("choice 1"); }

// A work buffer of the generator that is overwritten before it is freed:
// it holds a password.
class WerkBuffer {
public:
    explicit WerkBuffer(size_t grootte) : data(new (std::nothrow) char[grootte]()), lengte(grootte) {}
    ~WerkBuffer() { Geheim::wisBytes(data.get(), lengte); }
    WerkBuffer(const WerkBuffer&) = delete;
    WerkBuffer& operator=(const WerkBuffer&) = delete;
    char* get() { return data.get(); }
    bool isOk() const { return data != nullptr; }

private:
    std::unique_ptr<char[]> data;
    size_t lengte;
};

// Whether two password fields hold the same text. The controls hand out
// copies; these are held and wiped.
bool zelfdeTekst(const wxTextCtrl* a, const wxTextCtrl* b) {
    const GeheimeTekst tekstA(a->GetValue()), tekstB(b->GetValue());
    return tekstA.tekst() == tekstB.tekst();
}

// Copies one password field into another through a wiped holder.
void kopieerVeld(const wxTextCtrl* van, wxTextCtrl* naar) {
    const GeheimeTekst tekst(van->GetValue());
    naar->SetValue(tekst.tekst());
}

}  // namespace

GebeurtenisIngaveDialog::GebeurtenisIngaveDialog() : configuratie(nullptr) { initialiseer(); }

GebeurtenisIngaveDialog::GebeurtenisIngaveDialog(wxWindow* ouder, BestaatAccountVraag bestaat,
                                                 wxConfigBase* configuratie_, wxWindowID id,
                                                 const wxString& titel, const wxPoint& positie,
                                                 const wxSize& grootte, long stijl)
    : bestaatAccount(std::move(bestaat)), configuratie(configuratie_) {
    initialiseer();
    wxDialog::Create(ouder, id, titel, positie, grootte, stijl, "dialog");
    CreateControls();
    pasAanScherm();
    schermruimte::centreer(this);
    klembordKlok.SetOwner(this, ID_KLEMBORDKLOK);
    klembordKlok.Start(1000);
    vraagKlembordSoort();
}

GebeurtenisIngaveDialog::GebeurtenisIngaveDialog(wxWindow* ouder, Sorvek* applicatie, wxWindowID id,
                                                 const wxString& titel, const wxPoint& positie,
                                                 const wxSize& grootte, long stijl)
    : GebeurtenisIngaveDialog(
          ouder,
          [applicatie](const wxString& verzameling, const wxString& label, const wxString& login) {
              return applicatie->bestaatAccount(verzameling, label, login);
          },
          applicatie->geefConfiguratie(), id, titel, positie, grootte, stijl) {}

void GebeurtenisIngaveDialog::initialiseer() {
    paneel = nullptr;
    knoppenSizer = nullptr;
    autoEchoStand = nullptr;
    dupliceerKnop = nullptr;
    verzamelingKeuze = nullptr;
    labelVeld = nullptr;
    loginVeld = nullptr;
    wachtwoordVeld = nullptr;
    herhaalWachtwoordVeld = nullptr;
    hulpWachtwoordVeld = nullptr;
    herhaalHulpWachtwoordVeld = nullptr;
    urlVeld = nullptr;
    toonWachtwoordVeld = nullptr;
    toonWachtwoord = nullptr;
    toonHulpWachtwoordVeld = nullptr;
    toonHulpWachtwoord = nullptr;
    kommentaarVeld = nullptr;
    versleutelKommentaar = nullptr;
    specialeTekens = nullptr;
    nummers = nullptr;
    hoofdletters = nullptr;
    uitspreekbaar = nullptr;
    minLengte = nullptr;
    maxLengte = nullptr;
    genereerKnop = nullptr;
    gegenereerdWachtwoord = nullptr;
    lengteLabel = nullptr;
    veldKeuze = nullptr;
    okKnop = nullptr;
    annuleerKnop = nullptr;
    gewijzigd = false;
    dupliceerToegestaan = true;
    opnieuwGemeten = false;
    klembordSoort = DesktopFunkties::klembordLeeg;
}

GebeurtenisIngaveDialog::~GebeurtenisIngaveDialog() {
    resultaat.wisGeheimeVelden();
    if (!configuratie || !paneel) return;
    configuratie->SetPath(optieGroep);
    configuratie->Write("ToonWachtwoord", toonWachtwoord->GetValue());
    configuratie->Write("ToonHulpWachtwoord", toonHulpWachtwoord->GetValue());
    configuratie->Write("MinLengte", long(minLengte->GetValue()));
    configuratie->Write("MaxLengte", long(maxLengte->GetValue()));
    configuratie->Write("SpecialTekens", specialeTekens->GetValue());
    configuratie->Write("Nummers", nummers->GetValue());
    configuratie->Write("Hoofdletters", hoofdletters->GetValue());
    configuratie->Write("Uitspreekbaar", uitspreekbaar->GetValue());
    configuratie->Write("AutoEchoStand", autoEchoStand->GetValue());
}

// ---- Building ---------------------------------------------------------------

void GebeurtenisIngaveDialog::CreateControls() {
    SetBackgroundColour(achtergrondKleur);
    SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));

    // The form scrolls; OK and Cancel below it stay in sight.
    auto* dialoogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialoogSizer);
    paneel = new wxScrolledWindow(this, ID_PANEEL, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL | wxVSCROLL | wxHSCROLL);
    paneel->SetScrollRate(10, 10);
    paneel->SetBackgroundColour(achtergrondKleur);
    dialoogSizer->Add(paneel, 1, wxEXPAND | wxALL, 0);

    auto du = [this](int x, int y) { return wxDLG_UNIT(paneel, wxSize(x, y)); };
    auto vinkje = [this](wxWindowID id) {
        return new wxStaticBitmap(paneel, id, ingaveafbeeldingen::geefBitmap(ingaveafbeeldingen::vinkje));
    };
    auto plakKnop = [this](wxWindowID id) {
        auto* knop = new wxBitmapButton(paneel, id, ingaveafbeeldingen::geefBitmap(ingaveafbeeldingen::plakken),
                                        wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
        knop->SetToolTip(_("Paste the contents of the clipboard into this field."));
        // A click pastes, Tab passes by: with text on the clipboard Tab from
        // a field stopped here, letters typed next went nowhere, and Space or
        // Return pasted the clipboard (a copied password shown in clear in
        // the URL). Ctrl+V pastes in every field.
        knop->DisableFocusFromKeyboard();
        return knop;
    };
    auto label = [this](const wxString& tekst) { return new wxStaticText(paneel, wxID_STATIC, tekst); };

    auto* paneelSizer = new wxBoxSizer(wxVERTICAL);
    paneel->SetSizer(paneelSizer);

    // Account fields.
    auto* accountVelden = new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Account fields")), wxHORIZONTAL);
    paneelSizer->Add(accountVelden, 1, wxEXPAND | wxALL, 5);
    auto* linkerKolom = new wxBoxSizer(wxVERTICAL);
    accountVelden->Add(linkerKolom, 0, wxEXPAND | wxALL, 3);

    auto* instellingen = new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Settings")), wxHORIZONTAL);
    linkerKolom->Add(instellingen, 0, wxEXPAND | wxALL, 3);
    autoEchoStand = new wxToggleButton(paneel, ID_AUTOECHOSTAND, _("Automatic password repeat entry"));
    autoEchoStand->SetValue(true);
    autoEchoStand->SetToolTip(_("Automatic filling of the repeat fields. This is only recommended if your are "
                                "certain that you enter the right password."));
    instellingen->Add(autoEchoStand, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    dupliceerKnop = new wxButton(paneel, wxID_DUPLICATE, _("Duplicate this account"));
    instellingen->Add(dupliceerKnop, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    auto* invoer = new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Entry")), wxVERTICAL);
    linkerKolom->Add(invoer, 0, wxEXPAND | wxALL, 3);
    auto* rooster = new wxFlexGridSizer(8, 3, 5, 5);
    rooster->AddGrowableCol(1);
    invoer->Add(rooster, 0, wxEXPAND | wxALL, 3);
    const int links = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL;

    rooster->Add(label(_("Collection:")), 0, links);
    wxArrayString keuzes;
    keuzes.Add(geenVerzamelingTekst());
    verzamelingKeuze = new wxChoice(paneel, ID_VERZAMELING, wxDefaultPosition, wxDefaultSize, keuzes);
    verzamelingKeuze->SetSelection(0);
    verzamelingKeuze->SetToolTip(_("Please select the collection to which this parameter will be added."));
    rooster->Add(verzamelingKeuze, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rooster->Add(vinkje(ID_VERZAMELINGVINKJE), 0, links);

    rooster->Add(label(_("Label:")), 0, links);
    labelVeld = new wxTextCtrl(paneel, ID_LABEL);
    labelVeld->SetToolTip(_("Please enter a label that denotes this entry in the database."));
    rooster->Add(labelVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rooster->Add(vinkje(ID_LABELVINKJE), 0, links);

    rooster->Add(label(_("Login:")), 0, links);
    loginVeld = new wxTextCtrl(paneel, ID_LOGIN);
    loginVeld->SetToolTip(_("Please enter the login parameter associated with this entry."));
    rooster->Add(loginVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rooster->Add(vinkje(ID_LOGINVINKJE), 0, links);

    rooster->Add(label(_("Main password:")), 0, links);
    wachtwoordVeld = new wxTextCtrl(paneel, ID_WACHTWOORD, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxTE_PASSWORD);
    wachtwoordVeld->SetToolTip(_("Please enter a password parameter here. The parameter is encrypted before "
                                 "storing in the database. Please note that this parameter cannot be searched "
                                 "for in a query."));
    rooster->Add(wachtwoordVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rooster->Add(plakKnop(wxID_PASTE), 0, links);

    rooster->Add(label(_("Repeat main password:")), 0, links);
    herhaalWachtwoordVeld = new wxTextCtrl(paneel, ID_HERHAALWACHTWOORD, wxEmptyString, wxDefaultPosition,
                                           wxDefaultSize, wxTE_PASSWORD);
    herhaalWachtwoordVeld->SetToolTip(_("Please repeat the password here."));
    rooster->Add(herhaalWachtwoordVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rooster->AddSpacer(0);

    rooster->Add(label(_("Auxiliary password:")), 0, links);
    hulpWachtwoordVeld = new wxTextCtrl(paneel, ID_HULPWACHTWOORD, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, wxTE_PASSWORD);
    hulpWachtwoordVeld->SetToolTip(_("An extra parameter that is encoded can be entered here. Please note that "
                                     "this parameter is non-searchable, just like the password parameter."));
    rooster->Add(hulpWachtwoordVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rooster->Add(plakKnop(ID_PLAKHULPWACHTWOORD), 0, links);

    rooster->Add(label(_("Repeat auxiliary password:")), 0, links);
    herhaalHulpWachtwoordVeld = new wxTextCtrl(paneel, ID_HERHAALHULPWACHTWOORD, wxEmptyString,
                                               wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    herhaalHulpWachtwoordVeld->SetToolTip(_("Please repeat the auxiliary password here."));
    rooster->Add(herhaalHulpWachtwoordVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rooster->AddSpacer(0);

    rooster->Add(label(_("Associated URL:")), 0, links);
    urlVeld = new wxTextCtrl(paneel, ID_URL, _("https://"));
    urlVeld->SetToolTip(_("Please enter a URL associated with this entry."));
    rooster->Add(urlVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    rooster->Add(plakKnop(ID_PLAKURL), 0, links);

    invoer->Add(new wxStaticLine(paneel, ID_SCHEIDINGSLIJN, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
                0, wxEXPAND | wxALL, 5);

    auto* tonen = new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Reveal passwords")), wxVERTICAL);
    invoer->Add(tonen, 0, wxEXPAND | wxALL, 3);
    auto* toonRooster = new wxFlexGridSizer(2, 3, 8, 8);
    toonRooster->AddGrowableCol(1);
    tonen->Add(toonRooster, 0, wxEXPAND | wxALL, 3);
    const wxFont schuin(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL);

    toonRooster->Add(label(_("Main password:")), 0, links);
    toonWachtwoordVeld = new wxTextCtrl(paneel, ID_TOONWACHTWOORDVELD, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, wxTE_READONLY);
    toonWachtwoordVeld->SetFont(schuin);
    toonRooster->Add(toonWachtwoordVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    toonWachtwoord = new wxCheckBox(paneel, ID_TOONWACHTWOORD, _("Reveal"));
    toonWachtwoord->SetValue(false);
    toonWachtwoord->SetToolTip(_("Checking this will make your password appear visible"));
    toonRooster->Add(toonWachtwoord, 0, links);

    toonRooster->Add(label(_("Auxiliary password:")), 0, links);
    toonHulpWachtwoordVeld = new wxTextCtrl(paneel, ID_TOONHULPWACHTWOORDVELD, wxEmptyString,
                                            wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    toonHulpWachtwoordVeld->SetFont(schuin);
    toonRooster->Add(toonHulpWachtwoordVeld, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    toonHulpWachtwoord = new wxCheckBox(paneel, ID_TOONHULPWACHTWOORD, _("Reveal"));
    toonHulpWachtwoord->SetValue(false);
    toonRooster->Add(toonHulpWachtwoord, 0, links);

    auto* opmerkingen =
        new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Remarks and additional notes")), wxVERTICAL);
    accountVelden->Add(opmerkingen, 1, wxEXPAND | wxALL, 3);
    // Room for its scroll bars: below that GTK cannot lay them out.
    kommentaarVeld = new wxTextCtrl(paneel, ID_KOMMENTAAR, wxEmptyString, wxDefaultPosition, du(100, 40),
                                    wxTE_MULTILINE | wxHSCROLL);
    opmerkingen->Add(kommentaarVeld, 1, wxEXPAND | wxALL, 3);
    versleutelKommentaar =
        new wxCheckBox(paneel, ID_VERSLEUTELKOMMENTAAR, _("The remarks and additional notes will be encrypted."));
    versleutelKommentaar->SetValue(false);
    versleutelKommentaar->SetToolTip(_("This is optional. All remarks are searched in a query. In case they are "
                                       "encrypted, then searching the remarks in this account will not yield any "
                                       "matching content."));
    opmerkingen->Add(versleutelKommentaar, 0, wxALIGN_LEFT | wxALL, 3);

    // Password generator.
    auto* generator = new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Password generator")), wxHORIZONTAL);
    paneelSizer->Add(generator, 0, wxEXPAND | wxALL, 5);

    auto* generatieInstellingen =
        new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Password generation settings")), wxVERTICAL);
    generator->Add(generatieInstellingen, 0, wxEXPAND | wxALL, 3);
    auto* vakjes = new wxGridSizer(2, 2, 5, 3);
    generatieInstellingen->Add(vakjes, 0, wxEXPAND | wxALL, 3);
    specialeTekens = new wxCheckBox(paneel, ID_SPECIALETEKENS, _("Special characters"));
    specialeTekens->SetValue(true);
    vakjes->Add(specialeTekens, 0, links);
    nummers = new wxCheckBox(paneel, ID_NUMMERS, _("Numerals"));
    nummers->SetValue(true);
    vakjes->Add(nummers, 0, links);
    hoofdletters = new wxCheckBox(paneel, ID_HOOFDLETTERS, _("Capitals"));
    hoofdletters->SetValue(true);
    vakjes->Add(hoofdletters, 0, links);
    uitspreekbaar = new wxCheckBox(paneel, ID_UITSPREEKBAAR, _("Pronounceable"));
    uitspreekbaar->SetValue(true);
    vakjes->Add(uitspreekbaar, 0, links);

    auto* lengteRij = new wxBoxSizer(wxHORIZONTAL);
    generatieInstellingen->Add(lengteRij, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    minLengte = new wxSpinCtrl(paneel, ID_MINLENGTE, "5", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                               20, 5);
    lengteRij->Add(minLengte, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    lengteRij->Add(new wxStaticBitmap(paneel, wxID_STATIC, ingaveafbeeldingen::geefBitmap(ingaveafbeeldingen::pijlTerug),
                                      wxDefaultPosition, du(12, 13), 0),
                   0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    lengteRij->Add(label(_("Length")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    lengteRij->Add(new wxStaticBitmap(paneel, wxID_STATIC,
                                      ingaveafbeeldingen::geefBitmap(ingaveafbeeldingen::pijlVooruit),
                                      wxDefaultPosition, du(12, 13), 0),
                   0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    maxLengte = new wxSpinCtrl(paneel, ID_MAXLENGTE, "10", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                               20, 10);
    lengteRij->Add(maxLengte, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    auto* acties = new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Password action")), wxVERTICAL);
    generator->Add(acties, 0, wxEXPAND | wxALL, 3);
    genereerKnop = new wxButton(paneel, ID_GENEREERKNOP, _("Generate"));
    genereerKnop->SetToolTip(_("Generate a password based on the current settings."));
    acties->Add(genereerKnop, 0, wxEXPAND | wxALL, 3);
    auto* wisKnop = new wxButton(paneel, wxID_CLEAR, _("Clear"));
    wisKnop->SetToolTip(_("Clear the generated password."));
    acties->Add(wisKnop, 0, wxEXPAND | wxALL, 3);
    auto* kopieerKnop = new wxButton(paneel, wxID_COPY, _("Copy"));
    kopieerKnop->SetToolTip(_("Copy the generated password into the clipboard."));
    acties->Add(kopieerKnop, 0, wxEXPAND | wxALL, 3);

    auto* gegenereerd = new wxStaticBoxSizer(new wxStaticBox(paneel, wxID_ANY, _("Generated password")), wxVERTICAL);
    generator->Add(gegenereerd, 1, wxEXPAND | wxALL, 3);
    auto* wachtwoordRij = new wxBoxSizer(wxHORIZONTAL);
    gegenereerd->Add(wachtwoordRij, 0, wxEXPAND | wxALL, 3);
    gegenereerdWachtwoord = new wxTextCtrl(paneel, ID_GEGENEREERDWACHTWOORD, wxEmptyString, wxDefaultPosition,
                                           wxSize(du(150, 0).x, -1), 0);
    wachtwoordRij->Add(gegenereerdWachtwoord, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    lengteLabel = new wxStaticText(paneel, ID_LENGTELABEL, _("Length"));
    // Room for the widest text it takes ("Length:20" after generating): the
    // row is laid out once, and a longer label ran past the dialog's edge.
    wxSize lengteRuimte = lengteLabel->GetBestSize();
    for (const wxString& tekst : {_("Length") + ":888", _("Error")})
        lengteRuimte.x = std::max(lengteRuimte.x, lengteLabel->GetTextExtent(tekst).x);
    lengteLabel->SetMinSize(lengteRuimte);
    wachtwoordRij->Add(lengteLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* toepasRij = new wxBoxSizer(wxHORIZONTAL);
    gegenereerd->Add(toepasRij, 0, wxEXPAND | wxALL, 3);
    const wxString velden[] = {_("Main password"), _("Auxiliary password")};
    veldKeuze = new wxRadioBox(paneel, ID_VELDKEUZE, _("Field selector"), wxDefaultPosition, wxDefaultSize, 2,
                               velden, 1, wxRA_SPECIFY_ROWS);
    veldKeuze->SetSelection(0);
    toepasRij->Add(veldKeuze, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* toepasKnop = new wxBitmapButton(paneel, wxID_APPLY,
                                          ingaveafbeeldingen::geefBitmap(ingaveafbeeldingen::toepassen),
                                          wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    toepasKnop->SetToolTip(_("Use the generated password and paste it into the selected field."));
    toepasRij->Add(toepasKnop, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    // OK and Cancel, outside the scrolled form; Cancel is the default
    // button until the form changes.
    knoppenSizer = new wxStdDialogButtonSizer;
    dialoogSizer->Add(knoppenSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, knoppenRand);
    okKnop = new wxButton(this, wxID_OK, _("OK"));
    knoppenSizer->AddButton(okKnop);
    annuleerKnop = new wxButton(this, wxID_CANCEL, _("Cancel"));
    knoppenSizer->AddButton(annuleerKnop);
    knoppenSizer->Realize();
    annuleerKnop->SetDefault();

    // Tab goes from a password field to its repeat field: typed, Tab, typed
    // again.
    herhaalWachtwoordVeld->MoveAfterInTabOrder(wachtwoordVeld);
    herhaalHulpWachtwoordVeld->MoveAfterInTabOrder(hulpWachtwoordVeld);
    // The reveal fields only show what was typed elsewhere: Tab passes them
    // by (keys typed there went nowhere) and goes from the URL to the
    // remarks and their check box, before the Reveal boxes (Space on one of
    // those showed the password instead of typing a note).
    toonWachtwoordVeld->DisableFocusFromKeyboard();
    toonHulpWachtwoordVeld->DisableFocusFromKeyboard();
    kommentaarVeld->MoveAfterInTabOrder(urlVeld);
    versleutelKommentaar->MoveAfterInTabOrder(kommentaarVeld);
    // Typing at once goes into the first text field, not to the setting
    // above it (Space would flip that).
    labelVeld->SetFocus();
}

void GebeurtenisIngaveDialog::pasAanScherm() {
    // The whole form when the screen has room for it; otherwise the visible
    // part of the screen, all of it, and the form scrolls inside it.
    paneel->FitInside();
    // The form's own size (a scrolled panel asks its parent for less) and
    // the row of OK and Cancel below it.
    const wxSize formulier = paneel->GetSizer()->GetMinSize();
    const wxSize knoppen = knoppenSizer->GetMinSize() + wxSize(2 * knoppenRand, 2 * knoppenRand);
    wxSize nodig(std::max(formulier.x, knoppen.x), formulier.y + knoppen.y);
    // The room inside the window manager's frame: the dialog may take all of
    // the visible screen's height.
    const wxSize ruimte = schermruimte::grootsteClient(this);
    // A scroll bar only in a direction in which the form does not fit: GTK
    // lays out the hidden bars of a scrolled window below their minimum
    // size and complains about it on every layout pass. The bars stay in
    // sight (GTK's overlay bars showed only while the pointer moved over the
    // form, so nothing told that the generator lay below) and take room of
    // their own beside the form.
    const bool hoog = nodig.y > ruimte.y;
    if (hoog) nodig.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const bool breed = nodig.x > ruimte.x;
    if (breed) nodig.y += wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    paneel->ShowScrollbars(breed ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER,
                           hoog || breed ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER);
    if (hoog || breed) SorvekPlatform::zetVasteSchuifbalken(paneel);
    const wxSize client(std::min(nodig.x, ruimte.x), std::min(nodig.y, ruimte.y));
    SetMinClientSize(wxSize(std::min(client.x, FromDIP(400)), std::min(client.y, FromDIP(300))));
    SetClientSize(client);
}

void GebeurtenisIngaveDialog::OnToon(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown() || opnieuwGemeten) return;
    opnieuwGemeten = true;
    // GTK works out the controls' styles (the dialog's font among them) only
    // once the window is on the screen: measured before, labels and text
    // fields came out smaller than they are, the dialog was made too short
    // for the form, and the rows were squeezed over each other (the Reveal
    // rows over the field above them). Measured again after the showing.
    CallAfter(&GebeurtenisIngaveDialog::meetOpnieuw);
}

void GebeurtenisIngaveDialog::meetOpnieuw() {
    schermruimte::meetOpnieuw(this, [this] { pasAanScherm(); });
}

// ---- Filling and reading ----------------------------------------------------

void GebeurtenisIngaveDialog::vulVerzamelingen(const wxArrayString& namen) {
    verzamelingKeuze->Clear();
    if (!namen.empty()) {
        verzamelingKeuze->Append(namen);
        verzamelingKeuze->SetSelection(0);
    }
}

void GebeurtenisIngaveDialog::leesInstellingen(wxConfigBase* configuratie_) {
    configuratie = configuratie_;
    if (!configuratie) return;
    configuratie->SetPath(optieGroep);
    bool vlag = false;
    long getal = 0;
    configuratie->Read("ToonWachtwoord", &vlag, false);
    toonWachtwoord->SetValue(vlag);
    configuratie->Read("ToonHulpWachtwoord", &vlag, false);
    toonHulpWachtwoord->SetValue(vlag);
    configuratie->Read("MinLengte", &getal, 5L);
    minLengte->SetValue(int(getal));
    configuratie->Read("MaxLengte", &getal, 10L);
    maxLengte->SetValue(int(getal));
    configuratie->Read("SpecialTekens", &vlag, true);
    specialeTekens->SetValue(vlag);
    configuratie->Read("Nummers", &vlag, true);
    nummers->SetValue(vlag);
    configuratie->Read("Hoofdletters", &vlag, true);
    hoofdletters->SetValue(vlag);
    configuratie->Read("Uitspreekbaar", &vlag, true);
    uitspreekbaar->SetValue(vlag);
    configuratie->Read("AutoEchoStand", &vlag, false);
    autoEchoStand->SetValue(vlag);
}

void GebeurtenisIngaveDialog::zetAccount(const AccountRecord& account, bool toonDupliceer) {
    resultaat = account;

    if (!account.verzameling.empty()) {
        const int positie = verzamelingKeuze->FindString(account.verzameling, true);
        if (positie != wxNOT_FOUND) verzamelingKeuze->SetSelection(positie);
    } else if (verzamelingKeuze->GetCount() > 1) {
        verzamelingKeuze->SetSelection(wxNOT_FOUND);
    } else if (verzamelingKeuze->GetCount() == 1) {
        verzamelingKeuze->SetSelection(0);
    }

    labelVeld->ChangeValue(account.label);
    loginVeld->ChangeValue(account.login);
    if (!account.label.empty() && !account.login.empty())
        SetTitle(_("Edit account:") +
                 DesktopFunkties::tussenBlokhaken(account.label + " ; " + account.login, true));

    // A record made by the default constructor has no secret fields.
    // The fields are read in place: a copy of a password would go unwiped.
    static const wxString leeg;
    const wxString& wachtwoord = account.sleutelvelden.size() > 0 ? account.sleutelvelden[0] : leeg;
    const wxString& hulpWachtwoord = account.sleutelvelden.size() > 1 ? account.sleutelvelden[1] : leeg;
    wachtwoordVeld->ChangeValue(wachtwoord);
    herhaalWachtwoordVeld->ChangeValue(wachtwoord);
    if (toonWachtwoord->GetValue()) toonWachtwoordVeld->ChangeValue(wachtwoord);
    hulpWachtwoordVeld->ChangeValue(hulpWachtwoord);
    herhaalHulpWachtwoordVeld->ChangeValue(hulpWachtwoord);
    if (toonHulpWachtwoord->GetValue()) toonHulpWachtwoordVeld->ChangeValue(hulpWachtwoord);

    urlVeld->ChangeValue(account.url);
    kommentaarVeld->ChangeValue(account.commentaar);
    versleutelKommentaar->SetValue(account.isCommentaarVersleuteld());

    dupliceerKnop->Show(toonDupliceer);
    werkDupliceerToestemmingBij();
    paneel->Layout();
}

wxString GebeurtenisIngaveDialog::geefGekozenVerzameling() const {
    return verzamelingKeuze->GetSelection() == wxNOT_FOUND ? wxString() : verzamelingKeuze->GetStringSelection();
}

bool GebeurtenisIngaveDialog::isGeenVerzamelingGekozen() const {
    return geefGekozenVerzameling() == geenVerzamelingTekst();
}

// ---- Validation -------------------------------------------------------------

void GebeurtenisIngaveDialog::markeerGewijzigd() {
    if (gewijzigd) return;
    okKnop->SetDefault();
    gewijzigd = true;
}

void GebeurtenisIngaveDialog::werkDupliceerToestemmingBij() {
    if (isGeenVerzamelingGekozen()) {
        dupliceerToegestaan = false;
        return;
    }
    dupliceerToegestaan = !(bestaatAccount && bestaatAccount(geefGekozenVerzameling(), labelVeld->GetValue(),
                                                              loginVeld->GetValue()));
}

void GebeurtenisIngaveDialog::valideerInvoer(wxCommandEvent&) {
    werkDupliceerToestemmingBij();
    if (isGeenVerzamelingGekozen()) return;
    markeerGewijzigd();
}

bool GebeurtenisIngaveDialog::isVormGeldig() const {
    return gewijzigd && verzamelingKeuze->GetSelection() != wxNOT_FOUND && !labelVeld->IsEmpty() &&
           !loginVeld->IsEmpty() && !wachtwoordVeld->IsEmpty();
}

bool GebeurtenisIngaveDialog::isInvoerGeldig() const {
    return isVormGeldig() && zelfdeTekst(wachtwoordVeld, herhaalWachtwoordVeld) &&
           zelfdeTekst(hulpWachtwoordVeld, herhaalHulpWachtwoordVeld);
}

void GebeurtenisIngaveDialog::OnInvoerGewijzigd(wxCommandEvent& event) { valideerInvoer(event); }

void GebeurtenisIngaveDialog::OnOptioneelVeldGewijzigd(wxCommandEvent&) { markeerGewijzigd(); }

void GebeurtenisIngaveDialog::OnWachtwoordGewijzigd(wxCommandEvent& event) {
    const GeheimeTekst tekst(wachtwoordVeld->GetValue());
    if (toonWachtwoord->GetValue()) toonWachtwoordVeld->SetValue(tekst.tekst());
    if (autoEchoStand->GetValue()) herhaalWachtwoordVeld->SetValue(tekst.tekst());
    valideerInvoer(event);
}

void GebeurtenisIngaveDialog::OnHulpWachtwoordGewijzigd(wxCommandEvent& event) {
    const GeheimeTekst tekst(hulpWachtwoordVeld->GetValue());
    if (toonHulpWachtwoord->GetValue()) toonHulpWachtwoordVeld->SetValue(tekst.tekst());
    if (autoEchoStand->GetValue()) herhaalHulpWachtwoordVeld->SetValue(tekst.tekst());
    valideerInvoer(event);
}

void GebeurtenisIngaveDialog::kleurHerhaalVeld(wxTextCtrl* herhaalVeld, const wxColour& kleur) {
    if (herhaalVeld->GetBackgroundColour() == kleur) return;
    herhaalVeld->SetBackgroundColour(kleur);
    herhaalVeld->Refresh();
}

void GebeurtenisIngaveDialog::OnOkUpdate(wxUpdateUIEvent& event) {
    const bool hoofdGelijk = zelfdeTekst(wachtwoordVeld, herhaalWachtwoordVeld);
    const bool hulpGelijk = zelfdeTekst(hulpWachtwoordVeld, herhaalHulpWachtwoordVeld);
    kleurHerhaalVeld(herhaalWachtwoordVeld, hoofdGelijk ? overeenkomstKleur : verschilKleur);
    kleurHerhaalVeld(herhaalHulpWachtwoordVeld, hulpGelijk ? overeenkomstKleur : verschilKleur);
    event.Enable(hoofdGelijk && hulpGelijk && isVormGeldig());
}

// Duplicate needs the same valid form as OK, and a key that no stored
// account has yet.
void GebeurtenisIngaveDialog::OnDuplicateUpdate(wxUpdateUIEvent& event) {
    event.Enable(dupliceerToegestaan && isInvoerGeldig());
}

// ---- Automatic repeat, reveal fields, check marks ---------------------------

void GebeurtenisIngaveDialog::OnAutoEchoStandIDClick(wxCommandEvent&) {
    if (!autoEchoStand->GetValue()) return;
    kopieerVeld(wachtwoordVeld, herhaalWachtwoordVeld);
    kopieerVeld(hulpWachtwoordVeld, herhaalHulpWachtwoordVeld);
}

void GebeurtenisIngaveDialog::OnAutoEchoStandIDUpdate(wxUpdateUIEvent& event) {
    event.Enable(!(herhaalWachtwoordVeld->IsEmpty() && hulpWachtwoordVeld->IsEmpty()));
}

void GebeurtenisIngaveDialog::OnHerhaalVeldUpdate(wxUpdateUIEvent& event) {
    event.Enable(!autoEchoStand->GetValue());
}

void GebeurtenisIngaveDialog::OnToonWachtwoordIDClick(wxCommandEvent&) {
    if (toonWachtwoord->GetValue())
        kopieerVeld(wachtwoordVeld, toonWachtwoordVeld);
    else
        toonWachtwoordVeld->SetValue(wxString());
}

void GebeurtenisIngaveDialog::OnToonHulpWachtwoordIDClick(wxCommandEvent&) {
    if (toonHulpWachtwoord->GetValue())
        kopieerVeld(hulpWachtwoordVeld, toonHulpWachtwoordVeld);
    else
        toonHulpWachtwoordVeld->SetValue(wxString());
}

void GebeurtenisIngaveDialog::OnToonWachtwoordIDUpdate(wxUpdateUIEvent& event) {
    event.Enable(!(wachtwoordVeld->IsEmpty() && herhaalWachtwoordVeld->IsEmpty()));
}

void GebeurtenisIngaveDialog::OnToonHulpWachtwoordIDUpdate(wxUpdateUIEvent& event) {
    event.Enable(!(hulpWachtwoordVeld->IsEmpty() && toonHulpWachtwoordVeld->IsEmpty()));
}

void GebeurtenisIngaveDialog::OnVerzamelingVinkjeUpdate(wxUpdateUIEvent& event) {
    event.Show(!isGeenVerzamelingGekozen());
}

void GebeurtenisIngaveDialog::OnLabelVinkjeUpdate(wxUpdateUIEvent& event) { event.Show(!labelVeld->IsEmpty()); }

void GebeurtenisIngaveDialog::OnLoginVinkjeUpdate(wxUpdateUIEvent& event) { event.Show(!loginVeld->IsEmpty()); }

void GebeurtenisIngaveDialog::OnVersleutelCommentaarUpdate(wxUpdateUIEvent& event) {
    event.Enable(!kommentaarVeld->IsEmpty());
}

// ---- Paste buttons ----------------------------------------------------------

// The buttons follow the cached kind: update-UI runs on every idle pass, and
// a synchronous clipboard question there (under GTK a nested event loop that
// holds back user input until the clipboard's owner answers, and runs the
// update handlers again inside it) froze the dialog whenever the owner was
// slow or hung. The click itself reads the clipboard and reports when it
// holds no text.
void GebeurtenisIngaveDialog::OnPlakUpdate(wxUpdateUIEvent& event) {
    event.Enable(klembordSoort == DesktopFunkties::klembordTekst);
}

void GebeurtenisIngaveDialog::vraagKlembordSoort() {
    // False while an earlier question is still out: its answer comes first,
    // and the next activation or tick asks again.
    wxTheClipboard->IsSupportedAsync(this);
}

void GebeurtenisIngaveDialog::OnActiveer(wxActivateEvent& event) {
    if (event.GetActive()) vraagKlembordSoort();
    event.Skip();
}

// A copy inside one of the dialog's own fields changes the clipboard while
// the dialog stays active.
void GebeurtenisIngaveDialog::OnKlembordKlok(wxTimerEvent&) {
    if (IsShown()) vraagKlembordSoort();
}

void GebeurtenisIngaveDialog::OnKlembordAntwoord(wxClipboardEvent& event) {
    klembordSoort = DesktopFunkties::geefKlembordInhoudSoort(event);
}

void GebeurtenisIngaveDialog::plakIn(wxTextCtrl* veld, wxTextCtrl* herhaalVeld) {
    wxString tekst;
    if (DesktopFunkties::kopieerTekstVanKlipbord(tekst, false) != 0) {
        wxLogWarning("%s", _("The clipboard contains data that cannot be copied as text."));
        vraagKlembordSoort();
        return;
    }
    veld->SetValue(tekst);
    if (herhaalVeld) herhaalVeld->SetValue(tekst);
}

void GebeurtenisIngaveDialog::OnPasteClick(wxCommandEvent&) { plakIn(wachtwoordVeld, herhaalWachtwoordVeld); }

void GebeurtenisIngaveDialog::OnPlakHulpWachtwoordIDClick(wxCommandEvent&) {
    plakIn(hulpWachtwoordVeld, herhaalHulpWachtwoordVeld);
}

void GebeurtenisIngaveDialog::OnPlakURLIDClick(wxCommandEvent&) { plakIn(urlVeld, nullptr); }

// ---- OK, Duplicate, Cancel --------------------------------------------------

void GebeurtenisIngaveDialog::bouwResultaat() {
    // Every copy of the passwords on the way is wiped; only resultaat keeps
    // them.
    const GeheimeTekst wachtwoord(wachtwoordVeld->GetValue());
    const GeheimeTekst hulpWachtwoord(hulpWachtwoordVeld->GetValue());
    AccountRecord nieuw(geefGekozenVerzameling(), labelVeld->GetValue(), loginVeld->GetValue(),
                        wachtwoord.tekst(), hulpWachtwoord.tekst(), urlVeld->GetValue(),
                        kommentaarVeld->GetValue(), versleutelKommentaar->GetValue(), wxDateTime::Today());
    const GeheimeVeldenWisser wisNieuw(nieuw);
    resultaat.wisGeheimeVelden();
    resultaat = nieuw;
}

void GebeurtenisIngaveDialog::OnOkClick(wxCommandEvent&) {
    bouwResultaat();
    EndModal(wxID_OK);
}

void GebeurtenisIngaveDialog::OnDuplicateClick(wxCommandEvent&) {
    // The button may still look enabled until the next update pass.
    if (!(dupliceerToegestaan && isInvoerGeldig())) return;
    bouwResultaat();
    EndModal(wxID_DUPLICATE);
}

void GebeurtenisIngaveDialog::OnCancelClick(wxCommandEvent& event) {
    if (event.GetId() == wxID_CANCEL) EndModal(wxID_CANCEL);
}

// ---- Password generator -----------------------------------------------------

// "s" special characters, "n" numerals, then "c" capitals or else "l" lower
// case only.
wxString GebeurtenisIngaveDialog::maakModusTekst() const {
    wxString modus;
    if (specialeTekens->GetValue()) modus += "s";
    if (nummers->GetValue()) modus += "n";
    modus += hoofdletters->GetValue() ? "c" : "l";
    return modus;
}

void GebeurtenisIngaveDialog::OnGenereerKnopIDClick(wxCommandEvent&) {
    wxBusyCursor wacht;
    genereer();
}

void GebeurtenisIngaveDialog::genereer() {
    const int minimum = minLengte->GetValue();
    const int maximum = maxLengte->GetValue();
    const size_t maat = maximum > 0 ? size_t(maximum) : 0;
    WerkBuffer wachtwoord(maat + 1);
    WerkBuffer afgebroken(18 * maat + 1);
    if (!wachtwoord.isOk() || !afgebroken.isOk()) {
        wxLogError("%s", _("Memory Allocation failure. Please exit the program."));
        return;
    }
    // The engine takes key and state from the system's random generator;
    // the time only adds to them.
    if (WachtwoordGenerator::zetZaad(uint32_t(std::time(nullptr))) != 0) {
        wxLogError("APG seed error.");
        return;
    }
    int32_t klassen[2] = {0, 0};
    WachtwoordGenerator::leesModus(maakModusTekst().utf8_str(), klassen);

    AftelTeller pogingen(10, true, 0);
    for (;;) {
        if (pogingen.tik()) {
            wxLogError("%s", _("No password was generated. Please restart the application."));
            gegenereerdWachtwoord->SetValue(_("Error"));
            lengteLabel->SetLabel(_("Error"));
            return;
        }
        const int lengte =
            uitspreekbaar->GetValue()
                ? WachtwoordGenerator::maakUitspreekbaarWachtwoord(wachtwoord.get(), afgebroken.get(),
                                                                   uint16_t(minimum), uint16_t(maximum),
                                                                   klassen[0])
                : WachtwoordGenerator::maakWillekeurigWachtwoord(wachtwoord.get(), minimum, maximum, klassen[0]);
        if (lengte != -1) break;
        wxLogWarning("%s", _("Password generation error. Trying again, please wait."));
    }
    const GeheimeTekst tekst(wxString::FromAscii(wachtwoord.get()));
    gegenereerdWachtwoord->SetValue(tekst.tekst());
    lengteLabel->SetLabel(_("Length") + ":" + DesktopFunkties::geheelGetalNaarTekst(int32_t(tekst.tekst().length())));
}

void GebeurtenisIngaveDialog::OnMinLengteGewijzigd(wxSpinEvent&) {
    const int nieuw = minLengte->GetValue();
    if (nieuw > maxLengte->GetValue()) minLengte->SetValue(nieuw - 1);
}

void GebeurtenisIngaveDialog::OnMaxLengteGewijzigd(wxSpinEvent&) {
    const int nieuw = maxLengte->GetValue();
    if (nieuw < minLengte->GetValue()) maxLengte->SetValue(nieuw + 1);
}

void GebeurtenisIngaveDialog::OnClearClick(wxCommandEvent&) {
    gegenereerdWachtwoord->Clear();
    lengteLabel->SetLabel(_("Length"));
}

void GebeurtenisIngaveDialog::OnGeneratorActieUpdate(wxUpdateUIEvent& event) {
    event.Enable(!gegenereerdWachtwoord->IsEmpty());
}

void GebeurtenisIngaveDialog::OnCopyClick(wxCommandEvent&) {
    const GeheimeTekst wachtwoord(gegenereerdWachtwoord->GetValue());
    if (DesktopFunkties::kopieerTekstNaarKlipbord(wachtwoord.tekst()) == 0)
        wxLogMessage("%s", _("Password") + " " + _("was copied to the clipboard."));
    else
        wxLogWarning("%s", _("Could not copy the requested password to the clipboard."));
    vraagKlembordSoort();
}

void GebeurtenisIngaveDialog::OnApplyClick(wxCommandEvent&) {
    const GeheimeTekst tekst(gegenereerdWachtwoord->GetValue());
    const bool hulp = veldKeuze->GetSelection() == 1;
    wxTextCtrl* veld = hulp ? hulpWachtwoordVeld : wachtwoordVeld;
    wxTextCtrl* herhaalVeld = hulp ? herhaalHulpWachtwoordVeld : herhaalWachtwoordVeld;
    veld->SetValue(tekst.tekst());
    if (autoEchoStand->GetValue())
        herhaalVeld->SetValue(tekst.tekst());
    else
        kleurHerhaalVeld(herhaalVeld, verschilKleur);
}
