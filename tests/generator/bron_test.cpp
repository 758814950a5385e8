// The random source: CAST-128 against RFC 2144, reproducible fixed seeds,
// unpredictable system seeds, and the range of its numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "passwordgenerator/wachtwoordGenerator.h"

namespace wg = WachtwoordGenerator;

namespace {

std::vector<std::uint32_t> reeks(int aantal, std::uint32_t n = 1000000) {
    std::vector<std::uint32_t> getallen;
    for (int i = 0; i < aantal; ++i) getallen.push_back(wg::geefWillekeurigGetal(n));
    return getallen;
}

}  // namespace

TEST(Cast128, MatchesTheRfc2144TestVectorWithA128BitKey) {
    const std::uint8_t sleutel[16] = {0x01, 0x23, 0x45, 0x67, 0x12, 0x34, 0x56, 0x78,
                                      0x23, 0x45, 0x67, 0x89, 0x34, 0x56, 0x78, 0x9A};
    const std::uint8_t klaar[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const std::uint8_t verwacht[8] = {0x23, 0x8B, 0x4F, 0xE5, 0x84, 0x7E, 0x44, 0xB2};
    ASSERT_EQ(wg::zetSleutel(sleutel, sizeof sleutel), 0);
    std::uint8_t uit[8] = {};
    ASSERT_EQ(wg::versleutelBlok(klaar, uit), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(uit, uit + 8), std::vector<std::uint8_t>(verwacht, verwacht + 8));
}

TEST(Cast128, RefusesKeysItCannotScheduleAsTheRfcWants) {
    const std::uint8_t sleutel[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    // 12-round keys (up to 10 bytes) and keys above 16 bytes.
    for (std::size_t lengte : {0u, 5u, 10u, 17u}) EXPECT_EQ(wg::zetSleutel(sleutel, lengte), -1) << lengte;
    EXPECT_EQ(wg::zetSleutel(sleutel, 11), 0);
}

TEST(WillekeurigeBron, AFixedSeedGivesTheSameSequenceAndDifferentSeedsDiffer) {
    wg::zetVastZaad(12345);
    const auto eerste = reeks(64);
    wg::zetVastZaad(12345);
    EXPECT_EQ(reeks(64), eerste);
    wg::zetVastZaad(12346);
    EXPECT_NE(reeks(64), eerste);
    // The state advances: consecutive numbers are not one repeated value.
    EXPECT_GT(std::set<std::uint32_t>(eerste.begin(), eerste.end()).size(), 60u);
}

TEST(WillekeurigeBron, TheSameTimeSeedNeverGivesTheSameSequence) {
    // Seeding with the time only mixes it in: key and state come from the
    // system generator, so equal seeds give unrelated sequences.
    ASSERT_EQ(wg::zetZaad(1700000000u), 0);
    const auto eerste = reeks(16);
    ASSERT_EQ(wg::zetZaad(1700000000u), 0);
    EXPECT_NE(reeks(16), eerste);
    // And a system seed leaves the reproducible mode.
    wg::zetVastZaad(1700000000u);
    const auto vast = reeks(16);
    ASSERT_EQ(wg::zetZaad(1700000000u), 0);
    EXPECT_NE(reeks(16), vast);
}

TEST(WillekeurigeBron, NumbersStayBelowTheRangeAndCoverIt) {
    wg::zetVastZaad(99);
    for (std::uint32_t n : {1u, 2u, 7u, 210u, 20000u}) {
        std::set<std::uint32_t> gezien;
        for (int i = 0; i < 3000; ++i) {
            const std::uint32_t g = wg::geefWillekeurigGetal(n);
            ASSERT_LT(g, n);
            gezien.insert(g);
        }
        if (n <= 210) {
            EXPECT_EQ(gezien.size(), n) << n;
        }
    }
}
