// Account search and reading against a small real database: the condition
// builder, every criterion with and without a collection, exact and LIKE
// matching of texts holding ' % _ and \, sorting and the key lookups.
#include <set>
#include <string>

#include "toepassing/sorvekSchema.h"
#include "toepassing/versleuteldBlok.h"
#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

// Five accounts in two collections, small enough to list every expected hit. "Mail" and "mail"
// share a login but differ in collection and case, and the other texts carry the characters that
// SQL or LIKE treats specially.
class ZoekTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
        // The collections go in before the accounts that name them.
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

    // Reduces a result to "collection/label" texts such as "Work/Mail", so cases need not depend
    // on row order. A set drops doubles, so a row returned twice would not show here.
    std::set<std::string> labels(const AccountRecordArray& a) {
        std::set<std::string> s;
        for (size_t i = 0; i < a.GetCount(); ++i)
            s.insert((a[i].verzameling + "/" + a[i].label).utf8_string());
        return s;
    }

    // Runs the search and the yes-or-no check with the same arguments, so each case also proves
    // that heeftZoekResultaten agrees with the rows zoekAccounts finds. The 0 and the empty text
    // ask for no sorting.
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
    // One value for the collection and one for each of the four columns. The order must follow the
    // question marks, because values are bound by position.
    ASSERT_EQ(waarden.size(), 5u);
    EXPECT_EQ(waarden[0].geefTekst(), "Work");
    EXPECT_EQ(waarden[4].geefTekst(), "abc");

    waarden.clear();
    EXPECT_EQ(Sorvek::maakZoekConditie(1, "", "a%b", false, waarden),
              " where login like ? escape '\\'");
    ASSERT_EQ(waarden.size(), 1u);
    // The percent sign typed by the user gets a backslash and so stands for itself, while the
    // signs at both ends stay wildcards. Two wildcards in a row match the same as one, so this
    // finds "a%b" anywhere in the login.
    EXPECT_EQ(waarden[0].geefTekst(), "%%a\\%b%%");

    waarden.clear();
    // An empty text drops the text condition, exact or not; without a collection nothing is left,
    // not even the word where.
    EXPECT_EQ(Sorvek::maakZoekConditie(2, "", "", false, waarden), "");
    EXPECT_EQ(Sorvek::maakZoekConditie(2, "Work", "", true, waarden), " where verzameling==?");
    // An unknown criterion never indexes past the column list: all columns.
    waarden.clear();
    EXPECT_EQ(Sorvek::maakZoekConditie(9, "", "x", true, waarden),
              " where (label==? or login==? or url==? or commentaar==?)");
}

