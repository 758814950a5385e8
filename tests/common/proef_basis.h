// A concrete desktop support base for tests, and helpers to look at the
// configuration file it leaves behind.
#pragma once

#include "desktop/h/desktopAppBasis.h"
#include "desktop/platform/bestandsConfiguratie.h"

#include <memory>
#include <string>

class ProefBasis : public DesktopAppBasis {
public:
    explicit ProefBasis(const wxString& naam = "Sorvek", bool grafisch_ = false)
        : DesktopAppBasis(naam, "dbso"), grafisch(grafisch_) {}
    void taalGewijzigd(int taal) override { gewijzigdNaar = taal; }
    bool isGrafischeApplicatie() override { return grafisch; }

    bool grafisch;
    int gewijzigdNaar = -1;
};

// The saved configuration of the application, read afresh from its file.
inline std::unique_ptr<BestandsConfiguratie> bewaardeConfiguratie(const wxString& naam = "Sorvek") {
    return std::make_unique<BestandsConfiguratie>(naam, "Velmora", "", "", wxCONFIG_USE_GLOBAL_FILE);
}

// Stores a main window geometry in the application's configuration.
inline void bewaarGeometrie(long x, long y, long b, long h) {
    auto config = bewaardeConfiguratie();
    config->Write("/Gebruikersinstellingen/Venster/KoordinaatX", x);
    config->Write("/Gebruikersinstellingen/Venster/KoordinaatY", y);
    config->Write("/Gebruikersinstellingen/Venster/GrootteX", b);
    config->Write("/Gebruikersinstellingen/Venster/GrootteY", h);
    config->Flush();
}

inline std::string leesTekst(wxConfigBase& config, const char* sleutel) {
    return config.Read(sleutel, "<missing>").utf8_string();
}
