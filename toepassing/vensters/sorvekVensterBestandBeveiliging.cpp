// The File security menu: any file protected with the window's file
// splitter, plain or zlib-compressed, and restored from it. The check item
// "Use compression" is read when a command runs.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVersnipperaar.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/platform/eigenDatabase.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace sorvekvenster;

namespace {
const char* const alleBestanden = "All files (*.*)|*.*";
const long openStijl = wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR;
const long bewaarStijl = wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR;

// A name beside naam that is not naam itself: "_" + woord before its
// extension. For a proposed output whose input's name would stay as it is
// (it would be written over its own input).
wxString andereNaam(const wxString& naam, const wxString& woord) {
    const wxFileName bestand(naam);
    return bestand.GetName() + "_" + woord +
           (bestand.HasExt() ? "." + bestand.GetExt() : wxString());
}
}  // namespace

wxString SorvekVenster::stelVersleuteldeNaamVoor(const wxString& naam, const wxString& extensie, bool comprimeren) {
    // Nothing to replace in a name without an extension: with compression
    // the output still gets "zip"; without, it would be the input itself.
    if (extensie.empty()) return comprimeren ? naam : andereNaam(naam, _("encrypted"));
    wxString voorstel = naam;
    voorstel.Replace("." + extensie,
                     comprimeren ? "_" + _("encrypted") + "__" + extensie + ".zip" : "_" + _("encrypted") + "." + extensie);
    return voorstel;
}

wxString SorvekVenster::stelOntsleuteldeNaamVoor(const wxString& naam, const wxString& extensie, bool comprimeren,
                                                 wxString& uitvoerExtensie) {
    wxString voorstel = naam;
    if (comprimeren) {
        const wxString rest = naam.AfterLast('_');  // all of it without "_"
        uitvoerExtensie = rest.BeforeFirst('.');
        voorstel.Replace(_("encrypted") + "__" + rest, _("decrypted") + "." + uitvoerExtensie);
    } else {
        uitvoerExtensie = extensie;
        voorstel.Replace(_("encrypted"), _("decrypted"));
    }
    // A name without the "encrypted" part (a renamed protected backup)
    // would stay the input's own.
    return voorstel == naam ? andereNaam(naam, _("decrypted")) : voorstel;
}

void SorvekVenster::OnVersleutelBestandIDClick(wxCommandEvent&) {
    if (!versnipperaar) return;
    DesktopVragen& vragen = DesktopVragen::huidige();
    wxString gekozen;
    if (vragen.bestandsDialoog(this, _("Select the unencrypted file that will be encrypted."),
                               app->geefDataBestandsNaam(wxEmptyString).GetPath(), wxEmptyString, alleBestanden,
                               openStijl, gekozen) != wxID_OK)
        return;
    // The splitter would open (or replace) the open database: SQLite's
    // locks go with any descriptor of it this process closes.
    if (EigenDatabase::weiger(gekozen)) return;
    const wxFileName invoer(gekozen);
    app->zetLaatsteDataPad(invoer);
    const bool comprimeren = menuBalk->IsChecked(ID_GEBRUIKKOMPRESSIE);
    const wxString extensie = invoer.GetExt();
    const wxString uitvoerExtensie = comprimeren ? wxString("zip") : extensie;

    wxString doel;
    if (vragen.bestandsDialoog(this, _("Please select the path where the encrypted file will be stored."),
                               app->geefDataBestandsNaam(wxEmptyString).GetPath(),
                               stelVersleuteldeNaamVoor(invoer.GetFullName(), extensie, comprimeren),
                               DesktopFunkties::maakJokerFilter(uitvoerExtensie, _("Encrypted file extension")),
                               bewaarStijl, doel) != wxID_OK)
        return;
    wxFileName uitvoer(doel);
    uitvoer.SetExt(uitvoerExtensie);
    app->zetLaatsteDataPad(uitvoer);
    if (EigenDatabase::weigerUitvoer(uitvoer.GetFullPath(), gekozen)) return;

    const int resultaat = versnipperaar->versnipper(invoer, uitvoer, wxFileName(),
                                                   comprimeren ? DesktopVersnipperaar::modusZlib
                                                               : DesktopVersnipperaar::modusPlat);
    if (resultaat != 0) {
        wxLogError("%s", _("The encryption of your file failed."));
        return;
    }
    wxLogMessage("%s", _("The encryption of your file was executed succesfully."));
    app->doeLogMelding(_("This file was encrypted:") +
                           DesktopFunkties::tussenAanhalingstekens(uitvoer.GetFullName(), true),
                       true);
}

void SorvekVenster::OnOntsleutelBestandIDClick(wxCommandEvent&) {
    if (!versnipperaar) return;
    DesktopVragen& vragen = DesktopVragen::huidige();
    wxString gekozen;
    if (vragen.bestandsDialoog(this, _("Select the encrypted file that will be decrypted."),
                               app->geefDataBestandsNaam(wxEmptyString).GetPath(), wxEmptyString, alleBestanden,
                               openStijl, gekozen) != wxID_OK)
        return;
    if (EigenDatabase::weiger(gekozen)) return;
    const bool comprimeren = menuBalk->IsChecked(ID_GEBRUIKKOMPRESSIE);
    const wxFileName invoer(gekozen);
    app->zetLaatsteDataPad(invoer);
    wxString extensie;
    const wxString voorstel = stelOntsleuteldeNaamVoor(invoer.GetFullName(), invoer.GetExt(), comprimeren, extensie);

    wxString doel;
    if (vragen.bestandsDialoog(this, _("Please select the path where the decrypted file will be stored."),
                               app->geefDataBestandsNaam(wxEmptyString).GetPath(), voorstel,
                               DesktopFunkties::maakJokerFilter(extensie, _("Decrypted file extension")), bewaarStijl,
                               doel) != wxID_OK)
        return;
    const wxFileName uitvoer(doel);
    app->zetLaatsteDataPad(uitvoer);
    if (EigenDatabase::weigerUitvoer(doel, gekozen)) return;

    // Only a restore whose CRC data matched is a success; a file saved
    // after a CRC mismatch (another master password, or damage) is not the
    // original.
    const int resultaat = versnipperaar->plakSamen(invoer, wxFileName(), uitvoer,
                                                  comprimeren ? DesktopVersnipperaar::modusZlib
                                                              : DesktopVersnipperaar::modusPlat);
    if (resultaat != 0) {
        // The compression setting is named only where the file shows it was
        // the wrong one; otherwise the splitter has said what failed.
        const bool ingepakt = DesktopVersnipperaar::isIngepakt(invoer);
        if (!comprimeren && ingepakt)
            wxLogError("%s", _("The decryption of your file failed. Did you forget to select the "
                               "decompression option?"));
        else if (comprimeren && !ingepakt)
            wxLogError("%s", _("The decryption of your file failed. The file is not compressed: if "
                               "it was protected without compression, clear the decompression "
                               "option."));
        else
            wxLogError("%s", _("The decryption of your file failed."));
        return;
    }
    app->doeLogMelding(_("This file was decrypted:") +
                           DesktopFunkties::tussenAanhalingstekens(uitvoer.GetFullName(), true),
                       true);
    wxLogMessage("%s", _("The decryption of your file was executed succesfully."));
}
