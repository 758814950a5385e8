// The statement runners, readers, literals, identifiers and search patterns.
#include <algorithm>

#include <gtest/gtest.h>

#include "db_omgeving.h"
#include "log_capture.h"

using dbtest::Omgeving;

namespace {

// Checks how SQL text is built and run: maakVergelijking and the static helpers turn a search
// text, a name or an order into a piece of SQL, and the runners and readers execute it. The
// fixture gives each of its tests a new memory database with one table, Verzamelingen. The
// connection keeps the choice between GLOB and LIKE and the last status from call to call, so the
// tests set them before the steps that depend on them. A failed update returns 2, a failed scalar
// -1 and a failed list reader an empty list.
class Query : public testing::Test {
protected:
    void SetUp() override {
        db = omgeving.verbind();  // nothing stored: a memory database
        ASSERT_TRUE(db->isDBOpen());
        // Names must differ between inserts because of the unique constraint; beschrijving may
        // stay null, which RunnersAndTheirFailures counts on.
        ASSERT_EQ(db->executeUpdate("create table Verzamelingen(id integer primary key,naam text not null,"
                                    "beschrijving text, unique(naam))"),
                  0);
    }
    // Declared before db, so that it is destroyed after it: the connection goes while its
    // environment still exists.
    Omgeving omgeving;
    std::unique_ptr<dbtest::TestDB> db;
};

// Texts holding every character that is special to SQL literals, LIKE or
// GLOB, and one row per text.
const std::vector<wxString> bijzondereTeksten = {
    "it's", "50%", "a_b", "back\\slash", "st*r", "wh?t", "[x]", "plain", "50 off", "ab", "it s", "backslash",
};

}  // namespace

TEST_F(Query, PatternsMatchLiterallyUnderLikeAndKeepTheWildcardsOfGlob) {
    for (const wxString& tekst : bijzondereTeksten) {
        // The texts are bound, so apostrophes and wildcards are stored unchanged. The ids follow
        // the order of bijzondereTeksten, which lets "order by id" below give the rows in a known
        // order.
        ASSERT_EQ(db->executeUpdateMet("insert into Verzamelingen(naam) values(?)", {tekst}), 0);
    }
    // The rows that a comparison finds, in the quoted and the bound form,
    // and the rows its negation finds.
    auto controleer = [&](const wxString& naald, const std::vector<wxString>& verwacht) {
        SCOPED_TRACE((db->isGlobZoeken() ? "glob " : "like ") + naald);
        // The result holds the operator and the quoted pattern with a leading space, such as "
        // glob '*abc*'", so it goes directly behind the column name.
        const wxString vergelijking = db->maakVergelijking(naald, false);
        std::vector<wxString> letterlijk;
        for (const wxString& naam : db->executeStringQuery(
                 "select naam from Verzamelingen where naam" + vergelijking + " order by id")) {
            letterlijk.push_back(naam);
        }
        // The order counts here: verwacht has to list its names as bijzondereTeksten does, for
        // example "it's" before "it s".
        EXPECT_EQ(letterlijk, verwacht) << vergelijking;

        // Starts empty for each needle: the comparison brings one "?" and puts one value in here,
        // and the two numbers must agree when leesStrings binds them.
        SQLite3Waarden waarden;
        const wxString gebonden = db->maakVergelijking(naald, false, waarden);
        std::vector<wxString> viaWaarden;
        for (const wxString& naam : db->leesStrings("Verzamelingen", "naam", "naam" + gebonden,
                                                    SQLite3Basis::volgordeGeen, false, waarden)) {
            viaWaarden.push_back(naam);
        }
        // Without an order SQLite may read the name index.
        std::vector<wxString> gesorteerd(verwacht);
        std::sort(gesorteerd.begin(), gesorteerd.end());
        std::sort(viaWaarden.begin(), viaWaarden.end());
        EXPECT_EQ(viaWaarden, gesorteerd) << gebonden;

        // The negation must find exactly the other rows. With 12 texts and verwacht {"it's", "it
        // s"} that is 10. The sum works because naam is never null; a null would match neither
        // form.
        const int ontkend = db->executeScalar("select count(*) from Verzamelingen where naam" +
                                              db->maakVergelijking(naald, true));
        EXPECT_EQ(ontkend, static_cast<int>(bijzondereTeksten.size() - verwacht.size()));
    };
    // For every needle: the rows whose name holds it literally. GLOB has
    // wildcards of its own ("*", "?", "[...]"); every other character stands
    // for itself there as well.
    const std::vector<std::pair<wxString, std::vector<wxString>>> gevallen = {
        {"'", {"it's"}},
        {"%", {"50%"}},
        {"_", {"a_b"}},
        {"\\", {"back\\slash"}},
        {"*", {"st*r"}},
        {"?", {"wh?t"}},
        {"[", {"[x]"}},
        {"[x", {"[x]"}},
        {"it's", {"it's"}},
        {"50%", {"50%"}},
        {"k\\s", {"back\\slash"}},
    };
    db->zetGlobZoeken(false);
    for (const auto& [naald, verwacht] : gevallen) controleer(naald, verwacht);
    db->zetGlobZoeken(true);
    // Under GLOB the needles "*", "?", "[" and "[x" are skipped, since they do not stand for
    // themselves there; the other seven must find the same rows as under LIKE.
    for (const auto& [naald, verwacht] : gevallen)
        if (naald.find_first_of("*?[") == wxString::npos) controleer(naald, verwacht);

    // The case-sensitive search keeps GLOB's wildcards: the values are bound
    // or quoted, so they change no statement.
    const std::vector<std::pair<wxString, std::vector<wxString>>> jokers = {
        {"*", bijzondereTeksten},
        {"a?b", {"a_b"}},
        {"it?s", {"it's", "it s"}},
        {"st*r", {"st*r"}},
        {"b*sl", {"back\\slash", "backslash"}},
        {"[%_]", {"50%", "a_b"}},
        {"[x]", {"[x]"}},
        {"[x", {}},
        {"p*n", {"plain"}},
        {"P*N", {}},
    };
    // Still in GLOB mode. "[x]" is a set holding the letter x, and it finds the row "[x]" only
    // because no other text has an x. "[x" is a set that is never closed and finds nothing, and
    // "P*N" misses "plain" by its case.
    for (const auto& [naald, verwacht] : jokers) controleer(naald, verwacht);
    db->zetGlobZoeken(false);
    EXPECT_EQ(db->executeScalar("select count(*) from Verzamelingen where naam" + db->maakVergelijking("PLAIN", false)),
              1)
        << "LIKE ignores the case of ASCII letters";
    db->zetGlobZoeken(true);
    EXPECT_EQ(db->executeScalar("select count(*) from Verzamelingen where naam" + db->maakVergelijking("PLAIN", false)),
              0)
        << "GLOB does not";
}

