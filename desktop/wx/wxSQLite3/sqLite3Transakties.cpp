// SQLite3Basis: the single open transaction, the savepoints, the modified
// flag, the clean-up and the write-marker statements.
//
// The pending flag follows what SQLite really holds: a commit or rollback
// that fails leaves the transaction open, and so the change stays pending
// (it is committed at the latest when the database closes).
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"

#include <sqlite3.h>

#include <cstring>

#include <wx/platinfo.h>
#include <wx/utils.h>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/besturingssysteem.h"

namespace {

const wxString sqlBegin = wxS("begin transaction");
const wxString sqlCommit = wxS("commit transaction");
const wxString sqlRollback = wxS("rollback");

// The system's own reason of the connection's last failure (a full disk, a
// file-size limit) as a line of a report; empty when there is none.
wxString systeemRedenRegel(sqlite3* handle) {
    const int fout = handle != nullptr ? sqlite3_system_errno(handle) : 0;
    if (fout == 0) return wxString();
    return "\n" + _("System reason:") + " " + wxString::FromUTF8(std::strerror(fout));
}

}  // namespace

bool SQLite3Basis::inTransaktie() const {
    sqlite3* handle = geefHandle();
    return handle != nullptr && sqlite3_get_autocommit(handle) == 0;
}

void SQLite3Basis::volgTransaktieStand() {
    transaktieOpen = transaktieModus == modusEnkel && inTransaktie();
}

bool SQLite3Basis::heeftOnbevestigdeWijziging() const {
    return transaktieModus == modusEnkel && heeftOpenTransaktie();
}

bool SQLite3Basis::heeftOpenTransaktie() const { return transaktieOpen && inTransaktie(); }

int SQLite3Basis::startTransaktie() {
    // Nothing is written into a file that another program has replaced.
    if (volgVervangenBestand()) return 2;
    // Work that SQLite has taken away is reported before anything new begins;
    // safe mode's savepoints gone, the change is made outside them.
    volgWeggenomenTransaktie();
    switch (transaktieModus) {
        case modusGeen:
        case modusSavepoints:
            return 0;
        case modusEnkel: {
            // The previous change is committed on its own first: when that
            // fails, no new transaction may begin (a rolled-back change would
            // otherwise vanish without a word and the next one "succeed").
            volgTransaktieStand();
            if (transaktieOpen && bevestigOpenTransaktie() != 0) return 2;
            const int resultaat = executeUpdate(sqlBegin);
            volgTransaktieStand();
            return resultaat;
        }
        default:
            return 3;
    }
}

int SQLite3Basis::commitTransaktie() {
    // Nothing is committed into a file that another program has replaced:
    // the pending change went into the saved copy (found now), or there is
    // none left.
    const unsigned long eerderVervangen = vervangenNummer;
    const bool onbevestigd = inTransaktie();
    if (volgVervangenBestand() && (vervangenNummer != eerderVervangen || onbevestigd)) return 2;
    if (volgWeggenomenTransaktie()) return 2;
    switch (transaktieModus) {
        case modusGeen:
            return 0;
        case modusSavepoints:
            return 1;
        case modusEnkel: {
            volgTransaktieStand();
            if (!transaktieOpen) return 0;
            return bevestigOpenTransaktie();
        }
        default:
            return 3;
    }
}

int SQLite3Basis::bevestigOpenTransaktie() {
    const int resultaat = executeUpdate(sqlCommit);
    volgTransaktieStand();
    if (resultaat == 0) {
        wijzigingOmschrijving.clear();
        return 0;
    }
    // The system's own reason (a full disk, a file-size limit) says more
    // than SQLite's "disk I/O error".
    if (sqlite3* handle = geefHandle()) meldSysteemReden(sqlite3_system_errno(handle));
    // SQLite undoes the whole transaction itself after some failures of
    // COMMIT (a full disk, an I/O error); after others (a busy lock, a
    // deferred constraint) the transaction stays open and the change pending.
    if (inTransaktie()) {
        wxLogError("%s", _("The last change could not be saved yet. It stays pending and is saved with the next "
                           "change or at closing time."));
    } else {
        meldVerloren();
    }
    return 2;
}

void SQLite3Basis::meldVerloren() {
    const wxString welke =
        wijzigingOmschrijving.empty() ? _("the last change") : wijzigingOmschrijving;
    const wxString verloren =
        _("The last change could not be saved and is lost:") + " " + welke + ".";
    DesktopFunkties::wxErrorVeilig(verloren + "\n" +
                                   _("The database holds what it held before that change."));
    wijzigingOmschrijving.clear();
    noteerVerlies(verloren);
}

