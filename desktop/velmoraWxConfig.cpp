#include "desktop/h/velmoraWxConfig.h"

namespace {
const char* const datumFormaat = "%Y-%m-%d";
}

VelmoraWxConfig::VelmoraWxConfig(const wxString& applicatie, const wxString& leverancier,
                                 const wxString& lokaleNaam)
    : BestandsConfiguratie(applicatie, leverancier, lokaleNaam, wxString(),
                           wxCONFIG_USE_GLOBAL_FILE) {
    const wxString sleutel = "/Statistiek/KonfigAangemaakt";
    const wxDateTime vandaag = wxDateTime::Today();
    // Missing or unreadable reads as today: then (re)write it, so the key
    // keeps the day on which the configuration was first made.
    if (leesDatum(sleutel) == vandaag) Write(sleutel, vandaag.Format(datumFormaat));
}

wxDateTime VelmoraWxConfig::leesDatum(const wxString& sleutel) {
    const wxDateTime vandaag = wxDateTime::Today();
    wxString tekst;
    Read(sleutel, &tekst, vandaag.Format(datumFormaat));
    wxDateTime datum;
    wxString::const_iterator einde;
    // Only a text that is a whole date counts; "2024-01-05abc" does not.
    if (!datum.ParseFormat(tekst, datumFormaat, vandaag, &einde) || einde != tekst.end())
        return vandaag;
    return datum;
}
