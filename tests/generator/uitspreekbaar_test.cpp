// Pronounceable passwords: the rule tables, the mode text, lengths and
// failures, the unit rules of every word over many draws, the placement of
// numerals, special symbols and capitals, and reproducibility.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "passwordgenerator/eenheden.h"
#include "passwordgenerator/wachtwoordGenerator.h"

namespace wg = WachtwoordGenerator;

namespace {

// The spelling of each unit by its number, so 0 is "a", 4 is "e" and 33 is "ck". The tests below
// turn unit numbers into text through this list, so its order must be that of wg::eenheden;
// UnitFlagsAndRandomTablesFollowTheStandard compares the two. There is no plain "q", only "qu".
const char* const eenheidCodes[wg::aantalEenheden] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "r",
    "s", "t", "u", "v", "w", "x", "y", "z", "ch", "gh", "ph", "rh", "sh", "th", "wh", "qu", "ck"};

// An unknown code marks the test as failed but does not stop it; the 0 returned is the valid unit
// "a", so the caller can still index the tables.
std::uint16_t index(const std::string& code) {
    for (std::uint16_t i = 0; i < wg::aantalEenheden; ++i)
        if (code == eenheidCodes[i]) return i;
    ADD_FAILURE() << "no unit " << code;
    return 0;
}

// One generated word in its forms: plain text, text with hyphens between syllables, and unit
// numbers. The length is what the generator returned, not a measured one, so tests can hold it
// against the text.
struct Woord {
    int lengte = -1;
    std::string tekst;
    std::string afgebroken;
    std::vector<std::uint16_t> eenheden;
};

// The result is not checked here: callers compare lengte with the length they asked for. Both
// buffers start as zeros, so they read as empty texts until the generator writes to them. The
// callers stay between 1 and 20, well within the 16-bit length.
Woord maakWoord(int n, int klassen) {
    std::vector<char> woord(n + 1), afgebroken(18 * n + 1);
    Woord w;
    w.lengte = wg::maakUitspreekbaarWoord(woord.data(), afgebroken.data(), static_cast<std::uint16_t>(n),
                                          klassen, &w.eenheden);
    w.tekst = woord.data();
    w.afgebroken = afgebroken.data();
    return w;
}

// Cuts at every hyphen and keeps empty pieces, so "ab--c" gives "ab", "" and "c". A hyphen drawn
// as a special symbol would count as a break too, so only words made without klasseSpeciaal are
// cut this way.
std::vector<std::string> splits(const std::string& tekst) {
    std::vector<std::string> delen;
    std::string deel;
    for (char c : tekst) {
        if (c == '-') {
            delen.push_back(deel);
            deel.clear();
        } else {
            deel += c;
        }
    }
    // No hyphen follows the last syllable, so it is added here; an empty text gives one empty
    // piece.
    delen.push_back(deel);
    return delen;
}

// A syllable that is a single digit appears in the hyphenated text as its name. The capitals tell
// it from a syllable of letters: "ONE" is found here, "one" or "One" is not.
const std::map<std::string, char> cijferNamen = {
    {"ZERO", '0'}, {"ONE", '1'}, {"TWO", '2'},   {"THREE", '3'}, {"FOUR", '4'},
    {"FIVE", '5'}, {"SIX", '6'}, {"SEVEN", '7'}, {"EIGHT", '8'}, {"NINE", '9'}};

}  // namespace

