// The enabling rules of the main window: every update-UI handler reads the
// window's state (flags only: no query, no decryption) and enables or
// disables the menu items and buttons of its id.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/srchctrl.h>

#include "desktop/h/desktopVBS.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace sorvekvenster;

namespace {
// The rules, one per update-UI handler.
bool databaseOpen(const SorvekVenster::Toestand& t) { return t.open; }
bool geenDatabase(const SorvekVenster::Toestand& t) { return !t.open; }
bool ontgrendeld(const SorvekVenster::Toestand& t) { return t.ontgrendeld; }
bool undo(const SorvekVenster::Toestand& t) { return t.onbevestigd; }
bool exit(const SorvekVenster::Toestand& t) { return !t.veiligeMode; }
bool add(const SorvekVenster::Toestand& t) { return t.open && t.ontgrendeld && !t.alleenLezen; }
bool bewerkAccount(const SorvekVenster::Toestand& t) {
    return t.open && t.rij && t.een && t.ontgrendeld && !t.alleenLezen;
}
bool wijzigRijen(const SorvekVenster::Toestand& t) { return t.open && t.rij && t.ontgrendeld && !t.alleenLezen; }
bool kopieer(const SorvekVenster::Toestand& t) { return t.rij && t.ontgrendeld; }
bool eenRij(const SorvekVenster::Toestand& t) { return t.rij && t.een && t.ontgrendeld; }
bool openUrl(const SorvekVenster::Toestand& t) { return eenRij(t) && SorvekVenster::isWebAdres(t.urlCel); }
bool clear(const SorvekVenster::Toestand& t) { return t.ontgrendeld && t.zoektekst; }
bool ontgrendeldOpen(const SorvekVenster::Toestand& t) { return t.ontgrendeld && t.open; }
bool ontgrendeldSchrijfbaar(const SorvekVenster::Toestand& t) { return t.ontgrendeld && t.schrijfbaar; }
bool ontgrendeldOpenSchrijven(const SorvekVenster::Toestand& t) { return t.ontgrendeld && t.open && !t.alleenLezen; }
bool veiligMode(const SorvekVenster::Toestand& t) {
    return t.open && t.ontgrendeld && !t.werkgeheugen && !t.alleenLezen;
}
// A memory database has one mode: reopening it would throw it away.
bool schakelSlechtsLezen(const SorvekVenster::Toestand& t) { return t.open && !t.werkgeheugen; }
bool versiebeheer(const SorvekVenster::Toestand& t) { return t.versiebeheer; }
}  // namespace

bool SorvekVenster::isWebAdres(const wxString& cel) {
    if (cel.StartsWith("http://") || cel.StartsWith("https://")) return !cel.EndsWith("://");
    return cel.Contains(".");
}

SorvekVenster::Toestand SorvekVenster::geefToestand() const {
    Toestand t;
    t.open = app->isDBOpen();
    t.alleenLezen = app->isAlleenLezen();
    t.schrijfbaar = app->isOpenVoorSchrijven(true);
    t.werkgeheugen = app->isWerkgeheugenDB();
    t.onbevestigd = app->heeftOnbevestigdeWijziging();
    t.ontgrendeld = app->geefBotan().isWachtwoordGezet() == 1;
    t.veiligeMode = !veiligeModeVlag.isStand(0);
    t.rij = geselecteerdeRij != -1 && accountsLijst->isRij(geselecteerdeRij);
    t.een = accountsLijst->GetSelectedItemCount() == 1;
    t.zoektekst = !zoekVeld->GetValue().empty();
    t.versiebeheer = vbs && vbs->geefSoort() != 0;
    if (t.rij) t.urlCel = accountsLijst->OnGetItemText(geselecteerdeRij, 6);
    return t;
}

