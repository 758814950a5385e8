// The pronounceable generator's rule tables after FIPS PUB 181: the 34
// units with their flags, the digram table of every ordered unit pair and
// the random-unit tables. Shared by the generator and its tests.
#pragma once

#include <cstdint>

namespace WachtwoordGenerator {

constexpr int aantalEenheden = 34;

// Unit flags.
constexpr std::uint16_t nietBijBegin = 8;       // may not start a syllable
constexpr std::uint16_t geenEindSplitsing = 4;  // no final split
constexpr std::uint16_t klinker = 2;            // vowel
constexpr std::uint16_t wisselKlinker = 1;      // alternate vowel

// Digram flags.
constexpr std::int32_t digramBegin = 128;
constexpr std::int32_t digramNietBegin = 64;
constexpr std::int32_t digramBreek = 32;
constexpr std::int32_t digramPrefix = 16;
constexpr std::int32_t digramVerboden = 8;  // illegal pair
constexpr std::int32_t digramSuffix = 4;
constexpr std::int32_t digramEinde = 2;
constexpr std::int32_t digramNietEinde = 1;

struct Eenheid {
    const char* code;     // one or two lower-case letters
    std::uint16_t vlaggen;
};

// Units in the standard's order: a b c d e f g h i j k l m n o p r s t u v
// w x y z ch gh ph rh sh th wh qu ck (there is no unit q).
extern const Eenheid eenheden[aantalEenheden];

// Flag word of the pair (first, second); row = first unit.
extern const std::int32_t digrammen[aantalEenheden][aantalEenheden];

// Every unit index as often as the standard's frequency table says,
// ascending, and the vowel table a a e e e i i o o u u y.
constexpr int aantalWillekeurigeEenheden = 210;
constexpr int aantalWillekeurigeKlinkers = 12;
extern const std::uint16_t willekeurigeEenheden[aantalWillekeurigeEenheden];
extern const std::uint16_t willekeurigeKlinkers[aantalWillekeurigeKlinkers];

inline bool isKlinker(std::uint16_t e) { return (eenheden[e].vlaggen & klinker) != 0; }
inline bool isWisselKlinker(std::uint16_t e) { return (eenheden[e].vlaggen & wisselKlinker) != 0; }
inline bool heeftGeenEindSplitsing(std::uint16_t e) { return (eenheden[e].vlaggen & geenEindSplitsing) != 0; }
inline bool magNietBeginnen(std::uint16_t e) { return (eenheden[e].vlaggen & nietBijBegin) != 0; }
inline std::int32_t digram(std::uint16_t eerste, std::uint16_t tweede) { return digrammen[eerste][tweede]; }

}  // namespace WachtwoordGenerator