TEST(Eenheden, DigramRowsOfAAndBAreTheStandardsValues) {
    // Row a: illegal pair with a, e, o, gh, rh, wh; with h not begin, break
    // and not end; with qu break and not end; everything else 0.
    for (std::uint16_t j = 0; j < wg::aantalEenheden; ++j) {
        const std::string c = eenheidCodes[j];
        std::int32_t verwacht = 0;
        if (c == "a" || c == "e" || c == "o" || c == "gh" || c == "rh" || c == "wh")
            verwacht = wg::digramVerboden;
        else if (c == "h")
            verwacht = wg::digramNietBegin | wg::digramBreek | wg::digramNietEinde;
        else if (c == "qu")
            verwacht = wg::digramBreek | wg::digramNietEinde;
        EXPECT_EQ(wg::digram(index("a"), j), verwacht) << "a-" << c;
    }
    // Row b.
    for (std::uint16_t j = 0; j < wg::aantalEenheden; ++j) {
        const std::string c = eenheidCodes[j];
        // Here the default is the full set of three flags. An exception replaces it whole instead
        // of adding to it: b-s keeps digramNietBegin alone, without the break and end flags.
        std::int32_t verwacht = wg::digramNietBegin | wg::digramBreek | wg::digramNietEinde;
        if (c == "l")
            verwacht = wg::digramBegin | wg::digramSuffix | wg::digramNietEinde;
        else if (c == "r")
            verwacht = wg::digramBegin | wg::digramEinde;
        else if (c == "s")
            verwacht = wg::digramNietBegin;
        else if (c == "x" || c == "gh" || c == "rh" || c == "wh" || c == "ck")
            verwacht = wg::digramVerboden;
        else if (c == "a" || c == "e" || c == "i" || c == "o" || c == "u" || c == "y")
            verwacht = 0;
        EXPECT_EQ(wg::digram(index("b"), j), verwacht) << "b-" << c;
    }
}

TEST(Eenheden, UnitFlagsAndRandomTablesFollowTheStandard) {
    for (int i = 0; i < wg::aantalEenheden; ++i) {
        EXPECT_STREQ(wg::eenheden[i].code, eenheidCodes[i]);
        const std::string c = eenheidCodes[i];
        std::uint16_t verwacht = 0;
        if (c == "a" || c == "i" || c == "o" || c == "u") verwacht = wg::klinker;
        if (c == "e") verwacht = wg::klinker | wg::geenEindSplitsing;
        if (c == "y") verwacht = wg::klinker | wg::wisselKlinker;
        if (c == "x" || c == "ck") verwacht = wg::nietBijBegin;
        EXPECT_EQ(wg::eenheden[i].vlaggen, verwacht) << c;
    }
    // How often each unit number must occur in the random table. The counts add up to 210, so the
    // comparison below also fixes the size of that table.
    const int frequenties[wg::aantalEenheden] = {10, 8, 12, 12, 12, 8, 8, 6, 10, 8, 8, 6,
                                                 6,  10, 10, 6, 10, 8, 10, 6, 8, 8, 1, 8,
                                                 1,  1, 1, 1, 1, 2, 1, 1, 1, 1};
    std::vector<int> geteld(wg::aantalEenheden, 0);
    for (int i = 0; i < wg::aantalWillekeurigeEenheden; ++i) {
        // The table must be in ascending order, with equal units side by side; the first entry has
        // nothing before it to compare with.
        if (i > 0) {
            EXPECT_LE(wg::willekeurigeEenheden[i - 1], wg::willekeurigeEenheden[i]);
        }
        ++geteld[wg::willekeurigeEenheden[i]];
    }
    EXPECT_EQ(geteld, std::vector<int>(frequenties, frequenties + wg::aantalEenheden));
    const std::vector<std::uint16_t> klinkers(wg::willekeurigeKlinkers, wg::willekeurigeKlinkers + 12);
    // By unit number: a twice, e three times, i, o and u twice each, and y once, which makes the
    // twelve entries.
    EXPECT_EQ(klinkers, (std::vector<std::uint16_t>{0, 0, 4, 4, 4, 8, 8, 14, 14, 19, 19, 23}));
}

