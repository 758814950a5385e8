// How the open database is written, from the main window: the switch
// between read-only and read-write, undo and commit of the one pending
// change, and safe mode, in which every change stays inside one named
// savepoint until the user keeps the changes or throws them away.
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/utils.h>

#include <cerrno>

#include <unistd.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekVenster.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace sorvekvenster;

const wxString& SorvekVenster::veiligeModeSavepoint() {
    static const wxString naam(wxS("SorvekVeiligeMode"));
    return naam;
}

namespace {

// The system's reason why a database file cannot be written: the file or
// its folder (where SQLite keeps its journal) refuses writing, or their
// file system is mounted read-only (which holds for root as well).
wxString waaromNietSchrijfbaar(const wxFileName& pad) {
    for (const wxString& doel : {pad.GetFullPath(), pad.GetPath()})
        if (access(doel.fn_str(), W_OK) != 0) return doel + ": " + wxSysErrorMsgStr(errno);
    return wxString();
}

}  // namespace

void SorvekVenster::OnSchakelSlechtsLezenIDClick(wxCommandEvent& event) {
    // Reopening a memory database would throw it away: it has one mode.
    if (!app->isDBOpen() || app->isWerkgeheugenDB()) return;
    wxBusyCursor bezig;
    if (verlaatVeiligeMode() != 0) return;
    const bool oud = app->isAlleenLezen();
    const wxFileName pad = app->geefDBPad();
    // The pending change is committed; the lists stay shown behind the
    // question "... close it and proceed?" until the database goes.
    if (stop(false) != 0) {
        toonBlijftOpen(_("The database stays open, because its last change could not be committed."));
        return;
    }
    const int geopend = app->openDB(pad, !oud, wxEmptyString);
    if (geopend == 2) {
        leegLijst();
        verzamelingenLijst->Clear();
        DesktopFunkties::wxErrorVeilig(_(
            "Error opening the database again. Please investigate why opening was not possible and try again."));
        if (!app->isDBOpen()) SetStatusText(_("No database in use"), 2);
        return;
    }
    // The user kept the database (No, Escape or the close box): it was never
    // closed, and the window stays as it was, status included. Starting it
    // again would say that a database was opened, and ask another copy's
    // question anew.
    if (geopend == 1 && app->isDBOpen() && app->isAlleenLezen() == oud && app->geefDBPad() == pad)
        return;
    // SQLite opens a file it may not write read-only without saying so: a
    // switch to read+write that came back read-only says why.
    if (oud && app->isAlleenLezen()) {
        const wxString reden = waaromNietSchrijfbaar(pad);
        wxLogWarning("%s", _("The database cannot be written, so it stays in read-only mode.") +
                               (reden.empty() ? wxString() : "\n" + reden));
    }
    if (startControleerDatabase() != 0) {
        wxLogWarning("%s", _("The database could not be opened correctly in the desired mode, therefore the current "
                             "access mode is continued."));
        stop();
        if (app->openDB(pad, oud, wxEmptyString) == 2) {
            DesktopFunkties::wxErrorVeilig(_("Error opening the database in the old mode. Please investigate why "
                                             "opening was not possible and try again."));
            if (!app->isDBOpen()) SetStatusText(_("No database in use"), 2);
        } else {
            start();
        }
    }
    zetSlechtsLezenWeergave();
}

void SorvekVenster::OnUndoClick(wxCommandEvent& event) {
    if (!app->heeftOnbevestigdeWijziging()) return;
    if (app->rollbackTransaktie(wxEmptyString) != 0) {
        if (!volgVerlies()) volgVervangen();
        return;
    }
    vulVerzamelingen();
    verversLijst();
    SetStatusText(_("Last database modification undone."), 1);
    app->toonTransaktieStatus();
}

void SorvekVenster::OnCommitDatabaseIDClick(wxCommandEvent& event) {
    if (!app->heeftOnbevestigdeWijziging()) return;
    if (app->commitTransaktie() != 0) {
        // A change that stays pending is still what the database holds; a
        // lost one is taken off the screen; a replaced file's is saved.
        if (!volgVerlies()) volgVervangen();
        return;
    }
    vulVerzamelingen();
    verversLijst();
    SetStatusText(_("Last database modification committed."), 1);
    app->toonTransaktieStatus();
}

void SorvekVenster::OnCommitIDClick(wxCommandEvent& event) { OnCommitDatabaseIDClick(event); }

void SorvekVenster::OnVeiligModeIDClick(wxCommandEvent& event) {
    app->toonTransaktieStatus();
    if (!veiligeModeVlag.isStand(0)) {
        verlaatVeiligeMode();
        return;
    }
    // Starting commits a pending change first; the savepoint then holds
    // every later change.
    if (app->zetTransaktie(1, veiligeModeSavepoint()) != 0) {
        DesktopFunkties::wxErrorVeilig(_(
            "Sorvek could not start safe mode. Please check your database directory and database file state."));
        toonVeiligeMode(false);
        return;
    }
    // When SQLite undoes the savepoint's transaction (a full disk), this is
    // what the loss report names.
    app->zetSavepointsOmschrijving(_("every change made in safe mode"));
    veiligeModeVlag.zetAan();
    wxLogMessage("%s", _("You are operating in safe mode now. All changes are temporary until you make them final "
                         "by pressing this button again."));
    toonVeiligeMode(true);
    verversLijst();
}

