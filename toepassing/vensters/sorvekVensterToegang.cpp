// Unlocking and locking the accounts, and starting a freshly opened
// database. The accounts are unlocked while the field cipher holds the master
// password; a password is taken only when it fits the stored hash and the
// open database. Where the open database holds a hash, it decides: a password
// it refuses is never stored, neither in the configuration nor in the key ring.
#include "toepassing/vensters/sorvekVenster.h"

#include <algorithm>
#include <string>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/ansiCodePagina.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "toepassing/vensters/toonKommentaarDialoog.h"
#include "desktop/support/geheim.h"

using namespace sorvekvenster;

namespace {
const int maximumPogingen = Sorvek::maximumPogingen;
const long vraagStijl = wxYES_NO | wxICON_QUESTION | wxICON_EXCLAMATION | wxCENTRE;

}  // namespace

void SorvekVenster::OnVerkrijgToegangIDClick(wxCommandEvent& event) {
    verkrijgToegang(event);
    // After five refusals the window has been destroyed: nothing more to show.
    if (wxTheApp && wxTheApp->IsScheduledForDestruction(this)) return;
    toonToegangStatus();
    if (app->geefBotan().isWachtwoordGezet() == 1) {
        verversLijst();
        SetStatusText(app->geefDBPadOmschrijving(), 2);
    } else {
        SetStatusText(app->geefDBOmschrijving(true), 2);
    }
    accountsLijst->Refresh();
}

void SorvekVenster::verkrijgToegang(wxCommandEvent& event) {
    DesktopBotan& botan = app->geefBotan();
    // A configuration without a hash beside a database that holds one is no
    // first use: the database's password is asked for.
    if (!botan.heeftWachtwoordHash() && !app->heeftDatabaseHash())
        eersteGebruik();
    else if (botan.isWachtwoordGezet() == 1)
        vergrendel();
    else
        ontgrendel(event);
}

void SorvekVenster::vergrendel() {
    app->geefBotan().wisWachtwoord();
    wisVersnipperaar();
    // Nothing decrypted stays on screen: toonToegangStatus, which follows
    // every lock, closes the remark viewers, ends the reveal and empties
    // the list.
    statusBalk->SetForegroundColour(donkerBlauw);
    SetStatusText(_("The master password is uninitialized. Passwords cannot be decoded."), 1);
    statusBalk->Refresh();
}

void SorvekVenster::ontgrendelMet(const wxString& wachtwoord) {
    app->geefBotan().zetWachtwoord(wachtwoord);
    maakVersnipperaar(wachtwoord);
}

bool SorvekVenster::databaseWeigert(const wxString& wachtwoord) {
    // Checked against the database's own hash, whatever the configuration
    // holds (or whether it holds one).
    return app->controleerTegenDatabase(wachtwoord) == 2;
}

int SorvekVenster::toetsWachtwoord(const wxString& wachtwoord) {
    DesktopBotan& botan = app->geefBotan();
    if (botan.controleerWachtwoord(wachtwoord) == 0)
        return app->controleerTegenDatabase(wachtwoord, botan.geefWachtwoordHash()) == 2 ? 2 : 0;
    // A password that fits only the open database is taken as well: the
    // configuration then still holds the hash of a change that never
    // reached the database, or lost the one that did, or none.
    return app->neemDatabaseWachtwoordOver(wachtwoord) == 0 ? 0 : 1;
}

void SorvekVenster::vergeetOpgeslagenWachtwoord(const wxString& waarom, wxString& notitie) {
    // A refused password stays out of the key ring: left there it would be
    // tried (and refused) at every unlock.
    const bool vergeten = app->verwijderUitOSSleutelBibliotheek() == 0;
    wxLogWarning(
        "%s", waarom + " " +
                  (vergeten ? _("It was removed from the key chain.") : _("It will not be used.")));
    notitie = waarom + "\n" + _("Please type the master password.") + "\n";
}

bool SorvekVenster::isBruikbaarWachtwoord(const wxString& wachtwoord) {
    GeheimeBytes bytes;
    const bool bruikbaar = AnsiCodePagina::huidige().naarBytes(wachtwoord, bytes.bytes());
    // The cipher reports a password it cannot hold (and makes no hash).
    if (!bruikbaar) app->geefBotan().maakWachtwoordHash(wachtwoord, false);
    return bruikbaar;
}

bool SorvekVenster::neemNieuwMasterPassword(const wxString& wachtwoord) {
    if (!isBruikbaarWachtwoord(wachtwoord)) return false;
    // The hash goes into the configuration at once and into a database that
    // has none yet; then the accounts are unlocked with the password.
    app->zetEersteMasterPassword(wachtwoord);
    maakVersnipperaar(wachtwoord);
    return true;
}

