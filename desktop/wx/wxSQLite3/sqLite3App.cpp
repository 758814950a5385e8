// SQLite3App: the database file commands with their dialogs and messages,
// and the cross-process write marker (check at start, clearing at close).
#include "desktop/wx/wxSQLite3/sqLite3App.h"

#include <sqlite3.h>

#include <cstring>

#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/platform/eigenDatabase.h"
#include "desktop/platform/procesInfo.h"
#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"
#include "desktop/wx/wxSQLite3/sqLite3Vragen.h"

namespace {

wxString Q(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }

// A name typed without an extension gets the database extension (Open and
// the command line take no other). The file dialog confirmed only the name
// as typed, so using a file of the longer name is asked here.
bool metDBExtensie(wxFileName& pad, const wxString& extensie, wxWindow* ouder) {
    if (pad.HasExt()) return true;
    pad.SetExt(extensie);
    if (!pad.FileExists()) return true;
    return DesktopVragen::huidige().berichtVenster(
               ouder,
               _("The file") + Q(pad.GetFullPath()) + _("already exists.") + "\n" +
                   _("It is opened with its contents. Do you want to use it?"),
               _("Confirm"), wxYES_NO | wxICON_QUESTION) == wxID_YES;
}

}  // namespace

SQLite3App::SQLite3App(const wxString& naam, const wxString& extensie, bool alleenLezenGevraagd,
                       const wxString& sleutel)
    : DesktopApp(naam, extensie),
      SQLite3Basis(geefConfiguratie(), extensie, alleenLezenGevraagd, sleutel, false) {}

// The SQLite3Basis part goes first: it stores its settings and closes an
// open database without touching the write marker.
SQLite3App::~SQLite3App() = default;

// ---- shared pieces -------------------------------------------------------------

wxString SQLite3App::bestandsFilter() const {
    const wxString extensie = geefDBExtensie();
    return geefApplicatieNaam() + " " + _("files") + " (*." + extensie + ")|*." + extensie;
}

wxString SQLite3App::laatsteDataMap() const {
    return geefDataBestandsNaam(wxString()).GetPath(wxPATH_GET_VOLUME);
}

int SQLite3App::vraagEnSluit(SluitVraag vraag) {
    if (!isDBOpen()) return 0;
    const wxString titel = _("Database") + Q(geefDBNaam(true, false)) + _("is already opened");
    const wxString tekst =
        vraag == SluitVraag::nieuwOfOpen
            ? _("A Database file is already opened and in use.\nDo you want to close it and proceed?")
            : _("Another database file is already opened and used by this application:") + "\n" +
                  _("Do you want to close it and proceed?");
    if (DesktopVragen::huidige().berichtVenster(geefHoofdVenster(), tekst, titel, wxYES_NO | wxICON_EXCLAMATION) !=
        wxID_YES) {
        return 1;
    }
    sluitDB();
    // A change that could not be committed keeps the database open.
    return isDBOpen() ? 2 : 0;
}

// ---- new database --------------------------------------------------------------

int SQLite3App::nieuweDB(const wxString& sleutel) {
    if (const int gesloten = vraagEnSluit(SluitVraag::nieuwOfOpen); gesloten != 0) return gesloten;
    wxString gekozen;
    if (DesktopVragen::huidige().bestandsDialoog(
            geefHoofdVenster(), _("Please choose the storage path where the new database will be stored."),
            laatsteDataMap(), wxString(), bestandsFilter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, gekozen) != wxID_OK) {
        return 1;
    }
    wxFileName pad(gekozen);
    if (!metDBExtensie(pad, geefDBExtensie(), geefHoofdVenster())) return 1;
    zetLaatsteDataPad(pad);
    const wxString volledig = pad.GetFullPath();
    const bool bestond = wxFileExists(volledig);
    if (!bestond && !magNieuwMaken(volledig)) return 1;

    // An existing file is opened with its contents: nothing in it is
    // deleted, and a journal left beside it is its own (SQLite plays it
    // back). A marker of another process, or a copy that has the file open,
    // stays for the start's check, which asks the user.
    if (maakNieuwBestand(pad, sleutel) == 0) {
        const int32_t eigen = static_cast<int32_t>(geefSchrijfMarkering());
        int32_t opgeslagen = 0;
        if (!bestond || leesUserVersion(opgeslagen) == 0) {
            // A copy that has the file open (it holds the in-use lock) is
            // the start's check's to ask about: the field is left to it.
            if ((opgeslagen == 0 || opgeslagen == eigen) &&
                geefAndereSchrijvers() != InGebruikSlot::Stand::gehouden)
                zetUserVersion(eigen);
            zetStatus(statusOk);
            return 0;
        }
        // Not a database after all: it stays as it is.
        SQLite3Basis::sluitDB();
    }
    wxLogError("%s", (bestond ? _("Could not open the database:") : _("Could not create the database:")) +
                         Q(volledig) + ".");
    return 2;
}

