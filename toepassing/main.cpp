// Program entry: hands over to the toolkit, whose application factory makes
// the one Sorvek object, with its main window (SorvekProgramma). (wxGetApp
// is defined with the class Sorvek itself.)
#include <wx/app.h>

#include "desktop/h/desktopMeldingen.h"
#include "toepassing/vensters/sorvekProgramma.h"

namespace {

wxAppConsole* maakSorvek() {
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Sorvek");
    // What building the application logs (the configuration's report on its
    // file) waits for the screen log and the main window.
    BouwLog::vangOp();
    return new SorvekProgramma;
}

wxAppInitializer sorvekFabriek(maakSorvek);

}  // namespace

wxIMPLEMENT_WXWIN_MAIN