bool SQLite3Basis::volgWeggenomenTransaktie(const wxString& melding) {
    // After some failures of a statement (a full disk, an I/O error) SQLite
    // undoes the whole transaction, not only the statement: the pending
    // change, or every savepoint, is gone. Left unseen, the savepoints would
    // still be listed ("no such savepoint" at their release) and every later
    // change committed at once, outside them.
    if (!isDBOpen() || inTransaktie()) return false;
    const bool metSavepoints = transaktieModus == modusSavepoints && !savepoints.empty();
    if (!metSavepoints && !(transaktieModus == modusEnkel && transaktieOpen)) return false;
    transaktieOpen = false;
    // In the single-transaction mode the transaction held the named pending
    // change; without a name it held only the failed write, which has been
    // reported as such.
    wxString welke = wijzigingOmschrijving;
    wijzigingOmschrijving.clear();
    if (metSavepoints) {
        welke = savepointsOmschrijving.empty() ? _("every change not yet committed")
                                               : savepointsOmschrijving;
        savepoints.Clear();
        savepointsOmschrijving.clear();
        transaktieModus = modusGeen;
    }
    if (welke.empty() && melding.empty()) return false;
    const wxString reden = systeemRedenRegel(geefHandle());
    if (!melding.empty()) {
        DesktopFunkties::wxErrorVeilig(melding + reden);
        noteerVerlies(melding);
        return true;
    }
    const wxString verloren =
        _("The last change could not be saved and is lost:") + " " + welke + ".";
    DesktopFunkties::wxErrorVeilig(
        verloren + "\n" +
        (metSavepoints ? _("The database holds what was last committed.")
                       : _("The database holds what it held before that change.")) +
        reden);
    noteerVerlies(verloren);
    return true;
}

bool SQLite3Basis::eindigVerlorenTransaktie() {
    sqlite3* handle = geefHandle();
    if (handle == nullptr) return false;
    // A failed commit inside RELEASE rolls the file back but leaves the
    // connection inside its transaction with the savepoints (SQLite 3.40).
    if (inTransaktie() && sqlite3_txn_state(handle, nullptr) == SQLITE_TXN_WRITE) return false;
    meldSysteemReden(sqlite3_system_errno(handle));
    if (inTransaktie()) executeUpdate(sqlRollback);
    return true;
}

void SQLite3Basis::noteerVerlies(const wxString& omschrijving) {
    ++verliesNummer;
    verliesOmschrijving = omschrijving;
}

int SQLite3Basis::rollbackTransaktie(const wxString& naam) {
    // Ending the transaction removes the journal by its name: on a replaced
    // file the change is saved and undone without that.
    if (volgVervangenBestand()) return 2;
    if (volgWeggenomenTransaktie()) return 2;
    switch (transaktieModus) {
        case modusEnkel: {
            volgTransaktieStand();
            if (!transaktieOpen) return 2;
            const int resultaat = executeUpdate(sqlRollback);
            volgTransaktieStand();
            return resultaat;
        }
        case modusSavepoints: {
            const int resultaat = executeUpdate(wxS("rollback transaction to ") + citeerNaam(naam));
            if (resultaat == 0) {
                // SQLite cancels every savepoint made after this one; it
                // keeps this one.
                for (size_t i = savepoints.size(); i-- > 0;) {
                    if (savepoints[i].CmpNoCase(naam) == 0) {
                        savepoints.resize(i + 1);
                        break;
                    }
                }
            }
            return resultaat;
        }
        default:
            return 3;
    }
}

int SQLite3Basis::zetTransaktie(int actie, const wxString& naam) {
    if (volgVervangenBestand()) return 2;
    if (volgWeggenomenTransaktie()) return 2;
    if (naam.empty()) {
        if (transaktieModus == modusSavepoints) return 2;
        if (actie == 1) {
            if (transaktieModus == modusEnkel) commitTransaktie();
            transaktieModus = modusEnkel;
            volgTransaktieStand();
            return 0;
        }
        if (actie == 0) {
            const int resultaat = commitTransaktie();
            // A change that could not be committed keeps the mode: without it
            // nothing would commit that change any more.
            if (resultaat == 0) {
                transaktieModus = modusGeen;
                transaktieOpen = false;
            }
            return resultaat;
        }
        return 3;
    }

    if (actie == 1) {
        if (transaktieModus == modusEnkel && commitTransaktie() != 0) return 2;
        const int resultaat = executeUpdate(wxS("savepoint ") + citeerNaam(naam));
        if (resultaat == 0) {
            savepoints.Add(naam);
            transaktieModus = modusSavepoints;
            transaktieOpen = false;
        }
        return resultaat;
    }
    if (actie == 0) {
        if (transaktieModus == modusGeen || transaktieModus == modusEnkel) return 3;
        if (transaktieModus != modusSavepoints) return 2;
        const int resultaat = executeUpdate(wxS("release ") + citeerNaam(naam));
        if (resultaat != 0 && eindigVerlorenTransaktie()) {
            // Releasing the outermost savepoint commits; SQLite has rolled
            // the file back after a full disk or an I/O error: the
            // savepoints are forgotten, and the loss is said.
            savepoints.Clear();
            savepointsOmschrijving.clear();
            transaktieModus = modusGeen;
            transaktieOpen = false;
            meldVerloren();
            return resultaat;
        }
        if (resultaat == 0) {
            // SQLite releases the most recent savepoint of that name together
            // with every savepoint made after it (names compare without case).
            for (size_t i = savepoints.size(); i-- > 0;) {
                if (savepoints[i].CmpNoCase(naam) == 0) {
                    savepoints.resize(i);
                    break;
                }
            }
            if (savepoints.empty()) {
                transaktieModus = modusGeen;
                wijzigingOmschrijving.clear();
                savepointsOmschrijving.clear();
            }
        }
        return resultaat;
    }
    return 2;
}

