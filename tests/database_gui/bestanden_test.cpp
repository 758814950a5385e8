// The database file commands with scripted dialogs: new, open, backup and
// saving a memory database.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/frame.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "db_app.h"
#include "db_omgeving.h"
#include "geschreven_vragen.h"
#include "log_capture.h"
#include "proef_basis.h"

using dbtest::RuweVerbinding;

namespace {

// In a wxWidgets filter the text before the bar is shown to the user and the part after it is the
// pattern. The dialogs for a new and for an existing database are both compared with it.
const char* const filter = "Sorvek files (*.dbso)|*.dbso";

// Each test starts with eerste.dbso, holding one row, open and started in an application with a
// main window. The commands ask their questions through the scripted answers, which are used up in
// the order they were queued.
class Bestanden : public testing::Test {
protected:
    // The order matters: the path must be in the stored configuration before the application that
    // reads it is made, and the database is opened by a separate call after that. The window is
    // handed over before startDatabase, and the questions are later expected to have it as their
    // parent.
    void SetUp() override {
        map = tijdelijk.path();
        eerste = maak("eerste.dbso");
        bewaardeConfiguratie()->Write("/Configuratie/Database/DBPad", wxString::FromUTF8(eerste));
        app = std::make_unique<DBAppHouder>();
        db().openGeconfigureerdeDB(wxString());
        ASSERT_TRUE(db().isDBOpen());
        venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
        db().zetHoofdVenster(venster, false);
        // The file dialogs start in this folder, which is why the tests expect their text to begin
        // with map.
        db().zetLaatsteDataPad(wxFileName(wxString::FromUTF8(map), wxString()));
        ASSERT_EQ(db().startDatabase(), 0);
    }
    // The application was given a plain pointer to the window, so it goes first and the window
    // after it.
    void TearDown() override {
        app.reset();
        venster->Destroy();
    }
    // Makes a database with the rows 0 up to rijen - 1, so 3 gives 0, 1 and 2. The connection that
    // wrote them ends on return, which leaves the file free for the test.
    std::string maak(const std::string& naam, int rijen = 1) {
        const std::string pad = tijdelijk.file(naam);
        RuweVerbinding maker(pad);
        maker.voerUit("create table t(x)");
        for (int i = 0; i < rijen; ++i) maker.voerUit("insert into t values(" + std::to_string(i) + ")");
        return pad;
    }
    ProefDBApp& db() { return **app; }
    // Leaves row 99 in a transaction that is not committed. A command that closes or copies the
    // database has to deal with it: eerste.dbso counts 2 rows if it was committed and 1 if it was
    // not.
    void wijzig() {
        db().startTransaktie();
        db().executeUpdate("insert into t values(99)");
    }
    // Counts through a connection of its own that ends with the call, so it sees committed rows
    // and not what the application still has pending.
    static long long rijen(const std::string& pad) { return RuweVerbinding(pad).getal("select count(*) from t"); }

    sorvektest::TempDir tijdelijk;
    std::string map, eerste;
    std::unique_ptr<DBAppHouder> app;
    wxFrame* venster = nullptr;
};

}  // namespace

TEST_F(Bestanden, NewDatabaseCloseQuestion) {
    wijzig();
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_NO);
    EXPECT_EQ(db().nieuweDB(wxString()), 1);
    ASSERT_EQ(vragen.gesteld().size(), 1u);
    const auto& vraag = vragen.gesteld()[0];
    EXPECT_EQ(vraag.titel, "Database \"eerste.dbso\" is already opened");
    EXPECT_EQ(vraag.tekst, "A Database file is already opened and in use.\nDo you want to close it and proceed?");
    EXPECT_EQ(vraag.stijl, wxYES_NO | wxICON_EXCLAMATION);
    EXPECT_EQ(vraag.ouder, venster);
    EXPECT_TRUE(db().isDBOpen());
    EXPECT_TRUE(db().heeftOnbevestigdeWijziging()) << "the open database stays as it was";

    // The close comes between the two answers: Yes has already closed the database when the file
    // dialog is cancelled. The result is 1 as with No, but this time nothing is open any more.
    vragen.antwoord(wxID_YES).annuleerBestand();
    EXPECT_EQ(db().nieuweDB(wxString()), 1);
    EXPECT_FALSE(db().isDBOpen()) << "closed by Yes, nothing opened after Cancel";
    EXPECT_EQ(rijen(eerste), 2) << "the close committed the pending change";
    EXPECT_EQ(RuweVerbinding(eerste).getal("pragma user_version"), 0) << "and cleared the marker";
}