void SorvekVenster::ontgrendel(wxCommandEvent& event) {
    bool nietUitOpslag = true;
    wxString notitie;  // said above the first password entry
    {
        GeheimeTekst opgeslagen;
        const bool toegestaan = app->isSecretStoreToegestaan();
        opgeslagen.neem(app->haalUitOSSleutelBibliotheek());
        // A key ring that did not answer in time (its prompt never showed),
        // or that the user stopped waiting for, was given up: the password
        // is typed, and not saved into the key ring at this unlock, which
        // would wait as long again.
        if (app->isSleutelBibliotheekVerlopen()) {
            nietUitOpslag = false;
            notitie =
                (app->isSleutelBibliotheekGestopt()
                     ? _("You stopped waiting for the system's key ring: please type the master password.")
                     : _("The system's key ring did not answer in time: please type the master password.")) +
                "\n";
        }
        // An empty key ring switches the use off; right after the user
        // switched it on again that would undo the choice before the
        // password typed below could be saved.
        if (opgeslagen.tekst().empty() && secretStoreNetAangezet && toegestaan && !app->isSecretStoreToegestaan())
            app->zetSecretStoreToegestaan(true);
        secretStoreNetAangezet = false;
        if (!opgeslagen.tekst().empty()) {
            const int past = toetsWachtwoord(opgeslagen.tekst());
            if (past == 0) {
                ontgrendelMet(opgeslagen.tekst());
                controleerDatabaseNaOntgrendelen();
                return;
            }
            vergeetOpgeslagenWachtwoord(
                past == 2
                    ? _("The password loaded from the computer's key chain does not fit the open database.")
                    : _("The password loaded from the computer's key chain does not match the most recently "
                        "used password."),
                notitie);
        }
    }

    // Typed passwords that were wrong, or that the user refused to take as the new one.
    int pogingen = 0;
    for (;;) {
        const wxString vraag = notitie + Sorvek::geefMasterPasswordVraag(pogingen);
        notitie.clear();
        GeheimeTekst wachtwoord;
        if (!vraagWachtwoord(vraag, "Enter Password", WachtwoordVragen::wachtwoordDialoog, wachtwoord.tekst())) return;

        // A password that fits the configuration but not the open database
        // unlocks as before, and the database check then closes that
        // database; it is not offered to the key ring.
        const int past = toetsWachtwoord(wachtwoord.tekst());
        if (past != 1) {
            ontgrendelMet(wachtwoord.tekst());
            if (past == 0 && nietUitOpslag && app->magSecretStoreGebruiken() &&
                app->voegToeAanOSSleutelBibliotheek(wachtwoord.tekst()) == 0)
                wxLogMessage("%s",
                             _("Your current master password was added to your computer's key management system."));
            controleerDatabaseNaOntgrendelen();
            break;
        }

        if (app->heeftDatabaseHash()) {
            // The open database has decided (toetsWachtwoord tried the
            // password against its hash): no other password can become the
            // master password, so none is offered. The next entry says that
            // the password was wrong, beside the attempts left.
            notitie = _("The entered password is wrong.") + "\n";
        } else if (
            vraagJaNee(
                _("The entered password does not match the master password most recently used.") +
                    "\n" + _("Do you want to proceed with this new password?"),
                _("The master password is different"), vraagStijl) == wxID_YES) {
            // A new master password must still fit the open database; one it
            // refuses replaces nothing and counts as a refusal.
            if (!databaseWeigert(wachtwoord.tekst())) {
                if (!neemNieuwMasterPassword(wachtwoord.tekst())) return;
                controleerDatabaseNaOntgrendelen();
                break;
            }
            wxLogError("%s",
                       _("The entered password does not fit the open database. It was not taken as the new master "
                         "password."));
        }

        ++pogingen;
        if (pogingen > 2)
            app->doeLogMelding(_("The master password was repeatedly entered wrongly: is this an attempted break-in?"),
                               true);
        if (pogingen >= maximumPogingen) {
            sluitNaTeVeelPogingen(event);
            return;
        }
    }
    statusBalk->Refresh();
}

