// Opening and closing the database from the main window: the open
// commands, the close command, the close box, Exit, stopping the database
// and showing its file in the file manager.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/statusbr.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekListCtrl.h"

namespace {
// A close command carrying this text skips the keep-unlocked question.
const char* const vraagNietOmBehoudWachtwoord = "VraagNietOmBehoudWachtwoord";
}  // namespace

int SorvekVenster::stop(bool legen) {
    const int resultaat = app->stopDatabase();
    if (resultaat != 0) wxLogError("%s", _("Error stopping the database."));
    if (legen) {
        leegLijst();
        verzamelingenLijst->Clear();
    }
    return resultaat;
}

void SorvekVenster::OnNewClick(wxCommandEvent& event) {
    if (app->nieuweDB(wxEmptyString) != 0) return;
    wxFileName pad = app->geefDBPad();
    pad.SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE);
    bestandsGeschiedenis.AddFileToHistory(pad.GetFullPath());
    // An existing file opens with its contents: it is checked against the
    // master password like any opened file.
    if (startControleerDatabase() != 0) {
        if (!app->isStartAfgezegd()) wxLogError("%s", _("Error starting the new database."));
        return;
    }
    SetStatusText(_("A new database was opened"), 1);
    SetStatusText(app->geefDBPadOmschrijving(), 2);
}

void SorvekVenster::OnSorvekTempDBIDClick(wxCommandEvent& event) {
    if (app->openWerkgeheugenDB(wxEmptyString) != 0) return;
    if (start() != 0) {
        wxLogError("%s", _("Error starting the new database."));
        return;
    }
    SetStatusText(_("A new memory database was opened"), 1);
    SetStatusText(app->geefDBOmschrijving(true), 2);
}

void SorvekVenster::OnOpenClick(wxCommandEvent& event) { openDatabase(false); }

void SorvekVenster::OnOpenDBSlechtsLezenIDClick(wxCommandEvent& event) { openDatabase(true); }

void SorvekVenster::openDatabase(bool alleenLezen) {
    const int resultaat = app->openDBViaDialoog(alleenLezen, wxEmptyString);
    if (resultaat == 1) return;
    if (resultaat != 0) {
        wxLogError("%s", _("Error opening the database."));
        return;
    }
    const wxFileName pad = app->geefDBPad();
    bestandsGeschiedenis.AddFileToHistory(pad.GetFullPath());
    app->zetLaatsteDataPad(pad);
    if (startControleerDatabase() != 0) {
        if (!app->isStartAfgezegd()) wxLogError("%s", _("Error starting the database."));
        return;
    }
    verversLijst();
    vulVerzamelingen();
    herstartTimer();
}

void SorvekVenster::openGeschiedenisBestand(wxCommandEvent& event) {
    const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (index >= bestandsGeschiedenis.GetCount()) return;
    const wxFileName bestand(bestandsGeschiedenis.GetHistoryFile(index));
    if (!bestand.FileExists()) {
        wxLogWarning("%s", _("The chosen file in your file history does not exist anymore.") + "\n" +
                               _("It will be removed from the list."));
        bestandsGeschiedenis.RemoveFileFromHistory(index);
        return;
    }
    const int antwoord =
        vraagJaNee(_("Do you want to open") + DesktopFunkties::tussenAanhalingstekens(bestand.GetFullName(), true) +
                       _("in read-only mode?"),
                   _("Access mode for opening the file"), wxYES_NO | wxCANCEL | wxCENTRE);
    if (antwoord == wxID_CANCEL) return;
    app->zetLaatsteDataPad(bestand);
    if (app->openDB(bestand, antwoord == wxID_YES, wxEmptyString) != 0) return;
    if (startControleerDatabase() != 0) {
        if (!app->isStartAfgezegd()) wxLogError("%s", _("Error starting the database."));
        app->sluitDB();
        return;
    }
    verversLijst();
    vulVerzamelingen();
}

void SorvekVenster::OnCloseClick(wxCommandEvent& event) { sluitDatabase(event); }

int SorvekVenster::sluitDatabase(wxCommandEvent& event) {
    // Safe mode ends first, by the user's choice: a close would otherwise
    // release the savepoint and keep its changes without asking.
    if (const int veilig = verlaatVeiligeMode(); veilig != 0) {
        SetStatusText(_("The database stays open in safe mode."), 1);
        return veilig;
    }
    // The lists stay as they are until the close goes ahead: behind the
    // memory database's question the user still sees what it holds.
    if (stop(false) != 0) {
        toonBlijftOpen(_("The database stays open, because its last change could not be committed."));
        return 2;
    }
    // A memory database that was never started (no schema yet, as at the
    // first start's language question) holds nothing worth a file, nor does
    // one before any master password was set (the first start quit at
    // once): no account can be stored without one.
    if (app->heeftWerkgeheugenWerk()) {
        const int antwoord = vraagJaNee(
            _("Your current database is a memory database.\nDo you want to save it in a file?"),
            _("Database is a memory database"), wxYES_NO | wxICON_WARNING);
        // Only No lets the memory database go unsaved: Escape and the close
        // box answer nothing, and it stays open as when no copy was made.
        if (antwoord != wxID_NO && (antwoord != wxID_YES || app->opslaanDB(true) != 0)) {
            // The user wants the data kept: without a copy the memory
            // database must not go.
            toonBlijftOpen(_("The memory database was not saved to a file, so it stays open."));
            return 2;
        }
    }
    leegLijst();
    verzamelingenLijst->Clear();
    sluitDBMetVBS();
    if (app->isDBOpen()) {
        toonBlijftOpen(_("The database stays open, because its last change could not be committed."));
        return 2;
    }

    bool ontgrendeld = app->geefBotan().isWachtwoordGezet() == 1;
    if (event.GetString() != vraagNietOmBehoudWachtwoord && ontgrendeld && event.GetId() == wxID_CLOSE) {
        const int antwoord = vraagJaNee(
            _("The database was closed by you.") + "\n" + _("Sorvek is in the unlocked state now.") + "\n" +
                _("Do you want to retain the unlocked state and use the current master password again?"),
            _("Sorvek is unlocked with the current master password."), wxYES_NO | wxICON_QUESTION | wxCENTRE);
        if (antwoord != wxID_YES) {
            app->geefBotan().wisWachtwoord();
            wisVersnipperaar();
            toonToegangStatus();
            ontgrendeld = false;
        }
    }
    accountsLijst->SetBackgroundColour(donkerBlauw);
    SetStatusText(ontgrendeld ? _("The database was closed, Sorvek is unlocked.")
                              : _("The database was closed, Sorvek is locked."),
                  1);
    SetStatusText(_("No database in use"), 2);
    return 0;
}

