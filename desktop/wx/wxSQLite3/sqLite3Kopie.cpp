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

#include "desktop/h/desktopAppBasis.h"
#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/besturingssysteem.h"
#include "desktop/platform/procesInfo.h"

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

// Whether a write marker names a writer that may still have its file open:
// a process of another computer, or a running copy of this program here
// (one that is gone left its marker behind in a crash).
bool markeringVanLevendeSchrijver(int32_t markering) {
    const uint32_t opgeslagen = static_cast<uint32_t>(markering);
    const uint32_t eigen = SQLite3Basis::geefEigenSchrijfMarkering();
    if (opgeslagen == 0 || opgeslagen == eigen) return false;
    if (DesktopAppBasis::geefOSUitMarkering(opgeslagen) != DesktopAppBasis::geefOSUitMarkering(eigen))
        return true;
    const ProcesInfo::Stand stand =
        ProcesInfo::geefStand(DesktopAppBasis::geefProcesIdUitMarkering(opgeslagen));
    return stand == ProcesInfo::Stand::zelfdeProgramma || stand == ProcesInfo::Stand::onbekend;
}

}  // namespace

// One that writes holds a lock (this program keeps its last change pending
// in an open transaction), so an immediate transaction cannot begin; a copy
// of this program that has the file open for writing has its marker in it,
// also between its changes. A file that is no database has no such users.
bool SQLite3Basis::wordtGebruiktDoorAnder(const std::string& pad, int wachttijd) {
    if (::access(pad.c_str(), F_OK) != 0) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(pad.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(pad.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
    }
    sqlite3_busy_timeout(db, wachttijd);
    const int rc = sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    bool gebruikt = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
    if (!gebruikt) {
        sqlite3_stmt* opdracht = nullptr;
        if (sqlite3_prepare_v2(db, "pragma user_version", -1, &opdracht, nullptr) == SQLITE_OK &&
            sqlite3_step(opdracht) == SQLITE_ROW) {
            gebruikt = markeringVanLevendeSchrijver(sqlite3_column_int(opdracht, 0));
        }
        sqlite3_finalize(opdracht);
    }
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return gebruikt;
}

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
    // The copy takes the target's name by a rename: a process that has the
    // old file open would go on writing into a file that is no longer there
    // and lose its changes.
    if (wordtGebruiktDoorAnder(doelBestand, wachttijd)) {
        wxLogError(
            "%s",
            _("The backup copy was not written: the file") +
                DesktopFunkties::tussenAanhalingstekens(doelPad, true) +
                _("is open in another program (or another copy of this one), which would lose its "
                  "changes.") +
                "\n" + _("Close it there first, or choose another file."));
        return 1;
    }
    // Listed while it is on its way, so that the next start removes what a
    // kill leaves of it.
    AchtergeblevenKopieen::OnvoltooideKopie onderweg;
    std::string reden;
    if (!onderweg.maak(doelBestand, &reden)) {
        meldSQLiteFout(reden.c_str());
        return 2;
    }
    const std::string& tijdelijk = onderweg.pad();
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
