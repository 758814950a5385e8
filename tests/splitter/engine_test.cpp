// The splitter's block engine: block orders, byte scrambling, CRC array,
// sizes and the parameters derived from the master password.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "desktop/h/desktopVeiligheid.h"
#include "desktop/support/aftelTeller.h"
#include "desktop/support/berekenCRC32.h"
#include "desktop/support/drieStandVlag.h"
#include "desktop/support/heenEnWeerTeller.h"
#include "desktop/support/tekstBuffer.h"

namespace {

VersnipperaarInstellingen maakInstellingen(int volgorde, uint16_t periode = 5, uint32_t a = 0x12345678u,
                                           uint32_t b = 0x9ABCDEF1u, uint16_t keten = 0x00C3) {
    VersnipperaarInstellingen inst;
    inst.blokVolgorde = volgorde;
    inst.woordA = a;
    inst.woordB = b;
    inst.ketenWaarde = keten;
    inst.periode = periode;
    return inst;
}

std::vector<unsigned char> willekeurig(size_t lengte, unsigned zaad) {
    std::mt19937 gen(zaad);
    std::vector<unsigned char> v(lengte);
    for (auto& b : v) b = static_cast<unsigned char>(gen());
    return v;
}

TekstBuffer buffer(const std::vector<unsigned char>& bytes) {
    TekstBuffer b(bytes.size(), 1);
    if (!bytes.empty()) std::memcpy(b.geefData(), bytes.data(), bytes.size());
    return b;
}

std::vector<unsigned char> bytesVan(const TekstBuffer& b, size_t lengte) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.geefData());
    return std::vector<unsigned char>(p, p + lengte);
}

// The scrambling of one block exactly as the counters describe it, written
// out byte by byte with fresh counters for the block.
void referentieVersnipper(const VersnipperaarInstellingen& inst, unsigned char* blok) {
    HeenEnWeerTeller index(3);
    for (int j = 0; j < 16; ++j) {
        const int l = index.volgende();
        const unsigned char b = blok[j];
        const unsigned char gewisseld = static_cast<unsigned char>(((b & 0x55) << 1) | ((b & 0xAA) >> 1));
        blok[j] = gewisseld ^ static_cast<unsigned char>(inst.woordA >> (8 * l));
    }
    unsigned char vorige = static_cast<unsigned char>(inst.ketenWaarde & 255);
    DrieStandVlag teken(false, false);
    AftelTeller tikker(inst.periode, true, 1);
    for (int j = 0; j < 16; ++j) {
        if (tikker.tik()) teken.wissel();
        const unsigned char c = blok[j];
        blok[j] = static_cast<unsigned char>(teken.geefStand() == 1 ? c + vorige : c - vorige);
        vorige = c;
    }
}

}  // namespace

// Which source block every fragmented block holds, for five blocks.
TEST(VersnipperaarMotor, EveryBlockOrderPlacesTheBlocksAsSpecifiedAndRestoresThem) {
    const std::vector<std::vector<int>> verwacht = {
        {4, 3, 2, 1, 0},  // reversed
        {4, 0, 3, 1, 2},  // from both ends, the last first
        {1, 0, 3, 2, 4},  // neighbouring pairs swapped, the odd last in place
        {2, 3, 1, 4, 0},  // from both ends into the reversed positions
    };
    const std::vector<unsigned char> invoer = willekeurig(5 * 16, 1);
    for (int volgorde = 0; volgorde < 4; ++volgorde) {
        SCOPED_TRACE(volgorde);
        Versnipperaar motor(maakInstellingen(volgorde));
        const TekstBuffer in = buffer(invoer);
        TekstBuffer uit(motor.geefVersnipperdeGrootte(in), 1);
        ASSERT_EQ(motor.versnipperBlokken(in, uit), 0);
        const unsigned char* fragment = reinterpret_cast<const unsigned char*>(uit.geefData());
        for (int j = 0; j < 5; ++j) {
            unsigned char blok[16];
            motor.herstelBlok(fragment + 16 * j, 16, blok);
            EXPECT_EQ(0, std::memcmp(blok, invoer.data() + 16 * verwacht[volgorde][j], 16)) << "block " << j;
        }
        EXPECT_EQ(bytesVan(uit, 80 + 48).back(), 0);
    }
}

