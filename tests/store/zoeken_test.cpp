// Account search and reading against a small real database: the condition
// builder, every criterion with and without a collection, exact and LIKE
// matching of texts holding ' % _ and \, sorting and the key lookups.
#include <set>

#include "toepassing/sorvekSchema.h"
#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

class ZoekTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
        ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
        ASSERT_EQ(app->voegToe(CollectionRecord("Home's", "h"), true), 0);
        const AccountRecord rijen[] = {
            account("Work", "Mail", "me", "https://mail.example", "it's 50% done"),
            account("Work", "O'Brien", "ob_1", "https://a\\b", "plain"),
            account("Work", "Bank", "100%", "https://bank", "5000 coins"),
            account("Home's", "mail", "me", "https://home", "50 percent"),
            account("Home's", "Shop", "s", "https://shop", "x_y"),
        };
        for (const AccountRecord& r : rijen) ASSERT_EQ(app->voegToe(r, true), 0) << log.alles();
    }

    std::set<std::string> labels(const AccountRecordArray& a) {
        std::set<std::string> s;
        for (size_t i = 0; i < a.GetCount(); ++i)
            s.insert((a[i].verzameling + "/" + a[i].label).utf8_string());
        return s;
    }

    std::set<std::string> zoek(int criteria, const char* verzameling, const wxString& tekst,
                               bool exact) {
        AccountRecordArray gevonden;
        EXPECT_EQ(app->zoekAccounts(criteria, wxString::FromUTF8(verzameling), tekst, exact, 0,
                                    wxEmptyString, gevonden),
                  0);
        EXPECT_EQ(app->heeftZoekResultaten(criteria, wxString::FromUTF8(verzameling), tekst, exact),
                  gevonden.GetCount() > 0);
        return labels(gevonden);
    }
};

}  // namespace

TEST(ZoekConditie, BuildsPlaceholdersAndValuesInBindingOrder) {
    SQLite3Waarden waarden;
    EXPECT_EQ(Sorvek::maakZoekConditie(4, "Work", "abc", true, waarden),
              " where verzameling==? and (label==? or login==? or url==? or commentaar==?)");
    ASSERT_EQ(waarden.size(), 5u);
    EXPECT_EQ(waarden[0].geefTekst(), "Work");
    EXPECT_EQ(waarden[4].geefTekst(), "abc");

    waarden.clear();
    EXPECT_EQ(Sorvek::maakZoekConditie(1, "", "a%b", false, waarden),
              " where login like ? escape '\\'");
    ASSERT_EQ(waarden.size(), 1u);
    EXPECT_EQ(waarden[0].geefTekst(), "%%a\\%b%%");

    waarden.clear();
    EXPECT_EQ(Sorvek::maakZoekConditie(2, "", "", false, waarden), "");
    EXPECT_EQ(Sorvek::maakZoekConditie(2, "Work", "", true, waarden), " where verzameling==?");
    // An unknown criterion never indexes past the column list: all columns.
    waarden.clear();
    EXPECT_EQ(Sorvek::maakZoekConditie(9, "", "x", true, waarden),
              " where (label==? or login==? or url==? or commentaar==?)");
}

