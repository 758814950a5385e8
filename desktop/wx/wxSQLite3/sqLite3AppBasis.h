// The desktop library's connection to one SQLite database: opening, closing
// and describing it, the single open transaction and the savepoints, the
// query, quoting and matching helpers and the schema helpers.
//
// Results follow the program's convention: 0 success, 1 refused or nothing
// done, 2 failure, 3 not applicable in the current mode. Every error of the
// wrapper or of SQLite is caught here, logged ("SQLite3 error:" with the
// engine's message) and turned into that result: no exception leaves this
// class.
#pragma once

#include <string>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <cstdint>
#include <functional>

#include "desktop/platform/inGebruikSlot.h"
#include "desktop/wx/wxSQLite3/sqLite3Waarde.h"

class wxConfigBase;
struct sqlite3;

class SQLite3Basis : public wxSQLite3Database {
public:
    // Outcome of the connection's last operation (the status).
    enum Status {
        statusOk = 0,
        statusAlleenLezen = 1,  // a change was refused: the database is read-only
        statusFout = 2,         // SQLite reported an error
        statusGesloten = 4,
    };
    // Transaction modes.
    enum TransaktieModus {
        modusGeen = 0,        // SQLite commits every statement
        modusEnkel = 1,       // one open transaction around the last change
        modusSavepoints = 2,  // named savepoints (safe mode)
    };
    // Sort orders of maakOrderBy, leesIntegers and leesStrings.
    enum Volgorde { volgordeGeen = 0, volgordeOplopend = 1, volgordeAflopend = 2 };

    // Reads "/Configuratie/Database" and, unless nuOpenen is false, opens the
    // configured database at once. With nuOpenen false the caller opens it
    // later with openGeconfigureerdeDB (a toolkit application does so at the
    // start of OnInit, once its questions can be shown).
    SQLite3Basis(wxConfigBase* configuratie, const wxString& standaardExtensie, bool alleenLezen,
                 const wxString& sleutel, bool nuOpenen = true);
    // Without configuration: opens the given file (see SQLite3DB).
    SQLite3Basis(const wxFileName& pad, bool alleenLezen, const wxString& sleutel);
    // Writes the settings and closes an open database (committing first).
    ~SQLite3Basis() override;

    SQLite3Basis(const SQLite3Basis&) = delete;
    SQLite3Basis& operator=(const SQLite3Basis&) = delete;

    // Opens the database that the settings name: a memory database (with a
    // notice), nothing for "closed, no file", a memory database with a
    // notice when the file is gone, otherwise the file.
    void openGeconfigureerdeDB(const wxString& sleutel);

    // ---- opening and closing ------------------------------------------
    int open(bool alleenLezen, const wxString& sleutel);
    int openWerkgeheugenDB(const wxString& sleutel);
    int openNieuwPad(const wxFileName& pad, bool alleenLezen, const wxString& sleutel);
    // Ends the transactions (committing the pending change) and closes. When
    // the pending change cannot be committed, the database stays open (an
    // error is logged) so that nothing is lost.
    virtual void sluitDB();
    // The path becomes "closed, no file" (the next start opens nothing).
    void sluitPad();
    static bool controleerPad(const wxFileName& pad, bool alleenLezen);

    // ---- state ------------------------------------------------------------
    bool isDBOpen() const;
    bool isAlleenLezen() const { return alleenLezen; }
    bool isOpenVoorSchrijven(bool schrijvenNodig) const;
    bool isVeranderd() const { return veranderd; }
    void wisVeranderd() { veranderd = false; }
    // True for the memory database. Kept apart from the path text: a file
    // that is really named ":memory:" is a file.
    bool isWerkgeheugenDB() const { return soort == PadSoort::werkgeheugen; }
    // True while the path is "closed, no file".
    bool isGeenBestand() const { return soort == PadSoort::geenBestand; }
    // Counts the successful openings: what is known of one open database
    // (kept by a caller) holds while this number stays the same.
    unsigned long geefOpeningNummer() const { return openingNummer; }
    // Whether another process (or another connection) has the open file open
    // for writing: each holds the file's in-use lock while it has it open
    // read-write, as this connection does (desktop/platform/inGebruikSlot.h).
    InGebruikSlot::Stand geefAndereSchrijvers() const { return gebruikSlot.geefAndereHouders(); }
    int geefJournaalModus() const { return journaalModus; }
    void zetStatus(int nieuweStatus) { status = nieuweStatus; }
    int geefStatus() const { return status; }
    // Replaces the path; it names a file from now on.
    void zetDBPad(const wxFileName& pad);
    wxFileName geefDBPad() const;
    wxString geefDBExtensie() const;

