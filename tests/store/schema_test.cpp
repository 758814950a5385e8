// The start of a database: a new file, a second start, a missing column, a
// read-only file, and the application object's own construction.
#include <wx/filename.h>

#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

// Each test starts with an application whose cipher already knows the hash from the configuration.
// The tests then either use the memory database or open a file of their own.
class SchemaTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        // Has to come before bouwApp, because the cipher gets its hash from the configuration and
        // passes it on to a new database.
        schrijfConfiguratie("/Configuratie/Botan/HashedPWD", meesterHash());
        bouwApp();
    }
    // The third argument is needed for the views: they are temporary, and SQLite lists temporary
    // objects in sqlite_temp_master, not in the file's own sqlite_master.
    int bestaat(const char* soort, const char* naam, const char* tabel = "sqlite_master") {
        return tel(wxString::Format("select count(*) from %s where type='%s' and name='%s'", tabel,
                                    soort, naam));
    }
    std::vector<std::string> meldingen() {
        std::vector<std::string> m;
        wxSQLite3ResultSet r = app->ExecuteQuery("select melding from LogBoekMeldingen order by id");
        while (r.NextRow()) m.push_back(r.GetString(0).utf8_string());
        return m;
    }
};

}  // namespace

TEST_F(SchemaTest, ANewFileGetsTheWholeSchema) {
    ASSERT_EQ(openBestand("nieuw.dbso"), 0) << log.alles();
    for (const char* t : {"Accounts", "Verzamelingen", "LogBoekMeldingen", "Informatie"})
        EXPECT_EQ(bestaat("table", t), 1) << t;
    EXPECT_EQ(bestaat("view", "AccountsZicht", "sqlite_temp_master"), 1);
    EXPECT_EQ(bestaat("view", "LogBoekZicht", "sqlite_temp_master"), 1);
    EXPECT_EQ(bestaat("index", "LabelLoginIndex"), 1);
    EXPECT_EQ(tekst("select id || ':' || naam from Verzamelingen"), "1:The default collection");
    EXPECT_EQ(tel("select count(*) from Verzamelingen"), 1);
    const wxString vandaag = wxDateTime::Today().Format("%Y-%m-%d");
    // Besides today's date in both columns, the new row receives the cipher's hash, so the file is
    // tied to the master password from its first start.
    EXPECT_EQ(tekst("select sleutelhash || '|' || aanmaakdatum || '|' || laatsteopeningdatum "
                    "from Informatie"),
              meesterHash() + "|" + vandaag + "|" + vandaag);
    // The order is part of the check. The logbook has to exist before the creation of the other
    // tables can be logged in it.
    EXPECT_EQ(meldingen(), (std::vector<std::string>{
                               "The database logbook was created.",
                               "The main collection table was created.",
                               "A collection was created: \"The default collection\" .",
                               "The information table was created."}));
    EXPECT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusEnkel);

    // An account inserted without a collection id lands in collection 1.
    voerUit("insert into Accounts (label,login) values ('L','l')");
    EXPECT_EQ(tekst("select verzameling from AccountsZicht"), "The default collection");

    // A second start of the same file creates and logs nothing.
    app->commitTransaktie();
    ASSERT_EQ(openBestand("nieuw.dbso"), 0) << log.alles();
    // Still four entries: a start that finds its tables and its default collection logs nothing,
    // and the account added in between is not logged either.
    EXPECT_EQ(meldingen().size(), 4u);
    EXPECT_EQ(tel("select count(*) from Informatie"), 1);

    // An emptied collection table receives the default collection again.
    voerUit("delete from Accounts");
    voerUit("delete from Verzamelingen");
    app->commitTransaktie();
    ASSERT_EQ(openBestand("nieuw.dbso"), 0);
    EXPECT_EQ(tel("select count(*) from Verzamelingen"), 1);
}

TEST_F(SchemaTest, AMissingColumnIsAddedWithItsDefault) {
    {
        // Made directly with wxSQLite3, since the application would create the complete table.
        // This one lacks sleutelveld2, and it is closed again before the application opens the
        // file.
        wxSQLite3Database oud;
        oud.Open(pad("oud.dbso"));
        oud.ExecuteUpdate("create table Accounts(id integer primary key,verzameling integer "
                          "default 1,label text not null collate nocase,login text not null,pwd "
                          "text not null default 'No password entered',url text,commentaar "
                          "text,datum text default '1969-06-20',unique(verzameling,label,login))");
        // The row exists before the column does, so it shows that the added column gives old rows
        // the placeholder as well, not only new ones.
        oud.ExecuteUpdate("insert into Accounts (label,login) values ('Old','o')");
        oud.Close();
    }
    ASSERT_EQ(openBestand("oud.dbso"), 0) << log.alles();
    EXPECT_EQ(tekst("select sleutelveld2 from Accounts"), "No data entered");
    AccountRecord r = app->geefAccount("The default collection", "Old", "o");
    EXPECT_EQ(r.geefSleutelveld(1), "No data entered");
}

TEST_F(SchemaTest, AReadOnlyFileIsStartedWithoutAnyWrite) {
    ASSERT_EQ(openBestand("lezen.dbso"), 0);
    // The missing table gives the next start a reason to write. That start then has to report the
    // need and leave the file alone.
    voerUit("drop table LogBoekMeldingen");
    app->sluitDB();
    // The file is read only after sluitDB, when the connection can no longer write to it. The byte
    // comparison at the end would notice even a change that no query shows.
    const std::string voor = sorvektest::leesHeelBestand(pad("lezen.dbso"));
    log.wis();

    ASSERT_EQ(openBestand("lezen.dbso", true), 0) << log.alles();
    EXPECT_TRUE(log.bevat("The database needs to be modified, but it is opened as read-only."));
    // Clears the message about the needed modification, so that the count of errors below covers
    // only the two refused writes.
    log.wis();
    EXPECT_EQ(app->doeLogMelding("not written", true), 1);
    EXPECT_EQ(app->voegToe(CollectionRecord("New", "n"), true), 1);
    EXPECT_EQ(log.fouten().size(), 1u) << log.alles();  // only the collection insert speaks
    app->sluitDB();
    EXPECT_EQ(sorvektest::leesHeelBestand(pad("lezen.dbso")), voor);
}

TEST_F(SchemaTest, NoDatabaseOpenIsReportedAndStopDatabaseCommits) {
    ASSERT_EQ(app->startDatabase(), 0);
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    // Makes sure there is something to commit. Otherwise the check after stopDatabase would pass
    // without proving anything.
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());
    EXPECT_EQ(app->stopDatabase(), 0);
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
    EXPECT_EQ(app->OnExit(), 0);

    app->sluitDB();
    log.wis();
    // startDatabase sets up a connection that is already open; it does not open one itself. After
    // sluitDB there is none, so it returns 1 with a single message.
    EXPECT_EQ(app->startDatabase(), 1);
    EXPECT_EQ(log.meldingen(), std::vector<std::string>{"No database was opened."});
}

TEST_F(SchemaTest, TheCipherWritesItsHashBackWhenTheApplicationEnds) {
    ASSERT_EQ(app->startDatabase(), 0);
    EXPECT_EQ(app->geefBotan().geefWachtwoordHash(), meesterHash());
    // Changed while the application runs, so the cipher does not know of it. Its own hash
    // overwrites this text on closing, which is why a test that wants another hash to last has to
    // write it after sluitApp.
    schrijfConfiguratie("/Configuratie/Botan/HashedPWD", "changed behind its back");
    sluitApp();
    EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), meesterHash());
}