// Needs no fixture: the helpers in the table are static, and the comparisons after it use a
// connection of their own without any table.
TEST(QueryTeksten, WorkedExamples) {
    struct Geval {
        wxString uitkomst, verwacht;
    };
    // A LIKE pattern gets an escape clause only when the text holds %, _ or a backslash, because
    // SQLite's LIKE has no escape character unless one is named. So "abc" goes without, while
    // "50%_off" gets a backslash before both signs. The doubled %% matches what a single % does.
    // GLOB patterns only double the apostrophe. citeerNaam leaves plain identifiers bare and
    // otherwise adds double quotes, doubling the ones inside.
    const Geval gevallen[] = {
        {SQLite3Basis::citeer("it's"), "'it''s'"},
        {SQLite3Basis::verdubbelApostrof("'a'"), "''a''"},
        {SQLite3Basis::maakLikePatroon("abc"), "'%%abc%%'"},
        {SQLite3Basis::maakLikePatroon("50%_off"), "'%%50\\%\\_off%%' escape '\\'"},
        {SQLite3Basis::maakLikePatroon("a\\b"), "'%%a\\\\b%%' escape '\\'"},
        {SQLite3Basis::maakLikePatroon(""), "'%%'"},
        {SQLite3Basis::maakGlobPatroon("it's"), "'*it''s*'"},
        {SQLite3Basis::maakGlobPatroon("a*b?[c]"), "'*a*b?[c]*'"},
        {SQLite3Basis::maakGlobPatroon(""), "'*'"},
        {SQLite3Basis::maakOrderBy("label", 2), " order by label desc"},
        {SQLite3Basis::maakOrderBy("label", 1), " order by label asc"},
        {SQLite3Basis::maakOrderBy("label", 0), ""},
        {SQLite3Basis::maakOrderBy("", 1), ""},
        {SQLite3Basis::citeerNaam("Accounts"), "Accounts"},
        {SQLite3Basis::citeerNaam("_a1"), "_a1"},
        {SQLite3Basis::citeerNaam("1a"), "\"1a\""},
        {SQLite3Basis::citeerNaam("a b"), "\"a b\""},
        {SQLite3Basis::citeerNaam("x\"; drop table y; --"), "\"x\"\"; drop table y; --\""},
        {SQLite3Basis::citeerNaam(""), "\"\""},
    };
    for (const Geval& geval : gevallen) EXPECT_EQ(geval.uitkomst, geval.verwacht);

    Omgeving omgeving;
    auto db = omgeving.verbind();
    // No zetGlobZoeken call came before this, so a new connection without stored settings searches
    // with GLOB.
    EXPECT_EQ(db->maakVergelijking("abc", true), " not glob '*abc*'");
    // An empty needle gives no comparison, negated or not. The caller then has to leave out the
    // whole condition, as "where naam" alone would test the text for truth.
    EXPECT_EQ(db->maakVergelijking("", false), "");
    db->zetGlobZoeken(false);
    EXPECT_EQ(db->maakVergelijking("", true), "");
    EXPECT_EQ(db->maakVergelijking("a_c", false), " like '%%a\\_c%%' escape '\\'");
    SQLite3Waarden waarden;
    EXPECT_EQ(db->maakVergelijking("abc", true, waarden), " not like ?");
    ASSERT_EQ(waarden.size(), 1u);
    // The bound pattern has no quotes around it; they belong to the literal form only.
    EXPECT_EQ(waarden[0].geefTekst(), "%%abc%%");

    // The list alternates name and definition. The fifth entry, "los", has no definition after it
    // and is dropped from both results.
    wxArrayString lijst, namen, definities;
    for (const char* t : {"id", "integer primary key", "naam", "text", "los"}) lijst.Add(t);
    SQLite3Basis::splitsKolomDefinities(lijst, namen, definities);
    EXPECT_EQ(wxJoin(namen, ','), "id,naam");
    EXPECT_EQ(wxJoin(definities, ','), "integer primary key,text");
}