// The database is first opened read-only, so a new one that took over the mode of the old would
// fail the check for writing below.
TEST_F(Bestanden, NewDatabaseIsCreatedReadWriteWithTheOwnMarker) {
    db().sluitDB();
    ASSERT_EQ(db().open(true, wxString()), 0);
    const std::string nieuw = tijdelijk.file("nieuw.dbso");
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_YES).kiesBestand(nieuw);
    ASSERT_EQ(db().nieuweDB(wxString()), 0);
    ASSERT_EQ(vragen.gesteld().size(), 2u);
    const auto& dialoog = vragen.gesteld()[1];
    EXPECT_EQ(dialoog.titel, "Please choose the storage path where the new database will be stored.");
    // For a file dialog the recorded text is the starting folder, a bar and the suggested name.
    // Nothing after the bar means that no name was suggested.
    EXPECT_EQ(dialoog.tekst, map + "|");
    EXPECT_EQ(dialoog.filter, filter);
    EXPECT_EQ(dialoog.stijl, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);

    EXPECT_TRUE(db().isOpenVoorSchrijven(true));
    EXPECT_EQ(db().geefDBPad().GetFullPath(), wxString::FromUTF8(nieuw));
    // SQLite keeps user_version as a signed 32-bit number, so the marker is cast to the same type
    // before they are compared.
    EXPECT_EQ(db().geefUserVersion(), static_cast<int32_t>(db().geefSchrijfMarkering()));
    EXPECT_EQ(db().controleerSchrijfSlot(), 0) << "the start that follows finds the own marker";
}

// "New" on an existing file that the user chose opens it with its contents:
// no file is destroyed. A marker of another writer stays for the start's
// check to ask about; a file that is no database stays as it is.
TEST_F(Bestanden, NewDatabaseOnAnExistingFileOpensItWithItsContents) {
    // Three rows, where eerste.dbso has one, so the count shows both which file is open and that
    // its contents were kept.
    const std::string oud = maak("oud.dbso", 3);
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_YES).kiesBestand(oud);
    ASSERT_EQ(db().nieuweDB(wxString()), 0);
    EXPECT_TRUE(db().bestaatTabel("t"));
    EXPECT_EQ(db().executeScalar("select count(*) from t"), 3) << "the contents are kept";
    EXPECT_EQ(db().geefUserVersion(), static_cast<int32_t>(db().geefSchrijfMarkering()));

    const std::string bezet = maak("bezet.dbso", 2);
    const int32_t ander = (8 << 20) | 4242;
    // The value, 8 * 1048576 + 4242 = 8392850, is written through a separate connection before the
    // application opens the file, as if another writer had left it there.
    RuweVerbinding(bezet).voerUit("pragma user_version=" + std::to_string(ander));
    vragen.antwoord(wxID_YES).kiesBestand(bezet);
    ASSERT_EQ(db().nieuweDB(wxString()), 0);
    EXPECT_EQ(db().geefUserVersion(), ander) << "another writer's marker is not taken over unasked";
    // nieuweDB returned 0 without asking about the marker; the question belongs to startDatabase,
    // so its answer is queued only now.
    vragen.antwoord(wxID_CANCEL);
    EXPECT_EQ(db().startDatabase(), 2) << "the start asks, and Cancel gives up";
    EXPECT_EQ(vragen.gesteld().back().titel,
              "The database file is already opened in read-write mode.");
    EXPECT_EQ(rijen(bezet), 2);

    const std::string tekst = tijdelijk.file("notities.dbso");
    std::ofstream(tekst) << "geen database, maar wel belangrijk";
    sorvektest::LogCapture log;
    vragen.antwoord(wxID_YES).kiesBestand(tekst);
    EXPECT_EQ(db().nieuweDB(wxString()), 2);
    EXPECT_TRUE(log.bevat("Could not open the database: \"" + tekst + "\" .")) << log.alles();
    EXPECT_FALSE(db().isDBOpen());
    // The whole file is compared, because an opening that wrote even a header would have destroyed
    // the user's text.
    EXPECT_EQ(sorvektest::leesHeelBestand(tekst), "geen database, maar wel belangrijk");

    log.wis();
    // No Yes is queued this time: the failed attempt left nothing open, so there is nothing to ask
    // before the file dialog. The message differs too, as a file that does not exist yet cannot be
    // created where its folder is missing.
    vragen.kiesBestand(tijdelijk.file("geen-map/x.dbso"));
    EXPECT_EQ(db().nieuweDB(wxString()), 2);
    EXPECT_TRUE(log.bevat("Could not create the database: \"" + tijdelijk.file("geen-map/x.dbso") + "\" .")) << log.alles();
    EXPECT_FALSE(db().isDBOpen());
}

