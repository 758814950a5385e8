// The main window object: its members, construction with the stored
// settings, and destruction that writes them back.
#include "toepassing/vensters/sorvekVenster.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>

#include "desktop/h/desktopVBS.h"
#include "desktop/h/tekstVeldToetsen.h"
#include "desktop/h/toolkitVersnipperaar.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace sorvekvenster;

wxIMPLEMENT_CLASS(SorvekVenster, wxFrame);

const wxColour SorvekVenster::groen(0, 250, 0);
const wxColour SorvekVenster::blauw(0, 50, 225);
const wxColour SorvekVenster::donkerBlauw(0, 0, 200);
const wxColour SorvekVenster::donkerRood(200, 0, 0);
const wxColour SorvekVenster::rood(255, 0, 0);
const wxColour SorvekVenster::geel(255, 232, 31);
const wxColour SorvekVenster::lichtGeel(255, 249, 122);
const wxColour SorvekVenster::violet(219, 95, 255);

namespace {
// The constructor indexes the titles with this number and limits the stored sort column to 0 ... 7
// by it, so it has to equal the number of titles added below, which stand in the order of the
// list's cell columns.
const int aantalKolommen = 8;
const int autoLogoutStandaard = 50;  // ticks of 6 s: five minutes

// The eight column titles, translated once per process.
const wxArrayString& kolomTitelTeksten() {
    // Filled at the first call and not at program load, because _() translates with the language
    // set at that moment. A later change of language does not reach these titles.
    static wxArrayString titels;
    if (titels.IsEmpty()) {
        titels.Add(_("Label"));
        titels.Add(_("Login"));
        titels.Add(_("Password"));
        titels.Add(_("Second encoded field"));
        titels.Add(_("Comment"));
        titels.Add(_("Collection"));
        titels.Add(_("URL"));
        titels.Add(_("Last modification date"));
    }
    return titels;
}
}  // namespace

