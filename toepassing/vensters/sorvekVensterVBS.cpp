// Version control of the database file from the main window: the Version
// Control menu, update and revert that close and reopen the database, and
// the quiet revert of an unchanged file when the database is closed.
#include "toepassing/vensters/sorvekVenster.h"
#include "toepassing/vensters/klokPauze.h"

#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVBS.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace sorvekvenster;

namespace {
wxString Q(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }
}  // namespace

void SorvekVenster::maakVBS() {
    vbs = new DesktopVBS(this, configuratie, statusBalk, 0, 1);
    const int soort = vbs->geefSoort();
    menuBalk->Check(soort == DesktopVBS::geen ? ID_VBSGEEN : soort == DesktopVBS::svn ? ID_VBSSVN : ID_VBSGIT, true);
    menuBalk->Check(ID_AUTOVBS, vbs->isStil() == 1);
}

// ---- around opening and closing ----------------------------------------------------

void SorvekVenster::onthoudVBSStatusBijOpenen() {
    vbsOngewijzigdGeopend.clear();
    if (!vbs || vbs->geefSoort() == DesktopVBS::geen || menuBalk->IsChecked(ID_VBSGEEN)) return;
    if (!app->isDBOpen() || app->isWerkgeheugenDB()) return;
    const wxFileName bestand = app->geefDBPad();
    if (vbs->heeftWijzigingen(bestand) == 1) vbsOngewijzigdGeopend = bestand.GetFullPath();
}

bool SorvekVenster::moetStilTerugdraaien() {
    // Only a file that was unchanged in its repository when it was started
    // and that nobody changed since: its one difference is the write
    // marker. Any other change (this session's or an earlier one never
    // committed) is the user's work and stays.
    if (!vbs || vbs->geefSoort() == DesktopVBS::geen || menuBalk->IsChecked(ID_VBSGEEN)) return false;
    if (!app->isDBOpen() || app->isWerkgeheugenDB() || app->isVeranderd()) return false;
    const wxFileName bestand = app->geefDBPad();
    if (vbsOngewijzigdGeopend.empty() || bestand.GetFullPath() != vbsOngewijzigdGeopend) return false;
    return vbs->heeftWijzigingen(bestand) == 0;
}

void SorvekVenster::sluitDBMetVBS() {
    const bool terugdraaien = moetStilTerugdraaien();
    const wxFileName bestand = app->geefDBPad();
    app->sluitDB();
    // The client replaces the file only once no connection holds it.
    if (terugdraaien && !app->isDBOpen()) vbs->revert(bestand, 1);
    if (!app->isDBOpen()) vbsOngewijzigdGeopend.clear();
}

// ---- commands ---------------------------------------------------------------------------

void SorvekVenster::OnVBSStatusIDClick(wxCommandEvent& event) {
    vbs->verzoekStatus(app->geefDBPad(), 0);
    verversLijst();
}

void SorvekVenster::OnVBSCommitIDClick(wxCommandEvent& event) {
    const KlokPauze pauze(*this);
    app->commitTransaktie();
    const wxFileName bestand = app->geefDBPad();
    // The repository gets the file without this process's write marker:
    // another copy of the file must not look opened by this process.
    const int32_t markering = static_cast<int32_t>(app->geefSchrijfMarkering());
    const bool zonderMarkering =
        app->isDBOpen() && !app->isAlleenLezen() && !app->isWerkgeheugenDB() && app->geefUserVersion() == markering;
    if (zonderMarkering) app->zetUserVersion(0);
    const int resultaat = vbs->commit(bestand, 0);
    if (zonderMarkering) app->zetUserVersion(markering);
    if (resultaat == 0) {
        wxLogMessage("%s", _("Sorvek VCS commit was succesful."));
        SetStatusText(app->geefDBPadOmschrijving(), 2);
    } else if (resultaat == 2) {
        wxLogError("%s", _("VCS error committing the database with path") + Q(bestand.GetFullPath()));
    }
}