void SorvekVenster::controleerDatabaseNaOntgrendelen() {
    if (!app->isDBOpen()) return;
    // A database without a hash takes the master password's over; only a
    // different hash closes it.
    if (app->controleerSleutelHash() == 2) {
        app->sluitDB();
        const int antwoord =
            vraagJaNee(_("The current master password wasn't used to encrypt the current database! It has been closed "
                         "immediately.") +
                           "\n" + _("Do you want to open another database instead using the current password?"),
                       _("The current master password could not be used with intended database."), vraagStijl);
        if (antwoord == wxID_YES) {
            wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
            OnOpenClick(open);
        }
        // No (Escape and the close box included), or no other database
        // opened after all (the file chooser cancelled): the accounts lock,
        // and the window shows that no database is open.
        if (!app->isDBOpen()) {
            wxLogError("%s", _("The intended database remains shut."));
            app->geefBotan().wisWachtwoord();
            wisVersnipperaar();
            // The closed database's collections go with it.
            vulVerzamelingen();
        }
    }
    if (app->isDBOpen()) {
        statusBalk->SetForegroundColour(blauw);
        SetStatusText(_("The master password is initialized and ready for usage."), 1);
    }
}

void SorvekVenster::sluitNaTeVeelPogingen(wxCommandEvent& event) {
    wxLogError("%s", _("You failed to enter the right password too many times. Goodbye !"));
    app->doeLogMelding(_("Too many failed unlocking attempts. The application will be shut down now."), true);
    if (app->isDBOpen()) {
        app->geefBotan().wisWachtwoord();
        OnCloseClick(event);
    }
    Destroy();
}

void SorvekVenster::eersteGebruik() {
    const wxString uitleg = _("This is the first time you are using Sorvek.\n\n") +
                            _("Sorvek protects your account passwords with a very strong encryption mechanism "
                              "(AES-256).\n") +
                            _("The encryption will be done on the basis of a master password that is unique.\n\n") +
                            _("Please provide this master password here.\n") + _("Remember it carefully!\n") +
                            _("Each time you start this application, the password must be provided before you gain "
                              "access to the accounts information.\n\n") +
                            _("You will NOT be able to retrieve your data without it later.....");
    GeheimeTekst eerste, tweede;
    if (!vraagWachtwoord(uitleg, _("A master password for protecting your database"), WachtwoordVragen::tekstDialoog,
                         eerste.tekst()))
        return;
    if (!vraagWachtwoord(_("Please provide the password again"), "Input Text", WachtwoordVragen::tekstDialoog,
                         tweede.tekst()))
        return;

    DesktopBotan& botan = app->geefBotan();
    if (eerste.tekst() != tweede.tekst()) {
        wxLogError("%s", _("The two passwords do not match."));
        botan.wisWachtwoord();
        return;
    }
    // The first master password must fit a database that already has one.
    if (databaseWeigert(eerste.tekst())) {
        wxLogError("%s", _("The entered password does not fit the open database. It was not taken as the new master "
                           "password."));
        return;
    }
    if (!neemNieuwMasterPassword(eerste.tekst())) return;
    if (app->voegToeAanOSSleutelBibliotheek(eerste.tekst()) == 0) {
        const wxString klaar = _("The master password is initialized and ready for usage.");
        app->doeLogMelding(klaar, true);
        SetStatusText(klaar, 1);
        wxLogMessage("%s", _("The new password was set succesfully."));
        statusBalk->SetForegroundColour(blauw);
    }
    controleerDatabaseNaOntgrendelen();
}

void SorvekVenster::toonToegangStatus() {
    const bool ontgrendeld = app->geefBotan().isWachtwoordGezet() == 1;
    toegangKnop->SetValue(ontgrendeld);
    const wxString label = ontgrendeld ? _("Unlocked") : _("Unlock");
    if (toegangKnop->GetLabel() != label) {
        toegangKnop->SetLabel(label);
        herschikPaneel(toegangKnop);
    }
    toegangPaneel->SetBackgroundColour(ontgrendeld ? groen : rood);
    toegangPaneel->Refresh();
    // Every lock empties the list, whichever path locked: no row of the file
    // stays listed on the unlocked colours, and none can be revealed.
    if (!ontgrendeld) {
        ToonKommentaarDialoog::sluitAlle();
        toonWachtwoorden.zetUit();
        leegLijst();
        accountsLijst->SetBackgroundColour(rood);
        accountsLijst->Refresh();
    }
    schakelAutoLogout(ontgrendeld);
}

void SorvekVenster::leegLijst() {
    accountsLijst->zetOnthuldeRij(0, -1);
    accountsLijst->wisAccounts();
    geselecteerdeRij = -1;
}

