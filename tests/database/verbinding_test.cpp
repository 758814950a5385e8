// The connection: starting from the stored settings, the open, closed,
// memory and read-only states, the settings written back, the descriptions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "db_omgeving.h"
#include "geschreven_vragen.h"
#include "log_capture.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;

namespace {

// The four answers a state is expected to give. The initialisers are positional, so {true, true,
// false, false} reads as open, read-only, not in memory and not writable.
struct Stand {
    bool open;
    bool alleenLezen;
    bool werkgeheugen;
    bool schrijfbaar;
};

// Four answers are compared with their own field; the other three follow from open.
// isOpenVoorSchrijven(false) must equal open, so a read-only file gives true there and false for
// isOpenVoorSchrijven(true). The path has to be empty as soon as nothing is open, even while the
// connection still remembers a file. The trace names the state, because the same lines fail for
// whichever state is wrong.
void verwachtStand(const SQLite3Basis& db, Stand stand, const char* wat) {
    SCOPED_TRACE(wat);
    EXPECT_EQ(db.isDBOpen(), stand.open);
    EXPECT_EQ(db.isAlleenLezen(), stand.alleenLezen);
    EXPECT_EQ(db.isWerkgeheugenDB(), stand.werkgeheugen);
    EXPECT_EQ(db.isOpenVoorSchrijven(true), stand.schrijfbaar);
    EXPECT_EQ(db.isOpenVoorSchrijven(false), stand.open);
    EXPECT_EQ(db.geefDBPad().GetFullPath().empty(), !stand.open);
    EXPECT_EQ(db.geefStatus(), stand.open ? SQLite3Basis::statusOk : SQLite3Basis::statusGesloten);
}

}  // namespace

// One connection walks through the states, so each step starts from what the step before left
// behind. The log capture is made before verbind, which puts the first opening under the closing
// check for errors as well.
TEST(Verbinding, StateTableAcrossOpenCloseMemoryAndReadOnly) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("kluis.dbso", {1});
    omgeving.bewaarInstellingen(bestand);
    sorvektest::LogCapture log;

    auto db = omgeving.verbind();
    verwachtStand(*db, {true, false, false, true}, "file read-write");
    EXPECT_EQ(db->geefDBOmschrijving(true), "kluis");

    // sluitDB ends the database but not the choice of file: the extension is still known, and the
    // open(true) below finds kluis.dbso without a new zetDBPad. Giving up the file too takes
    // sluitPad, further down.
    db->sluitDB();
    verwachtStand(*db, {false, false, false, false}, "closed");
    EXPECT_EQ(db->geefDBOmschrijving(true), "No database present");
    EXPECT_EQ(db->geefDBExtensie(), "dbso") << "a close keeps the path";

    ASSERT_EQ(db->open(true, wxString()), 0);
    verwachtStand(*db, {true, true, false, false}, "file read-only");
    EXPECT_EQ(db->geefDBOmschrijving(true), "kluis [read-only mode]");
    EXPECT_EQ(db->geefDBOmschrijving(false), "kluis");
    EXPECT_EQ(db->geefDBNaam(true, true), "kluis.dbso [read-only mode]");

    EXPECT_EQ(db->openWerkgeheugenDB(wxString()), 1) << "a database is open";
    EXPECT_FALSE(db->isWerkgeheugenDB());
    db->sluitDB();
    ASSERT_EQ(db->openWerkgeheugenDB(wxString()), 0);
    // The file before it was open read-only, yet the memory database is expected writable: the
    // mode of the last opening does not carry over.
    verwachtStand(*db, {true, false, true, true}, "memory");
    EXPECT_EQ(db->geefDBOmschrijving(true), "A memory database");
    EXPECT_EQ(db->geefDBPadOmschrijving(), "A memory database");
    EXPECT_EQ(db->geefDBPad().GetExt(), "dbso") << "folder and extension stay";

    db->sluitDB();
    db->sluitPad();
    EXPECT_TRUE(db->isGeenBestand());
    // The answer is 1 here, where OpeningFailures gets 2 for a file that is missing: having no
    // file to open is told apart from failing to open one.
    EXPECT_EQ(db->open(false, wxString()), 1) << "closed, no file opens nothing";
    verwachtStand(*db, {false, false, false, false}, "closed, no file");
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

