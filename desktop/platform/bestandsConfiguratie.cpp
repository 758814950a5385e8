#include "desktop/platform/bestandsConfiguratie.h"

#include "desktop/platform/xdgMappen.h"

#include <wx/filename.h>

#include <sys/stat.h>

namespace {

wxString relatiefPad(const wxString& applicatie, const wxString& leverancier) {
    wxString pad = leverancier.empty() ? wxString() : leverancier + "/";
    return pad + applicatie + ".conf";
}

wxString kiesGebruikersBestand(const wxString& lokaleNaam, const wxString& applicatie,
                               const wxString& leverancier) {
    if (lokaleNaam.StartsWith("/")) return lokaleNaam;
    return BestandsConfiguratie::gebruikersBestandVoor(applicatie, leverancier);
}

wxString kiesSysteemBestand(const wxString& globaleNaam, const wxString& applicatie,
                            const wxString& leverancier, long stijl) {
    if (!(stijl & wxCONFIG_USE_GLOBAL_FILE)) return wxString();
    if (globaleNaam.StartsWith("/")) return globaleNaam;
    return BestandsConfiguratie::systeemBestandVoor(applicatie, leverancier);
}

}  // namespace

wxString BestandsConfiguratie::gebruikersBestandVoor(const wxString& applicatie,
                                                     const wxString& leverancier) {
    return SorvekPlatform::gebruikersConfigMap() + "/" + relatiefPad(applicatie, leverancier);
}

wxString BestandsConfiguratie::systeemBestandVoor(const wxString& applicatie,
                                                  const wxString& leverancier) {
    const wxArrayString mappen = SorvekPlatform::systeemConfigMappen();
    const wxString relatief = relatiefPad(applicatie, leverancier);
    for (const wxString& map : mappen)
        if (wxFileName::FileExists(map + "/" + relatief)) return map + "/" + relatief;
    return mappen[0] + "/" + relatief;
}

BestandsConfiguratie::BestandsConfiguratie(const wxString& applicatie, const wxString& leverancier,
                                           const wxString& lokaleNaam, const wxString& globaleNaam,
                                           long stijl)
    : BestandsConfiguratie(applicatie, leverancier,
                           kiesGebruikersBestand(lokaleNaam, applicatie, leverancier),
                           kiesSysteemBestand(globaleNaam, applicatie, leverancier, stijl), stijl, 0) {}

BestandsConfiguratie::BestandsConfiguratie(const wxString& applicatie, const wxString& leverancier,
                                           const wxString& gebruiker, const wxString& systeem,
                                           long stijl, int)
    : wxFileConfig(applicatie, leverancier, gebruiker, systeem,
                   wxCONFIG_USE_LOCAL_FILE | (systeem.empty() ? 0 : wxCONFIG_USE_GLOBAL_FILE) |
                       (stijl & wxCONFIG_USE_NO_ESCAPE_CHARACTERS)),
      gebruikersBestand(gebruiker),
      systeemBestand(systeem) {
    // New files: owner read/write only.
    SetUmask(0077);
    // A stored value comes back exactly as it was written ("$" and "%" in a
    // password hash or a path stay as they are).
    SetExpandEnvVars(false);
}

BestandsConfiguratie::~BestandsConfiguratie() {
    // The base destructor flushes too, but without our folder and mode care.
    Flush();
}

bool BestandsConfiguratie::Flush(bool alleenHuidige) {
    const wxString map = gebruikersBestand.BeforeLast('/');
    if (!map.empty()) SorvekPlatform::maakMappen(map, 0700);
    // A file made earlier with a looser mode is tightened before it is
    // rewritten; the rewrite keeps the mode of the file it replaces.
    struct stat info;
    if (::stat(gebruikersBestand.fn_str(), &info) == 0 && (info.st_mode & 077))
        ::chmod(gebruikersBestand.fn_str(), info.st_mode & 0700);
    return wxFileConfig::Flush(alleenHuidige);
}
