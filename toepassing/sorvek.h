// The application object of Sorvek: at once the toolkit application (through
// DesktopApp) and the database connection (through SQLite3Basis). It owns the
// field cipher, knows the main window, builds the schema of every database it
// opens and performs every read and write of accounts, collections and the
// log book.
#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include "desktop/h/desktopBotan.h"
#include "desktop/wx/wxSQLite3/sqLite3App.h"
#include "toepassing/accountRecord.h"
#include "toepassing/collectionRecord.h"

class wxFileName;

class Sorvek : public SQLite3App {
public:
    Sorvek();
    ~Sorvek() override;

    // Toolkit hooks.
    bool OnInit() override;
    // No main loop when only the version was asked for: the program ends
    // with 0 (OnInit returning false would end it with a failure code).
    int OnRun() override;
    int OnExit() override;

    // Builds or checks the schema of the database just opened; 0 ready (single
    // transaction mode), 1 no database open, 2 stopped or database error.
    int startDatabase() override;
    // Commits the pending change; always 0.
    int stopDatabase() override;
    int afsluitRoutine() override;

    // Offers the interface languages; a chosen one restarts the program in it.
    void kiesTaal();

    // Whether the open database is a memory database that holds something
    // worth a file: started (its schema made) and a master password set. One
    // never started (the first start's language question), or one before any
    // password (no account can be stored without one), holds nothing.
    bool heeftWerkgeheugenWerk();

    DesktopBotan& geefBotan() { return botan; }

    // --- Account search and reading (accounts in stored form) ---
    bool bestaatAccount(const wxString& verzameling, const wxString& label, const wxString& login);
    bool bestaatAccount(const AccountRecord& account);
    bool heeftZoekResultaten(int criteria, const wxString& verzameling, const wxString& zoekTekst,
                             bool exact);
    // The WHERE part of a search (possibly empty) with "?" in place of every
    // value; the values are appended to waarden in binding order.
    static wxString maakZoekConditie(int criteria, const wxString& verzameling,
                                     const wxString& zoekTekst, bool exact, SQLite3Waarden& waarden);
    // 0 with the matching accounts ordered by the sort column (one of
    // sorteerKolommen; others leave the order open); 2 when the query failed
    // (the array is then empty).
    int zoekAccounts(int criteria, const wxString& verzameling, const wxString& zoekTekst,
                     bool exact, int sorteerRichting, const wxString& sorteerKolom,
                     AccountRecordArray& resultaat);
    // 0 with the accounts matching every non-empty key part; 2 when the query
    // failed (the array is then untouched).
    int geefAccounts(const wxString& verzameling, const wxString& label, const wxString& login,
                     AccountRecordArray& resultaat);
    // The label of every account of the collection (of every account when it
    // is empty), one per account, in the order of geefAccounts and
    // geefAlleAccounts; only the labels are read. Empty when the query
    // failed (reported).
    wxArrayString geefLabels(const wxString& verzameling);
    static AccountRecordArray leesAccounts(wxSQLite3ResultSet& rijen);
    // The same rows appended to an existing array (no copies of the records).
    static void voegAccountsToe(wxSQLite3ResultSet& rijen, AccountRecordArray& doel);
    // The rows read into the array from index vanaf on: the records already
    // there are filled again in place (no new allocation for a text that
    // fits the old one's memory), further rows are appended and the records
    // after the last row removed. Every record holds what a fresh read gives.
    static void leesAccountsIn(wxSQLite3ResultSet& rijen, AccountRecordArray& doel, size_t vanaf);

    // --- Field encryption ---
    int versleutel(AccountRecord& account);   // 0, 2
    int ontsleutel(AccountRecord& account);   // 0, 2, 5 (nothing to decrypt)
    // The stored form of one account decrypted with `oud` and encrypted again
    // with `nieuw` (the same cipher for a re-save in the current format). It
    // reads and writes no database, so the work of one account depends only
    // on the account and the two ciphers. 0 done (also for an account
    // without secrets), 2 a step failed (reported; the record is then
    // undefined).
    int herversleutel(DesktopBotan& oud, DesktopBotan& nieuw, AccountRecord& account);
    wxArrayShort vergelijkSleutelvelden(const AccountRecord& eerste, const AccountRecord& tweede);