// Follows one table through good and failing calls. The log is wiped and the status reset between
// the steps, because both would otherwise still show the previous failure.
TEST_F(Query, RunnersAndTheirFailures) {
    sorvektest::LogCapture log;
    EXPECT_EQ(db->executeUpdate("insert into Verzamelingen(naam) values('a');\ninsert into Verzamelingen(naam) "
                                "values('b')"),
              0)
        << "every statement of the text runs";
    EXPECT_EQ(db->geefAantalRijen("Verzamelingen"), 2);

    // The last argument is the number of changed rows that is expected. No row has id 99, so 0
    // against 1 gives 2 although the SQL itself is valid; -1 in the next call turns this check
    // off.
    EXPECT_EQ(db->executeUpdate("update Verzamelingen set naam='c' where id=99", 1), 2);
    EXPECT_TRUE(log.bevat("Database Execute Error")) << log.alles();
    EXPECT_EQ(db->executeUpdate("update Verzamelingen set naam='c' where id=99", -1), 0);
    EXPECT_EQ(db->executeUpdateMet("update Verzamelingen set beschrijving=? where naam=?", {"x", "a"}, 1), 0);
    EXPECT_EQ(db->executeUpdateMet("update Verzamelingen set beschrijving=? where id=?",
                                   {SQLite3Waarde::leeg(), 1}, 1),
              0);
    // Row a had its "x" replaced by null through SQLite3Waarde::leeg(), and row b never got a
    // description, which makes 2.
    EXPECT_EQ(db->executeScalar("select count(*) from Verzamelingen where beschrijving is null"), 2);

    log.wis();
    db->zetStatus(SQLite3Basis::statusOk);
    // A query could also yield -1 as its value, so the status is what tells a failure apart.
    EXPECT_EQ(db->executeScalar("select count(*) from Ontbreekt"), -1);
    EXPECT_EQ(db->geefStatus(), SQLite3Basis::statusFout);
    ASSERT_EQ(log.fouten().size(), 1u);
    EXPECT_EQ(log.fouten()[0].rfind("SQLite3 error: \"", 0), 0u) << log.fouten()[0];
    EXPECT_NE(log.fouten()[0].find("no such table: Ontbreekt"), std::string::npos);

    log.wis();
    // The %d in the value would ask for an argument that is not there if the statement's text were
    // used as a format string on its way to the log.
    EXPECT_EQ(db->executeUpdate("insert into Ontbreekt values('100%d')"), 2);
    EXPECT_TRUE(log.bevat("no such table")) << log.alles();

    log.wis();
    db->zetStatus(SQLite3Basis::statusOk);
    wxSQLite3ResultSet mislukt = db->executeQuery("select * from Ontbreekt");
    EXPECT_FALSE(mislukt.IsOk());
    EXPECT_EQ(db->geefStatus(), SQLite3Basis::statusOk) << "executeQuery leaves the status";
    wxSQLite3ResultSet extern_;
    // Unlike executeQuery, this variant reports the failure both by its return value and in the
    // status.
    EXPECT_EQ(db->executeQueryExternResultaat("select * from Ontbreekt", extern_), 2);
    EXPECT_EQ(db->geefStatus(), SQLite3Basis::statusFout);
    EXPECT_TRUE(db->executeStringQuery("select * from Ontbreekt").empty());

    db->zetStatus(SQLite3Basis::statusOk);
    EXPECT_TRUE(db->leesIntegers("Ontbreekt", "id", "", 0, false).empty());
    EXPECT_EQ(db->geefStatus(), SQLite3Basis::statusOk) << "the readers leave the status";

    EXPECT_EQ(db->executeQueryExternResultaat("select naam from Verzamelingen order by id", extern_), 0);
    // A result stands before its first row, so NextRow has to come before the first GetAsString.
    ASSERT_TRUE(extern_.NextRow());
    EXPECT_EQ(extern_.GetAsString(0), "a");
    EXPECT_EQ(wxJoin(db->executeStringQuery("select naam from Verzamelingen order by naam desc"), ','), "b,a");
}

