// Commands of the main window that show something and change no data:
// reveal or hide the secrets of the selected row, show its remarks, open
// its web address, and the application information.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/log.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVragen.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/geheimAccount.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/toonKommentaarDialoog.h"
#include "toepassing/vensters/vensterDiensten.h"

using sorvekvenster::GeheimAccount;

namespace {
wxString geciteerd(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }
}  // namespace

// Without a valid selected row the reveal switch keeps its state, yet the list is still handed row
// -1 and the timer still restarts. Only a real row flips the switch, so the state passed on is the
// one after the flip.
void SorvekVenster::OnToonWachtwoordenIDClick(wxCommandEvent& event) {
    const long rij = geefGeldigeGeselecteerdeRij();
    if (rij != -1) toonWachtwoorden.wissel();
    accountsLijst->zetOnthuldeRij(toonWachtwoorden.isAan() ? 1 : 0, rij);
    // Column fitting comes after the reveal state is set, because the widths follow the text the
    // cells show at that moment.
    if (rij != -1) {
        // The columns fit the row's cells as they read now (plain or masked).
        accountsLijst->pasKolommenAan();
        accountsLijst->RefreshItem(rij);
    }
    herstartTimer();
}

// Works on a second record that carries the identifying fields and the remark, so decrypting it
// cannot touch the passwords of the stored one.
void SorvekVenster::OnToonKommentaarIDClick(wxCommandEvent& event) {
    AccountRecord opgeslagen;
    if (!leesGeselecteerdeAccount(opgeslagen)) return;
    // Only the remarks are decrypted; the passwords stay as stored.
    GeheimAccount kommentaar(AccountRecord(opgeslagen.verzameling, opgeslagen.label, opgeslagen.login));
    kommentaar.account.commentaar = opgeslagen.commentaar;
    // The flag has to travel with the text: the test below decides by it whether to decrypt. A
    // failed decryption is logged and the viewer still opens, with what the remark field then
    // holds.
    kommentaar.account.commentaarVersleuteld = opgeslagen.isCommentaarVersleuteld();
    if (kommentaar.account.isCommentaarVersleuteld() && app->ontsleutel(kommentaar.account) != 0)
        wxLogError("%s", _("Decryption failed."));
    ToonKommentaarDialoog viewer(this, kommentaar.account.commentaar, 10000, _("Comment"), wxDefaultPosition,
                                 wxSize(400, 300),
                                 wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    // The modal call returns once the viewer is closed, so the local record outlives the dialog
    // that shows its remark.
    viewer.ShowModal();
}

wxString SorvekVenster::maakBrowserAdres(const wxString& url) {
    const wxString adres = wxString(url).Trim(true).Trim(false);
    if (adres.empty()) return wxString();
    // A scheme is letters, digits, "+", "-" and "." before a colon; a colon
    // followed by a digit is a port after a host name, not a scheme.
    static const wxRegEx schema("^([A-Za-z][A-Za-z0-9+.-]*):([^0-9].*)?$");
    // The match must run first, since GetMatch reads the groups it found.
    if (!schema.Matches(adres)) return "https://" + adres;
    const wxString naam = schema.GetMatch(adres, 1).Lower();
    const wxString rest = schema.GetMatch(adres, 2);
    if ((naam == "http" || naam == "https") && rest.StartsWith("//") && rest.length() > 2) return adres;
    return wxString();
}

void SorvekVenster::OnOpenURLIDClick(wxCommandEvent& event) {
    AccountRecord account;
    if (!leesGeselecteerdeAccount(account)) return;
    const wxString label = geciteerd(account.label);
    const wxString adres = maakBrowserAdres(account.url);
    if (adres.empty()) {
        DesktopFunkties::wxErrorVeilig(_("Only http and https addresses are opened in a webbrowser. Refused:") +
                                       geciteerd(account.url));
        return;
    }
    if (!VensterDiensten::huidige().openInBrowser(adres)) {
        DesktopFunkties::wxErrorVeilig(_("The webbrowser could not be started for") + geciteerd(adres));
        return;
    }
    zetStatusTekst(label + _("URL opened in a webbrowser"));
}

void SorvekVenster::OnToonApplicatieInfoIDClick(wxCommandEvent& event) {
    wxBusyCursor bezig;
    wxString grootte = _("Not available");
    const wxFileName bestand = app->geefDBPad();
    if (!app->isWerkgeheugenDB() && bestand.FileExists()) {
        const wxULongLong bytes = bestand.GetSize();
        // An unreadable or zero size keeps the "Not available" text. Units step by 1024 with one
        // decimal: 1536 bytes reads as 1.5 KB.
        if (bytes != wxInvalidSize && bytes != 0)
            grootte = wxFileName::GetHumanReadableSize(bytes, grootte, 1, wxSIZE_CONV_TRADITIONAL);
    }
    const wxString titel = app->geefDBOmschrijving(false) + " " + _("has a size of") + " " + grootte;
    const wxString bericht =
        _("This application is running as the process with ID number") + " " +
        wxString::Format("%lu", static_cast<unsigned long>(wxGetProcessId())) + " " + _("on the computer known as") +
        " " + app->geefVolledigeHostNaam() + "." + "\n" + _("Your system is known as") + " " +
        app->geefOSBeschrijving() + ".";
    DesktopVragen::huidige().berichtVenster(this, bericht, titel, wxOK | wxCENTRE | wxICON_INFORMATION);
}