TEST(LeesModus, ParsesClassesAndRequiredMask) {
    // The class bits are n = 1, s = 2, c = 4 and l = 8. A small letter allows its class, a capital
    // also requires it: "Cs" allows 4 + 2 = 6 and requires 4. Five letters are refused even when
    // each is valid, as in "snclc".
    struct Geval { const char* tekst; int resultaat; std::int32_t klassen, masker; };
    const Geval gevallen[] = {
        {"", 0, 0, 0},       {"l", 0, 8, 0},       {"L", 0, 8, 8},       {"Cs", 0, 6, 4},
        {"snc", 0, 7, 0},    {"snl", 0, 11, 0},    {"SNCL", 0, 15, 15},  {"nC", 0, 5, 4},
        {"x", -1, 0, 0},     {"cx", -1, 0, 0},     {"snclc", -1, 0, 0},  {"c ", -1, 0, 0},
        // Found by fuzzing: a repeated letter added its class twice and so
        // named another class ("cc" became lower case).
        {"Cc", 0, 4, 4},     {"cc", 0, 4, 0},      {"CNnL", 0, 13, 13},  {"ssss", 0, 2, 0},
    };
    for (const Geval& g : gevallen) {
        // No accepted mode yields -7, so finding it again shows that a refused mode wrote nothing.
        std::int32_t paar[2] = {-7, -7};
        EXPECT_EQ(wg::leesModus(g.tekst, paar), g.resultaat) << '"' << g.tekst << '"';
        if (g.resultaat == 0) {
            EXPECT_EQ(paar[0], g.klassen) << '"' << g.tekst << '"';
            EXPECT_EQ(paar[1], g.masker) << '"' << g.tekst << '"';
        } else {
            EXPECT_EQ(paar[0], -7);
            EXPECT_EQ(paar[1], -7);
        }
    }
}

TEST(UitspreekbaarWachtwoord, LengthsAndImpossibleRequests) {
    wg::zetVastZaad(10);
    char woord[257];
    // Large enough for the longest accepted password: by the sizing used in maakWoord, 255
    // characters need 18 * 255 + 1 = 4591 bytes, and this holds 4608.
    char afgebroken[18 * 256];
    struct Geval { std::uint16_t min, max; };
    // Each range is drawn 20 times because the length is itself chosen between min and max; 255 is
    // the highest length accepted.
    for (const Geval g : {Geval{5, 10}, Geval{7, 7}, Geval{1, 1}, Geval{20, 20}, Geval{255, 255}}) {
        for (int i = 0; i < 20; ++i) {
            const int r = wg::maakUitspreekbaarWachtwoord(woord, afgebroken, g.min, g.max, 8);
            ASSERT_GE(r, g.min);
            ASSERT_LE(r, g.max);
            ASSERT_EQ(std::strlen(woord), static_cast<std::size_t>(r));
        }
    }
    // Old text in both buffers shows whether a call writes to them. Length 0 is a valid request
    // and must empty both, while a refused one must leave both alone.
    std::strcpy(woord, "oud");
    std::strcpy(afgebroken, "oud");
    EXPECT_EQ(wg::maakUitspreekbaarWachtwoord(woord, afgebroken, 0, 0, 15), 0);
    EXPECT_STREQ(woord, "");
    EXPECT_STREQ(afgebroken, "");
    // Refused are a maximum above 255, even with a minimum of 0, and a minimum above the maximum.
    for (const Geval g : {Geval{0, 256}, Geval{256, 256}, Geval{6, 5}, Geval{300, 1}}) {
        std::strcpy(woord, "oud");
        std::strcpy(afgebroken, "oud");
        EXPECT_EQ(wg::maakUitspreekbaarWachtwoord(woord, afgebroken, g.min, g.max, 8), -1);
        EXPECT_STREQ(woord, "oud");
        EXPECT_STREQ(afgebroken, "oud");
    }
}