TEST_F(Query, ReadersNamesAndExistence) {
    // The ids follow this order: b is 1, a is 2, c is 3 and a2 is 4. That is why "id>?" with 2
    // leaves c and a2 further down.
    for (const char* naam : {"b", "a", "c", "a2"}) db->executeUpdateMet("insert into Verzamelingen(naam) values(?)", {naam});
    db->executeUpdate("create table Dubbel(x)");
    db->executeUpdate("insert into Dubbel values(3),(3),(1),(null)");

    EXPECT_EQ(wxJoin(db->leesStrings("Verzamelingen", "naam", "", SQLite3Basis::volgordeOplopend, false), ','),
              "a,a2,b,c");
    EXPECT_EQ(wxJoin(db->leesStrings("Verzamelingen", "naam", "id>?", SQLite3Basis::volgordeAflopend, false, {2}),
                     ','),
              "c,a2");
    const wxArrayInt ids = db->leesIntegers("Verzamelingen", "id", "naam==?", 0, false, {"it's' or 1=1 --"});
    EXPECT_TRUE(ids.empty()) << "a value is only ever a value";
    // The four values 3, 3, 1 and null become three: the double 3 goes, and null comes first
    // because SQLite sorts it before any number.
    const wxArrayInt uniek = db->leesIntegers("Dubbel", "x", "", SQLite3Basis::volgordeOplopend, true);
    ASSERT_EQ(uniek.size(), 3u);
    EXPECT_EQ(uniek[0], 0) << "null reads as 0";
    EXPECT_EQ(uniek[1], 1);
    EXPECT_EQ(uniek[2], 3);

    // With false the id column is left out; with true it is included, and a schema prefix such as
    // "main." is accepted.
    EXPECT_EQ(wxJoin(db->geefKolomNamen("Verzamelingen", false), ','), "naam,beschrijving");
    EXPECT_EQ(wxJoin(db->geefKolomNamen("Verzamelingen", true), ','), "id,naam,beschrijving");
    EXPECT_EQ(wxJoin(db->geefKolomNamen("main.Verzamelingen", true), ','), "id,naam,beschrijving");
    EXPECT_EQ(db->geefAantalKolommen("Verzamelingen", true), 3);
    sorvektest::LogCapture log;
    EXPECT_TRUE(db->geefKolomNamen("Ontbreekt", true).empty());
    // The whole text is taken as one table name, so its quote does not end the name and the union
    // never runs.
    EXPECT_TRUE(db->geefKolomNamen("x\") union select sql from sqlite_master --", true).empty());
    EXPECT_TRUE(log.regels().empty()) << "a missing table simply has no columns: " << log.alles();

    EXPECT_TRUE(db->bestaatTabel("Verzamelingen"));
    EXPECT_TRUE(db->bestaatTabel("verzamelingen")) << "SQLite ignores the case of names";
    // As a LIKE pattern the underscore would stand for the "e" and find Verzamelingen.
    EXPECT_FALSE(db->bestaatTabel("Verzameling_n")) << "no wildcards in names";
    EXPECT_FALSE(db->bestaatTabel("Verzamelingen", "temp"));

    db->executeUpdate("create view Gewoon as select naam from Verzamelingen");
    db->executeUpdate("create temporary view Tijdelijk as select naam from Verzamelingen");
    // True includes temporary views in the search and false leaves them out; the stored view
    // Gewoon is found either way.
    EXPECT_TRUE(db->bestaatZicht("Tijdelijk", true));
    EXPECT_FALSE(db->bestaatZicht("Tijdelijk", false));
    EXPECT_TRUE(db->bestaatZicht("Gewoon", true));
    EXPECT_TRUE(db->bestaatZicht("Gewoon", false));
    EXPECT_FALSE(db->bestaatZicht("Verzamelingen", true)) << "a table is no view";

    db->executeUpdate("create table \"met spatie\"(a)");
    EXPECT_EQ(db->geefAantalRijen("met spatie"), 0) << "names that are no plain identifiers are quoted";
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}
