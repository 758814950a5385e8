// The CSV reader on bytes: the format's rules, standard quoted CSV, unclosed
// quotes, byte-order marks and the Latin-1 fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/h/desktopGrid.h"

namespace {

using Rijen = std::vector<std::vector<std::string>>;

// Reads the bytes with the reader under test and copies its fields into plain strings, so a whole
// result can be compared in one EXPECT_EQ. The number of fields is asked per row, because rows
// keep their own lengths. In the cases below scheiding is 0 for the semicolon, 1 for the comma, 2
// for the space and 3 for the tab.
Rijen lees(const std::string& bytes, int scheiding = 0, std::vector<size_t>* open = nullptr) {
    const DesktopGrid::CSVInhoud inhoud = DesktopGrid::leesCSVBytes(bytes.data(), bytes.size(), scheiding);
    Rijen rijen;
    for (size_t r = 0; r < inhoud.aantalRijen(); ++r) {
        rijen.emplace_back();
        for (size_t k = 0; k < inhoud.aantalVelden(r); ++k)
            rijen.back().push_back(std::string(inhoud.veld(r, k)));
    }
    // Assigned, not appended: a vector used for several calls holds the unclosed rows of the last
    // one.
    if (open) *open = inhoud.onafgeslotenRijen;
    return rijen;
}

// One case of the table tests: bytes goes in with this scheiding, and verwacht must come out field
// for field.
struct Geval {
    const char* naam;
    std::string bytes;
    int scheiding;
    Rijen verwacht;
};

}  // namespace

// A separator closes the field before it, and a line end adds a last field only when something
// follows the last separator. So "a;b;" gives two fields and "a;b;;" three, the third empty, yet a
// line with nothing on it is still a row with one empty field.
TEST(CSVLezer, RulesOfTheFormat) {
    const std::vector<Geval> gevallen = {
        {"plain", "a;b;c\n", 0, {{"a", "b", "c"}}},
        {"empty middle", "a;;b\n", 0, {{"a", "", "b"}}},
        {"trailing separator opens nothing", "a;b;\n", 0, {{"a", "b"}}},
        {"two trailing separators", "a;b;;\n", 0, {{"a", "b", ""}}},
        {"leading separator", ";a\n", 0, {{"", "a"}}},
        {"empty line", "\n", 0, {{""}}},
        {"quoted separator", "\"a;b\";c\n", 0, {{"a;b", "c"}}},
        {"two quoted separators", "\"a;b\";\"c;d\"\n", 0, {{"a;b", "c;d"}}},
        {"quoted last", "x;\"a;b\"\n", 0, {{"x", "a;b"}}},
        {"quoted plain", "\"abc\";d\n", 0, {{"abc", "d"}}},
        {"empty quoted", "\"\";x\n", 0, {{"", "x"}}},
        {"quote pair inside a bare field", "ab\"c\"d;e\n", 0, {{"abcd", "e"}}},
        {"text around a quoted separator dropped", "p\"a;b\"q;c\n", 0, {{"a;b", "c"}}},
        {"text after a quoted separator dropped", "\"a;b\"x\n", 0, {{"a;b"}}},
        {"value over two lines", "x;\"first\nsecond\";y\n", 0, {{"x", "first\nsecond", "y"}}},
        {"value with an empty line", "x;\"a\n\nb\";y\n", 0, {{"x", "a\n\nb", "y"}}},
        {"comma", "1,\"2,3\",4\n", 1, {{"1", "2,3", "4"}}},
        {"blanks stay", "x ; y\n", 0, {{"x ", " y"}}},
        {"space separator", "a b\na  b\n", 2, {{"a", "b"}, {"a", "", "b"}}},
        {"tab separator", "a\tb c\n", 3, {{"a", "b c"}}},
        {"last line without line end", "a;b\nc;d", 0, {{"a", "b"}, {"c", "d"}}},
        {"last line only a separator", "a\n;", 0, {{"a"}, {""}}},
        {"last line ends in a separator", "a\nb;", 0, {{"a"}, {"b"}}},
        {"last line only an empty quoted value", "a\n\"\"", 0, {{"a"}, {""}}},
        {"empty file", "", 0, {}},
        // Standard CSV: doubled quotes are one quote, and separators and line
        // ends inside quotes belong to the value.
        {"doubled quotes", "\"He said \"\"hi\"\";ok\";x\n", 0, {{"He said \"hi\";ok", "x"}}},
        {"separator inside a value over lines", "x;\"first;second\nthird\";y\n", 0,
         {{"x", "first;second\nthird", "y"}}},
        {"quote and separator", "\"a\"\";b\";c\n", 0, {{"a\";b", "c"}}},
        {"only quotes", "\"\"\"\"\"\"\n", 0, {{"\"\""}}},
        {"CR LF inside a value", "\"a\r\nb\";c\r\n", 0, {{"a\nb", "c"}}},
        {"CR inside a value", "\"a\rb\";c\r", 0, {{"a\nb", "c"}}},
    };
    // The name goes with each failure, and EXPECT lets the other cases run on, so one run shows
    // every case that broke.
    for (const Geval& g : gevallen) EXPECT_EQ(lees(g.bytes, g.scheiding), g.verwacht) << g.naam;
}

