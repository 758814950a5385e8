// The window's dump and CSV commands: export to and import from a dump file,
// export to a CSV file and the CSV import dialog. The window picks the file
// and reports success; the store asks the master password, lets the user
// choose, reads and writes the files and reports every failure.
#include "toepassing/vensters/sorvekVenster.h"
#include "toepassing/vensters/klokPauze.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVragen.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace {

const wxString dumpExtensie = wxS("dbsod");
const wxString csvExtensie = wxS("csv");
const wxString csvImportNaam = wxS("SorvekCSVImport");

}  // namespace

bool SorvekVenster::kiesUitwisselBestand(const wxString& titel, const wxString& extensie,
                                         const wxString& omschrijving, bool opslaan, wxFileName& bestand) {
    wxString gekozen;
    const long stijl = opslaan ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR : wxFD_OPEN | wxFD_CHANGE_DIR;
    if (DesktopVragen::huidige().bestandsDialoog(
            this, titel, app->geefDataBestandsNaam(wxString()).GetPath(), app->geefDBNaam(false, false),
            DesktopFunkties::maakJokerFilter(extensie, omschrijving), stijl, gekozen) != wxID_OK)
        return false;
    bestand = wxFileName(gekozen);
    if (opslaan) {
        app->zetLaatsteDataPad(bestand);
        if (!bestand.HasExt()) bestand.SetExt(extensie);
    }
    return true;
}

void SorvekVenster::OnExportDumpBestandIDClick(wxCommandEvent&) {
    KlokPauze pauze(*this);
    wxFileName bestand;
    if (!kiesUitwisselBestand(_("Export of collections to an unencrypted file."), dumpExtensie,
                              _("Sorvek DBSOD file"), true, bestand))
        return;
    if (app->exporteerDump(bestand) == 0) {
        const wxString melding = _("Exporting to the dump file was succesful.");
        wxLogMessage("%s", melding);
        zetStatusTekst(melding);
    }
}

void SorvekVenster::OnExporteerCSVBestandIDClick(wxCommandEvent&) {
    KlokPauze pauze(*this);
    wxFileName bestand;
    if (!kiesUitwisselBestand(_("Export of collections to an unencrypted CSV file."), csvExtensie,
                              _("Spreadsheet CSV file"), true, bestand))
        return;
    if (app->exporteerCSV(bestand) == 0) {
        const wxString melding = _("Exporting to the CSV file was succesful.");
        wxLogMessage("%s", melding);
        zetStatusTekst(melding);
    }
}

void SorvekVenster::OnImportDumpBestandIDClick(wxCommandEvent&) {
    KlokPauze pauze(*this);
    wxFileName bestand;
    if (!kiesUitwisselBestand(_("Import of collections items."), dumpExtensie, _("Sorvek DBSOD file"),
                              false, bestand))
        return;
    const int resultaat = app->importeerDump(bestand);
    volgVeiligeMode();
    // Work the database undid on the way (the import, a commit) is not shown.
    volgVerlies();
    if (resultaat == 0) {
        vulVerzamelingen();
        verversLijst();
        const wxString melding = _("Importing the dump file was succesful.");
        wxLogMessage("%s", melding);
        zetStatusTekst(melding);
    }
}

void SorvekVenster::OnImporteerCSVBestandIDClick(wxCommandEvent&) {
    // The clock stands still while the dialog is open: a lock under it
    // would leave the import writing with a cipher that has no key.
    KlokPauze pauze(*this);
    if (app->beginImport(csvImportNaam) != 0) return;
    int antwoord = wxID_CANCEL;
    {
        ImporteerCSVBestand dialoog(this, app, huidigeVerzameling);
        antwoord = toonImportDialoog(dialoog);
    }
    const bool behouden = antwoord != wxID_CANCEL;
    if (app->eindigImport(csvImportNaam, behouden) != 0 && !behouden)
        DesktopFunkties::wxErrorVeilig(_(
            "The accounts imported in the dialog could not be discarded: they stay in the database."));
    volgVeiligeMode();
    // A failed write or a failed end of the import unit undid it: the list,
    // the collections and the status text follow (else only the list).
    if (!volgVerlies()) verversLijst();
}

void SorvekVenster::volgVeiligeMode() {
    if (veiligeModeVlag.isStand(0) ||
        app->geefSavepoints().Index(veiligeModeSavepoint(), false) != wxNOT_FOUND)
        return;
    veiligeModeVlag.zetUit();
    toonVeiligeMode(false);
    // Safe mode's work went with it: collections made in it are gone too,
    // and the list's colour follows safe mode.
    vulVerzamelingen();
    verversLijst();
}

int SorvekVenster::toonImportDialoog(ImporteerCSVBestand& dialoog) {
    if (importDialoogVervanger) return importDialoogVervanger(dialoog);
    return dialoog.ShowModal();
}
