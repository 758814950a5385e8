#include "desktop/h/toolkitVersnipperaar.h"

#include <wx/defs.h>
#include <wx/intl.h>

#include "desktop/h/desktopVragen.h"

bool ToolkitVersnipperaar::vraagOpslaanOndanksCRCFout() {
    const wxString tekst = wxString(_("The CRC check is a mismatch with the assembled file.")) + "\n" +
                           _("This means that your assembed file is probably corrupted.") + "\n" +
                           _("Would you like to save it anyway?");
    return DesktopVragen::huidige().berichtVenster(geefEigenaar(), tekst,
                                                   _("Assembled file has a CRC mismatch"),
                                                   wxYES_NO | wxNO_DEFAULT | wxICON_ERROR | wxCENTRE) ==
           wxID_YES;
}
