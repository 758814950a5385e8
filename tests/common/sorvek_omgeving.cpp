/*
 * Gives the tests a master password, its hash and direct access to the saved user configuration,
 * by way of the program's own cipher and configuration classes.
 */
#include "sorvek_omgeving.h"

#include "desktop/h/desktopBotan.h"
#include "desktop/h/velmoraWxConfig.h"

namespace sorvektest {

const char* const meesterWachtwoord = "Juist-1 wachtwoord";

const wxString& meesterHash() {
    static const wxString hash = [] {
        DesktopBotan cijfer(nullptr, 1);
        return cijfer.maakWachtwoordHash(meesterWachtwoord, false);
    }();
    return hash;
}

void schrijfConfiguratie(const wxString& sleutel, const wxString& waarde) {
    VelmoraWxConfig configuratie("Sorvek", "Velmora", wxEmptyString);
    configuratie.Write(sleutel, waarde);
    // Flushed here, so that an application object built next finds the value.
    configuratie.Flush();
}

wxString leesConfiguratie(const wxString& sleutel) {
    VelmoraWxConfig configuratie("Sorvek", "Velmora", wxEmptyString);
    return configuratie.Read(sleutel, wxEmptyString);
}

}  // namespace sorvektest
