// Password generator engine: pronounceable words after FIPS PUB 181 and
// random passwords over chosen character classes, both drawing from one
// ANSI X9.17 random source over CAST-128.
//
// Free functions in a plain procedural style: texts are zero-terminated
// byte strings in buffers owned by the caller, failure is -1, and the
// engine's state (random source, units carried between syllables) lives in
// module statics. Not reentrant: call it from the GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace WachtwoordGenerator {

// Character classes; a set of classes is their sum.
constexpr int klasseCijfers = 1;        // numerals
constexpr int klasseSpeciaal = 2;       // special symbols
constexpr int klasseHoofdletters = 4;   // capitals
constexpr int klasseKleineLetters = 8;  // lower-case letters
constexpr int klasseUitgesloten = 16;   // marks a symbol as excluded

// ---- Random source --------------------------------------------------------

// Seeds the random source for a new series of passwords. A fresh cipher key
// and state are taken from the system's cryptographic random generator on
// every call; the seed (the caller's current time) is mixed into the state.
// Returns 0, or -1 when the system generator cannot be read (the previous
// state is kept then).
int zetZaad(std::uint32_t zaad);

// Seeds the random source reproducibly: key and state derive from the seed
// alone, the time vector is a counter instead of the processor clock, and
// the syllable state carried between words is cleared. The same seed gives
// the same sequence of numbers and passwords. For tests and benchmarks.
void zetVastZaad(std::uint32_t zaad);

// One step of the generator: a number from 0 to n - 1 (n at least 1; 0
// gives 0). An unseeded source seeds itself from the system generator; if
// that cannot be read, the library's exception is passed on (the password
// functions check this first and give -1 instead).
std::uint32_t geefWillekeurigGetal(std::uint32_t n);

// CAST-128 (RFC 2144) on one 8-byte block. zetSleutel takes keys of 11 to
// 16 bytes (zero-padded to 16, 16 rounds): 0, or -1 for any other length
// (the 12-round short keys are not supported) with the key left unchanged.
// versleutelBlok encrypts one block under that key: 0, or -1 without a key.
int zetSleutel(const std::uint8_t* sleutel, std::size_t lengte);
int versleutelBlok(const std::uint8_t invoer[8], std::uint8_t uitvoer[8]);

// ---- Random passwords -----------------------------------------------------

// A password of min to max characters (length drawn at random), each the
// symbol of the chosen classes with the highest random weight in
// 1 ... 20000, the first on a tie. The buffer must hold max + 1 bytes.
// Returns the length, or -1 (nothing written) when min or max lies outside
// 1 ... 255 or max < min. Classes 0 give a password of the letter a only.
int maakWillekeurigWachtwoord(char* buffer, std::int32_t min, std::int32_t max, int klassen);

// Writes one symbol of the given classes, chosen by the same weighting.
// Returns 0 (-1 only when the random source cannot be seeded).
int geefWillekeurigSymbool(char* symbool, int klassen);

// 1 when the byte is a symbol of the table marked excluded, else 0.
int isUitgeslotenSymbool(char symbool);

// ---- Pronounceable passwords ----------------------------------------------

// Parses a mode text of at most 4 letters: c/C capitals (4), l/L lower case
// (8), n/N numerals (1), s/S special symbols (2); a capital letter also
// adds the class to the required mask. 0 with paar = {classes, required
// mask}; -1 with paar untouched for a longer text or any other byte.
int leesModus(const char* modus, std::int32_t paar[2]);

// A pronounceable password of min to max characters (length drawn at
// random) and its hyphenated form (syllables joined by "-", a syllable of
// one digit or special symbol spelled by its name, e.g. "SEVEN").
// Buffers: woord max + 1 bytes, afgebroken 18 * max bytes.
// Returns the length; 0 with both texts empty for max 0; -1 when max < min,
// min or max is 256 or more, or work storage cannot be allocated.
int maakUitspreekbaarWachtwoord(char* woord, char* afgebroken, std::uint16_t min,
                                std::uint16_t max, int klassen);

// A pronounceable word of exactly n characters (buffers as above, for n).
// Returns n, or -1 when work storage cannot be allocated. When eenheden is
// given it receives the word's unit indexes (see eenheden.h), for checks.
int maakUitspreekbaarWoord(char* woord, char* afgebroken, std::uint16_t n, int klassen,
                           std::vector<std::uint16_t>* eenheden = nullptr);

// One syllable of at most `resterend` characters after FIPS PUB 181's
// syllable rules. Writes its text into lettergreep (resterend + 1 bytes)
// and its unit indexes into eenheden (resterend + 1 entries), sets
// laatsteIndex to the index of its last unit and returns lettergreep.
// resterend must be at least 1. A unit or pair that the rules move to the
// next syllable is kept for the next call.
char* maakLettergreep(char* lettergreep, std::uint16_t resterend, std::uint16_t* eenheden,
                      std::uint16_t* laatsteIndex);

// 0 when the password holds at least one symbol of every class in the
// mask (a mask of 0 always gives 0), 1 when a class is missing.
int controleerKlassen(const char* wachtwoord, int masker);

}  // namespace WachtwoordGenerator