// ---- opening ----------------------------------------------------------------------

int SQLite3App::openDB(const wxFileName& bestand, bool alleenLezenGevraagd, const wxString& sleutel) {
    if (const int gesloten = vraagEnSluit(SluitVraag::nieuwOfOpen); gesloten != 0) return gesloten;
    if (bestand.GetExt() == geefDBExtensie() && wxFileName::IsFileReadable(bestand.GetFullPath())) {
        zetDBPad(bestand);
        const int resultaat = open(alleenLezenGevraagd, sleutel);
        zetLaatsteDataPad(bestand);
        return resultaat;
    }
    return kiesEnOpen(_("Select the") + DesktopFunkties::tussenSpaties(geefApplicatieNaam()) +
                          _("database to be opened."),
                      alleenLezenGevraagd, sleutel);
}

int SQLite3App::openDBViaDialoog(bool alleenLezenGevraagd, const wxString& sleutel) {
    if (const int gesloten = vraagEnSluit(SluitVraag::viaDialoog); gesloten != 0) return gesloten;
    return kiesEnOpen(_("Open a database file for") + " " + geefApplicatieNaam(), alleenLezenGevraagd, sleutel);
}

int SQLite3App::kiesEnOpen(const wxString& titel, bool alleenLezenGevraagd, const wxString& sleutel) {
    wxString gekozen;
    if (DesktopVragen::huidige().bestandsDialoog(geefHoofdVenster(), titel, laatsteDataMap(), wxString(),
                                                 bestandsFilter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                                                 gekozen) != wxID_OK) {
        return 1;
    }
    const wxFileName pad(gekozen);
    if (!controleerPad(pad, alleenLezenGevraagd)) return 2;
    zetDBPad(pad);
    const int resultaat = open(alleenLezenGevraagd, sleutel);
    zetLaatsteDataPad(pad);
    return resultaat;
}

// ---- backup ---------------------------------------------------------------------------

int SQLite3App::controleerBackupMogelijk() {
    if (!isDBOpen()) {
        wxLogError("%s", _("You cannot backup the database, because no database is active."));
        return 2;
    }
    if (!HasBackupSupport()) {
        wxLogError("%s", _("Your SQlite library with version") + DesktopFunkties::tussenSpaties(GetVersion()) +
                             _("does not have backup/restore support.\nStoring the database does not work!"));
        return 2;
    }
    return 0;
}

int SQLite3App::backupDB(const wxFileName& doel) {
    if (controleerBackupMogelijk() != 0) return 2;
    commitTransaktie();
    wxFileName kopie(doel);
    kopie.SetExt(geefDBExtensie());
    return kopieerNaar(kopie.GetFullPath()) == 0 ? 0 : 2;
}

int SQLite3App::backupDB(const wxString& naamAanvulling, bool aanbiedenAlsStandaard) {
    if (controleerBackupMogelijk() != 0) return 2;
    const bool werkgeheugen = isWerkgeheugenDB();
    wxString standaardNaam;
    if (!werkgeheugen) {
        standaardNaam = geefDBNaam(false, false);
        if (!naamAanvulling.empty()) standaardNaam << "_" << naamAanvulling;
        standaardNaam = DesktopFunkties::maakBestandsnaamVeilig(standaardNaam).Left(24);
    }
    const wxString titel =
        werkgeheugen ? _("Select the new path for storing the (temporary) database of the") +
                           Q(geefApplicatieNaam()) + _("application.")
                     : _("Select the path for storing a backup copy of the") + Q(geefApplicatieNaam()) +
                           _("database.");
    wxString gekozen;
    if (DesktopVragen::huidige().bestandsDialoog(geefHoofdVenster(), titel, laatsteDataMap(), standaardNaam,
                                                 bestandsFilter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                                 gekozen) != wxID_OK) {
        return 1;
    }
    const wxFileName pad(gekozen);
    // The open database's file by any of its names, or a file SQLite keeps
    // beside it; the memory database has no file to overwrite.
    if (EigenDatabase::isGeopend(pad.GetFullPath())) {
        DesktopVragen::huidige().berichtVenster(
            geefHoofdVenster(), EigenDatabase::geefMelding(pad.GetFullPath()),
            _("Error writing a backup copy to current DB location"), wxOK | wxICON_ERROR);
        return 1;
    }
    commitTransaktie();
    if (const int gekopieerd = kopieerNaar(pad.GetFullPath()); gekopieerd != 0) return gekopieerd;
    zetLaatsteDataPad(pad);
    wisVeranderd();

    if (aanbiedenAlsStandaard) {
        if (werkgeheugen) {
            zetDBPad(pad);
        } else if (DesktopVragen::huidige().berichtVenster(
                       geefHoofdVenster(),
                       _("Do you want to set this database location as the default database for this application?"),
                       _("Database") + Q(pad.GetName()), wxYES_NO | wxICON_QUESTION) == wxID_YES) {
            zetDBPad(pad);
        }
    }
    return 0;
}

