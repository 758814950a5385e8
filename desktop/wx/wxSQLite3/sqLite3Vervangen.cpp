// SQLite3Basis: the open file replaced by another program. On Linux a file
// that SQLite has open can be removed or renamed over (a version-control
// client's checkout, a sync tool); the connection then goes on in the old
// file, which no longer has a name: what it commits there is gone once it
// closes, and its journal stands beside the new file under that file's
// journal name. SQLite itself refuses only a transaction that begins after
// the replacement ("attempt to write a readonly database",
// SQLITE_READONLY_DBMOVED); one already open still commits into the old
// file, and the commit removes whatever journal then has the name.
//
// What the connection holds, the pending change included, is read through
// the connection itself (sqlite3_serialize reads every page through its own
// page cache; the online backup refuses a source inside a write
// transaction, and VACUUM INTO runs only outside one) and written as a new
// database file beside the old one.
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>
#include <wx/intl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/privaatBestand.h"
#include "desktop/platform/sqliteJournaal.h"

namespace {

wxString Q(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }

wxString sqliteTekst(sqlite3* db, int rc) {
    return wxString::FromUTF8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// The serialized pages of a database, wiped before they go: they hold the
// accounts (labels, logins and addresses in the clear).
struct Paginas {
    unsigned char* data = nullptr;
    sqlite3_int64 grootte = 0;
    ~Paginas() {
        if (data == nullptr) return;
        std::memset(data, 0, static_cast<size_t>(grootte));
        sqlite3_free(data);
    }
};

// Gives the finished file its name only while that name is free; a file
// system without that rename makes a link, which never replaces either.
bool geefNieuweNaam(const std::string& van, const std::string& naar) {
    if (renameat2(AT_FDCWD, van.c_str(), AT_FDCWD, naar.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL) return false;
    if (::link(van.c_str(), naar.c_str()) != 0) return false;
    ::unlink(van.c_str());
    return true;
}

// Copies the database bron into the new empty file pad (SQLite's backup,
// which flushes the file when it is done). Empty when done, else why not.
wxString kopieerIn(sqlite3* bron, const std::string& pad) {
    sqlite3* doel = nullptr;
    int rc = sqlite3_open_v2(pad.c_str(), &doel, SQLITE_OPEN_READWRITE, nullptr);
    wxString fout;
    if (rc == SQLITE_OK) {
        sqlite3_backup* kopie = sqlite3_backup_init(doel, "main", bron, "main");
        if (kopie == nullptr) {
            fout = sqliteTekst(doel, SQLITE_ERROR);
        } else {
            rc = sqlite3_backup_step(kopie, -1);
            const int einde = sqlite3_backup_finish(kopie);
            if (rc != SQLITE_DONE)
                fout = wxString::FromUTF8(sqlite3_errstr(rc));
            else if (einde != SQLITE_OK)
                fout = sqliteTekst(doel, einde);
        }
    } else {
        fout = sqliteTekst(doel, rc);
    }
    if (sqlite3_close(doel) != SQLITE_OK && fout.empty()) fout = _("The copy could not be closed.");
    return fout;
}

}  // namespace

wxString SQLite3Basis::bewaarNaam(const wxFileName& pad, const wxDateTime& moment, int volgnummer) {
    wxFileName naam(pad);
    wxString kern = pad.GetName() + ".kept-when-replaced-" + moment.Format("%Y-%m-%d-%H%M%S");
    if (volgnummer > 1) kern << "-" << volgnummer;
    naam.SetName(kern);
    return naam.GetFullPath();
}

wxString SQLite3Basis::geefVervangenReden() const {
    return _("The file") + Q(geopendPad.GetFullPath()) +
           (padWeg ? _("was removed or renamed by another program since it was opened here")
                   : _("was replaced by another program since it was opened here"));
}

bool SQLite3Basis::isPadVanAnderBestand() {
    const InGebruikSlot::Naam naam =
        gebruikSlot.vergelijkPad(std::string(geopendPad.GetFullPath().utf8_str()));
    if (naam == InGebruikSlot::Naam::ander || naam == InGebruikSlot::Naam::weg) return true;
    // SQLite compares its own descriptor's file with the path (its inode).
    int verplaatst = 0;
    sqlite3* handle = geefHandle();
    return handle != nullptr &&
           sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &verplaatst) == SQLITE_OK &&
           verplaatst != 0;
}

bool SQLite3Basis::volgVervangenBestand() {
    if (!isDBOpen() || !geopendPad.IsOk()) return false;
    if (vervangen) {
        if (bewaardeKopie.empty()) bewaarVervangenWerk(false);
        return true;
    }
    if (!isPadVanAnderBestand()) return false;
    vervangen = true;
    padWeg = ::access(geopendPad.GetFullPath().utf8_str(), F_OK) != 0;
    ++vervangenNummer;
    bewaarVervangenWerk(true);
    return true;
}

void SQLite3Basis::bewaarVervangenWerk(bool eerste) {
    const bool onbevestigd = inTransaktie();
    wxString fout;
    const wxString kopie = schrijfBewaardeKopie(fout);
    wxString tekst;
    if (eerste)
        tekst = geefVervangenReden() + ". " +
                _("Nothing more is committed into the file this copy has open: it no longer has "
                  "that name, and what is written into it would be lost.") +
                "\n";
    if (!kopie.empty()) {
        bewaardeKopie = kopie;
        eindigVervangenTransaktie();
        tekst +=
            (onbevestigd ? _("What this copy held, with its change not yet committed, was saved as")
                         : _("What this copy held was saved as")) +
            " " + DesktopFunkties::tussenAanhalingstekens(kopie, false) + ".";
    } else {
        tekst += _("What this copy holds could not be saved beside the file:") + " " + fout + "\n" +
                 _("It stays open here, and saving it is tried again at the next commit, change or "
                   "close.");
    }
    DesktopFunkties::wxErrorVeilig(tekst);
}

wxString SQLite3Basis::schrijfBewaardeKopie(wxString& fout) {
    sqlite3* bron = geefHandle();
    if (bron == nullptr) {
        fout = _("No database is open.");
        return wxString();
    }
    // Every page as this connection sees it, its own uncommitted ones too.
    Paginas paginas;
    paginas.data = sqlite3_serialize(bron, "main", &paginas.grootte, 0);
    if (paginas.data == nullptr) {
        fout = sqliteTekst(bron, SQLITE_NOMEM);
        return wxString();
    }
    // A database of its own on those pages (they stay this object's): the
    // copy belongs to no process, so it carries no write marker.
    sqlite3* geheugen = nullptr;
    int rc =
        sqlite3_open_v2(":memory:", &geheugen, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_deserialize(geheugen, "main", paginas.data, paginas.grootte, paginas.grootte,
                                 0);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(geheugen, "pragma user_version=0", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        fout = sqliteTekst(geheugen, rc);
        sqlite3_close(geheugen);
        return wxString();
    }
    wxString bewaard;
    const wxDateTime nu = wxDateTime::Now();
    for (int volgnummer = 1; bewaard.empty() && fout.empty() && volgnummer <= 99; ++volgnummer) {
        const wxString naam = bewaarNaam(geopendPad, nu, volgnummer);
        const std::string doel(naam.utf8_str());
        // A private (0600) file beside the target, listed while it is on its
        // way so that the next start removes what a kill leaves of it; it
        // takes its name only when whole, never over another file.
        AchtergeblevenKopieen::OnvoltooideKopie onderweg;
        std::string reden;
        if (!onderweg.maak(doel, &reden)) {
            fout = wxString::FromUTF8(reden);
            break;
        }
        fout = kopieerIn(geheugen, onderweg.pad());
        if (fout.empty()) {
            if (geefNieuweNaam(onderweg.pad(), doel)) {
                PrivaatBestand::bewaarMap(doel);
                bewaard = naam;
            } else if (errno != EEXIST) {
                fout = wxString::FromUTF8(std::strerror(errno));
            }
        }
        if (bewaard.empty())
            for (const char* bij : bijbestanden) ::unlink((onderweg.pad() + bij).c_str());
    }
    sqlite3_close(geheugen);
    if (bewaard.empty() && fout.empty()) fout = wxString::FromUTF8(std::strerror(EEXIST));
    return bewaard;
}

void SQLite3Basis::eindigVervangenTransaktie() {
    sqlite3* handle = geefHandle();
    if (handle != nullptr && inTransaktie()) {
        // The rollback removes the journal by its name, which now belongs
        // beside the new file: only this process's own journal goes.
        const char* bestand = sqlite3_db_filename(handle, "main");
        const SQLiteJournaal::EigenJournaal journaal(bestand != nullptr ? bestand : "");
        executeUpdate(wxS("rollback"));
    }
    savepoints.Clear();
    savepointsOmschrijving.clear();
    wijzigingOmschrijving.clear();
    if (transaktieModus == modusSavepoints) transaktieModus = modusGeen;
    transaktieOpen = false;
}