int SorvekVenster::start() {
    if (!app->isDBOpen()) {
        const wxString geen = _("No database was opened.");
        wxLogMessage("%s", geen);
        SetStatusText(geen, 1);
        accountsLijst->wisAccounts();
        accountsLijst->SetBackgroundColour(blauw);
        return 1;
    }
    SQLite3Basis::wisLaatsteFout();
    const int resultaat = app->startDatabase();
    if (resultaat == 0 || resultaat == 1) {
        vulVerzamelingen();
        sorteerKolom = 0;
        zoekVeld->SetValue(zoekTekst);  // raises the text event, which runs the search
        SetStatusText(app->geefDBOmschrijving(true), 2);
        SetStatusText(_("Sorvek is ready. Please unlock the opened file."), 1);
        zetSlechtsLezenWeergave();
        if (resultaat == 0) accountsLijst->Refresh();
    } else if (resultaat == 2 && app->isStartAfgezegd()) {
        // The user gave up on a file another process has open: it is not
        // opened, and nothing is wrong with it.
        app->sluitDB();
        SetStatusText(_("No database was opened."), 1);
        SetStatusText(_("No database in use"), 2);
        accountsLijst->wisAccounts();
        accountsLijst->SetBackgroundColour(blauw);
    } else if (resultaat == 2 && SQLite3Basis::isLaatsteFoutBezet()) {
        // Another program holds the file for a change of its own: nothing is
        // wrong with the file. It is not opened now, and can be in a moment.
        const wxString pad = app->geefDBPad().GetFullPath();
        app->sluitDB();
        wxLogWarning("%s",
                     _("Database") + DesktopFunkties::tussenAanhalingstekens(pad, true) +
                         _("is in use by another program, which holds a lock on it (it may be "
                           "in the middle of a change), so it was not opened. Nothing is wrong "
                           "with the file: open it again once that program has finished with "
                           "it."));
        SetStatusText(_("The database is in use by another program: it was not opened."), 1);
        SetStatusText(_("No database in use"), 2);
        accountsLijst->wisAccounts();
        accountsLijst->SetBackgroundColour(blauw);
    } else if (resultaat == 2) {
        accountsLijst->SetBackgroundColour(donkerRood);
        wxLogError("%s", _("A database error was encountered. A new database must be used or the current database file "
                           "must be repaired."));
        SetStatusText(_("Sorvek has encountered an error. Repair the database."), 1);
    }
    return resultaat;
}

int SorvekVenster::startControleerDatabase() {
    if (!app->isDBOpen()) {
        wxLogError("%s", _("No database was opened."));
        return 1;
    }
    const bool ontgrendeld = app->geefBotan().isWachtwoordGezet() == 1;
    const int resultaat = start();
    if (resultaat != 0) {
        if (!app->isStartAfgezegd() && !SQLite3Basis::isLaatsteFoutBezet())
            wxLogError("%s", _("Error starting the database."));
        return resultaat;
    }
    // Only a different hash in the database locks; one without a hash is
    // no mismatch.
    if (!app->isWerkgeheugenDB() && ontgrendeld) {
        const int controle = app->controleerSleutelHash();
        if (controle == 2) {
            wxLogError(
                "%s", _("Your master password wasn't used to encrypt this database.") + "\n" +
                          _("Please enter the correct master password to view the passwords in the current database."));
            app->geefBotan().wisWachtwoord();
            wisVersnipperaar();
            statusBalk->SetForegroundColour(rood);
            SetStatusText(_("A master password error occurred."), 1);
            toonToegangStatus();
            return 2;
        }
    }
    toonToegangStatus();
    SetStatusText(_("An existing database was opened."), 1);
    SetStatusText(app->geefDBPadOmschrijving(), 2);
    return 0;
}

void SorvekVenster::zetSlechtsLezenWeergave() {
    const bool alleenLezen = app->isAlleenLezen();
    menuBalk->SetLabel(ID_SCHAKELSLECHTSLEZEN, alleenLezen ? _("Switch current database to read+write mode\tCtrl+T")
                                                           : _("Switch current database to read-only mode\tCtrl+T"));
    const wxBitmap plaatje = GetBitmapResource(
        alleenLezen ? "../../../../grafisch/ikonen/32x32/icons8-man_reading_a_book.png"
                    : "../../../../grafisch/ikonen/32x32/icons8-hand_with_pen.png");
    slechtsLezenKnop->SetBitmap(plaatje);
    slechtsLezenKnop->SetBitmapDisabled(plaatje.ConvertToDisabled());
    slechtsLezenKnop->SetBitmapPosition(wxLEFT);
    herschikPaneel(slechtsLezenKnop);
}
