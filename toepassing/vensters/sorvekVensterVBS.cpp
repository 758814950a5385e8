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

// The commands stay enabled with no database open (they follow the chosen
// client): with no file to work on they say so and run nothing.
bool meldGeenDatabase(bool open) {
    if (open) return false;
    wxLogError("%s", _("No database is open, so there is no file for version control to work on."));
    return true;
}
}  // namespace

void SorvekVenster::maakVBS() {
    vbs = new DesktopVBS(this, configuratie, statusBalk, 0, 1);
    const int soort = vbs->geefSoort();
    menuBalk->Check(soort == DesktopVBS::geen ? ID_VBSGEEN : soort == DesktopVBS::svn ? ID_VBSSVN : ID_VBSGIT, true);
    menuBalk->Check(ID_AUTOVBS, vbs->isStil() == 1);
}

// ---- around opening and closing ----------------------------------------------------

bool SorvekVenster::moetStilTerugdraaien(const wxFileName& bestand) {
    // Decided from the file as the close left it, against the client's copy
    // of the committed version: only a file whose one difference is the
    // header of the write marker goes back. Any other difference (accounts,
    // log-book entries, this session's or an earlier one's) is kept.
    if (!vbs || vbs->geefSoort() == DesktopVBS::geen || menuBalk->IsChecked(ID_VBSGEEN)) return false;
    // Another copy of the program (or another program) with the file open
    // would go on writing into a file that the revert replaced.
    if (SQLite3Basis::wordtGebruiktDoorAnder(std::string(bestand.GetFullPath().utf8_str()), 0))
        return false;
    return vbs->heeftAlleenMarkeringGewijzigd(bestand) == 0;
}

void SorvekVenster::sluitDBMetVBS() {
    const bool bestandsDB = app->isDBOpen() && !app->isWerkgeheugenDB();
    const wxFileName bestand = app->geefDBPad();
    app->sluitDB();
    // The client replaces the file only once no connection holds it.
    if (bestandsDB && !app->isDBOpen() && moetStilTerugdraaien(bestand)) vbs->revert(bestand, 1);
}

bool SorvekVenster::heropenNaVBS(const wxFileName& bestand, bool alleenLezen) {
    if (app->openDB(bestand, alleenLezen, wxEmptyString) != 0) return false;
    // Started as every opened file is: the write marker, the schema, the
    // views of the list and the check of the master password.
    const bool ontgrendeld = app->geefBotan().isWachtwoordGezet() == 1;
    if (startControleerDatabase() == 0) return true;
    // A file of another master password (an update can bring one) is open
    // and started, with the accounts locked; any other failure closes it.
    if (app->isDBOpen() && ontgrendeld && app->geefBotan().isWachtwoordGezet() != 1) return true;
    app->sluitDB();
    return false;
}

// ---- commands ---------------------------------------------------------------------------

void SorvekVenster::OnVBSStatusIDClick(wxCommandEvent& event) {
    if (meldGeenDatabase(app->isDBOpen())) return;
    vbs->verzoekStatus(app->geefDBPad(), 0);
    const wxString melding = statusBalk->GetStatusText(1);
    verversLijst();
    // The list's own text must not hide that the request was stopped.
    if (vbs->isGestopt()) SetStatusText(melding, 1);
}

void SorvekVenster::OnVBSCommitIDClick(wxCommandEvent& event) {
    voerVBSBewerkingUit(VBSBewerking::commit);
}

void SorvekVenster::OnVBSCustomIDClick(wxCommandEvent& event) {
    voerVBSBewerkingUit(VBSBewerking::custom);
}

void SorvekVenster::OnVBSUpdateIDClick(wxCommandEvent& event) {
    voerVBSBewerkingUit(VBSBewerking::update);
}

void SorvekVenster::OnVBSRevertIDClick(wxCommandEvent& event) {
    voerVBSBewerkingUit(VBSBewerking::revert);
}