int SQLite3App::opslaanDB(bool aanbiedenAlsStandaard) {
    static const wxString geenAanvulling;
    return backupDB(geenAanvulling, aanbiedenAlsStandaard);
}

int SQLite3App::bewaarWerkgeheugenInBestand() {
    if (!isDBOpen() || !isWerkgeheugenDB()) return 0;
    if (sluitTransakties() != 0) {
        wxLogError(
            "%s",
            _("The memory database could not be saved to a file: its last change could not be "
              "committed."));
        return 2;
    }
    wxString map = laatsteDataMap();
    if (map.empty() || !wxDirExists(map)) map = wxStandardPaths::Get().GetDocumentsDir();
    // A name that says what the file is; never over a file that is there.
    const wxString stam = geefApplicatieNaam() + " " + _("memory database") + " " +
                          wxDateTime::Now().Format("%Y-%m-%d %H.%M.%S");
    wxFileName pad(map, stam, geefDBExtensie());
    for (int i = 2; pad.Exists(); ++i) pad.SetName(stam + wxString::Format(" (%d)", i));
    if (kopieerNaar(pad.GetFullPath()) != 0) {
        wxLogError("%s", _("The memory database could not be saved to the file") +
                             Q(pad.GetFullPath()).Trim() + ".");
        return 2;
    }
    zetLaatsteDataPad(pad);
    wisVeranderd();
    zetDBPad(pad);
    wxLogWarning("%s", _("The memory database was saved to the file") + Q(pad.GetFullPath()) +
                           _("and is opened at the next start."));
    return 0;
}

void SQLite3App::bewaarZonderScherm() {
    sluitDB();
    schrijfConfiguratie();
    DesktopApp::bewaarZonderScherm();
}

void SQLite3App::toonTransaktieStatus() { toonTransaktieStand(heeftOnbevestigdeWijziging()); }

void SQLite3App::toonTransaktieStand(bool) const {}

// ---- write marker -----------------------------------------------------------------

