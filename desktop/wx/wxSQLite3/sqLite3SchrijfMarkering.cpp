#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"

#include <wx/intl.h>
#include <wx/platinfo.h>

namespace {

const uint32_t linuxId = wxOS_UNIX_LINUX;    // 64
const uint32_t hoogsteBekendeId = wxOS_UNIX_HPUX;

bool isEnkeleBit(uint32_t waarde) { return waarde != 0 && (waarde & (waarde - 1)) == 0; }

}  // namespace

SQLite3SchrijfMarkering SQLite3SchrijfMarkering::decodeer(uint32_t markering) {
    SQLite3SchrijfMarkering uitkomst;
    uint32_t os = markering >> 20;
    uitkomst.procesId = markering & 0xFFFFFu;
    if ((os & linuxId) != 0 && (os & ~(linuxId | 3u)) == 0 && (os & 3u) != 0) {
        // A Linux process id of 2^20 or more.
        os = linuxId;
        uitkomst.procesId = markering & 0x3FFFFFu;
    }
    // The toolkit asserts on an id that is not a single known bit, so only
    // such an id is handed to it.
    if (isEnkeleBit(os) && os <= hoogsteBekendeId) {
        uitkomst.osNaam = wxPlatformInfo::GetOperatingSystemIdName(static_cast<wxOperatingSystemId>(os));
    }
    // Ids of systems the toolkit no longer knows come back as "Unknown".
    if (uitkomst.osNaam.empty() || uitkomst.osNaam == wxS("Unknown")) uitkomst.osNaam = _("Unknown operating system");
    return uitkomst;
}