// Q stands for a double quote in the names of these cases.
TEST(CSVLezer, StandardQuotingAndTheProgramsOwnUndoubledQuotesBothReadBack) {
    // Both ways of quoting go through the same call, without a setting that tells them apart, so
    // what follows a quote has to decide. In "r"";2024 the value ends at the second inner quote
    // and gives r", while in "a"";b";c the same two quotes stand for one and the value runs on to
    // a";b. A change that helps one group can easily break the other.
    const std::vector<Geval> gevallen = {
        // This program's export: values between quotes, inner quotes as they
        // are; the login bare.
        {"own export: inner quotes kept",
         "\"web\";ann;\"p\"x\"q\";\"\";\"u\";\"r\";2024-01-02\n",
         0,
         {{"web", "ann", "p\"x\"q", "", "u", "r", "2024-01-02"}}},
        {"own export: odd quote stays in its field",
         "\"ab\"cd\";x\nnext;row\n",
         0,
         {{"ab\"cd", "x"}, {"next", "row"}}},
        {"own export: value ending in a quote",
         "\"web\";ann;\"ab\"\";\"aux\";2024\n\"n\";m\n",
         0,
         {{"web", "ann", "ab\"", "aux", "2024"}, {"n", "m"}}},
        {"own export: last value ending in a quote",
         "\"r\"\";2024\n\"n\";m\n",
         0,
         {{"r\"", "2024"}, {"n", "m"}}},
        {"own export: remarks over two lines",
         "\"a\";\"one\ntwo\";x\n",
         0,
         {{"a", "one\ntwo", "x"}}},
        {"own export: three quotes", "\"\"\"\"x;y\n", 0, {{"\"\"", "y"}}},
        // The same values written the standard way.
        {"standard: doubled quotes",
         "\"web\";\"ann\";\"p\"\"x\"\"q\";\"ab\"\"cd\"\n",
         0,
         {{"web", "ann", "p\"x\"q", "ab\"cd"}}},
        {"standard: value ending in a quote", "\"ab\"\"\";\"aux\"\n", 0, {{"ab\"", "aux"}}},
        {"standard: quote, separator, line end", "\"a\"\";\nb\";c\n", 0, {{"a\";\nb", "c"}}},
        // The format's own examples.
        {"aQbQcQd", "a\"b\"c\"d;e\n", 0, {{"b\"c", "e"}}},
        {"pQa;bQq", "p\"a;b\"q;c\n", 0, {{"a;b", "c"}}},
        {"Qa;bQx", "\"a;b\"x\n", 0, {{"a;b"}}},
        {"abQcQd", "ab\"c\"d;e\n", 0, {{"abcd", "e"}}},
        {"QQ", "\"\";x\n", 0, {{"", "x"}}},
        {"QabcQ", "\"abc\";d\n", 0, {{"abc", "d"}}},
        {"x;Qfirst / secondQ", "x;\"first\nsecond\";y\n", 0, {{"x", "first\nsecond", "y"}}},
        {"x;Qa / empty / bQ", "x;\"a\n\nb\";y\n", 0, {{"x", "a\n\nb", "y"}}},
        {"comma: 1,Q2,3Q,4", "1,\"2,3\",4\n", 1, {{"1", "2,3", "4"}}},
        // Read the standard way (the separator belongs to the value, a
        // doubled quote is one quote, an unclosed value is kept).
        {"x;Qfirst;second / thirdQ",
         "x;\"first;second\nthird\";y\n",
         0,
         {{"x", "first;second\nthird", "y"}}},
        {"QHe said QQhiQQ;okQ;x / y;zQ",
         "\"He said \"\"hi\"\";ok\";x\ny;z\"\n",
         0,
         {{"He said \"hi\";ok", "x"}, {"y", ""}}},
        {"Qa;b / c, then the end", "\"a;b\nc", 0, {{"a;b\nc"}}},
    };
    for (const Geval& g : gevallen) EXPECT_EQ(lees(g.bytes, g.scheiding), g.verwacht) << g.naam;
}

