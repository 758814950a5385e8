// Text buffer: construction, copies, comparison, formatting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "desktop/support/tekstBuffer.h"

namespace {
// The length is passed along, so a buffer without a terminator can be read too.
std::string tekstVan(const TekstBuffer& b) {
    return std::string(b.geefData(), static_cast<size_t>(b.geefLengte()));
}

// Formats to a null target of size 0, which writes nothing and only counts. The wrapper is needed
// to turn its arguments into the va_list that formatteerLijst takes.
int tel(const char* formaat, ...) {
    va_list args;
    va_start(args, formaat);
    const int n = TekstBuffer::formatteerLijst(nullptr, 0, formaat, args);
    va_end(args);
    return n;
}
}  // namespace

TEST(TekstBuffer, FromToolkitTextIsAsciiWithNul) {
    TekstBuffer b(wxString::FromUTF8("caf\xC3\xA9!"));
    // The accented letter is two bytes in UTF-8 but one character, so it becomes a single
    // underscore: five characters and the NUL make 6.
    EXPECT_EQ(b.geefCapaciteit(), 6u);
    EXPECT_EQ(tekstVan(b), "caf_!");
    EXPECT_EQ(b.geefData()[5], '\0');
    EXPECT_TRUE(b.heeftEigenOpslag());
    EXPECT_TRUE(b.isAfdrukbaar());
    // The underscore and the exclamation mark are printable but are not letters.
    EXPECT_FALSE(b.isAlfabetisch());
    EXPECT_TRUE(TekstBuffer(wxString("AbC")).isAlfabetisch());
    EXPECT_TRUE(TekstBuffer(wxString()).isAfdrukbaar());
}

TEST(TekstBuffer, LengthStopsAtTerminatorOrElementCount) {
    TekstBuffer b(8, 1);
    std::memset(b.geefData(), 'x', 8);
    EXPECT_EQ(b.geefLengte(), 8u);  // no terminator: the element count
    b.geefData()[3] = '\0';
    EXPECT_EQ(b.geefLengte(), 3u);
    // This is a second view of b's storage with ';' as its terminator. The NUL at index 3 does not
    // end it, so it counts all 8 elements until a ';' is written at index 5 through b.
    TekstBuffer puntkomma(b, ';');
    EXPECT_EQ(puntkomma.geefLengte(), 8u);
    b.geefData()[5] = ';';
    EXPECT_EQ(puntkomma.geefLengte(), 5u);
    EXPECT_EQ(puntkomma.geefData(), b.geefData());
}

TEST(TekstBuffer, ViewOfCharactersFindsItsTerminator) {
    char tekst[] = "abc;def";
    // A size of 0 makes the constructor look for the terminator itself. The capacity includes it,
    // the length does not: "abc;" gives 4 and 3.
    TekstBuffer tot(tekst, 0, ';', false);
    EXPECT_EQ(tot.geefCapaciteit(), 4u);
    EXPECT_EQ(tot.geefLengte(), 3u);
    EXPECT_EQ(tot.geefData(), tekst);
}

TEST(TekstBuffer, KopieerNaarIsBoundedByTheTargetSize) {
    TekstBuffer b(wxString("0123456789"));
    char doel[8];
    std::memset(doel, '#', sizeof doel);
    // The size counts the closing NUL, so 4 leaves room for three characters, and doel[4] must
    // keep its '#'.
    b.kopieerNaar(doel, 4);
    EXPECT_EQ(std::string(doel, 4), std::string("012\0", 4));
    EXPECT_EQ(doel[4], '#');
    b.kopieerNaar(doel, 0);  // nothing, and no write before the buffer
    char groot[16];
    b.kopieerNaar(groot, sizeof groot);
    EXPECT_STREQ(groot, "0123456789");
}

TEST(TekstBuffer, KopieerIsBoundedByCapacityAndEndsWithTheTerminator) {
    TekstBuffer bron(wxString("abcdefgh"));
    TekstBuffer doel(5, 1);
    // A count of 0 asks for the whole text. Of the 5 elements the last is kept for the terminator,
    // so four letters fit.
    doel.kopieer(bron, 0, 0);  // whole text, cut to the capacity
    EXPECT_EQ(std::string(doel.geefData(), 5), std::string("abcd\0", 5));

    TekstBuffer midden(10, 1);
    std::memset(midden.geefData(), '.', 10);
    // The offset 3 applies to the target, not the source: "ab" comes from the start of bron and
    // lands at index 3, followed by the terminator. The dots after it stay.
    midden.kopieer(bron, 3, 2);
    EXPECT_EQ(std::string(midden.geefData(), 10), std::string("...ab\0....", 10));

    midden.kopieer(bron, 20, 4);  // offset beyond the end: only the terminator at the last element
    EXPECT_EQ(midden.geefData()[9], '\0');
    EXPECT_EQ(std::string(midden.geefData(), 3), "...");

    TekstBuffer klein(wxString("xy"));  // capacity 3: reading stops at the source's end
    TekstBuffer ruim(10, 1);
    ruim.kopieer(klein, 0, 9);
    EXPECT_STREQ(ruim.geefData(), "xy");
}

