// The clipboard commands of the main window: the login, the main password,
// the second field or the whole account of the selected row as text. A
// secret that cannot be decrypted is never copied.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/geheimAccount.h"
#include "toepassing/vensters/vensterDiensten.h"

using sorvekvenster::GeheimAccount;

namespace {
wxString geciteerd(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }
}  // namespace

void SorvekVenster::OnKopieerLoginIDClick(wxCommandEvent& event) {
    AccountRecord account;
    if (!leesGeselecteerdeAccount(account)) return;
    if (VensterDiensten::huidige().naarKlembord(account.login) != 0) {
        wxLogWarning("%s", _("Could not paste the requested login to the clipboard."));
        return;
    }
    herstartTimer();
    zetStatusTekst(geciteerd(account.label) + _("login field") + " " + _("copied to clipboard"));
}

namespace {
// Copies one secret field of the selected account. Only that field is
// decrypted, so a failure in another field does not stop it, and a field
// that fails to decrypt is never copied (its failure text is no password).
void kopieerSleutelveld(SorvekVenster& venster, Sorvek& app, int veld, const wxString& veldNaam) {
    AccountRecord opgeslagen;
    if (!venster.leesGeselecteerdeAccount(opgeslagen)) return;
    GeheimAccount enkel(AccountRecord(opgeslagen.verzameling, opgeslagen.label, opgeslagen.login));
    enkel.account.zetSleutelveld(veld, opgeslagen.geefSleutelveld(veld));
    if (app.ontsleutel(enkel.account) == 2) {
        wxLogWarning("%s", _("Could not paste the requested password to the clipboard."));
        return;
    }
    // An empty field holds only its placeholder text (stored encrypted like
    // any other text), which is no secret: the clipboard keeps what it had.
    if (!enkel.account.isSleutelveldIngevuld(veld)) {
        venster.zetStatusTekst(geciteerd(opgeslagen.label) + veldNaam + " " + _("is empty: nothing was copied"));
        return;
    }
    if (VensterDiensten::huidige().naarKlembord(enkel.account.geefSleutelveld(veld)) != 0) {
        wxLogWarning("%s", _("Could not paste the requested password to the clipboard."));
        return;
    }
    venster.herstartTimer();
    venster.zetStatusTekst(geciteerd(opgeslagen.label) + veldNaam + " " + _("copied to clipboard"));
}
}  // namespace

void SorvekVenster::OnKopieerWachtwoordIDClick(wxCommandEvent& event) {
    kopieerSleutelveld(*this, *app, 0, _("password"));
}

void SorvekVenster::OnKopieerSleutelveld2IDClick(wxCommandEvent& event) {
    kopieerSleutelveld(*this, *app, 1, _("second encoded field"));
}

void SorvekVenster::OnKopieerGeheleAccountNaarKlembordIDClick(wxCommandEvent& event) {
    GeheimAccount geheim;
    if (!leesGeselecteerdeAccount(geheim.account)) return;
    // 5: the account holds nothing encrypted, which is no failure.
    const int ontsleuteld = app->ontsleutel(geheim.account);
    if (ontsleuteld != 0 && ontsleuteld != 5) {
        wxLogWarning("%s", _("Could not paste this account to the clipboard."));
        return;
    }
    wxString tekst = geheim.account.geefDumpTekst();
    const int resultaat = VensterDiensten::huidige().naarKlembord(tekst);
    Geheim::wisTekst(tekst);
    if (resultaat != 0) {
        wxLogWarning("%s", _("Could not paste this account to the clipboard."));
        return;
    }
    herstartTimer();
    zetStatusTekst(geciteerd(geheim.account.label) + _("copied to clipboard"));
}
