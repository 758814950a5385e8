#include "desktop/h/toolkitVersnipperaar.h"

#include <wx/defs.h>
#include <wx/intl.h>

#include "desktop/h/desktopVragen.h"

bool ToolkitVersnipperaar::vraagOpslaanOndanksCRCFout() {
    // The file was read as it was written (see the base class): another
    // master password, most often one from before a change, or damage.
    const wxString tekst =
        wxString(_("The CRC check is a mismatch with the assembled file.")) + "\n" +
        _("The master password does not match the one the file was protected with, or the file is "
          "damaged.") +
        "\n" +
        _("A backup made before a change of the master password needs the master password of that "
          "time.") +
        "\n" + _("Would you like to save it anyway?");
    return DesktopVragen::huidige().berichtVenster(geefEigenaar(), tekst,
                                                   _("Assembled file has a CRC mismatch"),
                                                   wxYES_NO | wxNO_DEFAULT | wxICON_ERROR | wxCENTRE) ==
           wxID_YES;
}
