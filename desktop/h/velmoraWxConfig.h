// The program's one configuration object. Every part reads and writes its
// settings through it (DesktopAppBasis::geefConfiguratie); it is never
// registered as the toolkit's global configuration. Groups are absolute
// paths and every read passes a default.
//
// On Linux it is kept in a file (see BestandsConfiguratie): the user's
// $XDG_CONFIG_HOME/Velmora/<application>.conf, with a system-wide file in
// $XDG_CONFIG_DIRS read for keys the user file lacks.
#pragma once

#include "desktop/platform/bestandsConfiguratie.h"

#include <wx/datetime.h>

class VelmoraWxConfig : public BestandsConfiguratie {
public:
    // Opens the configuration of the application, and records the day the
    // configuration was first made under "/Statistiek/KonfigAangemaakt".
    VelmoraWxConfig(const wxString& applicatie, const wxString& leverancier,
                    const wxString& lokaleNaam);

    // The date stored under the key as "%Y-%m-%d"; today (time of day 0)
    // when the key is missing or does not hold exactly such a date.
    wxDateTime leesDatum(const wxString& sleutel);
};