// geefDBPad gives the name ":memory:" for a memory database, and this file has that same name
// before its extension, so the name alone cannot decide which of the two it is. Reading the stored
// 7 shows that the file was opened.
TEST(Verbinding, AFileReallyNamedMemoryIsAFile) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand(":memory:.dbso", {7});
    omgeving.bewaarInstellingen(bestand);
    {
        auto db = omgeving.verbind();
        ASSERT_TRUE(db->isDBOpen());
        EXPECT_FALSE(db->isWerkgeheugenDB());
        EXPECT_EQ(db->executeScalar("select x from t"), 7);
        EXPECT_EQ(db->executeUpdate("insert into t values(8)"), 0);
    }
    // The connection has ended with the block above, so this second one sees what reached the
    // disk: the stored 7 and the inserted 8 make two rows.
    RuweVerbinding controle(bestand);
    EXPECT_EQ(controle.getal("select count(*) from t"), 2);
    wxFileConfig& config = omgeving.configuratie();
    EXPECT_EQ(config.Read("/Configuratie/Database/DBPad", ""), wxString::FromUTF8(bestand));
}

// Each block builds its own Omgeving and stores its own settings, so what one connection leaves
// behind is not the start of the next case. The capture comes before verbind, since the notices
// are expected while the connection starts.
TEST(Verbinding, StartFromStoredSettings) {
    {
        SCOPED_TRACE("closed marker: nothing opened, nothing shown");
        Omgeving omgeving;
        // This file name in the settings means that the user closed the database and wants no
        // file. It has a folder and an extension like a real path, so it must be recognised before
        // the check for a missing file, which would give a notice and a memory database as in the
        // next case.
        omgeving.bewaarInstellingen(omgeving.pad("&^$#@GeslotenGeenBestand@#$^&.dbso"));
        sorvektest::LogCapture log;
        auto db = omgeving.verbind();
        EXPECT_FALSE(db->isDBOpen());
        EXPECT_TRUE(db->isGeenBestand());
        EXPECT_EQ(db->geefStatus(), SQLite3Basis::statusGesloten);
        EXPECT_TRUE(log.regels().empty()) << log.alles();
    }
    {
        SCOPED_TRACE("deleted file: one notice, then a memory database");
        Omgeving omgeving;
        omgeving.bewaarInstellingen(omgeving.pad("weg.dbso"));
        sorvektest::LogCapture log;
        auto db = omgeving.verbind();
        EXPECT_TRUE(db->isDBOpen());
        EXPECT_TRUE(db->isWerkgeheugenDB());
        // An ASSERT, because the next line takes element 0, which does not exist if the notice did
        // not come.
        ASSERT_EQ(log.meldingen().size(), 1u) << log.alles();
        EXPECT_NE(log.meldingen()[0].find("weg.dbso\" does not exist."), std::string::npos);
        EXPECT_TRUE(log.fouten().empty());
        const wxFileName pad = db->geefDBPad();
        EXPECT_EQ(pad.GetName(), ":memory:");
        EXPECT_EQ(pad.GetExt(), "dbso");
        // GetPath gives a folder without a closing separator, so the last one is cut from the
        // expected text before the two are compared.
        EXPECT_EQ(pad.GetPath(), wxString::FromUTF8(omgeving.pad("")).BeforeLast('/'));
    }
    {
        SCOPED_TRACE("memory stored with read-only: no notice, opened read-write");
        Omgeving omgeving;
        // The stored read-only flag is not applied to a memory database: it opens writable. The
        // flag does show in the log, which stays empty here, while the read-write case below gives
        // the notice about saving at closing time.
        omgeving.bewaarInstellingen(":memory:", true);
        sorvektest::LogCapture log;
        auto db = omgeving.verbind();
        EXPECT_TRUE(db->isWerkgeheugenDB());
        EXPECT_FALSE(db->isAlleenLezen());
        EXPECT_TRUE(db->isOpenVoorSchrijven(true));
        EXPECT_TRUE(log.regels().empty()) << log.alles();
    }
    {
        SCOPED_TRACE("memory stored read-write: the notice");
        Omgeving omgeving;
        sorvektest::LogCapture log;
        auto db = omgeving.verbind();  // nothing stored: ":memory:" is the default
        EXPECT_TRUE(db->isWerkgeheugenDB());
        EXPECT_TRUE(log.bevat("You will be asked to save to it to a file at closing time.")) << log.alles();
    }
}