int SorvekVenster::bewaarVeiligeMode() {
    if (veiligeModeVlag.isStand(0)) return 0;
    if (!app->isDBOpen() || app->geefTransaktieModus() != SQLite3Basis::modusSavepoints) {
        veiligeModeVlag.zetUit();
        toonVeiligeMode(false);
        return 0;
    }
    // Releasing the savepoint is the commit: when it fails on a full disk,
    // every change of safe mode is what is lost.
    app->zetWijzigingOmschrijving(_("every change made in safe mode"));
    if (app->zetTransaktie(0, veiligeModeSavepoint()) != 0) {
        // The database undid safe mode with its changes, or saved them
        // away from a replaced file: shown as it is.
        if (volgVerlies() || volgVervangen()) return 2;
        DesktopFunkties::wxErrorVeilig(_(
            "Sorvek could not stop safe mode. Please check your database directory and database file state."));
        toonVeiligeMode(true);
        return 2;
    }
    veiligeModeVlag.zetUit();
    toonVeiligeMode(false);
    verversLijst();  // the list's colour follows safe mode
    return 0;
}

int SorvekVenster::verlaatVeiligeMode() {
    if (veiligeModeVlag.isStand(0)) return 0;
    // Without its savepoint the flag records nothing any more (the
    // database went another way): it is simply cleared.
    if (!app->isDBOpen() || app->geefTransaktieModus() != SQLite3Basis::modusSavepoints) {
        veiligeModeVlag.zetUit();
        toonVeiligeMode(false);
        return 0;
    }
    const int antwoord = vraagJaNee(
        _("You are returning to normal mode. Would you like to commit all temporary changes permanently?"),
        _("The End of of safe mode."), wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    if (antwoord == wxID_YES) return bewaarVeiligeMode();
    if (antwoord == wxID_NO) {
        if (app->rollbackTransaktie(veiligeModeSavepoint()) != 0) {
            if (volgVerlies() || volgVervangen()) return 2;
            DesktopFunkties::wxErrorVeilig(_("Sorvek could not revert your changes. Please check your database "
                                             "directory and database file state."));
            toonVeiligeMode(true);
            return 2;
        }
        // SQLite keeps the savepoint after rolling back to it; released now
        // (it holds nothing), the layer leaves savepoint mode as after Yes
        // and no later change is kept in a savepoint the window no longer
        // knows about.
        const int vrij = app->zetTransaktie(0, veiligeModeSavepoint());
        vulVerzamelingen();
        if (vrij != 0 && volgVerlies()) return 2;
        if (vrij != 0) {
            DesktopFunkties::wxErrorVeilig(_(
                "Sorvek could not stop safe mode. Please check your database directory and database file state."));
            toonVeiligeMode(true);
            verversLijst();
            return 2;
        }
        veiligeModeVlag.zetUit();
        wxLogMessage("%s", _("You are operating in normal mode. All temporary changes were deleted."));
        toonVeiligeMode(false);
        verversLijst();
        return 0;
    }
    // Cancel: safe mode goes on, the toggle and the tick come back.
    toonVeiligeMode(true);
    return 1;
}

bool SorvekVenster::volgVerlies() {
    if (!app || app->geefVerliesNummer() == getoondVerlies) return false;
    getoondVerlies = app->geefVerliesNummer();
    // Safe mode's savepoint may have gone with the transaction.
    const bool veilig = !veiligeModeVlag.isStand(0);
    volgVeiligeMode();
    vulVerzamelingen();
    verversLijst();
    const bool beeindigd = veilig && veiligeModeVlag.isStand(0);
    SetStatusText(
        app->geefVerliesOmschrijving() + (beeindigd ? " " + _("Safe mode has ended.") : wxString()),
        1);
    return true;
}

void SorvekVenster::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // A read can take the transaction along too (a full disk met when the
    // page cache writes a page out to make room, e.g. refilling the list):
    // the work it held is followed here. An open import says its own loss.
    if (app && app->controleerImport() == 0) app->volgWeggenomenTransaktie();
    volgVerlies();
    // A replaced file found by a write on the way (a command's own) is
    // offered while the window is in front, not behind another dialog.
    if (IsActive()) volgVervangen();
    houdFocusBruikbaar();
}

void SorvekVenster::toonVeiligeMode(bool aan) {
    hoofdPaneel->SetBackgroundColour(aan ? groen : geel);
    // The search criteria stand on the panel, and their labels are greyed
    // while there is no search text: the theme's grey on the bright green
    // could hardly be read. In safe mode they take a dark text of their own.
    const wxColour tekst = aan ? wxColour(60, 60, 60) : wxNullColour;
    zoekCriteria->SetForegroundColour(tekst);
    zoekExact->SetForegroundColour(tekst);
    const wxString label = aan ? _("Stop Safe Mode") : _("Start Safe Mode");
    if (veiligeModeKnop->GetLabel() != label) {
        veiligeModeKnop->SetLabel(label);
        herschikPaneel(veiligeModeKnop);
    }
    veiligeModeKnop->SetValue(aan);
    if (wxMenuItem* item = menuBalk->FindItem(ID_VEILIGMODE); item != nullptr && item->IsCheckable())
        item->Check(aan);
    hoofdPaneel->Refresh();
}
