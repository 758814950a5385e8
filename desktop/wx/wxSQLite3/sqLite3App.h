// The toolkit application joined with its database connection: the file
// commands of the main window (new, open, backup, save a memory database,
// close) with their dialogs, and the cross-process write marker.
//
// Every question and file dialog goes through DesktopVragen, with the
// registered main window as parent.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include "desktop/h/desktopApp.h"
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"
#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"

class SQLite3App : public DesktopApp, public SQLite3Basis {
public:
    // Builds DesktopApp, then the connection on its configuration. The
    // configured database is not opened yet: the display of the toolkit is
    // only ready in OnInit, which opens it first of all
    // (SQLite3Basis::openGeconfigureerdeDB), so that its questions can be
    // shown.
    SQLite3App(const wxString& applicatieNaam, const wxString& standaardExtensie, bool alleenLezen,
               const wxString& sleutel);
    ~SQLite3App() override;

    // Builds or checks the schema of the database just opened: 0 ok, 2 failure.
    virtual int startDatabase() = 0;
    // Makes the pending change permanent before the database stops: 0.
    virtual int stopDatabase() = 0;

    // Closes (SQLite3Basis::sluitDB); once the pending change is committed,
    // the write marker's field is set as SQLite3SchrijfMarkering::naSluiten
    // decides: the last copy that wrote the file clears it.
    void sluitDB() override;

    // 0 created and open; 1 nothing done; 2 not created or not opened.
    int nieuweDB(const wxString& sleutel);
    // 0 open; 1 nothing opened; 2 path refused or open failed.
    int openDB(const wxFileName& bestand, bool alleenLezen, const wxString& sleutel);
    int openDBViaDialoog(bool alleenLezen, const wxString& sleutel);
    // Copies the database to the given file (its extension becomes the
    // database's): 0 copied; 2 not copied.
    int backupDB(const wxFileName& doel);
    // Copies the database to a file chosen in a dialog: 0 copied; 1 cancelled
    // or refused; 2 not copied. With aanbiedenAlsStandaard the copy may
    // become the database path.
    int backupDB(const wxString& naamAanvulling, bool aanbiedenAlsStandaard);
    int opslaanDB(bool aanbiedenAlsStandaard);
    // Saves the memory database, with every change pending (safe mode's
    // too) committed first, into a new file of its own (0600) in the last
    // data folder, or the documents folder when that is gone, named
    // "<application> memory database <date> <time>.<extension>"; the
    // configured database becomes that file, so the next start opens it.
    // For a close that can ask nothing. 0 saved (said, with the path), 2 not
    // saved (said why); 0 for any other database.
    int bewaarWerkgeheugenInBestand();
    // Called after every change of the transaction state; shows nothing.
    void toonTransaktieStatus();

    // Checks the write marker of the database just opened, and whether
    // another copy of this program has it open (its in-use lock), whatever
    // the marker says: 0 no conflict (the own marker is written unless
    // read-only); 1 a conflict the user
    // resolved (reopened read-only, or the marker taken over); 2 the user
    // gave up, the marker could not be read or the read-only reopening
    // failed.
    int controleerSchrijfSlot();
    // Whether the last check gave 2 because the user gave up on the question:
    // no error, the start is simply not made.
    bool isStartAfgezegd() const { return afgezegd; }

protected:
    // Without the display: every change pending (safe mode's too) is
    // committed and the write marker taken back, the database closed and
    // its settings written.
    void bewaarZonderScherm() override;

private:
    // The database is still open (its close was cancelled or failed).
    bool houdtGegevensOpen() const override { return isDBOpen(); }

    enum class SluitVraag { nieuwOfOpen, viaDialoog };
    // Asks whether the open database may be closed and closes it: true when
    // no database is open any more.
    int vraagEnSluit(SluitVraag soort);
    int kiesEnOpen(const wxString& titel, bool alleenLezen, const wxString& sleutel);
    int controleerBackupMogelijk();
    wxString bestandsFilter() const;
    wxString laatsteDataMap() const;
    void toonTransaktieStand(bool onbevestigd) const;
    // The marker question's lines before the question itself, from what is
    // known here of another writer (schrijver, decided from the field ander
    // and the in-use lock as others hold it, slot): a copy of this program
    // that has the file open for writing (another holds the lock; its
    // process id only where the field names it), a value this program never
    // writes as a marker, another system's process, or a process of this
    // system that no copy here matches (no other holds the lock) or that
    // cannot be told (the lock cannot be asked for).
    wxString schrijverTekst(uint32_t ander, uint32_t eigen,
                            SQLite3SchrijfMarkering::Schrijver schrijver,
                            InGebruikSlot::Stand slot) const;
    // Writes this process's marker where the field (opgeslagen) does not
    // hold it already, and with metCommit commits the check's own
    // transaction; a failure (a full disk) is said once, with what was not
    // written. With bezetStil a field that another connection's pending
    // change keeps from being written is no failure: it holds the marker of
    // a copy that runs, which marks the file as in use all the same.
    void schrijfEigenMarkering(int32_t eigen, int32_t opgeslagen, bool metCommit, bool bezetStil);
    // The check lets this connection go on read-write: it holds the
    // writer's lock from now on.
    void wordSchrijver();
    // The write marker's field at the close, in its own last transaction.
    void voorSluiten() override;

    bool afgezegd = false;
    // The marker of a copy that had the file open when this process took
    // the marker over ("continue"), for its close while that copy still has
    // it open; 0 when none was taken over from such a copy.
    int32_t overgenomen = 0;
    // The last check let this connection go on read-write.
    bool schrijvend = false;
};