int SQLite3Basis::sluitTransakties() {
    if (!isDBOpen()) {
        transaktieModus = modusGeen;
        transaktieOpen = false;
        savepoints.Clear();
        savepointsOmschrijving.clear();
        return 0;
    }
    // A replaced file commits nothing: closed once its work is saved
    // (its transaction then ended), kept open while that failed.
    if (volgVervangenBestand()) {
        if (bewaardeKopie.empty()) return 2;
        transaktieModus = modusGeen;
        return 0;
    }
    volgWeggenomenTransaktie();
    if (transaktieModus == modusEnkel) {
        commitTransaktie();
    } else {
        // Savepoints that SQLite undid with their transaction (after a full
        // disk, an I/O error) have been reported above; any left are only
        // forgotten.
        if (!inTransaktie()) savepoints.Clear();
        while (!savepoints.empty()) {
            if (executeUpdate(wxS("release ") + citeerNaam(savepoints.Last())) != 0) {
                // The last release is the commit: rolled back on a full
                // disk, it is a loss, and nothing is left to keep open.
                if (eindigVerlorenTransaktie()) {
                    savepoints.Clear();
                    meldVerloren();
                }
                break;
            }
            savepoints.RemoveAt(savepoints.size() - 1);
        }
        // A transaction begun outside these operations is committed as well.
        if (savepoints.empty() && inTransaktie()) executeUpdate(sqlCommit);
    }
    if (inTransaktie()) {
        volgTransaktieStand();
        return 2;
    }
    transaktieModus = modusGeen;
    transaktieOpen = false;
    savepoints.Clear();
    savepointsOmschrijving.clear();
    return 0;
}

uint32_t SQLite3Basis::geefEigenSchrijfMarkering() {
    const uint32_t procesId = static_cast<uint32_t>(wxGetProcessId());
    const uint32_t os = static_cast<uint32_t>(SorvekPlatform::besturingssysteemId());
    return procesId | (os << 20);
}

int SQLite3Basis::schoonDB() {
    if (alleenLezen || !isDBOpen()) return 1;
    // SQLite refuses "vacuum" inside a transaction: the pending change is
    // committed first. Savepoints (safe mode) stay open, and then the file
    // is not compacted.
    if (commitTransaktie() == 2) return 2;
    if (inTransaktie()) return 1;
    if (executeUpdate(wxS("vacuum")) != 0) {
        // The system's own reason (a full disk) says more than SQLite's.
        if (sqlite3* handle = geefHandle()) meldSysteemReden(sqlite3_system_errno(handle));
        return 2;
    }
    zetUserVersion(static_cast<int32_t>(geefEigenSchrijfMarkering()));
    veranderd = true;
    return 0;
}

int SQLite3Basis::zetUserVersion(int32_t waarde) {
    return executeUpdate(wxString::Format(wxS("pragma user_version=%d"), static_cast<int>(waarde)));
}

int32_t SQLite3Basis::geefUserVersion() {
    int32_t waarde = 0;
    leesUserVersion(waarde);
    return waarde;
}

int SQLite3Basis::leesUserVersion(int32_t& waarde) {
    waarde = 0;
    wxSQLite3ResultSet resultaat;
    if (executeQueryExternResultaat(wxS("pragma user_version"), resultaat) != 0) return 2;
    try {
        if (!resultaat.NextRow()) return 2;
        waarde = DesktopFunkties::leesSignedInteger(resultaat.IsNull(0) ? wxString() : resultaat.GetAsString(0));
        return 0;
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
        return 2;
    }
}