void SorvekVenster::toonBlijftOpen(const wxString& reden) {
    DesktopFunkties::wxErrorVeilig(reden);
    verversLijst();
    vulVerzamelingen();
    SetStatusText(reden, 1);
    SetStatusText(app->geefDBPadOmschrijving(), 2);
}

void SorvekVenster::OnExitClick(wxCommandEvent& event) {
    // The accounts lock only when Sorvek really goes: an answer that keeps
    // the database open (its memory copy not saved, Cancel below) leaves the
    // window as it was, unlocked.
    if (app->isDBOpen()) {
        int resultaat = sluitDatabase(event);
        while (resultaat == 2) {
            const int antwoord = vraagJaNee(
                _("The database could not be closed: its last change would be lost.") + "\n" +
                    _("Yes tries to close it again, No quits Sorvek and throws the change away, Cancel keeps "
                      "Sorvek and the database open."),
                _("The database cannot be closed"), wxYES_NO | wxCANCEL | wxICON_WARNING | wxCENTRE);
            if (antwoord == wxID_YES) {
                resultaat = sluitDatabase(event);
            } else if (antwoord == wxID_NO) {
                // Knowingly: the pending change (or what safe mode holds) is
                // rolled back; whatever the layer still cannot close, its
                // destructor closes.
                gooiWijzigingenWeg();
                app->sluitDB();
                resultaat = 0;
            } else {
                resultaat = 1;
            }
        }
        // Sorvek goes on with the database open, as it was.
        if (resultaat != 0) return;
    }
    app->geefBotan().wisWachtwoord();
    wisVersnipperaar();
    Destroy();
}

bool SorvekVenster::sluitOpVerzoek() {
    if (app->isDBOpen()) {
        // Every question of Exit gets the answer that keeps the work: safe
        // mode's changes are made final, the pending change is committed, a
        // memory database goes into a file of its own. What cannot be kept
        // so keeps the database, and Sorvek, open.
        if (bewaarVeiligeMode() != 0) {
            toonBlijftOpen(_(
                "The database stays open in safe mode, because its changes could not be committed."));
            return false;
        }
        if (stop(false) != 0) {
            toonBlijftOpen(
                _("The database stays open, because its last change could not be committed."));
            return false;
        }
        if (app->heeftWerkgeheugenWerk() && app->bewaarWerkgeheugenInBestand() != 0) {
            toonBlijftOpen(_("The memory database was not saved to a file, so it stays open."));
            return false;
        }
        leegLijst();
        verzamelingenLijst->Clear();
        sluitDBMetVBS();
        if (app->isDBOpen()) {
            toonBlijftOpen(
                _("The database stays open, because its last change could not be committed."));
            return false;
        }
    }
    app->geefBotan().wisWachtwoord();
    wisVersnipperaar();
    Destroy();
    return true;
}

void SorvekVenster::gooiWijzigingenWeg() {
    if (app->geefTransaktieModus() == SQLite3Basis::modusSavepoints && !app->geefSavepoints().empty()) {
        const wxString buitenste = app->geefSavepoints()[0];
        if (app->rollbackTransaktie(buitenste) == 0) app->zetTransaktie(0, buitenste);
        veiligeModeVlag.zetUit();
        toonVeiligeMode(false);
    } else {
        app->rollbackTransaktie(wxEmptyString);
    }
}

void SorvekVenster::OnCloseWindow(wxCloseEvent& event) {
    if (app->isDBOpen()) {
        wxCommandEvent sluit(wxEVT_MENU, wxID_CLOSE);
        sluit.SetString(vraagNietOmBehoudWachtwoord);
        sluitDatabase(sluit);
        // The first close request only closes the database; a request that
        // cannot be refused (the session ends) closes the window as well.
        if (event.CanVeto()) return;
    }
    Destroy();
}

void SorvekVenster::OnToonDatabaseBestandIDClick(wxCommandEvent& event) {
    // A memory database has no file; the file manager is not waited for.
    if (app->isWerkgeheugenDB()) return;
    DesktopFunkties::toonInVerkenner(app->geefDBPad());
}
