#include "desktop/wx/wxSQLite3/sqLite3Vragen.h"

#include <wx/msgdlg.h>

#include "desktop/h/desktopVragen.h"

namespace SQLite3Vragen {

int vraagMetLabels(wxWindow* ouder, const wxString& tekst, const wxString& titel, long stijl,
                   const wxString& ja, const wxString& nee, const wxString& annuleer) {
    DesktopVragen& vragen = DesktopVragen::huidige();
    // The question interface has no button labels: when it shows the
    // toolkit's dialogs, this question is shown here with its labels;
    // any other implementation (a test script) answers it as it stands.
    if (dynamic_cast<ToolkitVragen*>(&vragen) == nullptr) return vragen.berichtVenster(ouder, tekst, titel, stijl);

    ouder = DesktopVragen::ouderVoor(ouder);
    wxMessageDialog venster(ouder, tekst, titel, DesktopVragen::boxStijl(ouder, stijl));
    const wxMessageDialog::ButtonLabel jaLabel = ja.empty() ? wxMessageDialog::ButtonLabel(wxID_YES)
                                                            : wxMessageDialog::ButtonLabel(ja);
    const wxMessageDialog::ButtonLabel neeLabel = nee.empty() ? wxMessageDialog::ButtonLabel(wxID_NO)
                                                              : wxMessageDialog::ButtonLabel(nee);
    const wxMessageDialog::ButtonLabel annuleerLabel =
        annuleer.empty() ? wxMessageDialog::ButtonLabel(wxID_CANCEL) : wxMessageDialog::ButtonLabel(annuleer);
    if (stijl & wxCANCEL) {
        venster.SetYesNoCancelLabels(jaLabel, neeLabel, annuleerLabel);
    } else {
        venster.SetYesNoLabels(jaLabel, neeLabel);
    }
    return ToolkitVragen::toonBericht(venster);
}

}  // namespace SQLite3Vragen
