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
#include "desktop/h/desktopVragen.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/besturingssysteem.h"
#include "desktop/platform/bijbestanden.h"
#include "desktop/platform/eigenDatabase.h"
#include "desktop/platform/privaatBestand.h"
#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"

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

// What is known of the file's use, as every read-write opening decides it
// (SQLite3SchrijfMarkering::beoordeel): in use when another holds its
// in-use lock; free with no marker, the own one, or a leftover of a crash;
// a process that cannot be told (one on another computer; one here that
// still runs where the lock cannot be asked for), or no marker of this
// program at all, is for the user to decide.
SQLite3Basis::AnderGebruik gebruikVolgensMarkering(uint32_t opgeslagen, InGebruikSlot::Stand slot) {
    using Gebruik = SQLite3Basis::AnderGebruik;
    using Schrijver = SQLite3SchrijfMarkering::Schrijver;
    switch (SQLite3SchrijfMarkering::beoordeel(opgeslagen,
                                               SQLite3Basis::geefEigenSchrijfMarkering(), slot)) {
        case Schrijver::levendeKopie:
            return Gebruik::levendeKopie;
        case Schrijver::vreemdeWaarde:
            return Gebruik::vreemdeWaarde;
        case Schrijver::anderSysteem:
        case Schrijver::onbekend:
            return Gebruik::ontoetsbaar;
        case Schrijver::geen:
        case Schrijver::verlaten:
            break;
    }
    return Gebruik::geen;
}

// The user's choice for a target that may be in use: what is known of it,
// and whether to replace it all the same (No is the default).
bool vraagVervangen(const wxString& doelPad, SQLite3Basis::AnderGebruik gebruik,
                    uint32_t markering) {
    const SQLite3SchrijfMarkering ander = SQLite3SchrijfMarkering::decodeer(markering);
    const wxString procesId = DesktopFunkties::tussenSpaties(
        DesktopFunkties::geheelGetalNaarTekst(static_cast<int32_t>(ander.procesId)));
    wxString bekend;
    if (gebruik == SQLite3Basis::AnderGebruik::vreemdeWaarde) {
        bekend = SQLite3SchrijfMarkering::vreemdeWaardeTekst(markering);
    } else if (DesktopAppBasis::geefOSUitMarkering(markering) !=
               DesktopAppBasis::geefOSUitMarkering(SQLite3Basis::geefEigenSchrijfMarkering())) {
        bekend = _("carries the write marker of process ID") + procesId +
                 _("on another computer running") + DesktopFunkties::tussenSpaties(ander.osNaam) +
                 "." + "\n" +
                 _("Whether that process still has the file open cannot be checked from here.");
    } else {
        bekend = _("carries the write marker of process ID") + procesId +
                 _("on this computer, where a process with that ID runs. Whether it has the file "
                   "open cannot be told: the lock that a copy of this program holds on a file it "
                   "writes cannot be asked for on this file.");
    }
    const wxString tekst =
        _("The file") + DesktopFunkties::tussenAanhalingstekens(doelPad, true) + bekend + "\n" +
        _("No connection holds a lock on it now.") + "\n" +
        _("If a program still has it open, replacing the file would lose what that program "
          "writes into it from now on.") +
        "\n\n" + _("Replace the file with the copy?");
    return DesktopVragen::huidige().berichtVenster(
               nullptr, tekst, _("The target file may be in use"),
               wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE) == wxID_YES;
}

}  // namespace

SQLite3Basis::AnderGebruik SQLite3Basis::geefAnderGebruik(const std::string& pad, int wachttijd,
                                                          uint32_t* markering) {
    if (markering != nullptr) *markering = 0;
    if (::access(pad.c_str(), F_OK) != 0) return AnderGebruik::geen;
    if (!Bijbestanden::geefBezwaar(pad).empty()) return AnderGebruik::vreemdBijbestand;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(pad.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(pad.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return AnderGebruik::geen;
        }
    }
    sqlite3_busy_timeout(db, wachttijd);
    const int rc = sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    AnderGebruik gebruik =
        rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? AnderGebruik::slot : AnderGebruik::geen;
    bool gelezen = false;
    uint32_t opgeslagen = 0;
    if (gebruik == AnderGebruik::geen) {
        sqlite3_stmt* opdracht = nullptr;
        gelezen =
            sqlite3_prepare_v2(db, "pragma user_version", -1, &opdracht, nullptr) == SQLITE_OK &&
            sqlite3_step(opdracht) == SQLITE_ROW;
        if (gelezen) opgeslagen = static_cast<uint32_t>(sqlite3_column_int(opdracht, 0));
        sqlite3_finalize(opdracht);
    }
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (!gelezen) return gebruik;
    if (markering != nullptr) *markering = opgeslagen;
    return gebruikVolgensMarkering(opgeslagen, InGebruikSlot::geefStand(pad));
}

// A file that is no database has no such users.
bool SQLite3Basis::wordtGebruiktDoorAnder(const std::string& pad, int wachttijd) {
    return geefAnderGebruik(pad, wachttijd) != AnderGebruik::geen;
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

    // Asked before anything opens the target: a copy renamed onto the open
    // database would put another file under this connection.
    if (EigenDatabase::weiger(doelPad)) return 2;
    const std::string doelBestand(doelPad.utf8_str());
    // The copy takes the target's name by a rename: a process that has the
    // old file open would go on writing into a file that is no longer there
    // and lose its changes.
    uint32_t markering = 0;
    const AnderGebruik gebruik = geefAnderGebruik(doelBestand, wachttijd, &markering);
    if (gebruik == AnderGebruik::vreemdBijbestand) {
        wxLogError("%s", Bijbestanden::geefDoelBezwaar(doelBestand));
        return 2;
    }
    if (gebruik == AnderGebruik::slot || gebruik == AnderGebruik::levendeKopie) {
        wxLogError("%s", EigenDatabase::geefInGebruikMelding(doelPad));
        return 1;
    }
    // Where nothing shows that it is in use, and nothing shows it is not,
    // the user decides.
    if ((gebruik == AnderGebruik::ontoetsbaar || gebruik == AnderGebruik::vreemdeWaarde) &&
        !vraagVervangen(doelPad, gebruik, markering))
        return 1;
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
    // The rename reaches the disk with its folder.
    PrivaatBestand::bewaarMap(doelBestand);
    // Journals of the file that was replaced would be played back into
    // the copy at its first opening.
    for (const char* bij : SQLite3Basis::bijbestanden) {
        if (*bij != '\0') ::unlink((doelBestand + bij).c_str());
    }
    return 0;
}