TEST_F(ZoekTest, CriteriaCollectionsAndMatching) {
    struct Geval {
        // 0 to 3 choose label, login, url or commentaar, in that order; 4 searches all four.
        int criteria;
        const char* verzameling;
        const char* tekst;
        bool exact;
        std::set<std::string> verwacht;
    };
    // Some rows guard more than one rule. "%" over all columns finds Work/Mail by its remarks
    // "it's 50% done" and Work/Bank by its login "100%". "HOME" finds only Home's/mail, by its
    // url: Home's/Shop stays out, so the collection name is not among the searched texts.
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
    // The fixture gives all accounts the same date, so sorting by date would prove nothing until
    // one of them differs. Bank is replaced by an equal record for that reason.
    ASSERT_EQ(app->vervang(app->geefAccount("Work", "Bank", "100%"),
                           account("Work", "Bank", "100%", "https://bank", "5000 coins"), false,
                           true),
              0);  // gets today's date: the newest
    AccountRecordArray a;
    // Direction 2 sorts downwards, which puts the newest date first; the next search uses 1 for
    // upwards.
    ASSERT_EQ(app->zoekAccounts(0, "", "", false, 2, sorteerKolommen[7], a), 0);
    ASSERT_EQ(a.GetCount(), 5u);
    EXPECT_EQ(a[0].label, "Bank");

    ASSERT_EQ(app->zoekAccounts(0, "Work", "", false, 1, "label", a), 0);
    EXPECT_EQ(a[0].label, "Bank");
    EXPECT_EQ(a[2].label, "O'Brien");
    // A sort text that is no sortable column never reaches the SQL.
    EXPECT_EQ(app->zoekAccounts(0, "Work", "", false, 1, "label; drop table Accounts", a), 0);
    // The bad sort text is ignored, not refused: the search still succeeds and returns all three
    // accounts of Work.
    EXPECT_EQ(a.GetCount(), 3u);
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(ZoekTest, ExistenceAndKeyLookups) {
    EXPECT_TRUE(app->bestaatAccount("Work", "MAIL", "me"));  // label case does not count
    EXPECT_FALSE(app->bestaatAccount("Work", "Mail", "ME"));
    EXPECT_FALSE(app->bestaatAccount("Work", "Mail", ""));
    EXPECT_TRUE(app->bestaatAccount(account("Work", "O'Brien", "ob_1")));

    AccountRecordArray a;
    // An empty part of the key means any value here, so label "mail" alone finds the account in
    // both collections and three empty texts find all five. bestaatAccount differs: there an empty
    // login is compared as it stands and finds nothing.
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
    // A missing account is not an error: it comes back as a record with an empty label, so callers
    // must test the label before using it.
    EXPECT_TRUE(app->geefAccount("Work", "Nobody", "x").label.empty());
    // O'Brien was the second account added to a fresh database, hence 2. Adding rows before it in
    // SetUp changes this number. A key that is not found gives -1.
    EXPECT_EQ(app->geefAccountId(r), 2);
    EXPECT_EQ(app->geefAccountId(account("Work", "Nobody", "x")), -1);
    EXPECT_EQ(app->geefAlleAccounts().GetCount(), 5u);
}

TEST_F(ZoekTest, ReaderFillsPlaceholdersAndRecognisesOnlyWholeBlocks) {
    // A row written without secrets and with remarks that merely start with a
    // cipher name.
    voerUit("insert into Accounts (label,login,commentaar,datum) values "
            "('Bare','b','AES-256 is my favourite','not a date')");
    // The row names no collection, yet it must be found under the name of the default one.
    AccountRecord r = app->geefAccount("The default collection", "Bare", "b");
    ASSERT_EQ(r.label, "Bare");  // no collection id: the default collection
    EXPECT_EQ(r.geefSleutelveld(0), "No password entered");
    EXPECT_EQ(r.geefSleutelveld(1), "No data entered");
    EXPECT_FALSE(r.isCommentaarVersleuteld());
    EXPECT_FALSE(r.datum.IsValid());
}

namespace {

// The plain way to read a query's accounts: every column through the
// wrapper's GetString and the full constructor. The store's reader must give
// exactly these records.
// The dates the fixture uses; anything else is no date.
wxDateTime datumVan(const wxString& tekst) {
    if (tekst == "2021-03-15") return wxDateTime(15, wxDateTime::Mar, 2021);
    if (tekst == "2020-12-31") return wxDateTime(31, wxDateTime::Dec, 2020);
    if (tekst == "1969-06-20") return wxDateTime(20, wxDateTime::Jun, 1969);
    // Reached by NULL, which reads as an empty text, and by a day that does not exist, such as
    // 2021-02-30.
    return wxInvalidDateTime;
}

// There is no order by, and the searches compared with this ask for no sorting either. vergelijk
// pairs rows by position, so both sides must take them in the same order from the view.
AccountRecordArray leesEenvoudig(Sorvek& app, const wxString& verzameling) {
    wxSQLite3Statement s =
        app.PrepareStatement("select * from " + zichtAccounts + " where verzameling==?");
    // Parameters are numbered from 1, not from 0.
    s.Bind(1, verzameling);
    wxSQLite3ResultSet r = s.ExecuteQuery();
    AccountRecordArray uit;
    while (r.NextRow()) {
        const wxString commentaar = r.GetString("commentaar");
        uit.Add(AccountRecord(r.GetString("verzameling"), r.GetString("label"),
                              r.GetString("login"), r.GetString("pwd"),
                              r.GetString("sleutelveld2"), r.GetString("url"), commentaar,
                              VersleuteldBlok::isVolledig(commentaar),
                              datumVan(r.GetString("datum"))));
    }
    return uit;
}

void vergelijk(const AccountRecordArray& gelezen, const AccountRecordArray& verwacht,
               const char* wat) {
    // The counts must agree before the loop indexes both arrays. A failed ASSERT leaves only this
    // function; the calling test goes on with its next step.
    ASSERT_EQ(gelezen.GetCount(), verwacht.GetCount()) << wat;
    for (size_t i = 0; i < verwacht.GetCount(); ++i) {
        const AccountRecord& a = gelezen[i];
        const AccountRecord& b = verwacht[i];
        SCOPED_TRACE(std::string(wat) + ", row " + std::to_string(i) + " " + b.label.utf8_string());
        EXPECT_EQ(a.verzameling, b.verzameling);
        EXPECT_EQ(a.label, b.label);
        EXPECT_EQ(a.login, b.login);
        EXPECT_EQ(a.url, b.url);
        EXPECT_EQ(a.commentaar, b.commentaar);
        EXPECT_EQ(a.isCommentaarVersleuteld(), b.isCommentaarVersleuteld());
        EXPECT_EQ(a.datum.IsValid(), b.datum.IsValid());
        // Two invalid dates count as equal by the check above; their values are compared only when
        // there is a date to compare.
        if (b.datum.IsValid()) {
            EXPECT_EQ(a.datum, b.datum);
        }
        // Takes in every secret field, also the memory-only one, so a value left over from an
        // earlier record shows up as a difference.
        ASSERT_EQ(a.sleutelvelden.GetCount(), b.sleutelvelden.GetCount());
        for (size_t k = 0; k < b.sleutelvelden.GetCount(); ++k)
            EXPECT_EQ(a.sleutelvelden[k], b.sleutelvelden[k]) << "field " << k;
    }
}

}  // namespace

TEST_F(ZoekTest, ReaderGivesWhatAPlainReadGivesAlsoWhenRefillingAnArray) {
    ASSERT_EQ(app->voegToe(CollectionRecord("Odd", "o"), true), 0);
    ASSERT_EQ(app->voegToe(CollectionRecord(wxString::FromUTF8("Ünïcode ☃"), "u"), true), 0);
    // Rows written around the store: empty and NULL columns, texts beyond
    // ASCII and outside the BMP, long texts, bytes that are no UTF-8, a
    // complete encrypted block in the remarks, odd dates.
    const wxString blok = "Threefish-512\\nAAAAAAAAAAAAAAAAAAAAAA==\\nEV-2\\n" +
                          wxString('A', 86) + "==\\n" + wxString('B', 72) + "\\n" +
                          wxString('C', 14) + "==\\n";
    // Accounts stores the id of a collection, while the view shows its name, so rows written by
    // hand must look the id up.
    const wxString odd = "(select id from " + tabelVerzamelingen + " where naam=='Odd')";
    const wxString uni = wxString::FromUTF8("(select id from " + std::string("Verzamelingen") +
                                            " where naam=='Ünïcode ☃')");
    // In Block, the two characters backslash and n become real line ends through replace. Its last
    // lines hold 72 + 16 = 88 Base64 characters, which is 64 bytes, one whole Threefish-512 block.
    // In Long, hex(zeroblob(9000)) gives 18000 zeros, each replaced by "r", which makes the length
    // checked below.
    voerUit("insert into Accounts (verzameling,label,login,pwd,sleutelveld2,url,commentaar,datum) "
            "values (" + odd + ",'Empty','e','','',NULL,NULL,NULL),"
            "(" + odd + ",'Blank','b','No password entered','No data entered','','', '2021-02-30'),"
            "(" + odd + ",'Long',replace(hex(zeroblob(3000)),'0','é'),"
            "replace(hex(zeroblob(2000)),'0','x'),'y',"
            "replace(hex(zeroblob(500)),'0','€'),replace(hex(zeroblob(9000)),'0','r'),'2021-03-15'),"
            "(" + odd + ",'Bytes','n',x'41c328ff','ok',x'c3',x'e282ac','2020-12-31'),"
            "(" + odd + ",'Block','k','p','q','https://k',replace('" + blok + "','\\n',char(10)),"
            "'2021-03-15')," +
            wxString::FromUTF8("(" + odd.utf8_string() + ",'Ωmega 😀','ü','pä','q😀','https://ü.example',"
                               "'line 1'||char(10)||'line 2','2021-03-15'),") +
            "(" + odd + ",'Number',42,3.5,'s','u','c','1969-06-20')," +
            "(" + uni + ",'x','y','z','w','v','u','2021-03-15')");
    const wxDateTime maart(15, wxDateTime::Mar, 2021);

    // The expected records are read once, before any search, and serve all comparisons below. None
    // of the steps up to the dropped view changes the rows.
    AccountRecordArray verwachtOdd = leesEenvoudig(*app, "Odd");
    ASSERT_EQ(verwachtOdd.GetCount(), 7u);
    size_t geldigeDatums = 0;
    for (size_t i = 0; i < verwachtOdd.GetCount(); ++i) {
        const AccountRecord& r = verwachtOdd[i];
        if (r.datum.IsValid()) ++geldigeDatums;
        // The fixture holds what it should: a whole block, the long texts.
        if (r.label == "Block") {
            EXPECT_TRUE(r.isCommentaarVersleuteld());
        }
        if (r.label == "Long") {
            EXPECT_EQ(r.commentaar.length(), 18000u);
        }
    }
    // Seven rows, less Empty with its NULL date and Blank with 2021-02-30.
    EXPECT_EQ(geldigeDatums, 5u);
    AccountRecordArray verwachtWerk = leesEenvoudig(*app, "Work");
    AccountRecordArray verwachtUni = leesEenvoudig(*app, wxString::FromUTF8("Ünïcode ☃"));
    ASSERT_EQ(verwachtUni.GetCount(), 1u);

    // Into an empty array, then the same array refilled: with fewer rows of
    // shorter texts, with more rows again, and from an array whose records
    // were made by other means (no secret fields, decrypted-looking texts).
    AccountRecordArray a;
    // The row count goes from 7 to 3, back to 7 and then to 1. Reused records must lose their old
    // texts, encrypted flag and date, and surplus records must go.
    ASSERT_EQ(app->zoekAccounts(0, "Odd", "", false, 0, "", a), 0);
    vergelijk(a, verwachtOdd, "first read");
    ASSERT_EQ(app->zoekAccounts(0, "Work", "", false, 0, "", a), 0);
    vergelijk(a, verwachtWerk, "refill, fewer rows");
    ASSERT_EQ(app->zoekAccounts(0, "Odd", "", false, 0, "", a), 0);
    vergelijk(a, verwachtOdd, "refill, more rows");
    ASSERT_EQ(app->zoekAccounts(0, wxString::FromUTF8("Ünïcode ☃"), "", false, 0, "", a), 0);
    vergelijk(a, verwachtUni, "refill, other collection name");

    AccountRecordArray anders;
    anders.Add(AccountRecord());
    AccountRecord vol("Work", "x", "y", "secret", "secret 2", "u", "c", true, maart);
    // No column fills the third field, so a reader that reuses this record has to reset it, or
    // "memory only" would turn up in a row from the database.
    vol.zetSleutelveld(2, "memory only");
    anders.Add(vol);
    ASSERT_EQ(app->geefAccounts("Odd", "", "", anders), 0);
    vergelijk(anders, verwachtOdd, "key lookup over records made elsewhere");

    // Appending keeps what the array held.
    AccountRecordArray toegevoegd;
    toegevoegd.Add(vol);
    wxSQLite3Statement s =
        app->PrepareStatement("select * from " + zichtAccounts + " where verzameling==?");
    s.Bind(1, "Work");
    wxSQLite3ResultSet rijen = s.ExecuteQuery();
    // Called directly on a result set, because the searches replace what the array holds. One
    // record kept and three accounts of Work make four.
    Sorvek::voegAccountsToe(rijen, toegevoegd);
    ASSERT_EQ(toegevoegd.GetCount(), 4u);
    EXPECT_EQ(toegevoegd[0].geefSleutelveld(2), "memory only");
    // With the kept record gone, the appended rows stand at the same positions as the expected
    // ones.
    toegevoegd.RemoveAt(0);
    vergelijk(toegevoegd, verwachtWerk, "appended");

    // A failed query empties the array.
    EXPECT_EQ(app->zoekAccounts(0, "Odd", "", false, 0, "", a), 0);
    // The search just before fills the array, so the count of 0 below can only come from the
    // failed one. Dropping the view breaks every later search in this test, so this step has to
    // stay last; other tests get a new database.
    voerUit("drop view " + zichtAccounts);
    EXPECT_EQ(app->zoekAccounts(0, "Odd", "", false, 0, "", a), 2);
    EXPECT_EQ(a.GetCount(), 0u);
}
