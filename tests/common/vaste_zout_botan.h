// A cipher whose every block has the salt 00 01 02 ... 0F, so that a block
// depends only on its text, method and pass phrase; its worker copies do the
// same.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>

#include "desktop/h/desktopBotan.h"

namespace sorvektest {

class VasteZoutBotan : public DesktopBotan {
public:
    // Unlocked with the pass phrase when one is given.
    explicit VasteZoutBotan(int versie, const wxString& passPhrase = wxString())
        : DesktopBotan(nullptr, versie), methode(versie) {
        if (!passPhrase.empty()) zetWachtwoord(passPhrase);
    }
    // The same method and pass phrase (or none), the salt pinned as well.
    std::unique_ptr<DesktopBotan> maakWerkKopie() const override {
        auto kopie = std::make_unique<VasteZoutBotan>(methode);
        kopie->neemSleutelOver(*this);
        return kopie;
    }

protected:
    void vulZout(uint8_t* zout, size_t lengte) override {
        for (size_t i = 0; i < lengte; ++i) zout[i] = uint8_t(i);
    }

private:
    int methode;
};

}  // namespace sorvektest
