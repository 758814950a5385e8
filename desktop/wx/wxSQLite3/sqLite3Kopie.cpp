// SQLite3Basis: copying the open database into a file with SQLite's online
// backup. The wrapper's own backup retries a busy source for ever, and the
// source is busy for as long as this very connection holds uncommitted
// changes (safe mode); this copy waits at most the connection's wait time.
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"

#include <sqlite3.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/privaatBestand.h"

namespace {

const int paginasPerStap = 10;
const int pauzeBijBezet = 250;  // milliseconds

void meldSQLiteFout(const char* bericht) { SQLite3Basis::meldFout(wxString::FromUTF8(bericht)); }

// SQLite's message and, when a system call failed, the system's reason.
void meldSQLiteFout(sqlite3* db, int rc) {
    meldSQLiteFout(db != nullptr && rc != SQLITE_BUSY && rc != SQLITE_LOCKED ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (db != nullptr) SQLite3Basis::meldSysteemReden(sqlite3_system_errno(db));
}

// A copy's temporary file and whatever SQLite left beside it.
void verwijderMetBijbestanden(const std::string& pad) {
    for (const char* bij : SQLite3Basis::bijbestanden) ::unlink((pad + bij).c_str());
}

}  // namespace

// The copy is written into a new private (0600) file beside the target and
// takes the target's name only when it is complete: a failure (a full disk)
// leaves an existing target as it was, and the copy of the password
// database is never readable by others, not even while it is written.
int SQLite3Basis::kopieerNaar(const wxString& doelPad) {
    sqlite3* bron = geefHandle();
    if (bron == nullptr) return 2;
    if (sqlite3_txn_state(bron, "main") == SQLITE_TXN_WRITE) {
        wxLogError("%s", _("The database holds changes that are not committed yet (safe mode).") + "\n" +
                             _("Release or undo them before a copy is made."));
        return 2;
    }

    if (!isWerkgeheugenDB() && wxFileName(doelPad).SameAs(databasePad)) {
        wxLogError("%s", _("You cannot backup the database to the file your current database is based on."));
        return 2;
    }
    const std::string doelBestand(doelPad.utf8_str());
    std::string reden;
    const std::string tijdelijk = PrivaatBestand::maakTijdelijkNaast(doelBestand, &reden);
    if (tijdelijk.empty()) {
        meldSQLiteFout(reden.c_str());
        return 2;
    }
    sqlite3* doel = nullptr;
    // A failure after the file was made: the copy and its side files go.
    auto mislukt = [&]() {
        sqlite3_close(doel);
        verwijderMetBijbestanden(tijdelijk);
        return 2;
    };
    int rc = sqlite3_open_v2(tijdelijk.c_str(), &doel, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        meldSQLiteFout(doel, rc);
        return mislukt();
    }
    sqlite3_busy_timeout(doel, wachttijd);
    sqlite3_backup* kopie = sqlite3_backup_init(doel, "main", bron, "main");
    if (kopie == nullptr) {
        meldSQLiteFout(doel, sqlite3_errcode(doel));
        return mislukt();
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
        meldSQLiteFout(doel, rc);
        return mislukt();
    }
    if (sqlite3_close(doel) != SQLITE_OK || std::rename(tijdelijk.c_str(), doelBestand.c_str()) != 0) {
        meldSQLiteFout(std::strerror(errno));
        verwijderMetBijbestanden(tijdelijk);
        return 2;
    }
    // Journals of the file that was replaced would be played back into
    // the copy at its first opening.
    for (const char* bij : SQLite3Basis::bijbestanden) {
        if (*bij != '\0') ::unlink((doelBestand + bij).c_str());
    }
    return 0;
}