TEST_F(Bestanden, OpenAGivenFileDirectlyOrThroughTheDialog) {
    const std::string tweede = maak("tweede.dbso", 2);
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_YES);
    ASSERT_EQ(db().openDB(wxFileName(wxString::FromUTF8(tweede)), true, wxString()), 0);
    EXPECT_EQ(vragen.gesteld().size(), 1u) << "no dialog for a readable file with the extension";
    EXPECT_TRUE(db().isAlleenLezen());
    EXPECT_EQ(db().geefDBPad().GetFullPath(), wxString::FromUTF8(tweede));

    // Another extension (even in case only) or a missing file: the dialog.
    const std::string hoofdletters = maak("derde.DBSO");
    // Yes answers the question about closing tweede.dbso; the dialog that follows is cancelled,
    // which gives 1 with nothing open.
    vragen.antwoord(wxID_YES).annuleerBestand();
    EXPECT_EQ(db().openDB(wxFileName(wxString::FromUTF8(hoofdletters)), false, wxString()), 1);
    EXPECT_EQ(vragen.gesteld().back().titel, "Select the Sorvek database to be opened.");
    EXPECT_EQ(vragen.gesteld().back().stijl, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_FALSE(db().isDBOpen());

    sorvektest::LogCapture log;
    // A scripted choice can name a file that does not exist, although the dialog asks for an
    // existing one. The path from the dialog is therefore checked again and gives 2, unlike the 1
    // of a cancel.
    vragen.kiesBestand(tijdelijk.file("weg.dbso"));
    EXPECT_EQ(db().openDB(wxFileName(wxString::FromUTF8(tijdelijk.file("weg.dbso"))), false, wxString()), 2);
    EXPECT_TRUE(log.bevat("is not readable.")) << log.alles();

    // The file chosen in the dialog takes the place of the missing one that was passed in. It was
    // open read-only earlier in this test and must now be writable.
    vragen.kiesBestand(tweede);
    EXPECT_EQ(db().openDB(wxFileName(wxString::FromUTF8(tijdelijk.file("weg.dbso"))), false, wxString()), 0);
    EXPECT_TRUE(db().isOpenVoorSchrijven(true));
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

TEST_F(Bestanden, OpenThroughTheDialog) {
    sorvektest::GeschrevenVragen vragen;
    // The chosen file is the one that Yes has just closed, so the close must have let go of it
    // before the opening.
    vragen.antwoord(wxID_YES).kiesBestand(eerste);
    ASSERT_EQ(db().openDBViaDialoog(true, wxString()), 0);
    ASSERT_EQ(vragen.gesteld().size(), 2u);
    EXPECT_EQ(vragen.gesteld()[0].tekst,
              "Another database file is already opened and used by this application:\nDo you want to close it and "
              "proceed?");
    EXPECT_EQ(vragen.gesteld()[1].titel, "Open a database file for Sorvek");
    EXPECT_EQ(vragen.gesteld()[1].filter, filter);
    EXPECT_TRUE(db().isAlleenLezen());
}

TEST_F(Bestanden, BackupToAGivenFile) {
    wijzig();
    db().zetVeranderd();
    // The given extension is replaced by that of the database: asking for kopie.txt writes
    // kopie.dbso, and no file with the typed name appears.
    ASSERT_EQ(db().backupDB(wxFileName(wxString::FromUTF8(tijdelijk.file("kopie.txt")))), 0);
    const std::string kopie = tijdelijk.file("kopie.dbso");
    EXPECT_EQ(rijen(kopie), 2) << "the pending change was committed first";
    EXPECT_EQ(RuweVerbinding(kopie).getal("pragma user_version"), 0) << "a copy holds no write marker";
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(tijdelijk.file("kopie.txt"))));
    EXPECT_TRUE(db().isVeranderd()) << "unchanged by a backup to a given file";

    db().sluitDB();
    sorvektest::LogCapture log;
    // With nothing open both ways of saving stop with 2 and one error each. opslaanDB gets there
    // without a dialog, as no answer is queued for one.
    EXPECT_EQ(db().backupDB(wxFileName(wxString::FromUTF8(kopie))), 2);
    EXPECT_EQ(db().opslaanDB(false), 2);
    ASSERT_EQ(log.fouten().size(), 2u);
    EXPECT_EQ(log.fouten()[0], "You cannot backup the database, because no database is active.");
}

