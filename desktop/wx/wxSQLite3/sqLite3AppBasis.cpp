// SQLite3Basis: construction, settings, opening, closing, state and the
// description texts of the connection.
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"

#include <sqlite3.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <cstring>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/bijbestanden.h"
#include "desktop/platform/modusHerstel.h"
#include "desktop/platform/privaatBestand.h"
#include "desktop/platform/sqliteJournaal.h"
#include "desktop/platform/sqliteSloten.h"
#include "desktop/wx/wxSQLite3/sqLite3Vragen.h"

namespace {

const wxString configuratieGroep = wxS("/Configuratie/Database");

wxString Q(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }

}  // namespace

const wxString& SQLite3Basis::werkgeheugenNaam() {
    static const wxString naam = wxS(":memory:");
    return naam;
}

const wxString& SQLite3Basis::geslotenNaam() {
    static const wxString naam = wxS("&^$#@GeslotenGeenBestand@#$^&");
    return naam;
}

// ---- construction and destruction -----------------------------------------

SQLite3Basis::SQLite3Basis(wxConfigBase* configuratieObject, const wxString& extensie,
                           bool alleenLezenGevraagd, const wxString& sleutel, bool nuOpenen)
    : standaardExtensie(extensie), configuratie(configuratieObject), alleenLezen(alleenLezenGevraagd) {
    leesConfiguratie();
    if (nuOpenen) openGeconfigureerdeDB(sleutel);
}

SQLite3Basis::SQLite3Basis(const wxFileName& pad, bool alleenLezenGevraagd, const wxString& sleutel)
    : alleenLezen(alleenLezenGevraagd) {
    if (pad.GetDirCount() > 0 || pad.HasVolume() || pad.IsAbsolute()) {
        databasePad = pad;
        standaardExtensie = pad.GetExt();
        if (!databasePad.FileExists()) {
            wxLogMessage("%s", _("The database path") + Q(databasePad.GetFullPath()) + _("does not exist.") +
                                   "\n" + _("The DB path will be reset to a memory path."));
            databasePad.SetName(werkgeheugenNaam());
            soort = PadSoort::werkgeheugen;
        }
    } else {
        databasePad.AssignDir(wxStandardPaths::Get().GetDocumentsDir());
        databasePad.SetFullName(pad.GetFullName());
        databasePad.SetExt(wxS("db"));
    }
    if (open(alleenLezen, sleutel) != 0) {
        wxLogError("%s", _("Database") + Q(databasePad.GetFullName()) + _("could not be opened properly."));
    }
}

SQLite3Basis::~SQLite3Basis() {
    schrijfConfiguratie();
    if (isDBOpen()) sluitVerbinding(true);
}

void SQLite3Basis::schrijfConfiguratie() {
    if (configuratie != nullptr && bewaarInstellingen) bewaarConfiguratie();
}

void SQLite3Basis::leesConfiguratie() {
    if (configuratie == nullptr) return;
    configuratie->SetPath(configuratieGroep);
    const wxString pad = configuratie->Read(wxS("DBPad"), werkgeheugenNaam());
    configuratie->Read(wxS("IsAlleenLezenDB"), &alleenLezen, alleenLezen);
    configuratie->Read(wxS("IsVersleuteldeDB"), &versleuteld, versleuteld);
    if (pad == werkgeheugenNaam()) {
        databasePad.SetName(werkgeheugenNaam());
        databasePad.SetExt(standaardExtensie);
        soort = PadSoort::werkgeheugen;
    } else {
        databasePad.Assign(pad);
        soort = databasePad.GetName() == geslotenNaam() ? PadSoort::geenBestand : PadSoort::bestand;
    }
}

void SQLite3Basis::bewaarConfiguratie() {
    if (configuratie == nullptr) return;
    configuratie->SetPath(configuratieGroep);
    configuratie->Write(wxS("DBPad"), isWerkgeheugenDB() ? werkgeheugenNaam() : databasePad.GetFullPath());
    configuratie->Write(wxS("SQlite3Versie"), GetVersion());
    configuratie->Write(wxS("wxSQlite3Versie"), GetWrapperVersion());
    configuratie->Write(wxS("IsAlleenLezenDB"), alleenLezen);
    configuratie->Write(wxS("IsVersleuteldeDB"), versleuteld);
}