    // --- Secret work of many accounts on all cores (sorvekGeheimWerk.cpp) ---
    // One account's work with a worker's own cipher; 0 success, else a
    // failure code. It must report nothing (the caller reports afterwards on
    // this thread) and touch nothing but the record and the cipher.
    using GeheimWerk = std::function<int(DesktopBotan& cijfer, AccountRecord& account)>;
    // Runs werk on every record (each a copy of its own) with one copy of
    // the store's cipher per worker thread; uitkomsten gets each record's
    // code in input order. voortgang(klaar) runs on this thread meanwhile;
    // false stops the work. True when every record was worked on.
    bool bewerkGeheimen(std::vector<AccountRecord>& accounts, std::vector<int>& uitkomsten,
                        const GeheimWerk& werk, const std::function<bool(size_t)>& voortgang);
    // The same with copies of the given cipher.
    bool bewerkGeheimen(const DesktopBotan& cijfer, std::vector<AccountRecord>& accounts,
                        std::vector<int>& uitkomsten, const GeheimWerk& werk,
                        const std::function<bool(size_t)>& voortgang);
    // herversleutel of many accounts on every core (the master-password
    // change: `oud` the store's cipher, `nieuw` the new password's; the
    // clean-up: the store's cipher twice), with one copy of each cipher per
    // worker and no report. accounts holds stored forms and receives the
    // re-encrypted ones in place; uitkomsten gets each record's code (0, or 2:
    // that record is undefined and must be wiped). The caller reports a
    // failure by repeating herversleutel for that account on this thread.
    // True when every record was worked on (false: voortgang stopped it).
    bool herversleutelAlle(const DesktopBotan& oud, const DesktopBotan& nieuw,
                           std::vector<AccountRecord>& accounts, std::vector<int>& uitkomsten,
                           const std::function<bool(size_t)>& voortgang);
    // Workers of the secret work: 0 one per core (the default); tests set a
    // fixed number to run the parallel paths on any machine.
    void zetAantalWerkDraden(unsigned aantal) { aantalWerkDraden = aantal; }
    // versleutel without any report, for the workers: 0 or 2.
    static int versleutelStil(DesktopBotan& cijfer, AccountRecord& account);
    // ontsleutel and herversleutel without any report, for the workers; a
    // field that fails takes the text `mislukt` (the translated "Decryption
    // FAILED", looked up by the caller on the GUI thread).
    static int ontsleutelStil(DesktopBotan& cijfer, AccountRecord& account,
                              const wxString& mislukt);
    static int herversleutelStil(DesktopBotan& oud, DesktopBotan& nieuw, AccountRecord& account,
                                 const wxString& mislukt);

    // --- Lookups ---
    AccountRecord geefAccount(const wxString& verzameling, const wxString& label,
                              const wxString& login);
    AccountRecordArray geefAlleAccounts();
    // Row ids are SQLite's 64-bit integers; -1 when none.
    long long geefAccountId(const AccountRecord& account);
    long long geefVerzamelingId(const wxString& naam);
    wxArrayString geefVerzamelingNamen();

    // --- Writes (begin: commit what is pending and begin a new transaction) ---
    int voegToe(const AccountRecord& account, bool beginTransaktie);
    int vervang(const AccountRecord& oud, const AccountRecord& nieuw, bool logWijzigingen,
                bool beginTransaktie);
    int vervangAlle(const AccountRecordArray& oud, const AccountRecordArray& nieuw,
                    bool beginTransaktie);
    int verwijder(const AccountRecord& account, bool beginTransaktie);
    // A collection's name is unique: a name another collection holds is
    // said ("A collection named ... already exists.") and gives 3.
    int voegToe(const CollectionRecord& verzameling, bool beginTransaktie);
    int vervang(const wxString& oudeNaam, const CollectionRecord& verzameling,
                bool beginTransaktie);
    int verwijder(const wxString& verzamelingNaam, bool beginTransaktie);

    // --- Log book ---
    int doeLogMelding(const wxString& melding, bool eerstBevestigen);
    int doeLogMelding(const wxString& melding, const AccountRecord& account, bool eerstBevestigen);
    wxArrayString geefLogboekRegels(const wxString& zoekTekst, const wxString& gebruiker,
                                    const AccountRecord& filter);
    wxArrayString zoekLogboekRegels(const wxString& zoekTekst);
    // The same two listings as the ids of their rows, in the same order: the
    // viewer keeps only these and builds a row's line when it shows it
    // (geefLogboekRegel). Empty after a reported error.
    std::vector<long long> geefLogboekIds(const wxString& zoekTekst, const wxString& gebruiker,
                                          const AccountRecord& filter);
    std::vector<long long> zoekLogboekIds(const wxString& zoekTekst);
    // The display line of one log book row, with the keys of the free-text
    // search (zoekSleutels) or of the filtered listing; empty when the row is
    // gone or after a reported error.
    wxString geefLogboekRegel(long long id, bool zoekSleutels);
    int wisLogboek();

