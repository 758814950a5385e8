// The log book names an account or collection by its row id: a new row never
// takes an id that an entry already names, so the history of a deleted
// account or collection is never shown under a later one.
#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

class LogboekIdsTest : public WinkelTest {
protected:
    // The listed lines that name the label.
    std::vector<std::string> regelsMet(const wxString& label) {
        std::vector<std::string> gevonden;
        for (const wxString& regel :
             app->geefLogboekRegels(wxString(), wxString(), AccountRecord()))
            if (regel.Contains("[Label=" + label + "]"))
                gevonden.push_back(regel.AfterFirst('>').utf8_string());
        return gevonden;
    }
    int logRijen() { return tel("select count(*) from LogBoekMeldingen"); }
};

}  // namespace

TEST_F(LogboekIdsTest, DuplicateDeleteAddKeepsTheHistoryApart) {
    startGeheugen();
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    ASSERT_EQ(app->voegToe(account("Work", "Bank", "jan"), true), 0);
    // The duplicate, edited and deleted: it was the newest row.
    ASSERT_EQ(app->voegToe(account("Work", "Bank copy", "jan"), true), 0);
    AccountRecord kopie = account("Work", "Bank copy", "jan", "https://changed");
    ASSERT_EQ(app->vervang(account("Work", "Bank copy", "jan"), kopie, true, true), 0);
    const long long kopieId = app->geefAccountId(kopie);
    ASSERT_EQ(app->verwijder(kopie, true), 0);
    ASSERT_EQ(app->voegToe(account("Work", "Mail", "piet"), true), 0);

    EXPECT_GT(app->geefAccountId(account("Work", "Mail", "piet")), kopieId);
    EXPECT_EQ(
        regelsMet("Mail"),
        (std::vector<std::string>{
            " This account entry was created and added to the collection:[ Work,Mail,piet]."}));
    EXPECT_TRUE(regelsMet("Bank copy").empty()) << "the deleted account is named nowhere";
    EXPECT_EQ(app->geefLogboekRegels(wxString(), wxString(), AccountRecord("Work", "Mail", "piet"))
                  .GetCount(),
              1u);
    EXPECT_EQ(app->zoekLogboekRegels("Mail").GetCount(), 1u);

    // A collection deleted and another one made: the old entries name none.
    ASSERT_EQ(app->voegToe(CollectionRecord("Temp", "t"), true), 0);
    ASSERT_EQ(app->voegToe(account("Temp", "Shop", "jan"), true), 0);
    ASSERT_EQ(app->verwijder("Temp", true), 0);
    ASSERT_EQ(app->voegToe(CollectionRecord("Home", "h"), true), 0);
    ASSERT_EQ(app->voegToe(account("Home", "Shop", "jan"), true), 0);
    EXPECT_EQ(
        app->geefLogboekRegels(wxString(), wxString(), AccountRecord("Home", "", "")).GetCount(),
        1u);
    EXPECT_EQ(tel("select count(*) from LogBoekZicht where verzameling=='Home'"), 1);
}

