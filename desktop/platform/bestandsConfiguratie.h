// The configuration store of the Linux build: an INI-style file in the
// user's XDG configuration folder instead of the Windows registry.
//
//   user file:    $XDG_CONFIG_HOME/<vendor>/<application>.conf
//   system file:  the first $XDG_CONFIG_DIRS folder holding
//                 <vendor>/<application>.conf (read only)
//
// As with the registry, a key that is missing in the user file is read from
// the system file, and key and group names are matched without regard to
// case. Everything written goes to the user file, which is made readable by
// the user only (it holds the master-password hash). Values are stored and
// read back exactly: no environment variables are expanded.
#pragma once

#include <wx/fileconf.h>

class BestandsConfiguratie : public wxFileConfig {
public:
    // The arguments follow the registry configuration: application name,
    // vendor name, local name and global name (an absolute file path each,
    // or empty for the XDG location) and the style. The user file is always
    // used; wxCONFIG_USE_GLOBAL_FILE adds the system-wide fallback.
    BestandsConfiguratie(const wxString& applicatie, const wxString& leverancier,
                         const wxString& lokaleNaam, const wxString& globaleNaam, long stijl);
    ~BestandsConfiguratie() override;

    // Writes the user file (creating its folder with mode 0700 and the file
    // with mode 0600) when anything changed.
    bool Flush(bool alleenHuidige = false) override;

    const wxString& geefGebruikersBestand() const { return gebruikersBestand; }
    const wxString& geefSysteemBestand() const { return systeemBestand; }

    // The file names used for an application and vendor.
    static wxString gebruikersBestandVoor(const wxString& applicatie, const wxString& leverancier);
    static wxString systeemBestandVoor(const wxString& applicatie, const wxString& leverancier);

private:
    BestandsConfiguratie(const wxString& applicatie, const wxString& leverancier,
                         const wxString& gebruiker, const wxString& systeem, long stijl, int);
    wxString gebruikersBestand;
    wxString systeemBestand;
};
