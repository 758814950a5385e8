/*
 * Puts text into an export file as UTF-8 and turns a writer failure into an error message. A
 * caller runs open, then schrijf for each piece of text, then voltooi, and stops at the first
 * false, which has already been reported.
 */
#include "toepassing/exportBestand.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/support/geheim.h"

ExportBestand::ExportBestand(const wxFileName& bestand_)
    : bestand(bestand_), schrijver(bestand_.GetFullPath().utf8_string()) {}

bool ExportBestand::open() {
    if (schrijver.open()) return true;
    // GetName drops folder and extension: for /tmp/lijst.csv this message shows only lijst, while
    // meldSchrijfFout gives the full path.
    DesktopFunkties::wxErrorVeilig(_("Could not open file") +
                                   DesktopFunkties::tussenBlokhaken(bestand.GetName(), true) +
                                   _("for writing.") + "\n" +
                                   wxString::FromUTF8(schrijver.geefFout()));
    return false;
}

void ExportBestand::meldSchrijfFout() {
    DesktopFunkties::wxErrorVeilig(
        _("Could not write file") + DesktopFunkties::tussenAanhalingstekens(bestand.GetFullPath(), true) +
        ":" + DesktopFunkties::tussenSpaties(wxString::FromUTF8(schrijver.geefFout())) + "\n" +
        _("The export is aborted; nothing was written."));
}

bool ExportBestand::schrijf(const wxString& tekst) {
    // The text may hold clear passwords: its bytes go in a wiped holder.
    GeheimeBytes bytes;
    Geheim::naarUTF8(tekst, bytes);
    // The byte count goes along, so the text needs no closing NUL.
    if (schrijver.schrijf(bytes.bytes().data(), bytes.bytes().size())) return true;
    meldSchrijfFout();
    return false;
}

bool ExportBestand::voltooi() {
    if (schrijver.voltooi()) return true;
    meldSchrijfFout();
    return false;
}