// Each limit is tried from both sides: the largest input that is still read, and the same input
// made one larger, which must be refused as a whole with the kind, the row and the message that
// belong to it.
TEST(CSVLezer, FilesBeyondALimitAreNotReadAndTheMessageNamesTheLimit) {
    using W = DesktopGrid::Weigering;
    // 8 << 20 is 8,388,608 bytes, exactly the limit for one value, so the single x added in buiten
    // is what goes over it.
    const std::string lang(8u << 20, 'x');
    struct Grens {
        const char* naam;
        std::string binnen;  // at the limit: read
        std::string buiten;  // one beyond: refused
        W weigering;
        // Counted from zero, whereas the message counts from one: index 1 is reported as "row 2".
        size_t rij;
        const char* melding;
    };
    // In the column case 999 separators and the x make 1000 fields, and 1000 separators and the x
    // make 1001. The x is needed: a trailing separator opens no field, so without it the second
    // line would still be within the limit. In the row case each bare line end is a row, so the
    // first one too many has index 1000000.
    const std::vector<Grens> gevallen = {
        {"value of 8 MiB", "a\n\"" + lang + "\";b\n", "a\n\"" + lang + "x\";b\n", W::veldTeLang, 1,
         "The value in row 2 is longer than 8 MiB, the limit for one value."},
        {"1,000 columns", "a\n" + std::string(999, ';') + "x\n",
         "a\n" + std::string(1000, ';') + "x\n", W::teVeelKolommen, 1,
         "Row 2 has more than 1000 columns"},
        {"1,000,000 rows", std::string(1000000, '\n'), std::string(1000001, '\n'), W::teVeelRijen,
         1000000, "The file has more than 1000000 rows"},
    };
    for (const Grens& g : gevallen) {
        const DesktopGrid::CSVInhoud binnen =
            DesktopGrid::leesCSVBytes(g.binnen.data(), g.binnen.size(), 0);
        EXPECT_EQ(binnen.weigering, W::geen) << g.naam;
        // A result without a refusal could still be empty; each accepted input has at least two
        // rows.
        EXPECT_GE(binnen.aantalRijen(), 2u) << g.naam;

        const DesktopGrid::CSVInhoud buiten =
            DesktopGrid::leesCSVBytes(g.buiten.data(), g.buiten.size(), 0);
        EXPECT_EQ(buiten.weigering, g.weigering) << g.naam;
        EXPECT_EQ(buiten.weigeringRij, g.rij) << g.naam;
        // The rows before the one that went over the limit are dropped too, so a caller cannot
        // take part of a file for all of it.
        EXPECT_EQ(buiten.aantalRijen(), 0u) << g.naam << ": nothing is kept";
        const std::string melding = DesktopGrid::geefWeigeringTekst(buiten).utf8_string();
        EXPECT_NE(melding.find(g.melding), std::string::npos) << g.naam << ": " << melding;
        EXPECT_NE(melding.find("Nothing was read"), std::string::npos) << melding;
        // Going over a limit says nothing about what kind of file it is, so the message must not
        // claim that.
        EXPECT_EQ(melding.find("not a password file"), std::string::npos) << melding;
    }
}

