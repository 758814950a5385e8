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
    const int kopieId = app->geefAccountId(kopie);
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