TEST_F(Bestanden, InteractiveBackupNameRefusalAndDefault) {
    // The name without its extension has 25 characters, one more than the suggested name may have,
    // so its last letter is missing in the dialog below.
    const std::string lang = maak("gezamenlijke_wachtwoorden.dbso");
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_YES);
    ASSERT_EQ(db().openDB(wxFileName(wxString::FromUTF8(lang)), false, wxString()), 0);

    // The file dialog comes first, then the refusal, which is closed with OK. With the question
    // about closing at index 0 they are found at 1 and 2.
    vragen.kiesBestand(lang);
    vragen.antwoord(wxID_OK);
    EXPECT_EQ(db().opslaanDB(false), 1) << "not into the database's own file";
    const auto& dialoog = vragen.gesteld()[1];
    EXPECT_EQ(dialoog.titel, "Select the path for storing a backup copy of the \"Sorvek\" database.");
    EXPECT_EQ(dialoog.tekst, map + "|gezamenlijke_wachtwoorde") << "cut to 24 characters";
    const auto& weigering = vragen.gesteld()[2];
    EXPECT_EQ(weigering.titel, "Error writing a backup copy to current DB location");
    EXPECT_EQ(weigering.tekst,
              "The file \"" + lang +
                  "\" is the database that is open in this program (or a file SQLite keeps "
                  "beside it).\nIt cannot be read as another file or written over while it "
                  "is open here. Please choose another file.");
    EXPECT_EQ(weigering.stijl, wxOK | wxICON_ERROR);

    // The subfolder differs from map, so the checks below can see that the last used folder moves
    // along with the chosen file.
    const std::string kopie = tijdelijk.file("sub/kopie.dbso");
    wxFileName::Mkdir(wxString::FromUTF8(tijdelijk.file("sub")));
    // Set by hand to see what the backup does with it. Here Yes makes the copy the default and the
    // flag is cleared; in BackupToAGivenFile it stays set.
    db().zetVeranderd();
    vragen.kiesBestand(kopie).antwoord(wxID_YES);
    ASSERT_EQ(db().backupDB("week 1", true), 0);
    EXPECT_EQ(vragen.gesteld()[3].tekst, map + "|gezamenlijke_wachtwoorde");
    EXPECT_EQ(vragen.gesteld()[4].titel, "Database \"kopie\" ");
    EXPECT_EQ(vragen.gesteld()[4].stijl, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(db().geefDBPad().GetFullPath(), wxString::FromUTF8(kopie)) << "Yes: the copy is the default now";
    EXPECT_FALSE(db().isVeranderd());
    EXPECT_EQ(db().geefLaatsteDataPad(), wxString::FromUTF8(tijdelijk.file("sub")));
    EXPECT_EQ(rijen(kopie), 1);

    // No path is given for this opening: it uses the default that Yes has just changed, so the
    // next backup is made from kopie.dbso.
    db().sluitDB();
    ASSERT_EQ(db().open(false, wxString()), 0);
    vragen.kiesBestand(tijdelijk.file("x.dbso"));
    // The addition is joined to the name with an underscore and its space becomes one too: "kopie"
    // and "a b" give "kopie_a_b". The file dialog is the last thing asked here, so with false no
    // question about a new default follows.
    ASSERT_EQ(db().backupDB("a b", false), 0);
    EXPECT_EQ(vragen.gesteld().back().tekst, tijdelijk.file("sub") + "|kopie_a_b");
}

