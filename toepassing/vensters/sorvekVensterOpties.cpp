// The options of the Application menu (the time-out clock and the use of the
// credential store) and the commands about the program: about box, update
// information, the maker's web site and the interface language.
#include "toepassing/vensters/sorvekVenster.h"
#include "toepassing/vensters/klokPauze.h"

#include <wx/icon.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/h/productInfo.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekAfbeeldingen.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "toepassing/vensters/vensterDiensten.h"

using namespace sorvekvenster;

#ifndef SORVEK_WEBADRES
// Used unless the build defines the macro itself; the #ifndef lets a compiler option replace it
// without touching this code.
#define SORVEK_WEBADRES "https://www.velmora.com/sorvek/"
#endif
#ifndef SORVEK_DOWNLOADADRES
#define SORVEK_DOWNLOADADRES "https://www.velmora.com/sorvek/download/"
#endif

namespace {

// The string is built on the first call and lives until the program ends, so the returned
// reference stays valid and no other static initialiser can meet it unbuilt.
const wxString& webAdres() {
    static const wxString adres(SORVEK_WEBADRES);
    return adres;
}

const wxString& downloadAdres() {
    static const wxString adres(SORVEK_DOWNLOADADRES);
    return adres;
}

void openInBrowser(const wxString& adres) {
    // The busy cursor lasts as long as this object, so it covers the whole call below and is
    // restored on return.
    wxBusyCursor bezig;
    VensterDiensten::huidige().openInBrowser(adres);
}

}  // namespace

// Handles both directions of the check item. Switching on first asks for the period, and leaving
// that question without OK turns the request into switching off. Both paths then meet at the same
// code that sets the clock and saves the result, so the period must be set before the clock is
// switched.
void SorvekVenster::OnZetAutoLogoutIDClick(wxCommandEvent& event) {
    bool aan = event.IsChecked();
    if (aan) {
        long minuten = 0;
        // The counter's maximum is one less than its number of ticks, with ten ticks to a minute:
        // a maximum of 99 gives (99 + 1) / 10 = 10 minutes as the proposed value. A remainder is
        // dropped.
        const long huidig = static_cast<long>((aftelTeller.geefMaximum() + 1) / 10);
        if (VensterDiensten::huidige().getalInvoer(
                this,
                _("Please enter the time-out period after which access to the database will be closed "
                  "automatically."),
                _("Number of minutes:"), _("Automatic log out timer"), huidig,
                autoLogoutMinuutMinimum, autoLogoutMinuutMaximum, minuten) == wxID_OK)
            aftelTeller.zetAantal(geefAutoLogoutTikken(minuten * 10));
        else {
            // The toolkit has already ticked the item when this handler runs, so the tick is taken
            // back by hand. The counter keeps its earlier period.
            aan = false;
            menuBalk->Check(ID_ZETAUTOLOGOUT, false);
        }
    }
    aftelTeller.schakel(aan);
    schakelAutoLogout(aan);
    // The choice is kept at once, not only when the window closes normally.
    configuratie->Write("/Operationeel/AutoLoguit", static_cast<long>(aftelTeller.geefMaximum() + 1));
    // Read back from the counter rather than taken from the menu event, which still says checked
    // after a cancelled question.
    configuratie->Write("/Operationeel/AutoLoguitAktief", aftelTeller.isIngeschakeld());
    configuratie->Flush();
}

// Serves two menu items: the id decides, and true is stored for editing, false for showing the
// passwords.
void SorvekVenster::OnDubbelKlikIDClick(wxCommandEvent& event) {
    const bool bewerk = event.GetId() == ID_DUBBELKLIKBEWERK;
    configuratie->Write("/Configuratie/Gui/DubbelKlikAktie", bewerk);
    configuratie->Flush();
    SetStatusText(bewerk ? _("A double click on an account now edits it.")
                         : _("A double click on an account now shows its passwords."),
                  1);
}

// Only the setting is stored here; no file is touched by the click.
void SorvekVenster::OnGebruikKompressieIDClick(wxCommandEvent& event) {
    configuratie->Write("/Operationeel/BestandEnkryptieMetKompressie", event.IsChecked());
    configuratie->Flush();
    SetStatusText(event.IsChecked() ? _("Files are now protected and restored with compression.")
                                    : _("Files are now protected and restored without compression."),
                  1);
}

