// The log book: entries, the viewer's two listings with their filters, and
// emptying it behind the master password.
#include <regex>

#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

class LogboekTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
        // Taken from the application because the name differs per machine, and the expected lines
        // contain it.
        gebruiker = app->geefGebruikersNaam();
        ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
        ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
        ASSERT_EQ(app->voegToe(account("Work", "O'B", "x'y"), true), 0);
        app->commitTransaktie();
        // Adding the collection and accounts can leave entries of its own. They are removed so
        // that the tests can count on exactly the five rows below.
        voerUit("delete from LogBoekMeldingen");
        // Entries refer to accounts and collections by row id, so the ids are looked up after the
        // rows have been added.
        const long long a = app->geefAccountId(account("Work", "A", "a"));
        const long long ob = app->geefAccountId(account("Work", "O'B", "x'y"));
        const long long werk = app->geefVerzamelingId("Work");
        // Inserts one entry with chosen time and user, which a normal log call would not allow.
        // Bound parameters let names such as d'Artagnan through without escaping the quote, and
        // wxLongLong keeps the ids at 64 bits.
        auto rij = [&](const char* tijd, const wxString& wie, const char* melding, long long v,
                       long long item) {
            wxSQLite3Statement s = app->PrepareStatement(
                "insert into LogBoekMeldingen (datumtijd,gebruiker,melding,verzameling,item) "
                "values (?,?,?,?,?)");
            s.Bind(1, tijd);
            s.Bind(2, wie);
            s.Bind(3, melding);
            s.Bind(4, wxLongLong(v));
            s.Bind(5, wxLongLong(item));
            s.ExecuteUpdate();
        };
        // The first two rows are inserted against their time order, so a listing sorted by id
        // would differ from one sorted by time. An id of -1 names no account or collection, and
        // the last two rows are identical on purpose.
        rij("2024-01-02 10:00:00", gebruiker, "about A.", werk, a);
        rij("2024-01-01 09:00:00", gebruiker, "about O'B: 50% done.", werk, ob);
        rij("2024-01-03 11:00:00", "d'Artagnan", "collection only.", werk, -1);
        rij("2024-01-04 12:00:00", gebruiker, "plain 500 entry.", -1, -1);
        rij("2024-01-04 12:00:00", gebruiker, "plain 500 entry.", -1, -1);
    }

    // The messages of the listed lines, in order.
    static std::vector<std::string> meldingen(const wxArrayString& regels) {
        // A line ends in "==> about A.". Cutting after the first '>' leaves " about A.", and
        // Mid(1) drops the space. This relies on no '>' appearing earlier in the line, such as in
        // a user name or label.
        std::vector<std::string> m;
        for (const wxString& r : regels) m.push_back(r.AfterFirst('>').Mid(1).utf8_string());
        return m;
    }

    wxString gebruiker;
};

}  // namespace

