// Creating tables and views, migrating columns, and the refusals on a
// read-only database.
#include <gtest/gtest.h>

#include "db_omgeving.h"
#include "log_capture.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;

namespace {

// Checks that maakTabel and maakStdZicht bring a database to a wanted layout: they create what is
// missing, add columns, renew views, or leave things alone. Each test starts with an empty file
// and an open connection, and looks at the result through that connection or, with tabelSql,
// through a second one that sees only what is stored in the file. The isVeranderd flag tells
// whether the file was changed; it stays set until wisVeranderd, so tests clear it after their own
// preparations. A result of 0 is success, 1 a refusal on a read-only database and 2 an SQL error.
wxArrayString lijst(std::initializer_list<const char*> teksten) {
    wxArrayString uit;
    for (const char* t : teksten) uit.Add(wxString::FromUTF8(t));
    return uit;
}

// Returns the statement as SQLite stored it, or an empty string if the file has no such object.
// Temporary tables and views are never found, as they are not in the file's sqlite_master. The
// name is pasted between apostrophes, so it must not hold one itself.
std::string tabelSql(const std::string& bestand, const std::string& naam) {
    RuweVerbinding controle(bestand);
    const auto sql = controle.teksten("select sql from sqlite_master where name='" + naam + "'");
    return sql.empty() ? std::string() : sql[0];
}

// A file-backed fixture, as tabelSql and the read-only test need a real file; namen and
// definitities are the standard layout of three columns.
class Schema : public testing::Test {
protected:
    void SetUp() override {
        bestand = omgeving.pad("s.dbso");
        // SQLite opens its file only when a statement needs it, so running this one makes s.dbso
        // exist before the settings name it. The connection closes again at the end of the line.
        RuweVerbinding(bestand).voerUit("pragma user_version=0");
        omgeving.bewaarInstellingen(bestand);
        db = omgeving.verbind();
        ASSERT_TRUE(db->isDBOpen());
    }
    Omgeving omgeving;
    std::string bestand;
    std::unique_ptr<dbtest::TestDB> db;
    const wxArrayString namen = lijst({"id", "naam", "datum"});
    // Goes by position with namen: the second definition, "text not null", belongs to naam.
    const wxArrayString definities = lijst({"integer primary key", "text not null", "text default '1969-06-20'"});
};

}  // namespace

TEST_F(Schema, CreatesAMissingTableAndLeavesACompleteOne) {
    // The first flag makes the table temporary and the second drops an existing table first; the
    // read-only test uses both.
    ASSERT_EQ(db->maakTabel("Lijst", namen, definities, lijst({"unique(naam)"}), false, false, false), 0);
    EXPECT_TRUE(db->isVeranderd());
    EXPECT_EQ(tabelSql(bestand, "Lijst"),
              "CREATE TABLE Lijst(id integer primary key,naam text not null,datum text default '1969-06-20',"
              "unique(naam))");

    // Without this the flag would still be set by the creation above, and the check after the
    // second call would fail.
    db->wisVeranderd();
    EXPECT_EQ(db->maakTabel("Lijst", namen, definities, lijst({"unique(naam)"}), false, false, false), 0);
    EXPECT_FALSE(db->isVeranderd()) << "nothing was missing";

    ASSERT_EQ(db->maakTabel("Ander", namen, definities, wxArrayString(), false, false, true), 0);
    EXPECT_EQ(tabelSql(bestand, "Ander"),  // SQLite stores it without the clause
              "CREATE TABLE Ander(id integer primary key,naam text not null,datum text default '1969-06-20')");

    sorvektest::LogCapture log;
    EXPECT_EQ(db->maakTabel("Leeg", wxArrayString(), wxArrayString(), wxArrayString(), false, false, false), 2)
        << "a table without columns is an SQL error";
    EXPECT_TRUE(log.bevat("SQLite3 error:")) << log.alles();
}

TEST_F(Schema, AddsMissingColumnsAndFillsTimeDefaults) {
    db->executeUpdate("create table Lijst(id integer primary key, naam text)");
    // These rows exist before the new columns do, so the defaults have to reach old rows as well.
    db->executeUpdate("insert into Lijst(naam) values('a'),('b')");
    db->wisVeranderd();

    const wxArrayString nieuweNamen = lijst({"id", "naam", "opmerking", "gemaakt", "tijd", "dag"});
    // SQLite refuses to add a column with a default of current_timestamp, current_time,
    // current_date or an expression in parentheses to a table that has rows. The last three
    // columns therefore need more than a plain "add column" with this definition. They also vary
    // in capitals and parentheses, which must not matter.
    const wxArrayString nieuweDefinities =
        lijst({"integer primary key", "text", "text default 'geen'", "text default CURRENT_TIMESTAMP",
               "text default current_time", "text default (current_date)"});
    ASSERT_EQ(db->maakTabel("Lijst", nieuweNamen, nieuweDefinities, wxArrayString(), false, false, false), 0);
    EXPECT_TRUE(db->isVeranderd());

    EXPECT_EQ(wxJoin(db->geefKolomNamen("Lijst", true), ','), "id,naam,opmerking,gemaakt,tijd,dag");
    EXPECT_EQ(db->executeScalar("select count(*) from Lijst where opmerking='geen'"), 2)
        << "an ordinary column keeps its definition and default";
    struct Vulling {
        const char* kolom;
        const char* patroon;
    };
    // Each underscore matches exactly one character, so the pattern for gemaakt asks for 19. A
    // null matches no pattern, so a count of 2 shows that both old rows were filled.
    for (const Vulling& v : {Vulling{"gemaakt", "____-__-__ __:__:__"}, Vulling{"tijd", "__:__:__"},
                             Vulling{"dag", "____-__-__"}}) {
        SCOPED_TRACE(v.kolom);
        EXPECT_EQ(db->executeScalar(wxString::Format("select count(*) from Lijst where %s like '%s'", v.kolom,
                                                     v.patroon)),
                  2);
    }
}