TEST(UitspreekbaarWoord, EveryWordKeepsTheUnitRules) {
    wg::zetVastZaad(11);
    int woorden = 0;
    for (int n = 1; n <= 20; ++n) {
        for (int i = 0; i < 60; ++i, ++woorden) {
            const Woord w = maakWoord(n, wg::klasseKleineLetters);
            ASSERT_EQ(w.lengte, n);
            ASSERT_EQ(static_cast<int>(w.tekst.size()), n);
            // The text is the units' codes; the syllables joined are the word.
            std::string uitEenheden;
            for (auto e : w.eenheden) uitEenheden += eenheidCodes[e];
            ASSERT_EQ(uitEenheden, w.tekst);
            std::string samen;
            for (const auto& s : splits(w.afgebroken)) {
                // An empty piece would mean a hyphen at the start, at the end or next to another
                // one.
                ASSERT_FALSE(s.empty()) << w.afgebroken;
                samen += s;
            }
            ASSERT_EQ(samen, w.tekst) << w.afgebroken;
            for (char c : w.tekst) ASSERT_TRUE(c >= 'a' && c <= 'z') << w.tekst;
            for (std::size_t k = 0; k < w.tekst.size(); ++k)
                if (w.tekst[k] == 'q') {
                    // A "q" at the very end fails as well, since substr then returns only "q".
                    ASSERT_EQ(w.tekst.substr(k, 2), "qu") << w.tekst;
                }

            const auto& e = w.eenheden;
            // Neighbours are checked over the whole word, so the rules must also hold where one
            // syllable meets the next.
            for (std::size_t k = 1; k < e.size(); ++k) {
                ASSERT_FALSE(wg::digram(e[k - 1], e[k]) & wg::digramVerboden)
                    << w.tekst << ": " << eenheidCodes[e[k - 1]] << eenheidCodes[e[k]];
                if (k < 2) continue;
                // Units count here, not letters: "ck" followed by "s" is two consonants although
                // it has three letters.
                const bool drieMedeklinkers =
                    !wg::isKlinker(e[k - 2]) && !wg::isKlinker(e[k - 1]) && !wg::isKlinker(e[k]);
                // A "y" in front does not count as the first of three vowels, so y-a-e passes, but
                // a-y-e does not.
                const bool drieKlinkers = wg::isKlinker(e[k - 2]) && !wg::isWisselKlinker(e[k - 2]) &&
                                          wg::isKlinker(e[k - 1]) && wg::isKlinker(e[k]);
                ASSERT_FALSE(drieMedeklinkers) << w.tekst;
                ASSERT_FALSE(drieKlinkers) << w.tekst;
            }
            // No word starts with a unit that may not begin a syllable.
            ASSERT_FALSE(wg::magNietBeginnen(e[0])) << w.tekst;
        }
    }
    EXPECT_EQ(woorden, 1200);
}

TEST(UitspreekbaarWoord, NumeralsGoIntoShortSyllablesAndOneDigitSyllablesAreSpelled) {
    wg::zetVastZaad(12);
    // These record that both cases really turned up; without them the test could pass on words
    // that never had a digit in such a place.
    bool gespeld = false, inDriegreep = false;
    for (int i = 0; i < 400; ++i) {
        const Woord w = maakWoord(5 + i % 12, wg::klasseKleineLetters | wg::klasseCijfers);
        ASSERT_EQ(w.lengte, 5 + i % 12);
        // The position in the plain text. It moves separately from the hyphenated text because a
        // spelled digit is one character there: for "7ab" and "SEVEN-ab" it goes from 0 to 1 to 3.
        std::size_t plaats = 0;
        for (const auto& deel : splits(w.afgebroken)) {
            const auto naam = cijferNamen.find(deel);
            if (naam != cijferNamen.end()) {
                ASSERT_EQ(w.tekst[plaats], naam->second) << w.tekst << " / " << w.afgebroken;
                plaats += 1;
                gespeld = true;
                continue;
            }
            ASSERT_EQ(w.tekst.substr(plaats, deel.size()), deel) << w.tekst << " / " << w.afgebroken;
            for (std::size_t k = 0; k < deel.size(); ++k) {
                if (!std::isdigit(static_cast<unsigned char>(deel[k]))) continue;
                // Only the second character of a syllable of two or three.
                ASSERT_TRUE(k == 1 && deel.size() <= 3) << w.afgebroken;
                if (deel.size() == 3) inDriegreep = true;
            }
            plaats += deel.size();
        }
        // Every character of the plain text must belong to some syllable.
        ASSERT_EQ(plaats, w.tekst.size());
    }
    EXPECT_TRUE(gespeld);
    EXPECT_TRUE(inDriegreep);
}

TEST(UitspreekbaarWoord, SpecialSymbolsStayInShortSyllables) {
    wg::zetVastZaad(13);
    // All 32 punctuation characters of ASCII; the space is not among them.
    const std::string speciaal = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    int gezien = 0;
    for (int i = 0; i < 300; ++i) {
        const Woord w = maakWoord(8, wg::klasseKleineLetters | wg::klasseSpeciaal);
        ASSERT_EQ(w.lengte, 8);
        std::string uitEenheden;
        // The units still spell the letters from before any substitution, so each place where the
        // text differs from them holds a symbol.
        for (auto e : w.eenheden) uitEenheden += eenheidCodes[e];
        // A symbol takes the place of exactly one letter. The loop below relies on this when it
        // uses one index for both texts.
        ASSERT_EQ(uitEenheden.size(), w.tekst.size());
        for (std::size_t k = 0; k < w.tekst.size(); ++k) {
            if (w.tekst[k] == uitEenheden[k]) continue;
            ASSERT_NE(speciaal.find(w.tekst[k]), std::string::npos) << w.tekst;
            ++gezien;
        }
        // The digit class was not asked for, so no digit may appear.
        ASSERT_EQ(w.afgebroken.find_first_of("0123456789"), std::string::npos);
    }
    EXPECT_GT(gezien, 100);
}

