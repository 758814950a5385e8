// The account commands of the main window: add, edit, duplicate, delete
// and move to another collection. The store checks, encrypts, writes and
// keeps the log book; the window asks the user, orders the calls, groups a
// delete or a move into one transaction (one Undo reverts it whole),
// refreshes the list and reports.
#include "toepassing/vensters/sorvekVenster.h"
#include "toepassing/vensters/klokPauze.h"

#include <wx/listbox.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"
#include "toepassing/vensters/geheimAccount.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/vensterDiensten.h"

using sorvekvenster::GeheimAccount;

namespace {
wxString geciteerd(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }

void meldFout(const wxString& tekst) { DesktopFunkties::wxErrorVeilig(tekst); }

// Whether the database holds the rows of a delete or move in one
// transaction (the pending change, or safe mode's savepoint).
bool houdtEenTransaktie(Sorvek& app) {
    return app.heeftOpenTransaktie() || app.geefTransaktieModus() == SQLite3Basis::modusSavepoints;
}
}  // namespace

AccountRecord SorvekVenster::rijSleutel(long rij) const {
    return AccountRecord(accountsLijst->OnGetItemText(rij, 5), accountsLijst->OnGetItemText(rij, 0),
                         accountsLijst->OnGetItemText(rij, 1));
}

bool SorvekVenster::leesGeselecteerdeAccount(AccountRecord& account) {
    const long rij = geefGeldigeGeselecteerdeRij();
    if (rij == -1) return false;
    const AccountRecord sleutel = rijSleutel(rij);
    account = app->geefAccount(sleutel.verzameling, sleutel.label, sleutel.login);
    // The store's default record (no secret fields) means: no such account.
    if (account.sleutelvelden.GetCount() != static_cast<size_t>(aantalSleutelvelden)) {
        meldFout(_("The selected account is no longer in the database:") + geciteerd(sleutel.label));
        return false;
    }
    return true;
}

void SorvekVenster::OnAddClick(wxCommandEvent& event) {
    KlokPauze pauze(*this);
    const AccountRecord voorbeeld(verzamelingenLijst->GetStringSelection(), zoekTekst, wxEmptyString);
    GebeurtenisIngaveDialog dialoog(this, app);
    dialoog.vulVerzamelingen(app->geefVerzamelingNamen());
    dialoog.leesInstellingen(configuratie);
    dialoog.zetAccount(voorbeeld, true);
    if (dialoog.ShowModal() != wxID_OK) return;

    GeheimAccount nieuw(dialoog.geefAccount());
    AccountRecord& account = nieuw.account;
    if (app->bestaatAccount(account)) {
        meldFout(_("This account cannot be added, since it is not unique.An existing account has the same key "
                   "parameters as this account."));
        return;
    }
    if (app->versleutel(account) != 0) return;  // the store has reported it
    const unsigned long verliesVoor = app->geefVerliesNummer();
    const bool toegevoegd = app->voegToe(account, true) == 0;
    // A failed commit may have taken earlier changes along: the list shows
    // what is really stored.
    verversLijst();
    // A loss met on the way (the refill's read on a full disk) has said what
    // was lost and set the status: the change is not called stored.
    if (app->geefVerliesNummer() != verliesVoor) return;
    if (toegevoegd)
        zetStatusTekst(_("The addition of") + geciteerd(account.label) + _("was succesful."));
    else
        meldFout(_("The addition of") + geciteerd(account.label) + _("was unsuccesful."));
}

void SorvekVenster::OnBewerkAccountIDClick(wxCommandEvent& event) {
    if (app->geefBotan().isWachtwoordGezet() != 1) return;
    KlokPauze pauze(*this);
    AccountRecord opgeslagen;
    if (!leesGeselecteerdeAccount(opgeslagen)) return;
    const wxString oudLabel = geciteerd(opgeslagen.label);

    // The form shows the plain secrets. When any of them cannot be
    // decrypted the edit stops: the failure text must never be shown as a
    // password nor saved in its place.
    GeheimAccount oud(opgeslagen);
    if (app->ontsleutel(oud.account) == 2) {
        meldFout(_("The modification of") + oudLabel + _("was unsuccesful."));
        return;
    }

    GebeurtenisIngaveDialog dialoog(this, app);
    dialoog.vulVerzamelingen(app->geefVerzamelingNamen());
    dialoog.leesInstellingen(configuratie);
    dialoog.zetAccount(oud.account, true);
    const int antwoord = dialoog.ShowModal();
    GeheimAccount nieuw(dialoog.geefAccount());

    const unsigned long verliesVoor = app->geefVerliesNummer();
    if (antwoord == wxID_DUPLICATE) {
        // The form's record becomes a new account; the edited one stays.
        const bool toegevoegd =
            app->versleutel(nieuw.account) == 0 && app->voegToe(nieuw.account, true) == 0;
        verversLijst();
        if (app->geefVerliesNummer() != verliesVoor) return;
        if (toegevoegd) zetStatusTekst(_("The duplication of") + oudLabel + _("was succesful."));
    } else if (antwoord == wxID_OK) {
        if (app->versleutel(nieuw.account) != 0) return;
        // The row is found by the stored record's key.
        const bool vervangen = app->vervang(opgeslagen, nieuw.account, true, true) == 0;
        verversLijst();
        if (app->geefVerliesNummer() != verliesVoor) return;
        if (vervangen)
            zetStatusTekst(_("The modification of") + oudLabel + _("was succesful."));
        else
            meldFout(_("The modification of") + oudLabel + _("was unsuccesful."));
    }
}