TEST(CSVLezer, RealExportsAreReadAndTheFileSizeBoundsTheReading) {
    // An export whose one entry has a note of 70,000 characters (a pasted
    // key): read whole.
    const std::string notitie(70000, 'k');
    // Three rows of 4, 5 and 2 fields: neither the extra field nor the missing ones may make the
    // reader refuse the file or even out the rows.
    const std::string export_ =
        "name,login,password,note\nmail,ann,pw,\"" + notitie + "\",x\nweb,bob\n";
    const DesktopGrid::CSVInhoud gelezen =
        DesktopGrid::leesCSVBytes(export_.data(), export_.size(), 1);
    // ASSERT, because a refused file has no rows and veld(1, 3) below would then ask for a field
    // that is not there.
    ASSERT_EQ(gelezen.weigering, DesktopGrid::Weigering::geen)
        << DesktopGrid::geefWeigeringTekst(gelezen).utf8_string();
    EXPECT_EQ(gelezen.veld(1, 3), notitie);
    EXPECT_EQ(gelezen.alsTeksten(),
              (std::vector<std::vector<wxString>>{{"name", "login", "password", "note"},
                                                  {"mail", "ann", "pw", notitie, "x"},
                                                  {"web", "bob"}}));

    // The file's size is the limit that bounds the memory: a file beyond it
    // is not read at all.
    const DesktopGrid::Grenzen vorige = DesktopGrid::geefGrenzen();
    EXPECT_EQ(vorige.bestandBytes, 256u << 20);
    EXPECT_GE(vorige.veldBytes, 8u << 20);
    // Starts from a copy of the current limits, so only the file size changes and the others keep
    // their values.
    DesktopGrid::Grenzen klein = vorige;
    klein.bestandBytes = 1000;
    // The limits are shared by all reads in this process, so they stay lowered until they are put
    // back at the end of the test. The checks in between are EXPECTs, which do not leave the
    // function when they fail; an ASSERT here would skip the restore and upset later tests.
    DesktopGrid::zetGrenzen(klein);
    // 1000 bytes is still allowed and gives one row; 1001 is refused before any row is made. The
    // message must name the limit now in force, not the default one.
    const std::string binnen(1000, 'a'), buiten(1001, 'a');
    EXPECT_EQ(DesktopGrid::leesCSVBytes(binnen.data(), binnen.size(), 0).aantalRijen(), 1u);
    const DesktopGrid::CSVInhoud groot = DesktopGrid::leesCSVBytes(buiten.data(), buiten.size(), 0);
    EXPECT_EQ(groot.weigering, DesktopGrid::Weigering::bestandTeGroot);
    EXPECT_EQ(groot.aantalRijen(), 0u);
    const std::string melding = DesktopGrid::geefWeigeringTekst(groot).utf8_string();
    EXPECT_NE(melding.find("The file is larger than 1000 bytes, the limit for one file."),
              std::string::npos)
        << melding;
    DesktopGrid::zetGrenzen(vorige);
}

TEST(CSVLezer, ALargeFileReportsItsProgressAndStopsWhenTold) {
    const DesktopGrid::Grenzen vorige = DesktopGrid::geefGrenzen();
    DesktopGrid::Grenzen klein = vorige;
    // A small step makes a short input report often enough to test, without building a file of
    // many megabytes.
    klein.voortgangStap = 100;
    DesktopGrid::zetGrenzen(klein);
    std::string bytes;
    // Each line is 24 bytes, so the input is 2400 bytes long.
    for (int r = 0; r < 100; ++r) bytes += "label;login;\"pass;word\"\n";

    std::vector<size_t> gemeld;
    DesktopGrid::CSVInhoud inhoud =
        DesktopGrid::leesCSVBytes(bytes.data(), bytes.size(), 0, [&](size_t gedaan, size_t totaal) {
            EXPECT_EQ(totaal, bytes.size());
            gemeld.push_back(gedaan);
            return true;
        });
    EXPECT_EQ(inhoud.aantalRijen(), 100u);
    // 2400 / 100 - 1 gives at least 23 reports. It is a lower bound, so the exact positions of the
    // reports are left to the reader.
    EXPECT_GE(gemeld.size(), bytes.size() / 100 - 1);
    EXPECT_TRUE(std::is_sorted(gemeld.begin(), gemeld.end()));

    int gevraagd = 0;
    // True for the first two calls and false on the third, which the input reaches easily with its
    // 23 or more reports.
    inhoud = DesktopGrid::leesCSVBytes(bytes.data(), bytes.size(), 0,
                                       [&](size_t, size_t) { return ++gevraagd < 3; });
    EXPECT_EQ(inhoud.weigering, DesktopGrid::Weigering::afgebroken);
    // Rows read before the stop are not handed out either.
    EXPECT_EQ(inhoud.aantalRijen(), 0u);
    EXPECT_TRUE(DesktopGrid::geefWeigeringTekst(inhoud).empty())
        << "a stop is the user's, no message";
    DesktopGrid::zetGrenzen(vorige);
}