    // --- Master password ---
    // Wrong entries allowed before the master password is no longer asked.
    static const int maximumPogingen = 5;
    // The question for the master password after `fouten` wrong entries.
    static wxString geefMasterPasswordVraag(int fouten);
    int vraagMasterPassword();
    int controleerSleutelHash();
    // Re-encrypts every account under the new password as one committed
    // unit; only after the commit succeeded do the cipher and the
    // configuration take the new password. 0 done, 1 aborted by the user or
    // refused under a savepoint (nothing changed), 2 failure (nothing
    // changed; reported).
    int veranderMasterPassword(const wxString& nieuwWachtwoord);
    // False, after saying why, while a savepoint (safe mode) holds work that
    // may still be rolled back: a rollback would take the rows and the
    // database's hash back to the old password, while the cipher, the
    // configuration and the file splitter kept the new one.
    bool magMasterPasswordVeranderen();
    // Recovery when the configuration and the open database disagree (a
    // change that was rolled back, or broken off between its commit and the
    // configuration): a password that fits the database's hash becomes the
    // master password, that hash the cipher's and the configuration's. 0
    // taken over, 2 it does not fit (or no database hash).
    int neemDatabaseWachtwoordOver(const wxString& wachtwoord);
    // Whether the open database holds a master-password hash: then it decides
    // which password opens it.
    bool heeftDatabaseHash();
    // The password against the open database's hash: 0 it fits, 1 no database
    // or no hash there, 2 refused (or the hash could not be read). A hash text
    // the password was just checked against (`gecontroleerd`) is not checked
    // again.
    int controleerTegenDatabase(const wxString& wachtwoord,
                                const wxString& gecontroleerd = wxEmptyString);
    // First use: makes the hash of the first master password, stores it in the
    // configuration at once and in the open database, and unlocks with it.
    int zetEersteMasterPassword(const wxString& wachtwoord);

    // --- Exports and the dump import (sorvekCSVExport.cpp, sorvekDump.cpp) ---
    // Each export asks the master password, lets the user choose, and writes
    // the file all or nothing (mode 0600): 0 written and logged, 1 cancelled
    // or nothing chosen, 2 failed (reported; no file left, an existing one
    // untouched), else the prompt's result.
    int exporteerCSV(const wxFileName& bestand);
    int exporteerDump(const wxFileName& bestand);
    // 0 every entry stored and logged; 1 cancelled or an entry could not be
    // encrypted (the whole import undone), or an incomplete entry skipped;
    // 2 the file cannot be read, or the database undid the import after a
    // failed write (reported: nothing of it is stored); 5 the file held no
    // entry; otherwise the insert's failure result of the first entry that
    // was not stored.
    int importeerDump(const wxFileName& bestand);
    // An import as one unit of its own: in the single-transaction mode the
    // pending change is committed and a transaction begins; otherwise (safe
    // mode, or no transaction mode) a savepoint of this name is set, inside
    // the safe-mode savepoint when there is one, so that undoing the import
    // undoes nothing else. 0, or 2 after a reported error.
    int beginImport(const wxString& naam);
    // Ends the unit: kept (the single transaction stays pending; the savepoint
    // is released into safe mode's, or committed) or undone. 0, or 2 after a
    // reported error.
    int eindigImport(const wxString& naam, bool behouden);
    // Asked after a write inside the import unit failed: 0 while the unit
    // still holds everything written in it before; 2 when the database
    // undid the unit's whole transaction (a full disk, an I/O error). That
    // loss is reported here, naming what is gone (in safe mode also every
    // change since safe mode began); the transaction state is brought back
    // in line and the unit begins again, so that later writes are again
    // inside it.
    int controleerImport();

private:
    // Prepares a statement and binds the values to its parameters (throws
    // the wrapper's exception; callers catch it).
    wxSQLite3Statement bereidVoor(const wxString& sql, const SQLite3Waarden& waarden);
    // Accounts of a query over the accounts view with bound values, read into
    // the object's own result set; 0, or 2 after a reported error (the array
    // is then untouched).
    int leesAccountsUit(const wxString& sql, const SQLite3Waarden& waarden,
                        AccountRecordArray& resultaat);
    // Runs werk (a statement with its log book entry) so that a failure leaves
    // nothing behind: a savepoint around it is undone when werk fails. When
    // SQLite undid the whole transaction meanwhile (a full disk, an I/O
    // error, also on a read), the unit fails (2 when werk itself did not).
    int alsEenheid(const wxString& naam, const std::function<int()>& werk);
    // One change the user made, as a unit: on success the database counts
    // as changed and the open transaction is shown.
    int schrijfAlsEenheid(const std::function<int()>& werk);
    // The whole number (64 bits) in the first column of the query's first
    // row; -1 when there is no row or after a reported error.
    long long leesId(const wxString& sql, const SQLite3Waarden& waarden);
    // The id of a new account (account true) or collection row: above every
    // row of its table and every id that a log book entry names, so that no
    // entry about a deleted row is ever shown under the new one. The first
    // collection of an empty collection table takes id 1 (the default of
    // an account's collection) while no entry names collection 1. NULL when
    // no id is left above that bound (it is the largest 64-bit id): the
    // caller refuses the row, since SQLite's own choice could be a named id.
    // Throws the wrapper's exception when the log book cannot be read.
    SQLite3Waarde nieuwRijId(bool account);
    // Writes nieuw into the row of oud's key with the given date; an invalid
    // date keeps the stored text (a re-save of an account whose date the
    // reader could not take, or that has none). 0, or 2 after a report.
    int schrijfAccount(const AccountRecord& oud, const AccountRecord& nieuw,
                       const wxDateTime& datum);