void SorvekVenster::OnDuplicateClick(wxCommandEvent& event) {
    KlokPauze pauze(*this);
    const long rij = geefGeldigeGeselecteerdeRij();
    if (rij == -1) return;
    // The list's copy: the encrypted blocks go into the duplicate as they
    // are, nothing is decrypted.
    AccountRecord kopie = accountsLijst->geefAccount(rij);
    wxString label;
    if (VensterDiensten::huidige().tekstInvoer(
            this,
            _("You want to duplicate the account with label") + geciteerd(kopie.label) + ".\n" +
                _("Please enter a new and different label for the duplicate version."),
            _("Please enter a string"), kopie.label + "_" + _("duplicate"), label) != wxID_OK)
        return;
    kopie.label = label;
    const unsigned long verliesVoor = app->geefVerliesNummer();
    // An existing key is refused by the table's unique key; the store reports it.
    const bool toegevoegd = app->voegToe(kopie, true) == 0;
    verversLijst();
    if (app->geefVerliesNummer() != verliesVoor) return;  // the loss is said
    if (toegevoegd)
        zetStatusTekst(_("The addition of") + geciteerd(label) + _("was succesful."));
    else
        meldFout(_("The addition of") + geciteerd(label) + _("was unsuccesful."));
}

void SorvekVenster::OnDeleteClick(wxCommandEvent& event) {
    std::vector<AccountRecord> sleutels;
    for (long rij : geefGeselecteerdeItems())
        if (accountsLijst->isRij(rij)) sleutels.push_back(rijSleutel(rij));
    if (sleutels.empty()) return;

    // One transaction for all rows: one Undo brings them all back. When the
    // previous change cannot be committed (reported), nothing is removed.
    if (app->startTransaktie() != 0) {
        verversLijst();
        meldFout(_("The removal of one or more accounts was unsuccessful."));
        return;
    }
    bool mislukt = false;
    const bool eenTransaktie = houdtEenTransaktie(*app);
    for (const AccountRecord& sleutel : sleutels) {
        if (app->verwijder(sleutel, false) == 0) {
            wxLogMessage("%s", _("The removal of") + geciteerd(sleutel.label) + _("was executed successfully."));
        } else {
            meldFout(_("The removal of") + geciteerd(sleutel.label) + _("was unsuccessful."));
            mislukt = true;
            // SQLite undid the whole transaction (a full disk): the rest
            // would each be committed at once, outside it.
            if (eenTransaktie && !houdtEenTransaktie(*app)) break;
        }
    }
    geselecteerdeRij = -1;
    sorteerKolom = 0;
    // A loss refreshes the window and names what was lost in the status.
    if (volgVerlies()) {
        herstartTimer();
        return;
    }
    verversLijst();
    if (!mislukt) zetStatusTekst(_("The removal of one or more accounts was succesful."));
    herstartTimer();
}

void SorvekVenster::OnVerplaatsItemNaarAndereVerzamelingIDClick(wxCommandEvent& event) {
    if (app->geefBotan().isWachtwoordGezet() != 1) return;
    KlokPauze pauze(*this);
    wxArrayString namen = app->geefVerzamelingNamen();
    if (namen.GetCount() < 2) {
        wxLogWarning("%s", _("You have fewer than two collections in your database.You need at least two "
                             "collections to move an account!"));
        return;
    }
    if (!huidigeVerzameling.empty()) {
        const int plaats = namen.Index(huidigeVerzameling);
        if (plaats != wxNOT_FOUND) namen.RemoveAt(static_cast<size_t>(plaats));
    }
    wxString doel;
    if (VensterDiensten::huidige().enkeleKeuze(
            this, _("Please select the collection you wish to move the selected account or accounts to."),
            _("Select a different collection:"), namen, doel) != wxID_OK)
        return;

    std::vector<AccountRecord> sleutels;
    for (long rij : geefGeselecteerdeItems())
        if (accountsLijst->isRij(rij)) sleutels.push_back(rijSleutel(rij));

    // One transaction for all rows: one Undo moves them all back. When the
    // previous change cannot be committed (reported), nothing is moved.
    if (app->startTransaktie() != 0) {
        verversLijst();
        meldFout(_("Moving one or more accounts was unsuccessful."));
        return;
    }
    bool mislukt = false;
    const bool eenTransaktie = houdtEenTransaktie(*app);
    for (const AccountRecord& sleutel : sleutels) {
        const wxString kop = _("The modification of") + geciteerd(sleutel.label + ":" + sleutel.login);
        const AccountRecord account = app->geefAccount(sleutel.verzameling, sleutel.label, sleutel.login);
        if (account.sleutelvelden.GetCount() != static_cast<size_t>(aantalSleutelvelden)) {
            meldFout(kop + _("was unsuccesful. This entry is skipped."));
            mislukt = true;
            continue;
        }
        if (account.verzameling == doel) {
            wxLogWarning("%s",
                         kop + " : " + _("The new collection is the same as the old one! Moving the account is aborted."));
            continue;
        }
        AccountRecord verplaatst(account);
        verplaatst.verzameling = doel;
        if (app->vervang(account, verplaatst, true, false) == 0) {
            wxLogMessage("%s", kop + _("was succesful."));
        } else {
            meldFout(kop + _("was unsuccesful. This entry is skipped."));
            mislukt = true;
            if (eenTransaktie && !houdtEenTransaktie(*app)) break;
        }
    }
    if (volgVerlies()) return;
    verversLijst();
    if (!mislukt) zetStatusTekst(_("Moving one or more accounts was done succesfully."));
}