TEST_F(ZoekTest, CriteriaCollectionsAndMatching) {
    struct Geval {
        int criteria;
        const char* verzameling;
        const char* tekst;
        bool exact;
        std::set<std::string> verwacht;
    };
    const Geval gevallen[] = {
        {0, "", "mail", true, {"Work/Mail", "Home's/mail"}},  // label ignores case
        {0, "Work", "mail", true, {"Work/Mail"}},
        {1, "", "me", true, {"Work/Mail", "Home's/mail"}},
        {1, "", "ME", true, {}},                              // login compares exactly
        {0, "", "'Bri", false, {"Work/O'Brien"}},
        {0, "", "O'Brien", true, {"Work/O'Brien"}},
        {3, "", "50%", false, {"Work/Mail"}},                 // % matches only itself
        {3, "", "50", false, {"Work/Mail", "Work/Bank", "Home's/mail"}},
        {1, "", "_", false, {"Work/O'Brien"}},                // _ matches only itself
        {3, "Home's", "_", false, {"Home's/Shop"}},
        {2, "", "a\\b", false, {"Work/O'Brien"}},             // backslash matches itself
        {2, "", "\\", false, {"Work/O'Brien"}},
        {4, "", "%", false, {"Work/Mail", "Work/Bank"}},
        {4, "Home's", "me", true, {"Home's/mail"}},
        {4, "", "HOME", false, {"Home's/mail"}},              // LIKE ignores ASCII case
        {0, "Nobody", "", false, {}},
        {0, "Home's", "", true, {"Home's/mail", "Home's/Shop"}},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(zoek(g.criteria, g.verzameling, wxString::FromUTF8(g.tekst), g.exact), g.verwacht)
            << g.criteria << " '" << g.verzameling << "' '" << g.tekst << "' " << g.exact;

    // Empty text and no collection: every account of every collection.
    EXPECT_EQ(zoek(0, "", "", false).size(), 5u);
}

TEST_F(ZoekTest, SortingOnlyByKnownColumns) {
    ASSERT_EQ(app->vervang(app->geefAccount("Work", "Bank", "100%"),
                           account("Work", "Bank", "100%", "https://bank", "5000 coins"), false,
                           true),
              0);  // gets today's date: the newest
    AccountRecordArray a;
    ASSERT_EQ(app->zoekAccounts(0, "", "", false, 2, sorteerKolommen[7], a), 0);
    ASSERT_EQ(a.GetCount(), 5u);
    EXPECT_EQ(a[0].label, "Bank");

    ASSERT_EQ(app->zoekAccounts(0, "Work", "", false, 1, "label", a), 0);
    EXPECT_EQ(a[0].label, "Bank");
    EXPECT_EQ(a[2].label, "O'Brien");
    // A sort text that is no sortable column never reaches the SQL.
    EXPECT_EQ(app->zoekAccounts(0, "Work", "", false, 1, "label; drop table Accounts", a), 0);
    EXPECT_EQ(a.GetCount(), 3u);
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(ZoekTest, ExistenceAndKeyLookups) {
    EXPECT_TRUE(app->bestaatAccount("Work", "MAIL", "me"));  // label case does not count
    EXPECT_FALSE(app->bestaatAccount("Work", "Mail", "ME"));
    EXPECT_FALSE(app->bestaatAccount("Work", "Mail", ""));
    EXPECT_TRUE(app->bestaatAccount(account("Work", "O'Brien", "ob_1")));

    AccountRecordArray a;
    ASSERT_EQ(app->geefAccounts("", "mail", "", a), 0);
    EXPECT_EQ(a.GetCount(), 2u);
    ASSERT_EQ(app->geefAccounts("Home's", "", "", a), 0);
    EXPECT_EQ(a.GetCount(), 2u);
    ASSERT_EQ(app->geefAccounts("", "", "", a), 0);
    EXPECT_EQ(a.GetCount(), 5u);

    AccountRecord r = app->geefAccount("Work", "O'Brien", "ob_1");
    EXPECT_EQ(r.url, "https://a\\b");
    EXPECT_EQ(r.geefSleutelveld(1), "tweede-O'Brien");
    EXPECT_EQ(r.datum, wxDateTime(15, wxDateTime::Mar, 2021));
    EXPECT_TRUE(app->geefAccount("Work", "Nobody", "x").label.empty());
    EXPECT_EQ(app->geefAccountId(r), 2);
    EXPECT_EQ(app->geefAccountId(account("Work", "Nobody", "x")), -1);
    EXPECT_EQ(app->geefAlleAccounts().GetCount(), 5u);
}

TEST_F(ZoekTest, ReaderFillsPlaceholdersAndRecognisesOnlyWholeBlocks) {
    // A row written without secrets and with remarks that merely start with a
    // cipher name.
    voerUit("insert into Accounts (label,login,commentaar,datum) values "
            "('Bare','b','AES-256 is my favourite','not a date')");
    AccountRecord r = app->geefAccount("The default collection", "Bare", "b");
    ASSERT_EQ(r.label, "Bare");  // no collection id: the default collection
    EXPECT_EQ(r.geefSleutelveld(0), "No password entered");
    EXPECT_EQ(r.geefSleutelveld(1), "No data entered");
    EXPECT_FALSE(r.isCommentaarVersleuteld());
    EXPECT_FALSE(r.datum.IsValid());
}