    // Guarding every write against lost changes and cut values: a single
    // user action first commits the previous change and stops (2, reported)
    // when that commit failed; the change now made is named for the message
    // should its own commit fail later; a NUL character in any field is
    // refused, since SQLite's text binding would cut the value there.
    int beginWijziging(bool beginTransaktie, const wxString& kop);
    void noteerWijziging(const wxString& wat, bool beginTransaktie);
    static bool weigerNul(const wxString& kop, std::initializer_list<wxString> velden);
    static bool weigerNul(const wxString& kop, const AccountRecord& account);
    // Encrypts the record's items with the given cipher; 0 or 2.
    int versleutelMet(DesktopBotan& cijfer, AccountRecord& account);
    // Decrypts the record's items with the given cipher; 0, 2, 5.
    int ontsleutelMet(DesktopBotan& cijfer, AccountRecord& account);
    // The hash in the database's information row; empty when none. False
    // after a reported error.
    bool leesDatabaseHash(wxString& hash);
    // Writes the hash into an information row that holds none yet; 0 or 2.
    int bewaarHashInDatabase(const wxString& hash);
    void bewaarHashInConfiguratie(const wxString& hash);
    // Inserts one log book row with the values bound; 0, or 2 after a
    // reported error.
    int schrijfLogRegel(const wxString& sql, const SQLite3Waarden& waarden);
    // Display line of one row of the log book view.
    static wxString maakLogboekRegel(wxSQLite3ResultSet& rij, const wxString& sleutelVerzameling,
                                     const wxString& sleutelLabel, const wxString& sleutelLogin);
    wxArrayString leesLogboekRegels(const wxString& sql, const SQLite3Waarden& waarden,
                                    const wxString& sleutelVerzameling,
                                    const wxString& sleutelLabel, const wxString& sleutelLogin);
    std::vector<long long> leesLogboekIds(const wxString& sql, const SQLite3Waarden& waarden);
    // The conditions of the filtered listing and of the free-text search,
    // over the log book view's column names; the values are appended.
    wxString logboekFilter(const wxString& zoekTekst, const wxString& gebruiker,
                           const AccountRecord& filter, SQLite3Waarden& waarden) const;
    wxString logboekZoekConditie(const wxString& zoekTekst, SQLite3Waarden& waarden) const;
    void meldAccountFout(const wxString& kop, const AccountRecord& account);

    DesktopBotan botan;

protected:
    // The main window belongs to the windows layer, which the store does not
    // know: the program's application object (SorvekProgramma in
    // toepassing/vensters/) makes it. maakHoofdVenster makes the window,
    // registers it as the main window and shows it (true when shown);
    // startHoofdVenster starts it (0, or the code of SorvekVenster::start).
    // The store alone makes none: false and 0.
    virtual bool maakHoofdVenster();
    virtual int startHoofdVenster();
    // Without the display: a memory database that holds work goes into a
    // file of its own, the cipher's hash is written, then the database part
    // closes the database.
    void bewaarZonderScherm() override;

private:
    bool alleenVersie;
    unsigned aantalWerkDraden = 0;
    // What nieuwRijId knows of the open database: the highest account and
    // collection ids named in its log book rows up to gelezenTot or handed
    // out since; read anew after every opening.
    struct LogboekIds {
        unsigned long opening = 0;
        long long gelezenTot = 0;
        long long account = 0;
        long long verzameling = 0;
    } logboekIds;
    wxSQLite3ResultSet queryResultaat;
    // The name of the import unit begun by beginImport, empty outside one.
    wxString importEenheid;
    // How many units of alsEenheid are running: a log book entry inside one
    // is not written once SQLite has undone the unit's transaction (it would
    // be committed on its own).
    int eenheidDiepte = 0;
};

wxDECLARE_APP(Sorvek);