TEST(TekstBuffer, KopieerVanStopsAtNulTerminatorOrCapacity) {
    TekstBuffer b(6, 1);
    b.kopieerVan("hello world", 0);
    EXPECT_EQ(std::string(b.geefData(), 6), std::string("hello\0", 6));
    // A view of own storage copies into that storage, up to its terminator.
    TekstBuffer c(6, 1);
    std::memset(c.geefData(), '.', 6);
    TekstBuffer puntkomma(c, ';');
    // Copying begins at index 1 and stops before the ';' in the text. The bytes appear in c
    // because both objects use the same storage.
    puntkomma.kopieerVan("ab;cd", 1);
    EXPECT_EQ(std::string(c.geefData(), 6), std::string(".ab\0..", 6));

    // A view without own storage becomes a view of the text.
    char opslag[4] = "xyz";
    TekstBuffer view(opslag, 4, ';', false);
    char tekst[] = "ab;cd";
    // Nothing is copied here: the view now points at tekst, which must therefore outlive it, and
    // its former storage keeps "xyz".
    view.kopieerVan(tekst, 0);
    EXPECT_EQ(view.geefData(), tekst);
    EXPECT_EQ(view.geefLengte(), 2u);
    EXPECT_STREQ(opslag, "xyz");
}

TEST(TekstBuffer, AssignmentCopiesIntoOwnStorageOrBecomesAView) {
    TekstBuffer bron(wxString("abcdef"));
    TekstBuffer eigen(4, 1);
    eigen = bron;
    // Assignment fills the whole capacity and leaves no room for a terminator, unlike kopieer
    // above, which would end in a NUL. The result must be read by its size.
    EXPECT_EQ(std::string(eigen.geefData(), 4), "abcd");
    EXPECT_NE(eigen.geefData(), bron.geefData());

    char opslag[4] = "xyz";
    TekstBuffer view(opslag, 4, '\0', false);
    // The view takes over the address and capacity of bron and is only valid while bron keeps its
    // storage.
    view = bron;
    EXPECT_EQ(view.geefData(), bron.geefData());
    EXPECT_EQ(view.geefCapaciteit(), bron.geefCapaciteit());
}

TEST(TekstBuffer, CopiesNeverShareOwnedStorage) {
    // The source is on the heap so that it can be deleted before its copy is read.
    auto* bron = new TekstBuffer(wxString("geheim"));
    TekstBuffer kopie(*bron);
    EXPECT_NE(kopie.geefData(), bron->geefData());
    delete bron;  // the copy keeps its own bytes (ASan checks the access)
    EXPECT_STREQ(kopie.geefData(), "geheim");

    char tekst[] = "view";
    TekstBuffer view(tekst, 5, '\0', true);
    // Copying a view gives another view of the same characters, so tekst must outlive both.
    TekstBuffer viewKopie(view);
    EXPECT_EQ(viewKopie.geefData(), tekst);
}

TEST(TekstBuffer, ViewFromElementIndexStaysInsideTheSegment) {
    TekstBuffer bron(wxString("0123456789"));
    TekstBuffer deel(bron, 4, 3);
    EXPECT_EQ(std::string(deel.geefData(), 3), "456");
    EXPECT_EQ(deel.geefCapaciteit(), 3u);
    // The NUL counts as an element, so bron has 11. From index 8 only '8', '9' and the NUL are
    // left, and the requested 100 is cut to 3.
    EXPECT_EQ(TekstBuffer(bron, 8, 100).geefCapaciteit(), 3u);
    // Index 10 is the last element; a start at 11 gives a null pointer.
    EXPECT_EQ(TekstBuffer(bron, 11, 2).geefData(), nullptr);
    EXPECT_EQ(bron.geefElementAdres(10), bron.geefData() + 10);
    EXPECT_EQ(bron.geefElementAdres(11), nullptr);
}