    // ---- descriptions -----------------------------------------------------
    wxString geefDBNaam(bool metExtensie, bool metAlleenLezenMarkering) const;
    wxString geefDBOmschrijving(bool metAlleenLezenMarkering) const;
    wxString geefDBPadNaam(bool metExtensie) const;
    wxString geefDBPadOmschrijving() const;

    // ---- transactions and savepoints ----------------------------------------
    int zetTransaktie(int actie, const wxString& naam);
    int startTransaktie();
    int commitTransaktie();
    int rollbackTransaktie(const wxString& naam);
    bool heeftOnbevestigdeWijziging() const;
    bool heeftOpenTransaktie() const;
    int geefTransaktieModus() const { return transaktieModus; }
    // Names the change now pending, for the message when its commit fails.
    void zetWijzigingOmschrijving(const wxString& omschrijving) { wijzigingOmschrijving = omschrijving; }
    const wxString& geefWijzigingOmschrijving() const { return wijzigingOmschrijving; }
    const wxArrayString& geefSavepoints() const { return savepoints; }
    // Counts the times SQLite undid stored work itself (a commit or release
    // that failed on a full disk or an I/O error, a write that took its
    // transaction with it): whoever shows the database compares the number
    // with the one it showed last and reads the database again. The text
    // says what was lost, as reported.
    unsigned long geefVerliesNummer() const { return verliesNummer; }
    const wxString& geefVerliesOmschrijving() const { return verliesOmschrijving; }
    void noteerVerlies(const wxString& omschrijving);
    // Names what the open savepoints hold as a whole (safe mode's work), for
    // the report when SQLite undoes them; forgotten with the last savepoint.
    void zetSavepointsOmschrijving(const wxString& omschrijving) {
        savepointsOmschrijving = omschrijving;
    }
    // After a write failed: true when SQLite undid the transaction that the
    // layer holds (a full disk, an I/O error), and with it the pending change
    // or every savepoint. The savepoints are forgotten (mode none); the loss
    // of stored work is reported in one message (melding, when given, in
    // place of the layer's own) and counted.
    bool volgWeggenomenTransaktie(const wxString& melding = wxString());
    // Ends every transaction before a close: 0 done, 2 a change is still
    // uncommitted (the connection is still inside a transaction).
    int sluitTransakties();
    void zetVeranderd() { veranderd = true; }
    // Commits the pending change, compacts the file ("vacuum") and writes
    // the own write marker again: 0 compacted; 1 not compacted (read-only,
    // closed, or savepoints open); 2 failure (error logged, e.g. a full disk).
    int schoonDB();
    int zetUserVersion(int32_t waarde);
    // The stored write marker; 0 when it cannot be read (error logged).
    int32_t geefUserVersion();
    // The same, telling a failed read apart: 0 read, 2 failure.
    int leesUserVersion(int32_t& waarde);
    // This process's write marker: process id OR (operating-system id << 20).
    static uint32_t geefEigenSchrijfMarkering();

    // ---- the file replaced under the connection ------------------------------
    // Another program (a version-control client, a sync tool) can remove the
    // open file or put another file at its path; this connection then holds
    // a file without a name, and what it commits there is gone at its close.
    // Asked before every commit and every write, and by whoever shows the
    // database when its window comes to the front: when the path no longer
    // names the open file (device and inode), nothing is committed any more.
    // What the connection holds, with its change not yet committed, is saved
    // beside the file as a new private file (bewaarNaam), written all or
    // nothing; only then does its transaction end, leaving alone whatever
    // journal now stands beside the new file. The finding is reported once,
    // with where the work went, and counted. True while the open file is
    // such a replaced one; a later call only tries the saving again when it
    // failed (the work then stays in the connection).
    bool volgVervangenBestand();
    bool isVervangen() const { return vervangen; }
    // Counts the findings: whoever shows the database compares the number
    // with the one it showed last (and may offer to open the file now at
    // the path).
    unsigned long geefVervangenNummer() const { return vervangenNummer; }
    // Where the work was saved; empty while it could not be saved.
    const wxString& geefBewaardeKopie() const { return bewaardeKopie; }
    // "The file "…" was replaced by another program since it was opened
    // here" (or removed or renamed, when no file stood at the path).
    wxString geefVervangenReden() const;
    // The path the replaced file was opened by, where the file that
    // replaced it stands.
    const wxFileName& geefVervangenPad() const { return geopendPad; }
    // The saved work's file beside the database file pad, named for what it
    // holds and when: "<name>.kept-when-replaced-<date>-<time>[-<n>].<ext>".
    static wxString bewaarNaam(const wxFileName& pad, const wxDateTime& moment, int volgnummer);