// Three connections follow each other on one Omgeving. The inner blocks end the first two before
// the settings are read again, so what the next one knows came through the stored configuration.
TEST(Verbinding, SettingsAreWrittenBackAndCarryTheStateToTheNextStart) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("a.dbso");
    omgeving.bewaarInstellingen(bestand, true);
    {
        auto db = omgeving.verbind();
        EXPECT_TRUE(db->isAlleenLezen()) << "the stored flag wins over the argument";
        db->sluitDB();
        db->sluitPad();
    }
    wxFileConfig& config = omgeving.configuratie();
    config.SetPath("/Configuratie/Database");
    EXPECT_TRUE(config.Read("DBPad", "").EndsWith("/&^$#@GeslotenGeenBestand@#$^&.dbso"));
    // The default given to ReadBool is the opposite of the expected value, here and in the next
    // line, so a key that was not written fails the test and cannot pass by its default.
    EXPECT_TRUE(config.ReadBool("IsAlleenLezenDB", false));
    EXPECT_FALSE(config.ReadBool("IsVersleuteldeDB", true));
    EXPECT_EQ(config.Read("SQlite3Versie", ""), wxString(sqlite3_libversion()));
    EXPECT_TRUE(config.Read("wxSQlite3Versie", "").StartsWith("wxSQLite3 "));
    {
        auto db = omgeving.verbind();
        EXPECT_FALSE(db->isDBOpen()) << "closed, no file stays closed";
        db->zetDBPad(wxFileName(wxString::FromUTF8(bestand)));
        // Opening with false after the stored read-only flag must turn that flag around: the third
        // connection starts from it and is expected to be writable.
        ASSERT_EQ(db->open(false, wxString()), 0);
    }
    auto db = omgeving.verbind();
    EXPECT_TRUE(db->isDBOpen());
    EXPECT_FALSE(db->isAlleenLezen());
    EXPECT_EQ(db->geefDBPad().GetFullPath(), wxString::FromUTF8(bestand));
}

