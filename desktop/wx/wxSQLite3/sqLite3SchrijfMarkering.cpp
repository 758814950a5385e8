#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"

#include <wx/intl.h>
#include <wx/platinfo.h>

#include "desktop/h/desktopAppBasis.h"

SQLite3SchrijfMarkering SQLite3SchrijfMarkering::decodeer(uint32_t markering) {
    SQLite3SchrijfMarkering uitkomst;
    const uint32_t os = DesktopAppBasis::geefOSUitMarkering(markering);
    uitkomst.procesId = DesktopAppBasis::geefProcesIdUitMarkering(markering);
    // The toolkit asserts on an id that is not one bit of its table, so only
    // such an id is handed to it; ids it no longer knows come back "Unknown".
    const bool enkeleBit = os != 0 && (os & (os - 1)) == 0;
    if (enkeleBit && os <= static_cast<uint32_t>(wxOS_UNIX_HPUX)) {
        uitkomst.osNaam = wxPlatformInfo::GetOperatingSystemIdName(static_cast<wxOperatingSystemId>(os));
    }
    uitkomst.bekendSysteem = !uitkomst.osNaam.empty() && uitkomst.osNaam != wxS("Unknown");
    if (!uitkomst.bekendSysteem) uitkomst.osNaam = _("Unknown operating system");
    return uitkomst;
}