void SorvekVenster::OnVBSCustomIDClick(wxCommandEvent& event) {
    const KlokPauze pauze(*this);
    app->commitTransaktie();
    const wxFileName bestand = app->geefDBPad();
    if (vbs->custom(bestand) == 2) {
        wxLogError("%s", _("VCS error when executing a command for the database with path") + Q(bestand.GetFullPath()));
    } else if (app->isDBOpen()) {
        verversLijst();
        app->zetTransaktie(1, wxEmptyString);
    }
}

void SorvekVenster::OnVBSUpdateIDClick(wxCommandEvent& event) { voerVBSBewerkingUit(true); }

void SorvekVenster::OnVBSRevertIDClick(wxCommandEvent& event) { voerVBSBewerkingUit(false); }

void SorvekVenster::voerVBSBewerkingUit(bool isUpdate) {
    // Safe mode ends first, by the user's choice: closing the file for the
    // client would otherwise release the savepoint without asking.
    if (verlaatVeiligeMode() != 0) {
        SetStatusText(_("The database stays open in safe mode."), 1);
        return;
    }
    const KlokPauze pauze(*this);
    const wxFileName bestand = app->geefDBPad();
    const bool wasOpen = app->isDBOpen();
    const bool alleenLezen = app->isAlleenLezen();
    // The client must never change the file under an open connection. An
    // update first drops a difference that is only the write marker (as a
    // close does), or git would refuse to bring the file up to date.
    if (isUpdate)
        sluitDBMetVBS();
    else
        app->sluitDB();
    if (app->isDBOpen()) {
        wxLogError("%s", _("Sorvek VCS action was not succesful.") + "\n" +
                             _("The database could not be closed, so the version control client was not run."));
        return;
    }

    const int resultaat = isUpdate ? vbs->update(bestand, 0) : vbs->revert(bestand, 0);
    bool open = false;
    if (resultaat == 2) {
        wxLogError("%s", (isUpdate ? _("VCS error when updating the database with path")
                                   : _("VCS error reverting the database with path")) +
                             Q(bestand.GetFullPath()));
    } else if (wasOpen) {
        // Reopened in the mode it had, also after a declined or refused
        // operation.
        open = app->openDB(bestand, alleenLezen, wxEmptyString) == 0;
        if (!open)
            wxLogError("%s", resultaat == 0 ? (isUpdate ? _("Sorvek VCS update was not succesful.")
                                                        : _("Sorvek VCS revert was not succesful."))
                                            : _("Sorvek VCS action was not succesful."));
    }
    if (open) {
        onthoudVBSStatusBijOpenen();
        if (resultaat == 0) SetStatusText(app->geefDBPadOmschrijving(), 2);
        verversLijst();
        vulVerzamelingen();
        app->zetTransaktie(1, wxEmptyString);
        if (resultaat == 0)
            wxLogMessage("%s", isUpdate ? _("Sorvek VCS update was succesful.") + "\n" +
                                              _("You version is now the repository version.")
                                        : _("Sorvek VCS revert was succesful.") + "\n" +
                                              _("You are now using the latest repository version."));
    } else {
        accountsLijst->zetOnthuldeRij(0, -1);
        accountsLijst->wisAccounts();
        geselecteerdeRij = -1;
        verzamelingenLijst->Clear();
        SetStatusText(_("No database in use"), 2);
    }
}

void SorvekVenster::OnKiesVBSIDClick(wxCommandEvent& event) {
    const int gevraagd = menuBalk->IsChecked(ID_VBSGEEN) ? DesktopVBS::geen
                         : menuBalk->IsChecked(ID_VBSSVN) ? DesktopVBS::svn
                                                          : DesktopVBS::git;
    const KlokPauze pauze(*this);
    if (vbs->selekteer(gevraagd) != 0) menuBalk->Check(ID_VBSGEEN, true);
}

void SorvekVenster::OnAutoVBSIDClick(wxCommandEvent& event) { vbs->zetStil(menuBalk->IsChecked(ID_AUTOVBS) ? 1 : 0); }
