// Program entry: hands over to the toolkit, whose application factory makes
// the one Sorvek object, with its main window (SorvekProgramma). (wxGetApp
// is defined with the class Sorvek itself.)
#include <wx/app.h>

#include "toepassing/vensters/sorvekProgramma.h"

namespace {

wxAppConsole* maakSorvek() {
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Sorvek");
    return new SorvekProgramma;
}

wxAppInitializer sorvekFabriek(maakSorvek);

}  // namespace

wxIMPLEMENT_WXWIN_MAIN