// The stored marker makes verbind open nothing, so the failures below start from a closed
// connection. The same connection is used throughout and has to stay closed after a failure, as
// the next attempt sets a new path and opens again.
TEST(Verbinding, OpeningFailures) {
    Omgeving omgeving;
    omgeving.bewaarInstellingen(omgeving.pad("&^$#@GeslotenGeenBestand@#$^&.dbso"));
    auto db = omgeving.verbind();
    sorvektest::LogCapture log;

    db->zetDBPad(wxFileName(wxString::FromUTF8(omgeving.pad("ontbreekt.dbso"))));
    EXPECT_EQ(db->open(true, wxString()), 2) << "read-only on a missing file";
    EXPECT_FALSE(db->isDBOpen());
    EXPECT_TRUE(log.bevat("Database \"ontbreekt.dbso\" does not exist. Therefore, it cannot be opened in read only"))
        << log.alles();
    // SQLite can create a missing file while opening it. A read-only opening that fails must not
    // leave an empty database behind.
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(omgeving.pad("ontbreekt.dbso"))));

    log.wis();
    db->zetDBPad(wxFileName(wxString::FromUTF8(omgeving.pad("geen-map/x.dbso"))));
    EXPECT_EQ(db->open(true, wxString()), 2);

    EXPECT_EQ(db->openNieuwPad(wxFileName(wxString::FromUTF8(omgeving.maakBestand("b.DBSO"))), false, wxString()), 2)
        << "an extension that differs in case is another extension";
    EXPECT_FALSE(db->isDBOpen());

    log.wis();
    EXPECT_FALSE(SQLite3Basis::controleerPad(wxFileName(wxString::FromUTF8(omgeving.pad("nergens.dbso"))), true));
    EXPECT_TRUE(log.bevat("is not readable.")) << log.alles();
    EXPECT_TRUE(SQLite3Basis::controleerPad(wxFileName(wxString::FromUTF8(omgeving.maakBestand("c.dbso"))), false));

    log.wis();
    const std::string geenDatabase = omgeving.pad("tekst.dbso");
    FILE* f = fopen(geenDatabase.c_str(), "w");
    fputs("this is not a database, not at all, it is plain text\n", f);
    fclose(f);
    db->zetDBPad(wxFileName(wxString::FromUTF8(geenDatabase)));
    ASSERT_EQ(db->open(false, wxString()), 0) << "SQLite reads the header only when it is used";
    // The first query makes SQLite read the header, so the failure shows up here and not at the
    // opening: the scalar is -1 and the status turns to statusFout. A 0 from open is therefore no
    // proof that the file is a database.
    EXPECT_EQ(db->executeScalar("select count(*) from sqlite_master"), -1);
    EXPECT_EQ(db->geefStatus(), SQLite3Basis::statusFout);
    EXPECT_TRUE(log.bevat("SQLite3 error:")) << log.alles();
}

// SQLite opens a write-protected file read-only without saying so; the
// connection must say it. Root writes anywhere, so the opening then runs in
// a child process that has dropped its rights.
TEST(Verbinding, AWriteProtectedFileOpensReadOnly) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("beschermd.dbso", {1});
    ASSERT_EQ(chmod(bestand.c_str(), 0444), 0);
    // The checks return a code of their own and do not use EXPECT, since a failure noted in a
    // child process would not reach the test in the parent. The exit status carries the code: 0 is
    // good, 10 to 13 name the check that failed.
    auto controleer = [&]() -> int {
        SQLite3DB db(wxFileName(wxString::FromUTF8(bestand)), false, wxString());
        if (!db.isDBOpen()) return 10;
        if (!db.isAlleenLezen()) return 11;
        if (db.isOpenVoorSchrijven(true)) return 12;
        if (db.executeScalar("select x from t") != 1) return 13;
        return 0;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(controleer(), 0);
        return;
    }
    const std::string map = std::filesystem::path(bestand).parent_path().string();
    // Without root's rights the child must still be able to pass through the folder to reach the
    // file. Mode 0755 lets others in without letting them write there.
    ASSERT_EQ(chmod(map.c_str(), 0755), 0);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        // The group goes first: once setuid has given up root, setgid would be refused. Code 20
        // keeps this failure apart from those of controleer, and _exit ends the child without
        // running the exit handlers it shares with the parent.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(20);
        _exit(controleer());
    }
    int stand = 0;
    ASSERT_EQ(waitpid(kind, &stand, 0), kind);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has to
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(stand));
    EXPECT_EQ(WEXITSTATUS(stand), 0);
}

TEST(Verbinding, AResultSetAliveAtCloseDoesNotKeepTheFileLocked) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("k.dbso", {1, 2, 3});
    omgeving.bewaarInstellingen(bestand);
    auto db = omgeving.verbind();
    wxSQLite3ResultSet levend = db->executeQuery("select x from t");
    // One step into three rows leaves the query unfinished, so its read lock is still held when
    // sluitDB runs. The result set also lives on until the end of the test.
    ASSERT_TRUE(levend.NextRow());
    db->sluitDB();
    EXPECT_FALSE(db->isDBOpen());

    RuweVerbinding ander(bestand);
    // The insert needs the file to itself for its commit. With 50 milliseconds of waiting, a lock
    // left behind gives an error soon.
    ander.voerUit("pragma busy_timeout=50");
    EXPECT_EQ(ander.voerUit("insert into t values(4)"), SQLITE_OK) << "no read lock may stay behind";
    ASSERT_EQ(db->open(false, wxString()), 0);
    EXPECT_EQ(db->executeScalar("select count(*) from t"), 4);
}