int SQLite3App::controleerSchrijfSlot() {
    afgezegd = false;
    overgenomen = 0;
    // Decided anew: until this check lets it go on read-write, this
    // connection is no writer of the file.
    schrijvend = false;
    laatSchrijverSlotLos();
    if (isAlleenLezen()) {
        zetStatus(statusOk);
        return 0;
    }
    if (!isDBOpen()) return 2;
    const int32_t eigen = static_cast<int32_t>(geefSchrijfMarkering());

    // Reading and writing the marker form one immediate transaction, so two
    // processes starting the file at the same moment cannot both find it
    // free. Inside a transaction already open they simply run in it. Where
    // another connection holds a change pending the transaction cannot
    // begin, which is no error of its own: the field is read without it.
    bool eigenTransaktie = false;
    if (!inTransaktie()) {
        try {
            ExecuteUpdate(wxS("begin immediate transaction"));
            eigenTransaktie = true;
        } catch (const wxSQLite3Exception&) {
        }
    }
    int32_t opgeslagen = 0;
    if (leesUserVersion(opgeslagen) != 0) {
        if (eigenTransaktie) executeUpdate(wxS("rollback"));
        return 2;
    }
    // Asked at every opening, whatever the field holds: a copy that has the
    // file open holds its in-use lock, also after another copy that went on
    // beside it has closed the file (the field may then hold anything).
    // Asked through this connection's own lock descriptor, which sees only
    // the others.
    const InGebruikSlot::Stand slot = geefAndereSchrijvers();
    const SQLite3SchrijfMarkering::Schrijver schrijver = SQLite3SchrijfMarkering::beoordeel(
        static_cast<uint32_t>(opgeslagen), static_cast<uint32_t>(eigen), slot);
    if (schrijver == SQLite3SchrijfMarkering::Schrijver::geen) {
        wordSchrijver();
        schrijfEigenMarkering(eigen, opgeslagen, eigenTransaktie, false);
        zetStatus(statusOk);
        return 0;
    }
    // The question may stay open for long: the lock is not held meanwhile.
    if (eigenTransaktie) executeUpdate(wxS("rollback"));

    const wxString tekst = schrijverTekst(static_cast<uint32_t>(opgeslagen),
                                          static_cast<uint32_t>(eigen), schrijver, slot) +
                           "\n" + _("What would you like to do?");
    const int antwoord = SQLite3Vragen::vraagMetLabels(
        geefHoofdVenster(), tekst, _("The database file is already opened in read-write mode."),
        wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION | wxCENTRE,
        _("Prevent lock-ups and open in read-only mode"), _("Continue opening in read-write mode"), wxString());
    switch (antwoord) {
        case wxID_YES:
            sluitDB();
            return open(true, wxString()) == 0 ? 1 : 2;
        case wxID_NO:
            // The marker of the copy that still has the file open goes back
            // into the field when this one closes before it.
            if (schrijver == SQLite3SchrijfMarkering::Schrijver::levendeKopie &&
                opgeslagen != eigen)
                overgenomen = opgeslagen;
            wordSchrijver();
            // While that copy holds a change pending, its marker stays in the
            // field: the file is marked as in use all the same.
            schrijfEigenMarkering(eigen, opgeslagen, false, overgenomen != 0);
            zetStatus(statusOk);
            return 1;
        default:
            afgezegd = true;
            return 2;
    }
}

// The writer's lock is taken before the marker is written: a copy that
// closes meanwhile, and finds no other writer, may clear the field only
// before this copy's marker is in it.
void SQLite3App::wordSchrijver() {
    schrijvend = true;
    neemSchrijverSlot();
}

void SQLite3App::schrijfEigenMarkering(int32_t eigen, int32_t opgeslagen, bool metCommit,
                                       bool bezetStil) {
    // On a full disk the marker's write or its commit fails, and SQLite may
    // undo the transaction itself: nothing is then left to commit or roll
    // back (SQLite would only answer "no transaction is active"). The first
    // failure is said once, with what it left unwritten; the database is
    // used without the marker.
    wxString fout;
    bool bezet = false;
    auto voerUit = [&](const wxString& sql) {
        if (!fout.empty()) return;
        try {
            ExecuteUpdate(sql);
        } catch (const wxSQLite3Exception& e) {
            fout = e.GetMessage();
            bezet = e.GetErrorCode() == SQLITE_BUSY;
        }
    };
    // A field that holds the marker already (a close that could not take it
    // back, since another connection held a change pending) needs no write.
    if (opgeslagen != eigen)
        voerUit(wxString::Format(wxS("pragma user_version=%d"), static_cast<int>(eigen)));
    if (metCommit && inTransaktie()) {
        voerUit(wxS("commit transaction"));
        if (inTransaktie()) executeUpdate(wxS("rollback"));
    }
    if (fout.empty() || (bezet && bezetStil)) return;
    const int systeemFout = geefHandle() != nullptr ? sqlite3_system_errno(geefHandle()) : 0;
    // Copies on this computer see the file open here by its in-use lock;
    // only without that lock does nothing tell them.
    DesktopFunkties::wxErrorVeilig(
        _("The write marker could not be written into the database:") + " " + fout +
        (houdtInGebruikSlot()
             ? wxString()
             : "\n" + _("Other copies of this program will not see that this one has the "
                        "database open.")) +
        (systeemFout == 0
             ? wxString()
             : "\n" + _("System reason:") + " " + wxString::FromUTF8(std::strerror(systeemFout))));
}