void SorvekVenster::voerVBSBewerkingUit(VBSBewerking bewerking) {
    if (meldGeenDatabase(app->isDBOpen())) return;
    const KlokPauze pauze(*this);
    const wxFileName bestand = app->geefDBPad();
    // The user confirms the operation (or enters the custom text) before
    // anything is prepared: a declined operation leaves the database, safe
    // mode included, exactly as it was.
    wxString customTekst;
    int gevraagd = 0;
    switch (bewerking) {
        case VBSBewerking::commit:
            gevraagd = vbs->bevestig(DesktopVBS::Bewerking::commit, bestand);
            break;
        case VBSBewerking::update:
            gevraagd = vbs->bevestig(DesktopVBS::Bewerking::update, bestand);
            break;
        case VBSBewerking::revert:
            gevraagd = vbs->bevestig(DesktopVBS::Bewerking::revert, bestand);
            break;
        case VBSBewerking::custom:
            gevraagd = vbs->vraagCustom(bestand, customTekst);
            break;
    }
    if (gevraagd != 0) {
        if (gevraagd == 2)
            wxLogError("%s", _("VCS error when executing a command for the database with path") +
                                 Q(bestand.GetFullPath()));
        return;
    }
    // Safe mode ends next, by the user's choice: closing the file for the
    // client would otherwise release the savepoint without asking.
    if (verlaatVeiligeMode() != 0) {
        SetStatusText(_("The database stays open in safe mode."), 1);
        return;
    }
    const bool alleenLezen = app->isAlleenLezen();
    // One command: once the user stops waiting for a client (the close's
    // quiet revert included), no further client runs.
    const DesktopVBS::Ronde ronde(*vbs);
    // The client never works on a file under an open connection (a checkout
    // or update replaces it). The close commits the pending change and
    // clears this process's write marker, so the client (and a commit) sees
    // the file as it stands without the marker. An update first drops a
    // difference that is only the write marker, as a close does, or git
    // would refuse to bring the file up to date.
    const bool sluiten = app->isDBOpen() && !app->isWerkgeheugenDB();
    if (sluiten) {
        if (bewerking == VBSBewerking::update)
            sluitDBMetVBS();
        else
            app->sluitDB();
        if (app->isDBOpen()) {
            wxLogError(
                "%s",
                _("Sorvek VCS action was not succesful.") + "\n" +
                    _("The database could not be closed, so the version control client was not run."));
            return;
        }
    } else if (app->isDBOpen()) {
        app->commitTransaktie();
    }

    int resultaat = 2;
    switch (bewerking) {
        // Asked above already.
        case VBSBewerking::commit:
            resultaat = vbs->commit(bestand, 2);
            break;
        case VBSBewerking::update:
            resultaat = vbs->update(bestand, 2);
            break;
        case VBSBewerking::revert:
            resultaat = vbs->revert(bestand, 2);
            break;
        case VBSBewerking::custom:
            resultaat = vbs->voerCustomUit(bestand, customTekst);
            break;
    }
    // The operation's own last text tells its result; the reopening must
    // not replace it.
    wxString melding = statusBalk->GetStatusText(1);

    // A client the user stopped is no failure to report: its own text says so.
    if (resultaat == 2 && !vbs->isGestopt()) {
        wxString fout;
        switch (bewerking) {
            case VBSBewerking::commit:
                fout = _("VCS error committing the database with path");
                break;
            case VBSBewerking::update:
                fout = _("VCS error when updating the database with path");
                break;
            case VBSBewerking::revert:
                fout = _("VCS error reverting the database with path");
                break;
            case VBSBewerking::custom:
                fout = _("VCS error when executing a command for the database with path");
                break;
        }
        wxLogError("%s", fout + Q(bestand.GetFullPath()));
    } else if (resultaat == 0 && bewerking == VBSBewerking::commit) {
        wxLogMessage("%s", _("Sorvek VCS commit was succesful."));
    }

    // Open again in the mode it had, whatever the result: a failed client
    // leaves the file as it was.
    bool open = app->isDBOpen();
    if (sluiten) {
        open = heropenNaVBS(bestand, alleenLezen);
        const bool vanRepository = resultaat == 0 && (bewerking == VBSBewerking::update ||
                                                      bewerking == VBSBewerking::revert);
        if (!open && app->isStartAfgezegd()) {
            // The user cancelled the opening at the question about the write
            // marker: the operation's own text still says how it went.
            wxString gedaan = melding.Strip(wxString::both);
            if (bewerking == VBSBewerking::custom || gedaan.empty())
                gedaan.clear();
            else
                gedaan += ". ";
            melding =
                gedaan + _("The database was not opened again, because its opening was cancelled.");
            wxLogMessage("%s", melding);
        } else if (!open && SQLite3Basis::isLaatsteFoutBezet()) {
            // Another program holds the file (it may be the one whose change
            // kept the file as it was): the start said so; the operation's
            // own text still says how it went.
            wxString gedaan = melding.Strip(wxString::both);
            if (bewerking == VBSBewerking::custom || gedaan.empty())
                gedaan.clear();
            else
                gedaan += ". ";
            melding = gedaan + _("The database was not opened again, because another program is "
                                 "using it: open it again once that program has finished with it.");
        } else if (!open)
            wxLogError("%s", vanRepository ? (bewerking == VBSBewerking::update
                                                  ? _("Sorvek VCS update was not succesful.")
                                                  : _("Sorvek VCS revert was not succesful."))
                                           : _("Sorvek VCS action was not succesful.") + "\n" +
                                                 _("The database could not be opened again."));
        else if (vanRepository)
            wxLogMessage("%s", bewerking == VBSBewerking::update
                                   ? _("Sorvek VCS update was succesful.") + "\n" +
                                         _("You version is now the repository version.")
                                   : _("Sorvek VCS revert was succesful.") + "\n" +
                                         _("You are now using the latest repository version."));
    }
    if (open) {
        if (resultaat == 0 && bewerking != VBSBewerking::custom)
            SetStatusText(app->geefDBPadOmschrijving(), 2);
        if (!sluiten) app->zetTransaktie(1, wxEmptyString);
        verversLijst();
        vulVerzamelingen();
    } else {
        leegLijst();
        verzamelingenLijst->Clear();
        SetStatusText(_("No database in use"), 2);
    }
    SetStatusText(melding, 1);
}

void SorvekVenster::OnKiesVBSIDClick(wxCommandEvent& event) {
    const int gevraagd = menuBalk->IsChecked(ID_VBSGEEN) ? DesktopVBS::geen
                         : menuBalk->IsChecked(ID_VBSSVN) ? DesktopVBS::svn
                                                          : DesktopVBS::git;
    const KlokPauze pauze(*this);
    if (vbs->selekteer(gevraagd) != 0) menuBalk->Check(ID_VBSGEEN, true);
}

void SorvekVenster::OnAutoVBSIDClick(wxCommandEvent& event) { vbs->zetStil(menuBalk->IsChecked(ID_AUTOVBS) ? 1 : 0); }