TEST(CSVLezer, LineEndsOfEveryKindGiveTheSameRows) {
    const Rijen verwacht = {{"a", "b"}, {""}, {"c", "d e"}};
    // The elements are taken as std::string because the + below could not join two plain character
    // pointers.
    for (const std::string einde : {"\n", "\r\n", "\r"}) {
        // The doubled line end must give exactly one empty row. Were CR LF counted as two line
        // ends, its variant would show extra empty rows.
        const std::string tekst = "a;b" + einde + einde + "c;d e" + einde;
        EXPECT_EQ(lees(tekst), verwacht) << (einde == "\r" ? "CR" : einde == "\n" ? "LF" : "CRLF");
    }
}

TEST(CSVLezer, UnclosedQuoteEndsAtTheEndOfTheFileAndNamesItsRow) {
    std::vector<size_t> open;
    // The quote opened in the second row takes in the separator and the next line; the file's last
    // line end is not part of the value. The row is named by its index from zero, hence 1.
    EXPECT_EQ(lees("ok;1\nx;\"a;b\nc\n", 0, &open), (Rijen{{"ok", "1"}, {"x", "a;b\nc"}}));
    EXPECT_EQ(open, std::vector<size_t>{1});

    EXPECT_EQ(lees("\"never", 0, &open), (Rijen{{"never"}}));
    EXPECT_EQ(open, std::vector<size_t>{0});

    // Only the list matters here: it still holds the 0 of the call before and must come back empty
    // when every quote is closed.
    lees("a;b\n\"x\";\"y\"\n", 0, &open);
    EXPECT_TRUE(open.empty());
}

TEST(CSVLezer, ByteOrderMarksAndLatin1Fallback) {
    const std::string utf8 = "l\xC3\xA9;\xE2\x82\xAC\n\xF0\x9F\x94\x91;z\n";  // lé;€ / 🔑;z
    const Rijen verwacht = lees(utf8);
    // Checked against literal bytes first, since this result is the yardstick for the encodings
    // below; otherwise they could all agree on the same wrong text.
    ASSERT_EQ(verwacht, (Rijen{{"l\xC3\xA9", "\xE2\x82\xAC"}, {"\xF0\x9F\x94\x91", "z"}}));

    const std::u32string tekst = U"l\u00E9;\u20AC\n\U0001F511;z\n";
    // Writes tekst with a byte-order mark in units of breedte bytes, the highest byte first when
    // groot is true.
    auto codeer = [&](int breedte, bool groot) {
        std::string uit;
        auto eenheid = [&](uint32_t w) {
            for (int i = 0; i < breedte; ++i) {
                // For the mark 0xFEFF in two bytes the shifts are 8 and 0 when groot, giving FE
                // FF, and otherwise 0 and 8, giving FF FE.
                const int schuif = groot ? 8 * (breedte - 1 - i) : 8 * i;
                uit.push_back(static_cast<char>((w >> schuif) & 0xFF));
            }
        };
        eenheid(0xFEFF);
        for (char32_t c : tekst) {
            if (breedte == 2 && c > 0xFFFF) {
                // Characters above 0xFFFF need two units in UTF-16. For U+1F511 the rest after
                // subtracting 0x10000 is 0xF511: its upper bits 0x3D give 0xD83D, its lower ten
                // bits 0x111 give 0xDD11.
                eenheid(0xD800 + ((c - 0x10000) >> 10));
                eenheid(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                eenheid(c);
            }
        }
        return uit;
    };
    EXPECT_EQ(lees("\xEF\xBB\xBF" + utf8), verwacht) << "UTF-8 mark";
    EXPECT_EQ(lees(codeer(2, false)), verwacht) << "UTF-16 LE";
    EXPECT_EQ(lees(codeer(2, true)), verwacht) << "UTF-16 BE";
    // This mark, FF FE 00 00, begins with the UTF-16 LE mark FF FE, so a reader that tries the
    // shorter one first would take the file for UTF-16.
    EXPECT_EQ(lees(codeer(4, false)), verwacht) << "UTF-32 LE";
    EXPECT_EQ(lees(codeer(4, true)), verwacht) << "UTF-32 BE";

    // Valid UTF-8 up to the byte 0xE9 (é in ISO 8859-1), ISO 8859-1 after it.
    EXPECT_EQ(lees("\xE2\x82\xAC;caf\xE9;\xC3\xA9\n"),
              (Rijen{{"\xE2\x82\xAC", "caf\xC3\xA9", "\xC3\x83\xC2\xA9"}}));
}