// The control pointers start as null and Create has to fill them: the settings read after it go
// straight into the controls and menus without a null check. configuratie is initialised from app,
// so app has to be declared before it in the class. Without a Sorvek application object, app is
// null and the global configuration is used.
SorvekVenster::SorvekVenster(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
    : hoofdPaneel(nullptr),
      accountsLijst(nullptr),
      toegangGroep(nullptr),
      toegangPaneel(nullptr),
      toegangKnop(nullptr),
      tijdslimietMeter(nullptr),
      slechtsLezenKnop(nullptr),
      toonWachtwoordenKnop(nullptr),
      dupliceerKnop(nullptr),
      verzamelingenLijst(nullptr),
      commitKnop(nullptr),
      veiligeModeKnop(nullptr),
      zoekCriteria(nullptr),
      zoekExact(nullptr),
      zoekVeld(nullptr),
      bestandMenu(nullptr),
      statusBalk(nullptr),
      popupMenu(nullptr),
      menuBalk(nullptr),
      geselecteerdeRij(-1),
      sorteerKolom(0),
      toonWachtwoorden(0u),
      sorteerRichting(1),
      app(dynamic_cast<Sorvek*>(wxApp::GetInstance())),
      configuratie(app ? app->geefConfiguratie() : wxConfigBase::Get()),
      aftelTeller(5, true, 0),
      timer(this, ID_AUTOLOGOUTTIMER),
      bestandsGeschiedenis(9, wxID_FILE1),
      veiligeModeVlag(0u),
      versnipperaar(nullptr),
      vbs(nullptr) {
    Create(parent, id, caption, pos, size, style);
    if (app) getoondVerlies = app->geefVerliesNummer();

    // "/Configuratie/Gui"
    configuratie->SetPath("/Configuratie");
    configuratie->SetPath("Gui");
    // Shared by the numeric reads below. Each read passes its own default, so a missing key sets
    // the variable afresh and no value carries over from the read before.
    long waarde = -1;
    configuratie->Read("Geselecteerd", &waarde, -1L);
    geselecteerdeRij = waarde;
    configuratie->Read("Kolom", &waarde, 0L);
    // Keeps a stored number within the existing columns: 12 becomes 7 and -3 becomes 0.
    sorteerKolom = static_cast<int>(std::clamp(waarde, 0L, static_cast<long>(aantalKolommen - 1)));
    bool vlag = false;
    configuratie->Read("DubbelKlikAktie", &vlag, false);
    if (vlag) menuBalk->Check(ID_DUBBELKLIKBEWERK, true);

    // "/Operationeel"
    configuratie->SetPath("/Operationeel");
    configuratie->Read("Zoekterm", &zoekTekst, wxString());
    configuratie->Read("ZoekExact", &vlag, false);
    zoekExact->SetValue(vlag);
    configuratie->Read("ZoekVeldInstelling", &waarde, 0L);
    // An index outside the present choices, such as the -1 saved when nothing was selected, leaves
    // the selection as the control was created.
    if (waarde >= 0 && waarde < static_cast<long>(zoekCriteria->GetCount()))
        zoekCriteria->SetSelection(static_cast<int>(waarde));
    configuratie->Read("AutoLoguit", &waarde, static_cast<long>(autoLogoutStandaard));
    aftelTeller.zetAantal(geefAutoLogoutTikken(waarde));
    configuratie->Read("AutoLoguitAktief", &vlag, false);
    aftelTeller.schakel(vlag);
    menuBalk->Check(ID_ZETAUTOLOGOUT, vlag);
    configuratie->Read("BestandEnkryptieMetKompressie", &vlag, true);
    menuBalk->Check(ID_GEBRUIKKOMPRESSIE, vlag);
    configuratie->Read("GebruikteVerzameling", &huidigeVerzameling, wxString());

    schakelAutoLogout(false);

    kolomTitels = kolomTitelTeksten();
    // The columns have to exist before the widths are read, since zetEigenBreedte sets the width
    // on screen only for a column the list already has.
    for (int i = 0; i < aantalKolommen; ++i)
        accountsLijst->InsertColumn(i, kolomTitels[static_cast<size_t>(i)], wxLIST_FORMAT_CENTRE);
    // A stored width is one the user set; the others follow the contents.
    for (int i = 0; i < aantalKolommen; ++i) {
        // A missing key gives -1, which zetEigenBreedte keeps as automatic; a stored 120 becomes a
        // fixed width of 120 pixels.
        configuratie->Read(wxString::Format("Kolom%d_Breedte", i), &waarde, -1L);
        accountsLijst->zetEigenBreedte(i, static_cast<int>(waarde));
    }
    // The list holds no rows yet, so the automatic columns are measured by their titles alone;
    // laadAccounts measures again once there are rows.
    accountsLijst->pasKolommenAan();
    accountsLijst->SetBackgroundColour(donkerBlauw);
    // The list queries and decrypts through this pointer. While it is null, laadAccounts returns 2
    // and leaves the list empty.
    accountsLijst->zetApp(app);

    maakPopupMenu();

    // The locked look.
    accountsLijst->SetBackgroundColour(rood);
    statusBalk->SetForegroundColour(rood);

    // The history loads from the current configuration path, so the path is set first.
    // AddFilesToMenu fills only menus already attached by UseMenu, hence the order of the calls
    // below.
    configuratie->SetPath("/Operationeel/GekozenBestanden");
    bestandsGeschiedenis.Load(*configuratie);
    bestandsGeschiedenis.UseMenu(bestandMenu);
    bestandsGeschiedenis.AddFilesToMenu();
    maakVBS();

    menuBalk->Check(ID_GEBRUIKSECRETSTORE, app && app->isSecretStoreToegestaan());

    verzamelingenLijst->Clear();
    accountsLijst->wisAccounts();
    SetStatusText(wxEmptyString, 1);
    SetStatusText(wxEmptyString, 2);

    // Bound under the id the timer got in the initialiser list; with another id the ticks would
    // not reach the handler.
    Bind(wxEVT_TIMER, &SorvekVenster::timerUpdateHandler, this, ID_AUTOLOGOUTTIMER);

    Layout();
}

// The timer stops first, so that no tick comes in during the teardown. The settings are read from
// the controls and menus, which still exist here: the frame's base destructor destroys the child
// windows only after this body.
SorvekVenster::~SorvekVenster() {
    timer.Stop();
    if (app) app->bewaarVensterGeometrie();
    bewaarInstellingen();
    // Detaches the menu from the history, which otherwise would keep a pointer to it. The file
    // list itself has been saved by then.
    bestandsGeschiedenis.RemoveMenu(bestandMenu);
    delete vbs;  // writes "/Configuratie/VBS"
    vbs = nullptr;

    // Not part of the menu bar, so the frame does not delete it along with its other menus.
    delete popupMenu;
    popupMenu = nullptr;
    wisVersnipperaar();
}

// Writes what the destructor would write through bewaarInstellingen and the deletion of vbs, but
// leaves all objects alive. The window geometry is not written here.
void SorvekVenster::bewaarZonderScherm() {
    bewaarInstellingen();
    if (vbs) vbs->bewaarInstellingen();
}

// Counterpart of the reads in the constructor: paths, keys and value types have to match on both
// sides. It reads the controls, so they must still exist, and it leaves the configuration at the
// path set last, which is why each user sets an absolute path first.
void SorvekVenster::bewaarInstellingen() {
    configuratie->SetPath("/Configuratie");
    configuratie->SetPath("Gui");
    configuratie->Write("Geselecteerd", geselecteerdeRij);
    configuratie->Write("Kolom", static_cast<long>(sorteerKolom));
    configuratie->Write("DubbelKlikAktie", menuBalk->IsChecked(ID_DUBBELKLIKBEWERK));

    configuratie->SetPath("/Operationeel");
    configuratie->Write("Zoekterm", zoekTekst);
    configuratie->Write("ZoekExact", zoekExact->GetValue());
    configuratie->Write("ZoekVeldInstelling", static_cast<long>(zoekCriteria->GetSelection()));
    // The stored number is one above the counter's maximum: a maximum of 49 is written as 50. The
    // constructor turns it back with geefAutoLogoutTikken, so the two have to change together.
    configuratie->Write("AutoLoguit", static_cast<long>(aftelTeller.geefMaximum() + 1));
    configuratie->Write("AutoLoguitAktief", aftelTeller.isIngeschakeld());
    configuratie->Write("BestandEnkryptieMetKompressie", menuBalk->IsChecked(ID_GEBRUIKKOMPRESSIE));
    configuratie->Write("GebruikteVerzameling", huidigeVerzameling);
    // An automatic column is written as -1, so it stays automatic at the next start; its present
    // width on screen is not stored.
    for (int i = 0; i < aantalKolommen; ++i)
        configuratie->Write(wxString::Format("Kolom%d_Breedte", i),
                            static_cast<long>(accountsLijst->geefEigenBreedte(i)));

    configuratie->SetPath("/Operationeel/GekozenBestanden");
    bestandsGeschiedenis.Save(*configuratie);
}

// Replaces an earlier object, so at most one exists and it holds the password given last. The
// window owns it until wisVersnipperaar.
void SorvekVenster::maakVersnipperaar(const wxString& wachtwoord) {
    wisVersnipperaar();
    versnipperaar = new ToolkitVersnipperaar(this, wachtwoord);
}

// May be called with nothing to delete; the reset to null keeps a second call, such as the one in
// the destructor, from deleting twice.
void SorvekVenster::wisVersnipperaar() {
    delete versnipperaar;
    versnipperaar = nullptr;
}

void SorvekVenster::zetStatusTekst(const wxString& tekst, int veld) { SetStatusText(tekst, veld); }

// Sees a key before the focused control does. The handlers are tried from left to right and the
// first that returns true uses the key up, so text field keys go before the list's Tab handling
// and the shortcuts. Skip lets a key that none of them took go on to the control.
void SorvekVenster::OnCharHook(wxKeyEvent& event) {
    if (TekstVeldToetsen::verwerk(event) || tabNaarLijst(event) || voerSneltoetsUit(event)) return;
    event.Skip();
}
