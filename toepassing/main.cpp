// Program entry: hands over to the toolkit, whose application factory makes
// the one Sorvek object. (wxGetApp is defined with the class itself.)
#include <wx/app.h>

#include "toepassing/sorvek.h"

namespace {

wxAppConsole* maakSorvek() {
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Sorvek");
    return new Sorvek;
}

wxAppInitializer sorvekFabriek(maakSorvek);

}  // namespace

wxIMPLEMENT_WXWIN_MAIN