void SQLite3Basis::openGeconfigureerdeDB(const wxString& sleutel) {
    if (soort == PadSoort::geenBestand || isDBOpen()) return;
    if (soort == PadSoort::werkgeheugen) {
        if (!alleenLezen) {
            wxLogMessage("%s", _("Your current database is a SQLite3 memory (RAM) database.") + "\n" +
                                   _("You will be asked to save to it to a file at closing time."));
        }
    } else if (!databasePad.FileExists()) {
        wxLogMessage("%s", _("The database path") + Q(databasePad.GetFullPath()) + _("does not exist.") +
                               "\n" + _("The DB path will be reset to a memory path."));
        databasePad.SetName(werkgeheugenNaam());
        soort = PadSoort::werkgeheugen;
    }
    if (open(alleenLezen, sleutel) != 0) {
        wxLogError("%s", _("Database") + Q(databasePad.GetFullName()) + _("could not be opened properly."));
    }
}

// ---- opening and closing -------------------------------------------------------

int SQLite3Basis::open(bool alleenLezenGevraagd, const wxString& sleutel) {
    if (soort == PadSoort::geenBestand) return 1;
    // Opening over an open connection would leave that one open, locks and
    // all, without any owner: callers close first.
    if (isDBOpen()) return 1;
    if (soort == PadSoort::werkgeheugen) {
        alleenLezen = false;
        return openMetVlaggen(werkgeheugenNaam(), sleutel, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }
    // A copy killed while a version-control client wrote a file left its
    // mode for the next opening to give back.
    ModusHerstel::herstelAchtergelaten();
    alleenLezen = alleenLezenGevraagd;
    const wxString pad = databasePad.GetFullPath();
    if (alleenLezen) {
        if (wxFileExists(pad)) return openMetVlaggen(pad, sleutel, SQLITE_OPEN_READONLY);
        wxLogError("%s", _("Database") + Q(databasePad.GetFullName()) +
                             _("does not exist. Therefore, it cannot be opened in read only fashion."));
        return 2;
    }
    if (wxFileExists(pad)) return openMetVlaggen(pad, sleutel, SQLITE_OPEN_READWRITE);
    switch (vraagOntbrekendBestand()) {
        case 0:
            if (!magNieuwMaken(pad)) {
                sluitPad();
                return 1;
            }
            return openNieuwPrivaat(pad, sleutel);
        case 1:
            sluitPad();
            databasePad.SetName(werkgeheugenNaam());
            soort = PadSoort::werkgeheugen;
            return open(false, sleutel);
        default:
            sluitPad();
            return 1;
    }
}

int SQLite3Basis::vraagOntbrekendBestand() {
    const int antwoord = SQLite3Vragen::vraagMetLabels(
        nullptr, _("Database") + Q(databasePad.GetFullPath()) + _("does not exist. What would you like to do?"),
        _("The database file does not exist."), wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE,
        _("Create a new database on disk"), _("Create a new memory database"), _("Cancel"));
    switch (antwoord) {
        case wxID_YES: return 0;
        case wxID_NO: return 1;
        default: return 2;
    }
}

int SQLite3Basis::openMetVlaggen(const wxString& tekst, const wxString& sleutel, int vlaggen) {
    SQLiteSloten::installeer();  // done while the program started; links it in
    SQLiteJournaal::installeer();
    // SQLite opens a -journal, -wal or -shm it finds beside the file at its
    // first read: one that is no regular file of the user (a named pipe
    // would hold that read for ever) is refused before anything opens.
    if (soort != PadSoort::werkgeheugen) {
        const wxString bezwaar = Bijbestanden::geefBezwaar(std::string(tekst.utf8_str()));
        if (!bezwaar.empty()) {
            wxLogError("%s", bezwaar);
            status = statusFout;
            return 2;
        }
    }
    try {
        Open(tekst, sleutel, vlaggen);
        if (!IsOpen()) {
            status = statusFout;
            return 2;
        }
        InitializeSQLite();
        SetBusyTimeout(wachttijd);
        // SQLite opens a write-protected file read-only without saying so:
        // the flag follows what it reports, so nothing pretends to write.
        if (soort != PadSoort::werkgeheugen && IsReadOnly(wxS("main"))) alleenLezen = true;
        // The connection holds no lock yet: the in-use lock's descriptor
        // may be opened (and closed on failure) without touching SQLite's.
        if (soort != PadSoort::werkgeheugen)
            gebruikSlot.neem(std::string(tekst.utf8_str()), !alleenLezen);
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
        status = statusFout;
        if (IsOpen()) {
            try {
                Close();
            } catch (const wxSQLite3Exception&) {
            }
        }
        return 2;
    }
    transaktieModus = modusGeen;
    transaktieOpen = false;
    savepoints.Clear();
    vervangen = false;
    padWeg = false;
    bewaardeKopie.clear();
    geopendPad = soort == PadSoort::werkgeheugen ? wxFileName() : wxFileName(tekst);
    status = statusOk;
    ++openingNummer;
    return 0;
}

bool SQLite3Basis::magNieuwMaken(const wxString& pad) {
    const std::vector<std::string> kopieen =
        ModusHerstel::bewaardeKopieen(std::string(pad.fn_str()));
    if (kopieen.empty()) return true;
    wxString waar;
    for (const std::string& kopie : kopieen)
        waar += (waar.empty() ? "" : ",") + Q(wxString::FromUTF8(kopie));
    const int antwoord = SQLite3Vragen::vraagMetLabels(
        nullptr,
        _("Database") + Q(pad) + _("does not exist, but a copy of it is kept as") + waar +
            _("(made before a version control client wrote the file).") + "\n" +
            _("A new database made in its place would be empty, and that copy would then no longer "
              "be kept. Create a new database all the same?") +
            "\n" +
            _("To use the copy instead, choose Cancel, close this program and copy it to the "
              "database's place."),
        _("A copy of the database is kept"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE,
        _("Create a new database"), _("Cancel"), wxString());
    if (antwoord != wxID_YES) return false;
    // The user's choice: the new database takes the place of the one the
    // copy holds.
    ModusHerstel::laatKopieenGaan(std::string(pad.fn_str()));
    return true;
}

int SQLite3Basis::maakNieuwBestand(const wxFileName& pad, const wxString& sleutel) {
    if (isDBOpen()) return 2;
    const wxFileName vorigPad = databasePad;
    const PadSoort vorigeSoort = soort;
    const bool vorigAlleenLezen = alleenLezen;
    databasePad = pad;
    soort = PadSoort::bestand;
    alleenLezen = false;
    const int resultaat = openNieuwPrivaat(pad.GetFullPath(), sleutel);
    if (resultaat != 0) {
        databasePad = vorigPad;
        soort = vorigeSoort;
        alleenLezen = vorigAlleenLezen;
    }
    return resultaat;
}

int SQLite3Basis::openNieuwPrivaat(const wxString& pad, const wxString& sleutel) {
    // The file holds secrets: it is made 0600 before SQLite creates it with
    // its own default mode, and its journals follow that mode.
    const bool gemaakt =
        PrivaatBestand::maakLeeg(std::string(pad.utf8_str())) == PrivaatBestand::Aanmaak::gemaakt;
    const int resultaat = openMetVlaggen(pad, sleutel, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (resultaat != 0 && gemaakt) wxRemoveFile(pad);
    return resultaat;
}

int SQLite3Basis::openWerkgeheugenDB(const wxString& sleutel) {
    if (isDBOpen()) return 1;
    databasePad.SetName(werkgeheugenNaam());
    soort = PadSoort::werkgeheugen;
    return open(false, sleutel);
}

int SQLite3Basis::openNieuwPad(const wxFileName& pad, bool alleenLezenGevraagd, const wxString& sleutel) {
    if (pad.GetExt() != databasePad.GetExt()) return 2;
    alleenLezen = alleenLezenGevraagd;
    zetDBPad(pad);
    return open(alleenLezen, sleutel);
}

void SQLite3Basis::sluitDB() {
    if (isDBOpen()) sluitVerbinding(false);
}

void SQLite3Basis::sluitVerbinding(bool forceren) {
    if (sluitTransakties() != 0) {
        if (!forceren) {
            // A replaced file's work that could not be saved stays here.
            wxLogError(
                "%s",
                _("Database") + Q(databasePad.GetFullName()) +
                    (vervangen ? _("stays open, because what it holds could not be saved "
                                   "beside the file that replaced it.")
                               : _("stays open, because its last change could not be committed.")) +
                    "\n" + _("Please try again to close it."));
            return;
        }
        wxLogError("%s", _("Database") + Q(databasePad.GetFullName()) +
                             _("was closed, but its last change could not be committed."));
    } else if (!forceren && !vervangen) {
        // The write marker belongs to the file at the path, which a
        // replaced file's connection no longer has open.
        voorSluiten();
    }
    // Forced shut over a replaced file's unsaved work: the rollback of the
    // close leaves another's journal at the name alone.
    if (vervangen) eindigVervangenTransaktie();
    // The wrapper closes the connection only when no statement or result set
    // refers to it any more; it then merely marks it closed. Resetting every
    // statement that still lives releases its locks at least, so that the
    // file is free for the next opening.
    if (sqlite3* handle = geefHandle()) {
        for (sqlite3_stmt* opdracht = sqlite3_next_stmt(handle, nullptr); opdracht != nullptr;
             opdracht = sqlite3_next_stmt(handle, opdracht)) {
            sqlite3_reset(opdracht);
        }
    }
    try {
        Close();
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
    }
    // The connection holds no lock any more (its statements were reset):
    // closing the lock's descriptor drops none of SQLite's.
    gebruikSlot.laatLos();
    transaktieModus = modusGeen;
    transaktieOpen = false;
    savepoints.Clear();
    veranderd = false;
    vervangen = false;
    padWeg = false;
    status = statusGesloten;
}

void SQLite3Basis::sluitPad() {
    databasePad.SetName(geslotenNaam());
    if (databasePad.GetExt().empty()) databasePad.SetExt(standaardExtensie);
    soort = PadSoort::geenBestand;
}

bool SQLite3Basis::controleerPad(const wxFileName& pad, bool alleenLezenGevraagd) {
    const wxString volledig = pad.GetFullPath();
    if (wxFileName::IsFileReadable(volledig)) {
        if (alleenLezenGevraagd || wxFileName::IsFileWritable(volledig)) return true;
        wxLogError("%s", _("The given DB path:") + Q(volledig) + _("is not writable."));
        return false;
    }
    wxLogError("%s", _("The given DB path:") + Q(volledig) + _("is not readable."));
    return false;
}

// ---- state ------------------------------------------------------------------

bool SQLite3Basis::isDBOpen() const { return IsOpen(); }

bool SQLite3Basis::isOpenVoorSchrijven(bool schrijvenNodig) const {
    return schrijvenNodig ? isDBOpen() && !alleenLezen : isDBOpen();
}

void SQLite3Basis::zetDBPad(const wxFileName& pad) {
    databasePad = pad;
    soort = PadSoort::bestand;
}

wxFileName SQLite3Basis::geefDBPad() const { return isDBOpen() ? databasePad : wxFileName(); }

wxString SQLite3Basis::geefDBExtensie() const {
    return databasePad.GetExt().empty() ? standaardExtensie : databasePad.GetExt();
}

sqlite3* SQLite3Basis::geefHandle() const {
    if (!IsOpen()) return nullptr;
    // The wrapper offers its handle only to derived classes and not as const.
    return static_cast<sqlite3*>(const_cast<SQLite3Basis*>(this)->GetDatabaseHandle());
}

void SQLite3Basis::zetWachttijd(int milliseconden) {
    wachttijd = milliseconden < 0 ? 0 : milliseconden;
    if (isDBOpen()) {
        try {
            SetBusyTimeout(wachttijd);
        } catch (const wxSQLite3Exception& fout) {
            meldFout(fout);
        }
    }
}

namespace {
// The code of the last error meldFout reported in this thread.
thread_local int laatsteFout = SQLITE_OK;
}  // namespace

void SQLite3Basis::meldFout(const wxSQLite3Exception& fout) {
    laatsteFout = fout.GetErrorCode();
    meldFout(fout.GetMessage());
}

bool SQLite3Basis::isLaatsteFoutBezet() {
    return (laatsteFout & 0xff) == SQLITE_BUSY || (laatsteFout & 0xff) == SQLITE_LOCKED;
}

void SQLite3Basis::wisLaatsteFout() { laatsteFout = SQLITE_OK; }

void SQLite3Basis::meldFout(const wxString& bericht) {
    DesktopFunkties::wxErrorVeilig(_("SQLite3 error:") + Q(bericht));
}

void SQLite3Basis::meldSysteemReden(int systeemFout) {
    if (systeemFout != 0) wxLogError("%s", _("System reason:") + " " + wxString::FromUTF8(std::strerror(systeemFout)));
}

// ---- descriptions -----------------------------------------------------------

wxString SQLite3Basis::geefDBNaam(bool metExtensie, bool metAlleenLezenMarkering) const {
    wxString naam = metExtensie ? databasePad.GetFullName() : databasePad.GetName();
    if (alleenLezen && metAlleenLezenMarkering) naam << " " << _("[read-only mode]");
    return naam;
}

wxString SQLite3Basis::geefDBOmschrijving(bool metAlleenLezenMarkering) const {
    if (!isDBOpen()) return _("No database present");
    if (isWerkgeheugenDB()) return _("A memory database");
    return geefDBNaam(false, metAlleenLezenMarkering);
}

wxString SQLite3Basis::geefDBPadNaam(bool metExtensie) const {
    wxString tekst = databasePad.GetPath(wxPATH_GET_VOLUME);
    if (tekst.empty() || !wxFileName::IsPathSeparator(tekst.Last())) tekst << wxFileName::GetPathSeparator();
    tekst << (metExtensie ? databasePad.GetFullName() : databasePad.GetName());
    if (alleenLezen) tekst << " " << _("[read-only mode]");
    return tekst;
}

wxString SQLite3Basis::geefDBPadOmschrijving() const {
    if (!isDBOpen()) return _("No database present");
    if (isWerkgeheugenDB()) return _("A memory database");
    return geefDBPadNaam(true);
}