TEST(UitspreekbaarWoord, CapitalsOnlyStartSyllablesWithoutASubstitution) {
    wg::zetVastZaad(14);
    std::set<char> hoofdletters;
    for (int i = 0; i < 600; ++i) {
        const Woord w =
            maakWoord(6 + i % 10, wg::klasseKleineLetters | wg::klasseHoofdletters | wg::klasseCijfers);
        for (const auto& deel : splits(w.afgebroken)) {
            // A spelled digit is all capitals and would break the rule below, so it is passed
            // over.
            if (cijferNamen.count(deel)) continue;
            // Looked up for the whole syllable, since a digit further on also forbids the capital:
            // "Ba" may occur, "B3a" and "bA" may not.
            const bool metCijfer = deel.find_first_of("0123456789") != std::string::npos;
            for (std::size_t k = 0; k < deel.size(); ++k) {
                if (!std::isupper(static_cast<unsigned char>(deel[k]))) continue;
                ASSERT_EQ(k, 0u) << w.afgebroken;
                ASSERT_FALSE(metCijfer) << w.afgebroken;
                hoofdletters.insert(deel[k]);
            }
        }
    }
    EXPECT_TRUE(hoofdletters.count('Y'));
    EXPECT_GT(hoofdletters.size(), 15u);
}

TEST(UitspreekbaarWoord, AFixedSeedReproducesTheWordsWhateverCameBefore) {
    const auto reeks = [] {
        std::vector<std::string> woorden;
        for (int i = 0; i < 30; ++i) {
            // 15 is all four classes together, so letters, capitals, digits and symbols must all
            // be reproduced.
            const Woord w = maakWoord(4 + i % 9, 15);
            woorden.push_back(w.tekst + " " + w.afgebroken);
        }
        return woorden;
    };
    wg::zetVastZaad(15);
    const auto eerste = reeks();
    // Syllables made directly may leave units waiting for the next one;
    // a fixed seed starts from a clean state all the same.
    char greep[32];
    std::uint16_t eenheden[32], laatste = 0;
    // The syllables themselves are not used; the calls only disturb the generator's state before
    // it is seeded again.
    for (int i = 0; i < 50; ++i) wg::maakLettergreep(greep, 20, eenheden, &laatste);
    wg::zetVastZaad(15);
    EXPECT_EQ(reeks(), eerste);
    // Without a new seed the sequence goes on, so the match above came from seeding and not from a
    // generator that repeats itself.
    EXPECT_NE(reeks(), eerste);
}

TEST(Lettergreep, FitsItsRoomEvenWhenUnitsWereHandedOn) {
    wg::zetVastZaad(16);
    for (int i = 0; i < 2000; ++i) {
        char greep[32];
        std::uint16_t eenheden[32], laatste = 0;
        wg::maakLettergreep(greep, 12, eenheden, &laatste);
        std::string tekst;
        // laatste is the index of the last unit, not a count, hence the <=.
        for (int k = 0; k <= laatste; ++k) tekst += eenheidCodes[eenheden[k]];
        ASSERT_EQ(tekst, greep);
        ASSERT_LE(std::strlen(greep), 12u);
        // A one-character room right after: whatever the previous syllable
        // handed on, the result fits (the buffer is exactly 2 bytes).
        std::vector<char> klein(2);
        std::uint16_t eenEenheid[2];
        wg::maakLettergreep(klein.data(), 1, eenEenheid, &laatste);
        // Index 0 means exactly one unit, and with room for one character it cannot be a
        // two-letter one such as "ch".
        ASSERT_EQ(laatste, 0);
        ASSERT_EQ(std::strlen(klein.data()), 1u);
    }
}