wxString SQLite3App::schrijverTekst(uint32_t ander, uint32_t eigen,
                                    SQLite3SchrijfMarkering::Schrijver schrijver,
                                    InGebruikSlot::Stand slot) const {
    using Schrijver = SQLite3SchrijfMarkering::Schrijver;
    const SQLite3SchrijfMarkering markering = SQLite3SchrijfMarkering::decodeer(ander);
    const wxString database = _("Database") + Q(geefDBPad().GetFullPath());
    const wxString procesId = _("with process ID") +
                              DesktopFunkties::tussenSpaties(DesktopFunkties::geheelGetalNaarTekst(
                                  static_cast<int32_t>(markering.procesId))) +
                              "." + "\n";
    const wxString vastlopen =
        _("This could lead to temporary lock-ups for you or the other process.") + "\n";
    const bool ditSysteem = geefOSUitMarkering(ander) == geefOSUitMarkering(eigen);
    switch (schrijver) {
        case Schrijver::levendeKopie: {
            // A copy of this program holds the file's in-use lock for as long
            // as it has it open for writing, whatever path it was started
            // from. Its process id is known only from the field: a marker of
            // this system whose process still runs; 0, the own marker, or a
            // marker of a process that has ended names none that has the file
            // open.
            const wxString kopie =
                database +
                _("is already opened in read-write mode by a copy of this program on this computer");
            const bool genoemd =
                ander != 0 && ander != eigen && markering.bekendSysteem && ditSysteem &&
                ProcesInfo::geefStand(markering.procesId) != ProcesInfo::Stand::draaitNiet;
            return kopie + (genoemd ? " " + procesId : wxString(".") + "\n") + vastlopen;
        }
        case Schrijver::vreemdeWaarde:
            // Said as the backup says it of its target: no marker of this
            // program names any process.
            return database + SQLite3SchrijfMarkering::vreemdeWaardeTekst(ander) + "\n" +
                   (slot == InGebruikSlot::Stand::vrij
                        ? _("No copy of this program on this computer has the database open for "
                            "writing.") +
                              "\n"
                        : wxString());
        case Schrijver::anderSysteem:
            // A marker of another system names a process of another computer.
            return database +
                   _("is already opened in read-write mode on another computer running") +
                   DesktopFunkties::tussenSpaties(markering.osNaam) + procesId + vastlopen;
        case Schrijver::geen:
        case Schrijver::verlaten:
        case Schrijver::onbekend:
            break;
    }
    // Otherwise the marker only tells which process wrote it last; what is
    // known of that process follows.
    const wxString gemarkeerd = database + _("carries the write marker of a process running") +
                                DesktopFunkties::tussenSpaties(markering.osNaam) + procesId +
                                vastlopen;
    const wxString verlaten =
        _("the database was probably not closed properly last time (for instance after a crash).") +
        "\n" + _("If no other computer uses it, you may safely continue in read-write mode.") +
        "\n";
    if (slot == InGebruikSlot::Stand::vrij)
        return gemarkeerd +
               _("No copy of this program on this computer has the database open for writing:") +
               " " + verlaten;
    // The lock cannot be asked for here: only a process that has ended is
    // known to have nothing open.
    if (schrijver == Schrijver::verlaten)
        return gemarkeerd + _("No process runs with that process ID on this computer:") + " " +
               verlaten;
    return gemarkeerd +
           _("A process with that ID runs on this computer. Whether it has the database open cannot "
             "be told: the lock that a copy of this program holds on a file it writes cannot be "
             "asked for on this file.") +
           "\n";
}

// One immediate transaction holds SQLite's write lock while the other
// writers are asked for and the field is written, and the writer's lock is
// let go inside it: of copies that close at the same moment, the one that
// comes last finds no other writer and clears the field. A close that
// cannot have the write lock (another connection holds a change pending)
// leaves the field as it is; that writer closes after it.
void SQLite3App::voorSluiten() {
    if (isAlleenLezen()) return;
    bool begonnen = false;
    try {
        ExecuteUpdate(wxS("begin immediate transaction"));
        begonnen = true;
    } catch (const wxSQLite3Exception&) {
    }
    int32_t opgeslagen = 0;
    if (begonnen && leesUserVersion(opgeslagen) == 0) {
        const uint32_t na = SQLite3SchrijfMarkering::naSluiten(
            static_cast<uint32_t>(opgeslagen), geefSchrijfMarkering(), schrijvend,
            static_cast<uint32_t>(overgenomen), geefAndereSchrijvendeKopieen());
        if (na != static_cast<uint32_t>(opgeslagen)) zetUserVersion(static_cast<int32_t>(na));
    }
    laatSchrijverSlotLos();
    if (!begonnen) return;
    if (inTransaktie()) executeUpdate(wxS("commit transaction"));
    if (inTransaktie()) executeUpdate(wxS("rollback"));
}

void SQLite3App::sluitDB() {
    SQLite3Basis::sluitDB();
    if (isDBOpen()) return;
    overgenomen = 0;
    schrijvend = false;
}