TEST(VersnipperaarMotor, SplitAndRestoreAreInverseForEveryOrderAndBlockCount) {
    for (int volgorde = 0; volgorde < 4; ++volgorde) {
        Versnipperaar motor(maakInstellingen(volgorde, uint16_t(volgorde * 7)));
        for (size_t lengte : {1u, 16u, 17u, 32u, 33u, 48u, 64u, 65u, 80u, 1000u}) {
            SCOPED_TRACE(testing::Message() << "order " << volgorde << " length " << lengte);
            const std::vector<unsigned char> invoer = willekeurig(lengte, unsigned(lengte));
            const TekstBuffer in = buffer(invoer);
            TekstBuffer fragment(motor.geefVersnipperdeGrootte(in), 1);
            ASSERT_EQ(motor.versnipperBlokken(in, fragment), 0);
            TekstBuffer hersteld(motor.geefHersteldeGrootte(fragment), 1);
            ASSERT_EQ(hersteld.geefCapaciteit(), (lengte + 15) / 16 * 16);
            ASSERT_EQ(motor.voegSamen(fragment, hersteld), 0);
            std::vector<unsigned char> verwacht = invoer;
            verwacht.resize(hersteld.geefCapaciteit(), 0);  // the last block is padded with zeros
            EXPECT_EQ(bytesVan(hersteld, verwacht.size()), verwacht);
        }
    }
}

TEST(VersnipperaarMotor, ByteScramblingFollowsTheCountersForEveryPeriod) {
    for (uint16_t periode : {0, 1, 2, 3, 5, 16, 17, 28}) {
        SCOPED_TRACE(periode);
        const VersnipperaarInstellingen inst = maakInstellingen(0, periode, 0xA1B2C3D4u, 1, 0x1F7E);
        Versnipperaar motor(inst);
        for (unsigned zaad = 0; zaad < 4; ++zaad) {
            std::vector<unsigned char> blok = willekeurig(16, zaad + periode * 10);
            unsigned char uit[16];
            motor.versnipperBlok(blok.data(), 16, uit);
            unsigned char terug[16];
            motor.herstelBlok(uit, 16, terug);
            EXPECT_EQ(0, std::memcmp(terug, blok.data(), 16));
            referentieVersnipper(inst, blok.data());
            EXPECT_EQ(0, std::memcmp(uit, blok.data(), 16));
        }
    }
}

TEST(VersnipperaarMotor, SizesAndRefusals) {
    Versnipperaar motor(maakInstellingen(1));
    const TekstBuffer zeventien = buffer(willekeurig(17, 3));
    EXPECT_EQ(motor.geefAantalBlokken(zeventien), 2u);
    EXPECT_EQ(motor.geefVersnipperdeGrootte(zeventien), 80u);

    // A fragmented buffer of the wrong size is refused before any byte changes.
    TekstBuffer teKlein(64, 1);
    EXPECT_EQ(motor.versnipperBlokken(zeventien, teKlein), 2);
    EXPECT_EQ(bytesVan(teKlein, 64), std::vector<unsigned char>(64, 0));

    // An empty input places no block and leaves the buffer zero.
    const TekstBuffer leeg(0, 1);
    TekstBuffer leegFragment(motor.geefVersnipperdeGrootte(leeg), 1);
    ASSERT_EQ(leegFragment.geefCapaciteit(), 48u);
    EXPECT_EQ(motor.versnipperBlokken(leeg, leegFragment), 5);
    EXPECT_EQ(bytesVan(leegFragment, 48), std::vector<unsigned char>(48, 0));

    // Fewer than four blocks give nothing to restore; a wrong restored size is refused.
    TekstBuffer drieBlokken(48, 1);
    TekstBuffer niets(0, 1);
    EXPECT_EQ(motor.voegSamen(drieBlokken, niets), 5);
    TekstBuffer fragment(80, 1);
    ASSERT_EQ(motor.versnipperBlokken(zeventien, fragment), 0);
    TekstBuffer verkeerd(16, 1);
    EXPECT_EQ(motor.voegSamen(fragment, verkeerd), 2);

    // A block order outside 0-3 places nothing.
    Versnipperaar onbekend(maakInstellingen(4));
    TekstBuffer fragment2(80, 1);
    EXPECT_EQ(onbekend.versnipperBlokken(zeventien, fragment2), 5);
}

TEST(VersnipperaarMotor, CrcArrayGivesTheTrueLengthAndCatchesChanges) {
    Versnipperaar motor(maakInstellingen(3));
    for (size_t lengte : {1u, 15u, 16u, 17u, 32u, 47u, 48u, 49u}) {
        SCOPED_TRACE(lengte);
        std::vector<unsigned char> invoer = willekeurig(lengte, unsigned(lengte) + 100);
        invoer.back() = 0;  // a zero last byte must still count
        const TekstBuffer in = buffer(invoer);
        const uint64_t n = motor.geefAantalBlokken(in);
        TekstBuffer crc(n, 4);
        ASSERT_EQ(motor.berekenCRC(in, crc), 0);
        TekstBuffer fragment(motor.geefVersnipperdeGrootte(in), 1);
        ASSERT_EQ(motor.versnipperBlokken(in, fragment), 0);
        TekstBuffer hersteld(motor.geefHersteldeGrootte(fragment), 1);
        ASSERT_EQ(motor.voegSamen(fragment, hersteld), 0);

        TekstBuffer kopie(n, 4);
        std::memcpy(kopie.geefData(), crc.geefData(), 4 * n);
        ASSERT_EQ(motor.controleerCRC(hersteld, kopie), 0);
        EXPECT_EQ(motor.geefWareGrootte(fragment), lengte);
        EXPECT_EQ(motor.geefRestLengte(), lengte % 16 == 0 ? 16u : lengte % 16);

        // One changed byte anywhere in the restored data is a mismatch.
        reinterpret_cast<unsigned char*>(hersteld.geefData())[lengte / 2] ^= 0x40;
        std::memcpy(kopie.geefData(), crc.geefData(), 4 * n);
        EXPECT_EQ(motor.controleerCRC(hersteld, kopie), 2);
    }
}