TEST(TekstBuffer, VergelijkStopsAtNulOrDifference) {
    const struct { const char* a; const char* b; bool gevoelig; int teken; } gevallen[] = {
        {"abc", "abc", true, 0}, {"abc", "abd", true, -1}, {"abd", "abc", true, 1},
        {"ab", "abc", true, -1},  {"ABC", "abc", true, -1}, {"ABC", "abc", false, 0},
        {"ABD", "abc", false, -1}, {"abd", "ABC", false, 1}, {"", "", true, 0},
    };
    for (const auto& g : gevallen) {
        const int r = TekstBuffer(wxString(g.a)).vergelijk(TekstBuffer(wxString(g.b)), g.gevoelig);
        // Only the sign is compared, because vergelijk returns a byte difference and not just -1,
        // 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), g.teken) << g.a << " vs " << g.b;
    }
    // The NUL of "ab" meets the 'c' at index 2, so the result is 0 - 99.
    EXPECT_EQ(TekstBuffer(wxString("ab")).vergelijk(TekstBuffer(wxString("abc")), true), -'c');
    EXPECT_EQ(TekstBuffer(wxString("ABD")).vergelijk(TekstBuffer(wxString("abc")), false), 'D' - 'c');
    EXPECT_TRUE(TekstBuffer(wxString("x")).isGelijk(TekstBuffer(wxString("x"))));

    // Without regard to case the bytes as stored are subtracted.
    // Buffers without a terminator are compared only up to their capacity.
    char a[3] = {'a', 'b', 'c'};
    char b[5] = {'a', 'b', 'c', 'd', 'e'};
    // The end of the shorter buffer counts as a 0 byte: after three equal letters it meets 'd',
    // which gives 0 - 100.
    EXPECT_EQ(TekstBuffer(a, 3, '\0', false).vergelijk(TekstBuffer(b, 5, '\0', false), true), -'d');
}

TEST(TekstBuffer, FormatteerConversions) {
    TekstBuffer b(64, 1);
    // Each call also checks that the return value, the text length and the remembered length
    // agree. The text is returned as a copy because the next call overwrites the buffer.
    auto fmt = [&](auto... args) {
        const int n = b.formatteer(args...);
        EXPECT_EQ(n, static_cast<int>(std::strlen(b.geefData())));
        EXPECT_EQ(b.geefGeformatteerdeLengte(), n);
        return std::string(b.geefData());
    };
    EXPECT_EQ(fmt("%05d", 42), "00042");
    EXPECT_EQ(fmt("%5d", -42), "  -42");
    EXPECT_EQ(fmt("%05d", -42), "-0042");
    EXPECT_EQ(fmt("%-4s|", "ab"), "ab  |");
    EXPECT_EQ(fmt("%x %X", 255, 255), "ff FF");
    // The decimal sign is a comma.
    EXPECT_EQ(fmt("%.2f", 3.14159), "3,14");
    // A half is rounded up here, where the usual C printf gives "2" for 2.5.
    EXPECT_EQ(fmt("%.0f", 2.5), "3");
    EXPECT_EQ(fmt("%f", -1.5), "-1,500000");
    // An unknown conversion disappears without taking an argument, so the 7 is still there for %d.
    EXPECT_EQ(fmt("a%qb%d", 7), "ab7");
    EXPECT_EQ(fmt("100%%"), "100%");
    EXPECT_EQ(fmt("end%"), "end");
    EXPECT_EQ(fmt("%s", static_cast<const char*>(nullptr)), "(null)");
    // A zero character is left out; written as a byte, it would end the text before the bracket.
    EXPECT_EQ(fmt("[%c%c]", 'x', 0), "[x]");
    EXPECT_EQ(fmt("%u %d", 4294967295u, -2147483647 - 1), "4294967295 -2147483648");
    EXPECT_EQ(fmt("%ld", 12), "12");
    EXPECT_EQ(fmt("%-05d|", 42), "42000|");
    EXPECT_EQ(fmt("%02d%c%02d%c%4d", 5, '-', 3, '-', 2024), "05-03-2024");
    EXPECT_EQ(fmt("%d", 0), "0");
}

TEST(TekstBuffer, FormatteerIsCutAtTheCapacity) {
    TekstBuffer b(6, 1);
    std::memset(b.geefData(), '#', 6);
    // The full text "abcdef-12345" has 12 characters. The result is the 5 that were stored, not
    // the 12 that snprintf would return.
    EXPECT_EQ(b.formatteer("%s-%d", "abcdef", 12345), 5);
    EXPECT_EQ(std::string(b.geefData(), 6), std::string("abcde\0", 6));

    // Counting alone gives the full length.
    EXPECT_EQ(tel("abc%%%5d", 1), 9);

    TekstBuffer nul(0, 1);
    // With a capacity of 0 there is no room even for the NUL, and the result is 0.
    EXPECT_EQ(nul.formatteer("%d", 1), 0);
    EXPECT_EQ(b.formatteer("%999999999d", 1), 5);  // huge widths are bounded too
}

TEST(TekstBuffer, TranslatedTextWithoutCatalogueIsTheTextItself) {
    EXPECT_EQ(TekstBuffer(wxString("Open file")).geefVertaaldeTekst(), "Open file");
    EXPECT_EQ(TekstBuffer(wxString()).geefVertaaldeTekst(), "");
    wxString t("a");
    // The number limits how much is added: only "bc" of "bcd".
    voegTekensToe(t, "bcd", 2);
    EXPECT_EQ(t, "abc");
}