// Nothing is open in this test. geefDBPadNaam and geefDBExtensie work from the path that was set,
// while geefDBPad and geefDBPadOmschrijving answer for the open database and so report none.
TEST(Verbinding, PathTexts) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    db->sluitDB();
    // The folder here is itself the separator; joining folder, separator and name without care
    // would give "//kluis.dbso".
    db->zetDBPad(wxFileName("/kluis.dbso"));
    EXPECT_EQ(db->geefDBPadNaam(true), "/kluis.dbso") << "one separator in the root folder";
    db->zetDBPad(wxFileName("/a/b/kluis.dbso"));
    EXPECT_EQ(db->geefDBPadNaam(false), "/a/b/kluis");
    EXPECT_TRUE(db->geefDBPad().GetFullPath().empty()) << "no database open";
    EXPECT_EQ(db->geefDBPadOmschrijving(), "No database present");
    db->zetDBPad(wxFileName("/a/b/kluis"));
    EXPECT_EQ(db->geefDBExtensie(), "dbso") << "the default extension";
}

TEST(Verbinding, TheQuestionForAMissingFile) {
    struct Geval {
        int antwoord;
        int resultaat;
        bool open;
        bool werkgeheugen;
        bool bestandGemaakt;
        bool geenBestand;
    };
    // Yes creates the file and opens it, No leaves the path without a file and opens a memory
    // database. Cancel is the one answer with result 1, and it also puts the connection in the
    // state without a file.
    const Geval gevallen[] = {
        {wxID_YES, 0, true, false, true, false},
        {wxID_NO, 0, true, true, false, false},
        {wxID_CANCEL, 1, false, false, false, true},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.antwoord);
        Omgeving omgeving;
        omgeving.bewaarInstellingen(omgeving.pad("&^$#@GeslotenGeenBestand@#$^&.dbso"));
        auto db = omgeving.verbind();
        const std::string nieuw = omgeving.pad("nieuw.dbso");
        db->zetDBPad(wxFileName(wxString::FromUTF8(nieuw)));

        sorvektest::LogCapture log;
        sorvektest::GeschrevenVragen vragen;
        // The answer has to be waiting before open is called, because the question comes up inside
        // that call.
        vragen.antwoord(geval.antwoord);
        EXPECT_EQ(db->open(false, wxString()), geval.resultaat);
        ASSERT_EQ(vragen.gesteld().size(), 1u);
        const auto& vraag = vragen.gesteld()[0];
        EXPECT_EQ(vraag.titel, "The database file does not exist.");
        EXPECT_EQ(vraag.tekst, "Database \"" + nieuw + "\" does not exist. What would you like to do?");
        EXPECT_EQ(vraag.stijl, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE);
        EXPECT_EQ(vraag.ouder, nullptr);
        EXPECT_EQ(db->isDBOpen(), geval.open);
        EXPECT_EQ(db->isWerkgeheugenDB(), geval.werkgeheugen);
        EXPECT_EQ(wxFileExists(wxString::FromUTF8(nieuw)), geval.bestandGemaakt);
        EXPECT_EQ(db->isGeenBestand(), geval.geenBestand);
        EXPECT_TRUE(log.fouten().empty()) << log.alles();
        // Ending the connection first lets the next one start from the settings it left. Only the
        // Cancel case goes on to test that start.
        db.reset();
        if (geval.geenBestand) {
            auto volgende = omgeving.verbind();
            EXPECT_FALSE(volgende->isDBOpen()) << "after Cancel the next start opens nothing";
        }
    }
}