    // ---- statement runners ----------------------------------------------------
    // A failed query gives a result set that is not IsOk(): test it before
    // stepping it. executeQueryExternResultaat reports the same through 2.
    wxSQLite3ResultSet executeQuery(const wxString& sql, bool trace = false);
    wxSQLite3ResultSet executeQueryMet(const wxString& sql, const SQLite3Waarden& waarden);
    int executeQueryExternResultaat(const wxString& sql, wxSQLite3ResultSet& resultaat);
    int executeQueryExternResultaatMet(const wxString& sql, const SQLite3Waarden& waarden,
                                       wxSQLite3ResultSet& resultaat);
    int executeScalar(const wxString& sql);
    int executeScalarMet(const wxString& sql, const SQLite3Waarden& waarden);
    // 0 done; 2 SQLite error, or the number of changed rows differs from the
    // expected count (-1: any count).
    int executeUpdate(const wxString& sql, int verwachtAantal = -1);
    int executeUpdateMet(const wxString& sql, const SQLite3Waarden& waarden, int verwachtAantal = -1);
    wxArrayString executeStringQuery(const wxString& sql, bool trace = false);
    int geefAantalRijen(const wxString& tabel);
    wxArrayString geefKolomNamen(const wxString& tabel, bool eersteKolomOok);
    int geefAantalKolommen(const wxString& tabel, bool eersteKolomOok);
    // The condition may hold "?" placeholders, filled from waarden.
    wxArrayInt leesIntegers(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                            int volgorde, bool uniek);
    wxArrayInt leesIntegers(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                            int volgorde, bool uniek, const SQLite3Waarden& waarden);
    wxArrayString leesStrings(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                              int volgorde, bool uniek);
    wxArrayString leesStrings(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                              int volgorde, bool uniek, const SQLite3Waarden& waarden);
    bool bestaatTabel(const wxString& tabel, const wxString& schema = wxString());
    bool bestaatZicht(const wxString& zicht, bool tijdelijkeOok, const wxString& schema = wxString());

    // ---- texts for SQL ---------------------------------------------------------
    static wxString verdubbelApostrof(const wxString& tekst);
    // A quoted SQL literal: 'it''s'.
    static wxString citeer(const wxString& tekst);
    // An identifier as it may stand in SQL: unchanged when it matches
    // [A-Za-z_][A-Za-z0-9_]*, otherwise between double quotes (inner ones
    // doubled), so a name can never change what a statement does.
    static wxString citeerNaam(const wxString& naam);
    static bool isEenvoudigeNaam(const wxString& naam);
    // Contains-patterns. The ...Waarde forms give the bare pattern for a "?"
    // placeholder; the others give a quoted literal. LIKE escapes "\", "%"
    // and "_" with a backslash and then needs " escape '\'"; GLOB keeps its
    // wildcards "*", "?" and "[...]" (the case-sensitive search's patterns).
    static wxString maakLikeWaarde(const wxString& tekst, bool* heeftEscape = nullptr);
    static wxString maakLikePatroon(const wxString& tekst);
    static wxString maakGlobWaarde(const wxString& tekst);
    static wxString maakGlobPatroon(const wxString& tekst);
    // The comparison to put after a column name, empty for an empty value.
    wxString maakVergelijking(const wxString& waarde, bool ontkend) const;
    // The same with a "?" placeholder; the pattern is appended to waarden.
    wxString maakVergelijking(const wxString& waarde, bool ontkend, SQLite3Waarden& waarden) const;
    void zetGlobZoeken(bool glob) { globZoeken = glob; }
    bool isGlobZoeken() const { return globZoeken; }
    static wxString maakOrderBy(const wxString& kolom, int volgorde);
    static void splitsKolomDefinities(const wxArrayString& lijst, wxArrayString& namen,
                                      wxArrayString& definities);

    // ---- schema helpers --------------------------------------------------------
    int maakTabel(const wxString& tabel, const wxArrayString& kolomNamen,
                  const wxArrayString& kolomDefinities, const wxArrayString& beperkingen,
                  bool tijdelijk, bool eerstVerwijderen, bool alsNietBestaat);
    int maakStdZicht(const wxString& tabel, const wxString& zicht, const wxArrayString& selectie,
                     const wxArrayString& koppelingen, bool eersteOok, bool tijdelijk,
                     bool eerstVerwijderen);

