// Random passwords: lengths, class restrictions, the symbol table and the
// class check.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "passwordgenerator/wachtwoordGenerator.h"

namespace wg = WachtwoordGenerator;

namespace {

// Draws passwords and single symbols from the generator and compares them with the four alphabets
// below, 26 + 26 + 10 + 32 = 94 symbols in all. The tests that draw at random fix the seed first,
// so each run sees the same sequence and the coverage checks do not depend on luck. The class
// check needs no seed, as it runs on literal passwords.
const std::string kleineLetters = "abcdefghijklmnopqrstuvwxyz";
const std::string hoofdletters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string cijfers = "0123456789";
const std::string speciaal = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

std::string maak(int min, int max, int klassen, int* resultaat = nullptr) {
    char buffer[257];
    const int r = wg::maakWillekeurigWachtwoord(buffer, min, max, klassen);
    if (resultaat != nullptr) *resultaat = r;
    // After a negative result the buffer may never have been set, so it is not read.
    return r < 0 ? std::string() : std::string(buffer);
}

}  // namespace

TEST(WillekeurigWachtwoord, LengthsStayWithinTheRangeAndCoverIt) {
    wg::zetVastZaad(1);
    struct Geval { int min, max; };
    for (const Geval g : {Geval{1, 1}, Geval{3, 3}, Geval{5, 12}, Geval{250, 255}}) {
        std::set<int> lengtes;
        for (int i = 0; i < 60; ++i) {
            int r = 0;
            const std::string w = maak(g.min, g.max, wg::klasseKleineLetters, &r);
            ASSERT_EQ(static_cast<int>(w.size()), r);
            ASSERT_GE(r, g.min);
            ASSERT_LE(r, g.max);
            lengtes.insert(r);
        }
        // Every length in the range must turn up: 5 to 12 gives 12 - 5 + 1 = 8 of them in 60
        // draws.
        EXPECT_EQ(static_cast<int>(lengtes.size()), g.max - g.min + 1) << g.min << "-" << g.max;
    }
}

TEST(WillekeurigWachtwoord, BadLengthsGiveMinusOneAndWriteNothing) {
    struct Geval { int min, max; };
    // A range is refused when min is below 1, max is below min or max is above 255.
    for (const Geval g : {Geval{0, 5}, Geval{1, 0}, Geval{1, 256}, Geval{256, 256}, Geval{6, 5},
                          Geval{-1, 5}, Geval{0, 0}}) {
        char buffer[300];
        // With every byte set beforehand, even a lone terminating zero written on failure shows in
        // the comparison.
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(wg::maakWillekeurigWachtwoord(buffer, g.min, g.max, 15), -1) << g.min << "-" << g.max;
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'Z'));
    }
}

TEST(WillekeurigWachtwoord, UsesOnlyAndEverySymbolOfTheChosenClasses) {
    wg::zetVastZaad(2);
    struct Geval { int klassen; std::string toegestaan; };
    const Geval gevallen[] = {
        {wg::klasseCijfers, cijfers},
        {wg::klasseSpeciaal, speciaal},
        {wg::klasseHoofdletters, hoofdletters},
        {wg::klasseKleineLetters, kleineLetters},
        {wg::klasseHoofdletters | wg::klasseKleineLetters, hoofdletters + kleineLetters},
        {15, kleineLetters + hoofdletters + cijfers + speciaal},
    };
    for (const Geval& g : gevallen) {
        std::set<char> gezien;
        for (int i = 0; i < 100; ++i)
            for (char c : maak(20, 20, g.klassen)) {
                ASSERT_NE(g.toegestaan.find(c), std::string::npos) << "class " << g.klassen << ": " << c;
                gezien.insert(c);
            }
        // Each symbol seen was already found in the allowed set, so equal counts mean equal sets.
        EXPECT_EQ(gezien.size(), g.toegestaan.size()) << "class " << g.klassen;
    }
}

TEST(WillekeurigWachtwoord, NoClassesGiveOnlyTheFirstSymbol) {
    wg::zetVastZaad(3);
    EXPECT_EQ(maak(8, 8, 0), "aaaaaaaa");
    // The excluded class holds no symbol, so this mask acts like 0.
    EXPECT_EQ(maak(4, 4, wg::klasseUitgesloten), "aaaa");
}

TEST(WillekeurigWachtwoord, ConsecutivePasswordsAfterOneSeedDiffer) {
    wg::zetVastZaad(4);
    const std::string eerste = maak(16, 16, 15);
    EXPECT_NE(maak(16, 16, 15), eerste);
    // The same seed restarts the sequence; another draw before the next call would shift it.
    wg::zetVastZaad(4);
    EXPECT_EQ(maak(16, 16, 15), eerste);
}

TEST(WillekeurigSymbool, GivesASymbolOfTheClass) {
    wg::zetVastZaad(5);
    for (int i = 0; i < 200; ++i) {
        char c = 0;
        ASSERT_EQ(wg::geefWillekeurigSymbool(&c, wg::klasseCijfers), 0);
        ASSERT_NE(cijfers.find(c), std::string::npos);
        ASSERT_EQ(wg::geefWillekeurigSymbool(&c, wg::klasseSpeciaal), 0);
        ASSERT_NE(speciaal.find(c), std::string::npos);
    }
}

TEST(Symbooltabel, NoSymbolIsExcluded) {
    for (int c = 0; c < 256; ++c) EXPECT_EQ(wg::isUitgeslotenSymbool(static_cast<char>(c)), 0) << c;
}

TEST(ControleerKlassen, ReportsAMissingRequiredClass) {
    struct Geval { const char* wachtwoord; int masker; int verwacht; };
    // The result is 1 as soon as one class in the mask is missing: "abc1ef" with 1 | 4 has its
    // digit but no capital. Mask 0 asks for nothing, so even an empty password passes.
    const Geval gevallen[] = {
        {"abcdef", 0, 0},       {"", 0, 0},           {"", 8, 1},
        {"abcdef", 1, 1},       {"abc1ef", 1, 0},     {"abc1ef", 1 | 8, 0},
        {"abc1ef", 1 | 4, 1},   {"aBc1ef", 1 | 4, 0}, {"aBc1e~", 15, 0},
        {"ABC", 8, 1},          {"a-b", 2, 0},        {"ab", 2, 1},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(wg::controleerKlassen(g.wachtwoord, g.masker), g.verwacht)
            << '"' << g.wachtwoord << "\" mask " << g.masker;
}