bool SorvekVenster::isIngeschakeld(int id, const Toestand& t) {
    if (id >= wxID_FILE1 && id <= wxID_FILE9) return geenDatabase(t);
    switch (id) {
        case ID_SCHAKELSLECHTSLEZEN:
            return schakelSlechtsLezen(t);
        case ID_VERKRIJGTOEGANG:
        case wxID_SAVEAS:
        case wxID_CLOSE:
        case ID_TOONDATABASEBESTAND:
        case ID_TOONLOGBOEK:
        case ID_TOONAPPLICATIEINFO:
        case ID_DUBBELKLIKTOON:
        case ID_DUBBELKLIKBEWERK:
        case ID_ZETAUTOLOGOUT:
            return databaseOpen(t);
        case wxID_NEW:
        case ID_SORVEKTEMPDB:
        case wxID_OPEN:
        case ID_OPENDBSLECHTSLEZEN:
            return geenDatabase(t);
        case wxID_REFRESH:
        case ID_ZOEKVELD:
        case ID_VERSLEUTELBESTAND:
        case ID_ONTSLEUTELBESTAND:
        case ID_GEBRUIKKOMPRESSIE:
        case ID_VERANDERHOOFDWACHTWOORD:
            return ontgrendeld(t);
        case wxID_UNDO:
        case ID_COMMIT:
        case ID_COMMITDATABASE:
            return undo(t);
        case wxID_EXIT:
            return exit(t);
        case wxID_ADD:
            return add(t);
        case ID_BEWERKACCOUNT:
        case wxID_DUPLICATE:
            return bewerkAccount(t);
        case wxID_DELETE:
        case ID_VERPLAATSITEM:
            return wijzigRijen(t);
        case ID_KOPIEERLOGIN:
        case ID_KOPIEERWACHTWOORD:
        case ID_KOPIEERSLEUTELVELD2:
        case ID_KOPIEERGEHELEACCOUNT:
            return kopieer(t);
        case ID_TOONKOMMENTAAR:
        case ID_TOONWACHTWOORDEN:
            return eenRij(t);
        case ID_OPENURL:
            return openUrl(t);
        case ID_ZOEKCRITERIA:
        case ID_ZOEKEXACT:
        case wxID_CLEAR:
            return clear(t);
        case ID_EXPORTDUMPBESTAND:
        case ID_EXPORTEERCSVBESTAND:
        case ID_VERZAMELINGENLIJST:
            return ontgrendeldOpen(t);
        case ID_IMPORTDUMPBESTAND:
        case ID_IMPORTEERCSVBESTAND:
            return ontgrendeldSchrijfbaar(t);
        case ID_MAAKSCHOONDATABASE:
        case ID_VOEGTOEVERZAMELING:
        case ID_VERWIJDERVERZAMELING:
        case ID_VERANDERVERZAMELING:
            return ontgrendeldOpenSchrijven(t);
        case ID_VEILIGMODE:
            return veiligMode(t);
        case ID_VBSSTATUS:
        case ID_VBSUPDATE:
        case ID_VBSCOMMIT:
        case ID_VBSREVERT:
        case ID_VBSCUSTOM:
        case ID_AUTOVBS:
            return versiebeheer(t);
        default:
            return true;  // about, update check, language, web site, version-control choice, 10066
    }
}

void SorvekVenster::OnOpdrachtUpdate(wxUpdateUIEvent& event) {
    const Toestand t = geefToestand();
    const int id = event.GetId();
    if (id == ID_TOONWACHTWOORDEN) {
        if (t.ontgrendeld) {
            const wxString label = toonWachtwoorden.isStand(0) ? _("Show passwords") : _("Hide passwords");
            if (toonWachtwoordenKnop->GetLabel() != label) toonWachtwoordenKnop->SetLabel(label);
        } else
            toonWachtwoorden.zetUit();
    } else if (id == ID_GEBRUIKSECRETSTORE) {
        // The mark follows the application's flag: an empty key ring can
        // switch the use off behind the menu's back.
        event.Check(app->isSecretStoreToegestaan());
    }
    const bool aan = isIngeschakeld(id, t);
    if (!aan) laatFocusNietOpUitgeschakeld(event.GetEventObject());
    event.Enable(aan);
}

void SorvekVenster::laatFocusNietOpUitgeschakeld(wxObject* besturing) {
    // GTK leaves the focus on a control that becomes disabled, and a disabled
    // control gets no keys: the window's char hook never saw them, so after
    // closing the database from the Access button Ctrl+N went to the first
    // menu item carrying it, the disabled Add account.
    auto* venster = dynamic_cast<wxWindow*>(besturing);
    wxWindow* focus = FindFocus();
    if (!venster || !focus || venster == accountsLijst) return;
    if (focus != venster && !venster->IsDescendant(focus)) return;
    geefFocusAanBruikbareBesturing();
}

void SorvekVenster::houdFocusBruikbaar() {
    // A control disabled while a message box had the keyboard (the Access
    // button behind "retain the unlocked state?") loses the focus to nothing:
    // GTK drops the window's focus widget, the box gives it no focus back,
    // and keys then reach neither a control nor the char hook (Ctrl+N went
    // to the disabled Add account, Tab showed no focus anywhere).
    if (!IsActive()) return;
    wxWindow* focus = FindFocus();
    if (focus && (wxGetTopLevelParent(focus) != this || focus->IsEnabled())) return;
    geefFocusAanBruikbareBesturing();
}

namespace {
// The first control under `ouder` that is shown, enabled and takes the
// focus from the keyboard.
wxWindow* eersteBruikbare(wxWindow* ouder) {
    for (wxWindow* kind : ouder->GetChildren()) {
        if (kind->IsTopLevel() || !kind->IsShownOnScreen() || !kind->IsEnabled()) continue;
        if (kind->AcceptsFocusFromKeyboard()) return kind;
        if (wxWindow* binnen = eersteBruikbare(kind)) return binnen;
    }
    return nullptr;
}
}  // namespace

void SorvekVenster::geefFocusAanBruikbareBesturing() {
    // The list takes the keys a user types next (arrows, Tab, the window's
    // shortcuts through the char hook); any control that takes keys will do
    // when it cannot.
    if (accountsLijst->IsEnabled() && accountsLijst->IsShownOnScreen()) {
        accountsLijst->SetFocus();
        return;
    }
    if (wxWindow* ander = eersteBruikbare(this)) ander->SetFocus();
}

void SorvekVenster::OnMenuHighlight(wxMenuEvent& event) { event.Skip(); }
