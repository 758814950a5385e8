// The open database file replaced by another program (a version-control
// client run elsewhere, a sync tool): the window asks the database layer
// whether the path still names the open file each time it comes to the
// front (the layer asks before every commit and write as well), shows what
// became of the file and of the work, and offers to open the file that now
// stands at the path.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"

void SorvekVenster::OnActiveer(wxActivateEvent& event) {
    event.Skip();
    if (!app || !event.GetActive() || !app->volgVervangenBestand()) return;
    // Said and asked once the activation is through.
    if (app->geefVervangenNummer() != getoondVervangen) CallAfter([this] { volgVervangen(); });
}

bool SorvekVenster::volgVervangen() {
    if (!app || app->geefVervangenNummer() == getoondVervangen) return false;
    getoondVervangen = app->geefVervangenNummer();
    // Closed meanwhile (the finding came with a close): the report said it all.
    if (!app->isVervangen()) return true;
    // The transaction went with the saved work: safe mode's savepoint too.
    volgVeiligeMode();
    vulVerzamelingen();
    verversLijst();
    const wxString kopie = app->geefBewaardeKopie();
    const wxString nietMeer =
        _("Nothing is committed any more: another program replaced or removed the file.");
    SetStatusText(kopie.empty() ? nietMeer + " " + _("What this copy holds could not be saved yet.")
                                : nietMeer + " " + _("What this copy held is saved as") + " " +
                                      DesktopFunkties::tussenAanhalingstekens(
                                          wxFileName(kopie).GetFullName(), false) +
                                      ".",
                  1);
    // Until the work is saved, the old file is the only place that holds it.
    if (kopie.empty()) return true;
    if (!app->geefVervangenPad().FileExists()) return true;
    // The report comes first: it says where the work went.
    wxLog::FlushActive();
    const int antwoord =
        vraagJaNee(app->geefVervangenReden() + "." + "\n" + _("What this copy held is saved as") +
                       " " + DesktopFunkties::tussenAanhalingstekens(kopie, false) + "." + "\n\n" +
                       _("Do you want to open the file that is at that path now?"),
                   _("The database file was replaced"), wxYES_NO | wxICON_QUESTION | wxCENTRE);
    // No, Escape and the close box keep the window as it is.
    if (antwoord == wxID_YES) openVervangenBestand();
    return true;
}

void SorvekVenster::openVervangenBestand() {
    const wxFileName pad = app->geefVervangenPad();
    const bool alleenLezen = app->isAlleenLezen();
    leegLijst();
    verzamelingenLijst->Clear();
    // The replaced file's close commits nothing and writes no marker: its
    // work is saved, and the marker goes with the file opened now.
    app->sluitDB();
    if (app->isDBOpen()) {
        toonBlijftOpen(
            _("The database stays open, because its last change could not be committed."));
        return;
    }
    if (!heropenNaVBS(pad, alleenLezen)) {
        SetStatusText(_("The file now at the path was not opened."), 1);
        SetStatusText(_("No database in use"), 2);
        return;
    }
    verversLijst();
    vulVerzamelingen();
    SetStatusText(_("The file now at the path was opened."), 1);
    SetStatusText(app->geefDBPadOmschrijving(), 2);
}
