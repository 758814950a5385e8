// The file splitter of the program: asks its CRC mismatch question in a
// message box over its owner window, through DesktopVragen (so tests can
// script the answer).
#pragma once

#include "desktop/h/desktopVersnipperaar.h"

class ToolkitVersnipperaar : public DesktopVersnipperaar {
public:
    ToolkitVersnipperaar(wxWindow* eigenaarVenster, const wxString& meesterWachtwoord)
        : DesktopVersnipperaar(eigenaarVenster, meesterWachtwoord) {}

protected:
    // Yes/No, No by default.
    bool vraagOpslaanOndanksCRCFout() override;
};