// A file written before: entries name ids above every row that is left, and
// each file's entries are read anew when another file is opened.
TEST_F(LogboekIdsTest, EntriesOfAnExistingFileAreRespectedAfterEveryOpening) {
    startGeheugen();
    ASSERT_EQ(openBestand("eerste.dbso"), 0) << log.alles();
    for (int i = 0; i < 30; ++i) ASSERT_EQ(app->doeLogMelding("plain", true), 0);
    ASSERT_EQ(app->voegToe(account("The default collection", "A", "a"), true), 0);
    ASSERT_EQ(app->commitTransaktie(), 0);

    ASSERT_EQ(openBestand("tweede.dbso"), 0) << log.alles();
    voerUit(
        "insert into LogBoekMeldingen (datumtijd,gebruiker,melding,verzameling,item) "
        "values ('2020-01-01 10:00:00','x','about the old account.',70,500)");
    for (int i = 0; i < 40; ++i) ASSERT_EQ(app->doeLogMelding("plain", true), 0);
    ASSERT_EQ(app->commitTransaktie(), 0);
    ASSERT_EQ(openBestand("eerste.dbso"), 0) << log.alles();
    ASSERT_EQ(app->voegToe(account("The default collection", "B", "b"), true), 0);
    ASSERT_EQ(app->commitTransaktie(), 0);

    ASSERT_EQ(openBestand("tweede.dbso"), 0) << log.alles();
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    ASSERT_EQ(app->voegToe(account("Work", "New", "n"), true), 0);
    EXPECT_GT(app->geefAccountId(account("Work", "New", "n")), 500);
    EXPECT_GT(app->geefVerzamelingId("Work"), 70);
    EXPECT_EQ(tel("select count(*) from LogBoekZicht where label is not null"), 1);
    EXPECT_EQ(tel("select count(*) from LogBoekZicht where verzameling=='Work'"), 1);

    // Entries undone with their change free nothing that is still named.
    const int logVoor = logRijen();
    ASSERT_EQ(app->voegToe(account("Work", "Undone", "u"), true), 0);
    ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0);
    ASSERT_EQ(logRijen(), logVoor);
    ASSERT_EQ(app->voegToe(account("Work", "Later", "l"), true), 0);
    EXPECT_EQ(tel("select count(*) from LogBoekZicht where label=='Later'"), 1);
}

// Ids are SQLite's 64-bit integers: entries that name ids of 2^31 and above
// still bound the new ids, rows with such ids are found and their own
// history shows, and a log book that names the largest id refuses new rows
// instead of letting SQLite pick an id that may be named.
TEST_F(LogboekIdsTest, IdsBeyondThirtyTwoBitsKeepEveryHistoryApart) {
    startGeheugen();
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    ASSERT_EQ(app->voegToe(account("Work", "Old", "o"), true), 0);
    ASSERT_EQ(app->vervang(account("Work", "Old", "o"), account("Work", "Old", "o", "https://x"),
                           true, true),
              0);
    ASSERT_EQ(app->verwijder(account("Work", "Old", "o"), true), 0);
    voerUit(
        "insert into LogBoekMeldingen (datumtijd,gebruiker,melding,verzameling,item) values "
        "('2020-01-01 10:00:00','x','far account.',-1,3000000000),"
        "('2020-01-01 10:00:00','x','far collection.',2147483647,-1)");
    ASSERT_EQ(app->voegToe(account("Work", "New", "n"), true), 0) << log.alles();
    EXPECT_GT(app->geefAccountId(account("Work", "New", "n")), 3000000000LL);
    EXPECT_EQ(regelsMet("New").size(), 1u) << "the deleted account's entries stay apart";
    ASSERT_EQ(app->voegToe(CollectionRecord("Home", "h"), true), 0) << log.alles();
    EXPECT_GT(app->geefVerzamelingId("Home"), 2147483647LL);

    // Rows whose ids lie above 2^31 and 2^32 (a file written elsewhere).
    voerUit("insert into Verzamelingen (id,naam,beschrijving) values (4000000000,'Big','b')");
    voerUit(
        "insert into Accounts (id,verzameling,label,login) values (4294967301,4000000000,'Far',"
        "'f')");
    EXPECT_EQ(app->geefVerzamelingId("Big"), 4000000000LL);
    EXPECT_EQ(app->geefAccountId(account("Big", "Far", "f")), 4294967301LL);
    ASSERT_EQ(app->vervang(account("Big", "Far", "f"), account("Big", "Far", "f", "https://y"),
                           true, true),
              0)
        << log.alles();
    ASSERT_EQ(app->voegToe(account("Big", "Near", "n"), true), 0) << log.alles();
    EXPECT_EQ(regelsMet("Far").size(), 1u);
    EXPECT_EQ(regelsMet("Near").size(), 1u);
    EXPECT_EQ(
        app->geefLogboekRegels(wxString(), wxString(), AccountRecord("Big", "", "")).GetCount(), 2u);

    // An entry that names the largest id leaves no id above it.
    voerUit(
        "insert into LogBoekMeldingen (datumtijd,gebruiker,melding,verzameling,item) values "
        "('2020-01-01 10:00:00','x','last.',9223372036854775807,9223372036854775807)");
    const int accounts = tel("select count(*) from Accounts");
    const int verzamelingen = tel("select count(*) from Verzamelingen");
    EXPECT_EQ(app->voegToe(account("Work", "Refused", "r"), true), 5);
    EXPECT_TRUE(log.bevat("No row id is left above the ids in use and named in the log book."))
        << log.alles();
    EXPECT_EQ(app->voegToe(CollectionRecord("Refused", "r"), true), 2);
    EXPECT_EQ(tel("select count(*) from Accounts"), accounts);
    EXPECT_EQ(tel("select count(*) from Verzamelingen"), verzamelingen);
}