TEST(VersnipperaarMotor, CrcArrayIsScrambledAndCheckedForItsCount) {
    Versnipperaar motor(maakInstellingen(0));
    const std::vector<unsigned char> invoer = willekeurig(32, 9);
    const TekstBuffer in = buffer(invoer);
    TekstBuffer crc(2, 4);
    ASSERT_EQ(crc.geefCapaciteit(), 8u);
    ASSERT_EQ(motor.berekenCRC(in, crc), 0);
    // Not the plain little-endian CRC values.
    const uint32_t eerste = berekenCRC32(invoer.data(), 16);
    unsigned char plat[4] = {static_cast<unsigned char>(eerste), static_cast<unsigned char>(eerste >> 8),
                             static_cast<unsigned char>(eerste >> 16), static_cast<unsigned char>(eerste >> 24)};
    EXPECT_NE(0, std::memcmp(plat, crc.geefData(), 4));

    TekstBuffer verkeerdeGrootte(3, 4);
    EXPECT_EQ(motor.berekenCRC(in, verkeerdeGrootte), 2);
    TekstBuffer hersteld(32, 1);
    std::memcpy(hersteld.geefData(), invoer.data(), 32);
    TekstBuffer eenTeVeel(3, 4);
    EXPECT_EQ(motor.controleerCRC(hersteld, eenTeVeel), 2);
}

TEST(VersnipperaarParameters, DerivedFromTheWholePasswordAndStable) {
    const VersnipperaarInstellingen a("correct horse battery staple");
    const VersnipperaarInstellingen b("correct horse battery staple");
    const VersnipperaarInstellingen c("correct horse battery stable");  // same first 7 characters
    EXPECT_EQ(a.woordA, b.woordA);
    EXPECT_EQ(a.woordB, b.woordB);
    EXPECT_EQ(a.ketenWaarde, b.ketenWaarde);
    EXPECT_EQ(a.periode, b.periode);
    EXPECT_EQ(a.blokVolgorde, b.blokVolgorde);
    EXPECT_NE(a.woordA, c.woordA);
    EXPECT_NE(a.woordB, c.woordB);

    // Files protected by one release must restore with the next: the
    // derivation is part of the file format.
    EXPECT_EQ(a.woordA, 0x0E64E7E7u);
    EXPECT_EQ(a.woordB, 0xAC82E129u);
    EXPECT_EQ(a.ketenWaarde, 0x0CD5);
    EXPECT_EQ(a.periode, 0);
    EXPECT_EQ(a.blokVolgorde, 3);

    for (const wxString& wachtwoord : {wxString(), wxString("x"), wxString::FromUTF8("wachtwoord-é€")}) {
        const VersnipperaarInstellingen p(wachtwoord);
        EXPECT_NE(p.woordA, 0u);
        EXPECT_NE(p.woordB, 0u);
        EXPECT_GE(p.blokVolgorde, 0);
        EXPECT_LE(p.blokVolgorde, 3);
        EXPECT_LT(p.periode, VersnipperaarInstellingen::periodeGrens);
        EXPECT_EQ(p.blokGrootte, 16);
        for (uint32_t r : p.gereserveerd) EXPECT_EQ(r, 0u);
    }
}

TEST(VersnipperaarParameters, ZeroWordsNeverReachTheScrambler) {
    // A zero word would once have been replaced by a random value, which
    // made the file unrestorable in another process.
    Versnipperaar eerste(maakInstellingen(0, 3, 0, 0));
    Versnipperaar tweede(maakInstellingen(0, 3, 0, 0));
    const TekstBuffer in = buffer(willekeurig(40, 5));
    TekstBuffer f1(eerste.geefVersnipperdeGrootte(in), 1), f2(tweede.geefVersnipperdeGrootte(in), 1);
    TekstBuffer c1(3, 4), c2(3, 4);
    ASSERT_EQ(eerste.versnipperBlokken(in, f1), 0);
    ASSERT_EQ(tweede.versnipperBlokken(in, f2), 0);
    ASSERT_EQ(eerste.berekenCRC(in, c1), 0);
    ASSERT_EQ(tweede.berekenCRC(in, c2), 0);
    EXPECT_EQ(bytesVan(f1, 96), bytesVan(f2, 96));
    EXPECT_EQ(bytesVan(c1, 12), bytesVan(c2, 12));
}