TEST_F(LogboekTest, EntriesGetOneFinalPeriod) {
    ASSERT_EQ(app->doeLogMelding("done.", false), 0);
    EXPECT_EQ(tekst("select melding from LogBoekMeldingen order by id desc limit 1"), "done.");
    // Only a period counts as the end: "break-in?" becomes "break-in?." and is not left at its
    // question mark.
    ASSERT_EQ(app->doeLogMelding("break-in?", false), 0);
    EXPECT_EQ(tekst("select melding from LogBoekMeldingen order by id desc limit 1"), "break-in?.");
    // The trailing space is not trimmed, so the period comes after it.
    ASSERT_EQ(app->doeLogMelding("the file \"x\" ", false), 0);
    EXPECT_EQ(tekst("select melding from LogBoekMeldingen order by id desc limit 1"),
              "the file \"x\" .");
    const wxString tijd = tekst("select datumtijd from LogBoekMeldingen order by id desc limit 1");
    // regex_match must cover the whole text, so a time zone or fraction of a second after the
    // seconds would fail here.
    EXPECT_TRUE(std::regex_match(tijd.utf8_string(),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
}

TEST_F(LogboekTest, CommitFirstEntriesSurviveAnUndo) {
    ASSERT_EQ(app->voegToe(account("Work", "C", "c"), true), 0);
    // Passing true commits the open change along with the entry. The account added just before
    // becomes permanent, and the undo below finds nothing to roll back and returns 2.
    ASSERT_EQ(app->doeLogMelding("warning", true), 0);
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
    EXPECT_EQ(app->rollbackTransaktie(wxEmptyString), 2);
    EXPECT_TRUE(app->bestaatAccount("Work", "C", "c"));
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen where melding=='warning.'"), 1);
}

TEST_F(LogboekTest, FilteredListingLinesAndFilters) {
    wxArrayString regels = app->geefLogboekRegels("", "", AccountRecord("", "", ""));
    ASSERT_EQ(regels.GetCount(), 5u);  // oldest first, duplicates kept
    // This row was inserted second but is the oldest, so it comes first.
    EXPECT_EQ(regels[0], "2024-01-01 09:00:00 username=" + gebruiker +
                             ":  [Collection=Work]  [Label=O'B]  [login=x'y] ==> about O'B: 50% done.");
    // With both ids at -1 the bracketed fields are left out altogether, not shown empty.
    EXPECT_EQ(regels[4], "2024-01-04 12:00:00 username=" + gebruiker + ": ==> plain 500 entry.");

    using V = std::vector<std::string>;
    // A collection filter also keeps the entry that names the collection but no account.
    EXPECT_EQ(meldingen(app->geefLogboekRegels("", "", AccountRecord("Work", "", ""))),
              (V{"about O'B: 50% done.", "about A.", "collection only."}));
    EXPECT_EQ(meldingen(app->geefLogboekRegels("", "", AccountRecord("Work", "O'B", "x'y"))),
              (V{"about O'B: 50% done."}));
    EXPECT_EQ(meldingen(app->geefLogboekRegels("", "", AccountRecord("", "a", ""))),
              (V{"about A."}));  // the label compares without regard to case
    EXPECT_EQ(meldingen(app->geefLogboekRegels("", "d'Artagnan", AccountRecord("", "", ""))),
              (V{"collection only."}));
    // Text, user and collection are combined here in a single query.
    EXPECT_EQ(meldingen(app->geefLogboekRegels("only", "d'Artagnan", AccountRecord("Work", "", ""))),
              (V{"collection only."}));
    EXPECT_TRUE(app->geefLogboekRegels("nothing", "", AccountRecord("", "", "")).IsEmpty());

    // GLOB (the default) is case-sensitive; LIKE is not and takes % literally.
    EXPECT_TRUE(app->geefLogboekRegels("ABOUT", "", AccountRecord("", "", "")).IsEmpty());
    app->zetGlobZoeken(false);
    // As a wildcard, the % would also let "plain 500 entry." match; taken literally, only "50%
    // done." does.
    EXPECT_EQ(meldingen(app->geefLogboekRegels("50%", "", AccountRecord("", "", ""))),
              (V{"about O'B: 50% done."}));
    // Both "about" entries now match the capitals that found nothing under GLOB.
    EXPECT_EQ(app->geefLogboekRegels("ABOUT", "", AccountRecord("", "", "")).GetCount(), 2u);
}

TEST_F(LogboekTest, FreeTextSearchListsDistinctRowsAndFollowsCurrentNames) {
    using V = std::vector<std::string>;
    wxArrayString alle = app->zoekLogboekRegels("");
    EXPECT_EQ(alle.GetCount(), 4u);  // the two identical rows once
    // This listing writes its field names in lower case, unlike the "[Collection=" of the filtered
    // one.
    EXPECT_TRUE(alle[0].Contains(" [collection=Work]  [label=O'B]  [login=x'y] ")) << alle[0];

    app->zetGlobZoeken(false);
    // The free text is also looked for outside the message: "x'y" occurs only as a login, and
    // "artag" on the next line only in a user name.
    EXPECT_EQ(meldingen(app->zoekLogboekRegels("x'y")), (V{"about O'B: 50% done."}));
    EXPECT_EQ(meldingen(app->zoekLogboekRegels("artag")), (V{"collection only."}));

    // A deleted account leaves its entries without label and login.
    ASSERT_EQ(app->verwijder(account("Work", "A", "a"), true), 0);
    // Account names are looked up when listing, not stored in the entry. The collection still
    // exists, so its field stays while label and login disappear.
    wxArrayString regels = app->geefLogboekRegels("about A", "", AccountRecord("", "", ""));
    ASSERT_EQ(regels.GetCount(), 1u);
    EXPECT_TRUE(regels[0].Contains(":  [Collection=Work] ==> about A.")) << regels[0];
}

// The viewer reads a listing as row ids and builds each line when shown:
// the lines so built are the listing's own, in its order, for both
// listings, every kind of condition and both matching styles.
TEST_F(LogboekTest, IdListingsBuildTheListingsOwnLines) {
    // Turns ids into lines one by one. The flag selects the line form: false for the filtered
    // listing, true for the free-text search with its lower-case field names.
    auto regels = [&](const std::vector<long long>& ids, bool zoekSleutels) {
        std::vector<std::string> uit;
        for (long long id : ids)
            uit.push_back(app->geefLogboekRegel(id, zoekSleutels).utf8_string());
        return uit;
    };
    auto tekstLijst = [](const wxArrayString& a) {
        std::vector<std::string> uit;
        for (const wxString& r : a) uit.push_back(r.utf8_string());
        return uit;
    };
    // Covers no condition, each kind of filter, combinations of them, and a text containing the
    // LIKE wildcard.
    const struct {
        const char* zoek;
        wxString wie;
        AccountRecord filter;
    } gefilterd[] = {{"", "", AccountRecord("", "", "")},
                     {"", "", AccountRecord("Work", "", "")},
                     {"", "", AccountRecord("Work", "O'B", "x'y")},
                     {"", "d'Artagnan", AccountRecord("", "", "")},
                     {"only", "d'Artagnan", AccountRecord("Work", "", "")},
                     {"about", "", AccountRecord("", "", "")},
                     {"50%", "", AccountRecord("", "", "")}};
    for (bool like : {false, true}) {
        // The style is a setting of the application that stays until changed, so it is set before
        // both the id listing and the line listing that are compared.
        app->zetGlobZoeken(!like);
        for (const auto& g : gefilterd) {
            SCOPED_TRACE(std::string(g.zoek) + (like ? " (like)" : " (glob)"));
            EXPECT_EQ(regels(app->geefLogboekIds(g.zoek, g.wie, g.filter), false),
                      tekstLijst(app->geefLogboekRegels(g.zoek, g.wie, g.filter)));
        }
        for (const char* zoek : {"", "x'y", "artag", "plain", "50%", "nothing"}) {
            SCOPED_TRACE(std::string("free text ") + zoek + (like ? " (like)" : " (glob)"));
            EXPECT_EQ(regels(app->zoekLogboekIds(zoek), true),
                      tekstLijst(app->zoekLogboekRegels(zoek)));
        }
    }
    // The identical rows once in the free-text search, twice when filtered.
    EXPECT_EQ(app->zoekLogboekIds("").size(), 4u);
    // The two identical entries have their own ids, so the filtered listing returns both: 5
    // against 4 in the search.
    EXPECT_EQ(app->geefLogboekIds("", "", AccountRecord("", "", "")).size(), 5u);
    // An id without a row gives an empty line.
    EXPECT_EQ(app->geefLogboekRegel(-5, false), "");
}

TEST_F(LogboekTest, ClearingAsksTheMasterPasswordAndCanBeUndone) {
    dialogen.wachtwoord("wrong");
    // Answers the question that comes up after the wrong password; the clearing then stops with 2
    // and all five entries remain.
    vragen.antwoord(wxID_NO);
    EXPECT_EQ(app->wisLogboek(), 2);
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), 5);

    dialogen.wachtwoord(meesterWachtwoord);
    ASSERT_EQ(app->wisLogboek(), 0);
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), 0);
    // The clearing stays uncommitted, which is what lets the rollback below bring back all five
    // entries.
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());
    ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0);
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), 5);
}