TEST_F(Schema, AColumnThatDiffersOnlyInCaseIsPresent) {
    db->executeUpdate("create table Lijst(ID integer primary key, Naam text not null, datum text)");
    db->wisVeranderd();
    sorvektest::LogCapture log;
    // SQLite compares column names without regard to case, so adding "id" beside "ID" would fail
    // as a duplicate. The stored datum has no default while definities gives it one; a difference
    // in definition alone changes nothing either.
    EXPECT_EQ(db->maakTabel("Lijst", namen, definities, wxArrayString(), false, false, false), 0);
    EXPECT_FALSE(db->isVeranderd());
    EXPECT_TRUE(log.regels().empty()) << log.alles();
    EXPECT_EQ(db->geefAantalKolommen("Lijst", true), 3);
}

TEST_F(Schema, ViewsAreCreatedRenewedOrLeft) {
    db->executeUpdate("create table Lijst(id integer primary key, naam text, datum text)");
    const wxArrayString selectie = lijst({"id", "naam", "datum"});
    ASSERT_EQ(db->maakStdZicht("Lijst", "LijstZicht", selectie, lijst({"as l"}), false, true, false), 0);
    EXPECT_EQ(wxJoin(db->geefKolomNamen("LijstZicht", true), ','), "naam,datum") << "first entry left out";
    EXPECT_FALSE(db->isVeranderd()) << "a temporary view changes no file";
    EXPECT_TRUE(tabelSql(bestand, "LijstZicht").empty());

    // Without its first entry this selection has two columns, as the existing view has. Only the
    // number is compared, so the new expression upper(naam) does not renew the view.
    ASSERT_EQ(db->maakStdZicht("Lijst", "LijstZicht", lijst({"id", "upper(naam)", "datum"}), wxArrayString(), false,
                               true, false),
              0);
    EXPECT_EQ(wxJoin(db->geefKolomNamen("LijstZicht", true), ','), "naam,datum")
        << "the same number of columns: left as it was";

    // With the first entry included the selection has three columns against the view's two, so the
    // view is dropped and made again.
    ASSERT_EQ(db->maakStdZicht("Lijst", "LijstZicht", selectie, wxArrayString(), true, true, false), 0);
    EXPECT_EQ(wxJoin(db->geefKolomNamen("LijstZicht", true), ','), "id,naam,datum") << "renewed";

    ASSERT_EQ(db->maakStdZicht("Lijst", "Blijvend", selectie, wxArrayString(), true, false, false), 0);
    EXPECT_TRUE(db->isVeranderd());
    EXPECT_EQ(tabelSql(bestand, "Blijvend"), "CREATE VIEW Blijvend as select id,naam,datum from Lijst");
}

TEST_F(Schema, ReadOnlyRefusesPersistentChanges) {
    db->executeUpdate("create table Lijst(id integer primary key, naam text)");
    db->sluitDB();
    // Reopens the same file read-only. Its table Lijst has two of the three columns in namen, so
    // datum is what the later calls find missing.
    ASSERT_EQ(db->open(true, wxString()), 0);
    sorvektest::LogCapture log;

    EXPECT_EQ(db->maakTabel("Nieuw", namen, definities, wxArrayString(), false, false, false), 1);
    EXPECT_EQ(db->geefStatus(), SQLite3Basis::statusAlleenLezen);
    ASSERT_EQ(log.fouten().size(), 1u);
    EXPECT_EQ(log.fouten()[0],
              "Database \"s [read-only mode]\" is read-only.\nHowever, a table must be added.\nPlease close and "
              "reopen the database in read-write mode in order to accomplish this.");

    log.wis();
    EXPECT_EQ(db->maakTabel("Lijst", namen, definities, wxArrayString(), false, false, false), 1);
    EXPECT_TRUE(log.bevat("However, columns must be added to a table.")) << log.alles();

    log.wis();
    db->zetStatus(SQLite3Basis::statusOk);
    // A temporary table lives outside the database file, so read-only mode does not stand in its
    // way.
    EXPECT_EQ(db->maakTabel("Tijdelijk", namen, definities, wxArrayString(), true, false, false), 0);
    EXPECT_TRUE(db->bestaatTabel("Tijdelijk", "temp"));
    EXPECT_EQ(db->maakTabel("Tijdelijk", namen, definities, wxArrayString(), true, false, false), 0)
        << "an existing temporary table is found";

    EXPECT_EQ(db->maakStdZicht("Lijst", "Zicht", lijst({"id", "naam"}), wxArrayString(), true, false, false), 0)
        << "a read-only database gets a temporary view";
    EXPECT_TRUE(db->bestaatZicht("Zicht", true));
    EXPECT_FALSE(db->isVeranderd());
    EXPECT_TRUE(log.fouten().empty()) << log.alles();

    // One column is asked for and the view has two, so it would have to be renewed, which is
    // refused.
    EXPECT_EQ(db->maakStdZicht("Lijst", "Zicht", lijst({"id"}), wxArrayString(), true, false, false), 1);
    EXPECT_TRUE(log.bevat("However, a view must be dropped and renewed")) << log.alles();

    log.wis();
    EXPECT_EQ(db->maakTabel("Lijst", namen, definities, wxArrayString(), false, true, false), 1)
        << "the drop is refused, then the columns";
    EXPECT_TRUE(log.bevat("is read-only and cannot be altered.")) << log.alles();
    // Both refusals left the table as it was, with id and naam.
    EXPECT_EQ(db->geefAantalKolommen("Lijst", true), 2);
}