TEST_F(Bestanden, SavingAMemoryDatabaseMakesItsFileTheDefault) {
    db().sluitDB();
    ASSERT_EQ(db().openWerkgeheugenDB(wxString()), 0);
    db().executeUpdate("create table t(x); insert into t values(1)");
    const std::string bewaard = tijdelijk.file("bewaard.dbso");
    sorvektest::GeschrevenVragen vragen;
    vragen.kiesBestand(bewaard);
    ASSERT_EQ(db().opslaanDB(true), 0);
    ASSERT_EQ(vragen.gesteld().size(), 1u) << "no question for a memory database";
    EXPECT_EQ(vragen.gesteld()[0].titel,
              "Select the new path for storing the (temporary) database of the \"Sorvek\" application.");
    EXPECT_EQ(vragen.gesteld()[0].tekst, map + "|") << "no default name";
    // After saving, the connection has moved from memory to the file, so later changes go to disk.
    EXPECT_FALSE(db().isWerkgeheugenDB());
    EXPECT_EQ(db().geefDBPad().GetFullPath(), wxString::FromUTF8(bewaard));
    EXPECT_EQ(rijen(bewaard), 1);

    // Ending the application lets the stored configuration be read as the next start would find
    // it. TearDown resets the same pointer again, which does nothing on an empty one.
    app.reset();
    EXPECT_EQ(bewaardeConfiguratie()->Read("/Configuratie/Database/DBPad", ""), wxString::FromUTF8(bewaard));
}

TEST_F(Bestanden, TheConfiguredDatabaseOpensOnlyWhenAsked) {
    // Without this reset the assignment below would build the new application while the old one
    // still exists, since the right side is evaluated first.
    app.reset();
    app = std::make_unique<DBAppHouder>();
    EXPECT_FALSE(db().isDBOpen()) << "the toolkit's display is not ready during construction";
    db().openGeconfigureerdeDB(wxString());
    EXPECT_TRUE(db().isDBOpen());
    EXPECT_EQ(db().geefDBPad().GetFullPath(), wxString::FromUTF8(eerste));
}

TEST_F(Bestanden, ANewNameTypedWithoutExtensionGetsTheDatabaseExtension) {
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_YES).kiesBestand(tijdelijk.file("mijnwachtwoorden"));
    ASSERT_EQ(db().nieuweDB(wxString()), 0);
    EXPECT_EQ(db().geefDBPad().GetFullPath(), wxString::FromUTF8(tijdelijk.file("mijnwachtwoorden.dbso")));
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(tijdelijk.file("mijnwachtwoorden.dbso"))));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(tijdelijk.file("mijnwachtwoorden"))));
    EXPECT_EQ(vragen.gesteld().size(), 2u) << "no question for a name that is free";

    // The dialog confirmed only the typed name: replacing the file of the
    // longer name is asked, and No keeps it.
    const std::string bestaand = maak("kluis.dbso", 3);
    // The answers are for closing the open database, the typed name and the question about
    // kluis.dbso. With the two asked earlier that makes five, so the last is at index 4.
    vragen.antwoord(wxID_YES).kiesBestand(tijdelijk.file("kluis")).antwoord(wxID_NO);
    EXPECT_EQ(db().nieuweDB(wxString()), 1);
    ASSERT_EQ(vragen.gesteld().size(), 5u);
    EXPECT_EQ(vragen.gesteld()[4].tekst,
              "The file \"" + bestaand +
                  "\" already exists.\nIt is opened with its contents. Do you want to use it?");
    EXPECT_EQ(rijen(bestaand), 3) << "the file is untouched";

    // A name with an extension of its own is taken as typed.
    vragen.kiesBestand(tijdelijk.file("kopie.bak"));
    ASSERT_EQ(db().nieuweDB(wxString()), 0);
    EXPECT_EQ(db().geefDBPad().GetFullName(), "kopie.bak");
}