    // ---- waiting for other processes ---------------------------------------------
    // How long a statement waits for a lock that another process holds, and
    // the longest pause of a backup while its source or target is busy.
    void zetWachttijd(int milliseconden);
    int geefWachttijd() const { return wachttijd; }

    // The special path names.
    static const wxString& werkgeheugenNaam();  // ":memory:"
    static const wxString& geslotenNaam();      // the "closed, no file" marker

    // Logs "SQLite3 error:" with the quoted message (of the exception);
    // every database error of the program is reported through these.
    static void meldFout(const wxSQLite3Exception& fout);
    static void meldFout(const wxString& bericht);
    // Whether the last error reported through meldFout since
    // `wisLaatsteFout` (in this thread) was SQLite's "database is locked" or
    // "database table is locked": another connection held the file, which
    // says nothing against the file itself.
    static bool isLaatsteFoutBezet();
    static void wisLaatsteFout();
    // After a failure: the system's own reason (a full disk, a file-size
    // limit) says more than SQLite's "disk I/O error". Logs it when
    // systeemFout (sqlite3_system_errno) is set.
    static void meldSysteemReden(int systeemFout);
    // Reports that SQLite undid the change named by zetWijzigingOmschrijving
    // and counts the loss (geefVerliesNummer).
    void meldVerloren();
    // After a failed RELEASE of a savepoint that began the transaction (the
    // commit): true when SQLite rolled the file back. The connection may
    // then still count as inside a transaction that holds nothing, into
    // which later writes would go uncommitted: that transaction is ended.
    // The system's reason is logged.
    bool eindigVerlorenTransaktie();

    // The endings of a database file's name that SQLite keeps files under:
    // the file itself ("") and its journals.
    static constexpr const char* bijbestanden[] = {"", "-journal", "-wal", "-shm"};

    // What is known of other users of the database file pad. One that
    // writes holds a lock (an immediate transaction cannot begin within
    // wachttijd milliseconds); a copy of this program with the file open
    // for writing holds the file's in-use lock (desktop/platform/
    // inGebruikSlot.h) and has its marker in it, also between its changes.
    // A file in use must not be replaced: its user would go on in a file
    // that is no longer there.
    enum class AnderGebruik {
        geen,           // no lock; no marker, the own one, or one of this computer
                        // whose in-use lock nobody holds (or whose process is gone)
        slot,           // another connection holds a lock on it
        levendeKopie,   // a copy of this program holds its in-use lock
        ontoetsbaar,    // a marker whose writer cannot be told: one on another
                        // computer, or one here where the in-use lock cannot be asked for
        vreemdeWaarde,  // a value this program never writes as its marker
        vreemdBijbestand,  // a -journal, -wal or -shm beside it is no regular file of
                           // the user: SQLite is not let near it (a named pipe would
                           // hold its open for ever)
    };
    // The marker read (0 when none) is given in markering.
    static AnderGebruik geefAnderGebruik(const std::string& pad, int wachttijd,
                                         uint32_t* markering = nullptr);
    // Whether the file may be in use: anything but `geen` above.
    static bool wordtGebruiktDoorAnder(const std::string& pad, int wachttijd);

protected:
    void leesConfiguratie();
    void bewaarConfiguratie();
    // The settings the destructor writes back, written now (unless the
    // connection was built not to write them).
    void schrijfConfiguratie();

    // Opens (creating when needed) the file pad read-write; on success it
    // becomes the database path. 0 open; 2 failure (error logged).
    int maakNieuwBestand(const wxFileName& pad, const wxString& sleutel);
    // Before a new database is made at pad, where no file is: when a copy of
    // a database that stood there is kept (a version control operation left
    // the file missing, `ModusHerstel`), the user is asked whether a new,
    // empty database takes its place all the same, which lets that copy go.
    // True to go on (no copy kept, or Yes); false leaves everything as it is
    // (No, Escape, the close box).
    bool magNieuwMaken(const wxString& pad);

    // Copies the open database ("main") into the file doelPad with SQLite's
    // online backup, waiting at most the wait time for locks; the copy
    // carries no write marker. A target that another connection holds
    // locked, or that a running copy of this program has open, is refused;
    // one whose marker cannot be checked, or that holds a value of another
    // program in the marker's field, is replaced only when the user says
    // so. 0 copied; 1 refused (error logged) or declined; 2 failure (error
    // logged).
    int kopieerNaar(const wxString& doelPad);

