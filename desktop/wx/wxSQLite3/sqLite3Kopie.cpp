// SQLite3Basis: copying the open database into a file with SQLite's online
// backup. The wrapper's own backup retries a busy source for ever, and the
// source is busy for as long as this very connection holds uncommitted
// changes (safe mode); this copy waits at most the connection's wait time.
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"

#include <sqlite3.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>

#include "desktop/h/desktopFunkties.h"

namespace {

const int paginasPerStap = 10;
const int pauzeBijBezet = 250;  // milliseconds

}  // namespace

int SQLite3Basis::kopieerNaar(const wxString& doelPad) {
    sqlite3* bron = geefHandle();
    if (bron == nullptr) return 2;
    if (sqlite3_txn_state(bron, "main") == SQLITE_TXN_WRITE) {
        wxLogError("%s", _("The database holds changes that are not committed yet (safe mode).") + "\n" +
                             _("Release or undo them before a copy is made."));
        return 2;
    }

    sqlite3* doel = nullptr;
    int rc = sqlite3_open_v2(doelPad.utf8_str(), &doel, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        meldFout(wxString::FromUTF8(doel != nullptr ? sqlite3_errmsg(doel) : sqlite3_errstr(rc)));
        sqlite3_close(doel);
        return 2;
    }
    sqlite3_busy_timeout(doel, wachttijd);
    sqlite3_backup* kopie = sqlite3_backup_init(doel, "main", bron, "main");
    if (kopie == nullptr) {
        meldFout(wxString::FromUTF8(sqlite3_errmsg(doel)));
        sqlite3_close(doel);
        return 2;
    }

    int gewacht = 0;
    do {
        rc = sqlite3_backup_step(kopie, paginasPerStap);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (gewacht >= wachttijd) break;
            const int pauze = std::min(pauzeBijBezet, wachttijd - gewacht);
            sqlite3_sleep(pauze);
            gewacht += pauze;
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    const int stapFout = rc;
    rc = sqlite3_backup_finish(kopie);
    if (stapFout != SQLITE_DONE) rc = stapFout;

    // The copy belongs to no process yet: it carries no write marker.
    if (rc == SQLITE_DONE || rc == SQLITE_OK) {
        rc = sqlite3_exec(doel, "pragma user_version=0", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        meldFout(wxString::FromUTF8(rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? sqlite3_errstr(rc) : sqlite3_errmsg(doel)));
        sqlite3_close(doel);
        return 2;
    }
    sqlite3_close(doel);
    return 0;
}
