// The CSV reader on bytes: the format's rules, standard quoted CSV, unclosed
// quotes, byte-order marks and the Latin-1 fallback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/h/desktopGrid.h"

namespace {

using Rijen = std::vector<std::vector<std::string>>;

Rijen lees(const std::string& bytes, int scheiding = 0, std::vector<size_t>* open = nullptr) {
    const DesktopGrid::CSVInhoud inhoud = DesktopGrid::leesCSVBytes(bytes.data(), bytes.size(), scheiding);
    Rijen rijen;
    for (const auto& rij : inhoud.rijen) {
        rijen.emplace_back();
        for (const wxString& veld : rij) rijen.back().push_back(veld.utf8_string());
    }
    if (open) *open = inhoud.onafgeslotenRijen;
    return rijen;
}

struct Geval {
    const char* naam;
    std::string bytes;
    int scheiding;
    Rijen verwacht;
};

}  // namespace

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
    for (const Geval& g : gevallen) EXPECT_EQ(lees(g.bytes, g.scheiding), g.verwacht) << g.naam;
}

TEST(CSVLezer, LineEndsOfEveryKindGiveTheSameRows) {
    const Rijen verwacht = {{"a", "b"}, {""}, {"c", "d e"}};
    for (const std::string einde : {"\n", "\r\n", "\r"}) {
        const std::string tekst = "a;b" + einde + einde + "c;d e" + einde;
        EXPECT_EQ(lees(tekst), verwacht) << (einde == "\r" ? "CR" : einde == "\n" ? "LF" : "CRLF");
    }
}

TEST(CSVLezer, UnclosedQuoteEndsAtTheEndOfTheFileAndNamesItsRow) {
    std::vector<size_t> open;
    EXPECT_EQ(lees("ok;1\nx;\"a;b\nc\n", 0, &open), (Rijen{{"ok", "1"}, {"x", "a;b\nc"}}));
    EXPECT_EQ(open, std::vector<size_t>{1});

    EXPECT_EQ(lees("\"never", 0, &open), (Rijen{{"never"}}));
    EXPECT_EQ(open, std::vector<size_t>{0});

    lees("a;b\n\"x\";\"y\"\n", 0, &open);
    EXPECT_TRUE(open.empty());
}

TEST(CSVLezer, ByteOrderMarksAndLatin1Fallback) {
    const std::string utf8 = "l\xC3\xA9;\xE2\x82\xAC\n\xF0\x9F\x94\x91;z\n";  // lé;€ / 🔑;z
    const Rijen verwacht = lees(utf8);
    ASSERT_EQ(verwacht, (Rijen{{"l\xC3\xA9", "\xE2\x82\xAC"}, {"\xF0\x9F\x94\x91", "z"}}));

    const std::u32string tekst = U"l\u00E9;\u20AC\n\U0001F511;z\n";
    auto codeer = [&](int breedte, bool groot) {
        std::string uit;
        auto eenheid = [&](uint32_t w) {
            for (int i = 0; i < breedte; ++i) {
                const int schuif = groot ? 8 * (breedte - 1 - i) : 8 * i;
                uit.push_back(static_cast<char>((w >> schuif) & 0xFF));
            }
        };
        eenheid(0xFEFF);
        for (char32_t c : tekst) {
            if (breedte == 2 && c > 0xFFFF) {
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
    EXPECT_EQ(lees(codeer(4, false)), verwacht) << "UTF-32 LE";
    EXPECT_EQ(lees(codeer(4, true)), verwacht) << "UTF-32 BE";

    // Valid UTF-8 up to the byte 0xE9 (é in ISO 8859-1), ISO 8859-1 after it.
    EXPECT_EQ(lees("\xE2\x82\xAC;caf\xE9;\xC3\xA9\n"),
              (Rijen{{"\xE2\x82\xAC", "caf\xC3\xA9", "\xC3\x83\xC2\xA9"}}));
}