// The question about the stored password comes up only when the use goes from allowed to not
// allowed. Whatever the answer, the new choice is applied and saved.
void SorvekVenster::OnGebruikSecretStoreIDClick(wxCommandEvent& event) {
    const bool aan = event.IsChecked();
    if (!aan && app->isSecretStoreToegestaan()) {
        const int antwoord = vraagJaNee(
            _("Your current Sorvek authentication password probably resides in the computer login system.") + "\n" +
                _("Would you like to delete it so it cannot be abused by any intruding parties?"),
            _("Delete the stored authentication data"), wxYES_NO | wxICON_QUESTION);
        // The deletion runs only after Yes, and its message appears only when the call returns 0.
        if (antwoord == wxID_YES && app->verwijderUitOSSleutelBibliotheek() == 0)
            wxLogMessage("%s", _("Your Sorvek authentication password was deleted in the computer login management."));
    }
    app->zetSecretStoreToegestaan(aan);
    // Switched on again: the next unlock saves the password it is given,
    // even when the key ring is still empty.
    secretStoreNetAangezet = aan;
    wxConfigBase* c = configuratie;
    // Both values come from the application object after the switch above, so the settings match
    // what it now holds.
    c->Write("/Operationeel/GebruikSecretStoreAlGevraagd", app->isSecretStoreGevraagd());
    c->Write("/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan", app->isSecretStoreToegestaan());
    c->Flush();
}

// The lambda fills the list on the first call only; callers get their own copy.
wxArrayString SorvekVenster::geefOverRegels() {
    static const wxArrayString regels = [] {
        wxArrayString r;
        r.Add(_("SQlite  - the most widely used database in the world."));
        r.Add(_("Botan   - the best crypto library in the world."));
        return r;
    }();
    return regels;
}

wxString SorvekVenster::geefWebAdres() { return webAdres(); }
wxString SorvekVenster::geefDownloadAdres() { return downloadAdres(); }

void SorvekVenster::OnAboutClick(wxCommandEvent&) {
    // Needs its name: an unnamed temporary would be destroyed at the end of this statement, before
    // the about box is shown.
    const KlokPauze pauze(*this);
    // The program's own icon: without one the toolkit's box shows the
    // theme's "image-missing" picture.
    app->toonOver(webAdres(), GetIconResource(sorvekafbeeldingen::productIkoon), geefOverRegels());
}

// Builds the text from its arguments and the translations alone, without showing anything.
wxString SorvekVenster::maakUpdateBericht(const ProductInfo& product, const wxString& platform) {
    return _("Sorvek does not contain any networking or filesharing functionality, because we believe that a "
             "password manager should be a standalone product without any even remotely possible compromising parts "
             "that could lead to information sharing without the user's consent.") +
           "\n" + _("Please visit the Velmora web site to see whether a newer version of Sorvek exists.") + "\n\n" +
           _("You are running the following version:") + "\n" + product.geefNaam() +
           DesktopFunkties::tussenSpaties(_("version")) + DesktopAppBasis::versieNaarTekst(product.geefVersie()) +
           "\n" + platform + "\n\n" + _("Do you want to visit the website in your default web browser?");
}

// Looks nothing up: it shows the running version and leaves the comparison to the user, opening
// the download page only after Yes.
void SorvekVenster::OnControleerUpdatesIDClick(wxCommandEvent&) {
    static const ProductInfo product = app->maakProductInfo();
    const int antwoord =
        vraagJaNee(maakUpdateBericht(product, app->geefPlatformOmschrijving(false)), _("Sorvek update information"),
                   wxYES_NO | wxICON_QUESTION);
    if (antwoord == wxID_YES) openInBrowser(downloadAdres());
}

void SorvekVenster::OnWebsiteIDClick(wxCommandEvent&) { openInBrowser(webAdres()); }

void SorvekVenster::OnWijzigTaalIDClick(wxCommandEvent&) {
    // -1 means no row, so geefToestand() reports none and the commands that need a row are
    // disabled. It is cleared before the language choice starts.
    geselecteerdeRij = -1;
    app->kiesTaal();
}