    // Runs in every close that goes ahead (its transactions ended, nothing
    // pending), right before the connection closes; not in the destructor's.
    virtual void voorSluiten() {}
    // The writer's lock on the open file (desktop/platform/inGebruikSlot.h),
    // and whether another connection holds it.
    bool neemSchrijverSlot() { return gebruikSlot.neemSchrijverSlot(); }
    void laatSchrijverSlotLos() { gebruikSlot.laatSchrijverSlotLos(); }
    InGebruikSlot::Stand geefAndereSchrijvendeKopieen() const {
        return gebruikSlot.geefAndereSchrijvers();
    }
    // Whether this connection holds the file's in-use lock.
    bool houdtInGebruikSlot() const { return gebruikSlot.isGenomen(); }

    // The SQLite handle of the open database, or null.
    sqlite3* geefHandle() const;
    // True while the open connection is inside a transaction.
    bool inTransaktie() const;

    // Binds waarden to the statement's placeholders 1, 2, ... in order
    // (throws the wrapper's exception).
    static void bindWaarden(wxSQLite3Statement& opdracht, const SQLite3Waarden& waarden);

private:
    enum class PadSoort { bestand, werkgeheugen, geenBestand };

    void zetStandaardwaarden();
    int openMetVlaggen(const wxString& tekst, const wxString& sleutel, int vlaggen);
    // Base close: ends the transactions and closes; with forceren the
    // connection closes even when a change could not be committed.
    void sluitVerbinding(bool forceren);
    void volgTransaktieStand();
    // Commits the open single transaction; a failure is reported as a change
    // kept pending or, when SQLite undid it, as the loss of that change.
    int bevestigOpenTransaktie();
    // Creates the file pad 0600 when it is missing and opens it read-write
    // (a file created here goes again when the open fails).
    int openNieuwPrivaat(const wxString& pad, const wxString& sleutel);
    wxString maakLeesQuery(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                           int volgorde, bool uniek) const;
    // Runs the one-column query of leesIntegers/leesStrings and hands every
    // row to perRij. False after a failure: a failed query (reported by the
    // runner) leaves the status as it was, a failed row is reported here.
    bool leesKolom(const wxString& tabel, const wxString& kolom, const wxString& conditie, int volgorde,
                   bool uniek, const SQLite3Waarden& waarden,
                   const std::function<void(wxSQLite3ResultSet&)>& perRij);
    // Asks what to do with a missing file: 0 create on disk, 1 memory
    // database, 2 cancel.
    int vraagOntbrekendBestand();
    // Whether the path the file was opened by no longer names it: another
    // file (device and inode) or none stands there, as the in-use lock's
    // descriptor or SQLite's own check of its descriptor tells.
    bool isPadVanAnderBestand();
    // Saves what the replaced file's connection holds (bewaarNaam) and,
    // once saved, ends its transaction; reports either (eerste: with the
    // finding itself).
    void bewaarVervangenWerk(bool eerste);
    // Writes the connection's state, the pending change included, into a
    // new private file beside the database: its name, or empty with the
    // reason in fout.
    wxString schrijfBewaardeKopie(wxString& fout);
    // Ends the replaced file's transaction (rolled back: it is saved),
    // removing no journal but this process's own.
    void eindigVervangenTransaktie();

    wxFileName databasePad;
    wxString standaardExtensie;
    int journaalModus = 0;
    wxConfigBase* configuratie = nullptr;
    int transaktieModus = modusGeen;
    int status = statusGesloten;
    bool transaktieOpen = false;
    wxArrayString savepoints;
    bool globZoeken = true;
    bool veranderd = false;
    bool alleenLezen = false;
    bool versleuteld = false;
    bool bewaarInstellingen = true;
    PadSoort soort = PadSoort::bestand;
    int wachttijd = 3000;
    wxString wijzigingOmschrijving;
    unsigned long openingNummer = 0;
    unsigned long verliesNummer = 0;
    wxString verliesOmschrijving;
    // Held from the opening of a file to its close; read-write: the lock.
    InGebruikSlot gebruikSlot;
    wxString savepointsOmschrijving;
    // The open file was replaced (volgVervangenBestand); no file stood at the
    // path when that was found.
    bool vervangen = false;
    bool padWeg = false;
    // The path the open file was opened by: the database path may name
    // another file meanwhile (a backup made the default one).
    wxFileName geopendPad;
    unsigned long vervangenNummer = 0;
    wxString bewaardeKopie;
};

// A connection without configuration, opened from a given path.
class SQLite3DB : public SQLite3Basis {
public:
    SQLite3DB(const wxFileName& pad, bool alleenLezenGevraagd, const wxString& sleutel)
        : SQLite3Basis(pad, alleenLezenGevraagd, sleutel) {}
};