namespace {

// Gives the permission bits without the file type. A file that cannot be found gives -1, which
// equals no mode, so a missing file fails the comparison as well.
int modus(const std::string& pad) {
    struct stat info;
    return stat(pad.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// A lax umask for the test's length: what the layer creates must not depend
// on it.
class LaxeUmask {
public:
    // umask is set for the whole process and returns the old value, which the destructor puts
    // back. Under 022 a file made with the usual 0666 comes out as 0644, so the 0600 expected
    // below cannot come from the mask.
    LaxeUmask() : vorige(umask(022)) {}
    ~LaxeUmask() { umask(vorige); }

private:
    mode_t vorige;
};

}  // namespace

// The database holds the hash, logins, URLs, remarks and the log book: every
// file the commands create, and the journal beside it, is the user's alone
// from the start, also where a world-readable file stood before.
TEST_F(Bestanden, EveryDatabaseFileIsCreatedPrivate) {
    LaxeUmask umaskVoorDeTest;
    sorvektest::GeschrevenVragen vragen;
    const std::string bestaand = maak("bestaand.dbso");
    ASSERT_EQ(chmod(bestaand.c_str(), 0644), 0);

    struct Geval {
        const char* naam;
        std::function<int()> maak;
        std::string bestand;
    };
    const std::string nieuw = tijdelijk.file("nieuw.dbso"), kopie = tijdelijk.file("kopie.dbso"),
                      opDisk = tijdelijk.file("op-disk.dbso"), geheugen = tijdelijk.file("geheugen.dbso");
    // The cases run in this order on one application. The two backups copy eerste.dbso while it is
    // open, the third case closes it with its Yes, and the last two close what is open themselves.
    // The final case leaves geheugen.dbso as the default, which the journal check after the loop
    // depends on.
    const Geval gevallen[] = {
        {"backup", [&] { return db().backupDB(wxFileName(wxString::FromUTF8(kopie))); }, kopie},
        {"backupOverAReadableFile", [&] { return db().backupDB(wxFileName(wxString::FromUTF8(bestaand))); },
         bestaand},
        {"new", [&] {
             vragen.antwoord(wxID_YES).kiesBestand(nieuw);
             return db().nieuweDB(wxString());
         }, nieuw},
        {"createOnDisk", [&] {
             db().sluitDB();
             db().zetDBPad(wxFileName(wxString::FromUTF8(opDisk)));
             // This Yes is for the question about a missing file that open asks, not for closing,
             // since sluitDB has already run.
             vragen.antwoord(wxID_YES);
             return db().open(false, wxString());
         }, opDisk},
        {"saveMemoryDatabase", [&] {
             db().sluitDB();
             // Stops with a value that the loop does not accept, so a memory database that failed
             // to open is not taken for a saving problem.
             if (db().openWerkgeheugenDB(wxString()) != 0) return -1;
             db().executeUpdate("create table t(x)");
             vragen.kiesBestand(geheugen);
             return db().opslaanDB(true);
         }, geheugen},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        ASSERT_EQ(geval.maak(), 0);
        EXPECT_EQ(modus(geval.bestand), 0600);
    }
    EXPECT_EQ(rijen(bestaand), 1) << "the copy replaced the old contents";

    // The journal follows the database's mode.
    db().sluitDB();
    ASSERT_EQ(db().open(false, wxString()), 0);
    ASSERT_EQ(db().startDatabase(), 0);
    // SQLite has a rollback journal beside the file while a change is pending, so the transaction
    // must still be open when its mode is read.
    wijzig();
    EXPECT_EQ(modus(geheugen + "-journal"), 0600);
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

// A file that cannot be opened as the new database (here: a child process
// out of file descriptors) is left as it was, with its side files.
TEST_F(Bestanden, NewDatabaseThatCannotOpenLeavesTheFileAsItWas) {
    const std::string vast = maak("vast.dbso", 2);
    std::ofstream(vast + "-shm") << "shm";
    // With the database closed, nieuweDB has no question to ask before the dialog, and one queued
    // file choice is enough for the child.
    db().sluitDB();
    sorvektest::GeschrevenVragen vragen;
    vragen.kiesBestand(vast);
    const pid_t kind = fork();
    if (kind == 0) {
        // dup returns the lowest free number, and closing it frees that number again. A limit of
        // that value allows only lower numbers: with 0 to 6 in use it is 7, and any further open
        // fails. The limit is set after the fork, so the parent can still open files for its
        // checks.
        const int vrij = dup(0);  // the lowest free descriptor
        close(vrij);
        const rlimit grens{rlim_t(vrij), rlim_t(vrij)};
        setrlimit(RLIMIT_NOFILE, &grens);
        // The result of nieuweDB becomes the exit status, where the parent expects 2.
        _exit(db().nieuweDB(wxString()));
    }
    int stand = -1;
    ASSERT_EQ(waitpid(kind, &stand, 0), kind);
    ASSERT_TRUE(WIFEXITED(stand));
    EXPECT_EQ(WEXITSTATUS(stand), 2);
    EXPECT_EQ(rijen(vast), 2);
    // The side file was written by hand and belongs to no running connection. A failed attempt
    // that cleaned up around the database would have taken it away.
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(vast + "-shm")));
}