// Entries that hold no whole number (text, a fraction) name no row and do
// not hide the whole numbers that other entries name.
TEST_F(LogboekIdsTest, EntriesWithoutAWholeNumberDoNotHideNamedIds) {
    startGeheugen();
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    voerUit(
        "insert into LogBoekMeldingen (datumtijd,gebruiker,melding,verzameling,item) values "
        "('2020-01-01 10:00:00','x','named.',90,900),"
        "('2020-01-01 10:00:00','x','text.','abc','xyz'),"
        "('2020-01-01 10:00:00','x','fraction.',1e30,2.5)");
    ASSERT_EQ(app->voegToe(account("Work", "New", "n"), true), 0) << log.alles();
    EXPECT_GT(app->geefAccountId(account("Work", "New", "n")), 900);
    ASSERT_EQ(app->voegToe(CollectionRecord("Home", "h"), true), 0) << log.alles();
    EXPECT_GT(app->geefVerzamelingId("Home"), 90);
}

// The default collection added again to an emptied collection table is
// collection 1 (the collection of an account stored without one), unless
// an entry names collection 1: then it takes an id above every named one.
TEST_F(LogboekIdsTest, TheDefaultCollectionAddedAgainIsCollectionOneUnlessNamed) {
    const struct {
        const char* naam;
        bool logNoemtEen;
        long long verwacht;
    } gevallen[] = {{"no entry names collection 1", false, 1},
                    {"an entry names collection 1", true, 3}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        startGeheugen();
        const std::string bestand = std::string("standaard-") + (g.logNoemtEen ? "1" : "0");
        ASSERT_EQ(openBestand(bestand + ".dbso"), 0) << log.alles();
        ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
        ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
        ASSERT_EQ(app->voegToe(account("The default collection", "B", "b"), true), 0);
        ASSERT_EQ(app->commitTransaktie(), 0);
        ASSERT_EQ(tel("select id from Verzamelingen where naam=='Work'"), 2);
        if (!g.logNoemtEen) voerUit("delete from LogBoekMeldingen where verzameling==1");
        voerUit("delete from Accounts");
        voerUit("delete from Verzamelingen");
        ASSERT_EQ(app->commitTransaktie(), 0);

        ASSERT_EQ(openBestand(bestand + ".dbso"), 0) << log.alles();
        EXPECT_EQ(tekst("select id || ':' || naam from Verzamelingen"),
                  wxString::Format("%lld:The default collection", g.verwacht));
        // An account stored without a collection lands in the default one
        // exactly when that is collection 1.
        voerUit("insert into Accounts (label,login) values ('Bare','b')");
        EXPECT_EQ(tel("select count(*) from AccountsZicht where label=='Bare'"),
                  g.verwacht == 1 ? 1 : 0);
    }
}
