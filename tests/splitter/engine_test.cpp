// The splitter's block engine: block orders, byte scrambling, CRC array,
// sizes and the parameters derived from the master password.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "desktop/h/desktopVeiligheid.h"
#include "desktop/support/aftelTeller.h"
#include "desktop/support/berekenCRC32.h"
#include "desktop/support/drieStandVlag.h"
#include "desktop/support/heenEnWeerTeller.h"
#include "desktop/support/tekstBuffer.h"

namespace {

// Sets five fields and leaves the others as the default constructor made them. Every test that
// calls this twice with the same arguments relies on getting two engines that give the same bytes.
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

// The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes on every platform
// and a failure can be repeated. The cast keeps the low 8 bits of each 32-bit draw.
std::vector<unsigned char> willekeurig(size_t lengte, unsigned zaad) {
    std::mt19937 gen(zaad);
    std::vector<unsigned char> v(lengte);
    for (auto& b : v) b = static_cast<unsigned char>(gen());
    return v;
}

TekstBuffer buffer(const std::vector<unsigned char>& bytes) {
    // The arguments are a count and an element size, and the capacity is their product: (2, 4)
    // further down has capacity 8. With element size 1 the count is the number of bytes.
    TekstBuffer b(bytes.size(), 1);
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(b.geefData(), bytes.data(), bytes.size());
    return b;
}

// Copies without checking the bounds, so lengte must not exceed the capacity of the buffer.
std::vector<unsigned char> bytesVan(const TekstBuffer& b, size_t lengte) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.geefData());
    return std::vector<unsigned char>(p, p + lengte);
}

// The scrambling of one block exactly as the counters describe it, written
// out byte by byte with fresh counters for the block.
void referentieVersnipper(const VersnipperaarInstellingen& inst, unsigned char* blok) {
    HeenEnWeerTeller index(3);
    for (int j = 0; j < 16; ++j) {
        // The value selects a byte of woordA through the shift by 8 * l, so it has to stay within
        // 0 to 3; a shift of 32 or more on a 32-bit word is undefined.
        const int l = index.volgende();
        const unsigned char b = blok[j];
        // Swaps the two bits of every neighbouring pair: 0xB4 (10 11 01 00) becomes 0x78 (01 11 10
        // 00). Doing it twice gives the byte back, so the restore can use the same step after
        // undoing the XOR.
        const unsigned char gewisseld = static_cast<unsigned char>(((b & 0x55) << 1) | ((b & 0xAA) >> 1));
        blok[j] = gewisseld ^ static_cast<unsigned char>(inst.woordA >> (8 * l));
    }
    // The second pass chains the bytes, starting from the low byte of ketenWaarde alone: 0x1F7E
    // starts the chain with 0x7E. It works on the finished output of the first pass, so the two
    // loops can't change places.
    unsigned char vorige = static_cast<unsigned char>(inst.ketenWaarde & 255);
    DrieStandVlag teken(false, false);
    AftelTeller tikker(inst.periode, true, 1);
    for (int j = 0; j < 16; ++j) {
        // The sign is updated before byte j is used, so a tick at j already counts for that byte.
        if (tikker.tik()) teken.wissel();
        const unsigned char c = blok[j];
        // The sum or difference wraps modulo 256. With vorige 0xC3 and c 0x50, adding gives 0x113,
        // stored as 0x13.
        blok[j] = static_cast<unsigned char>(teken.geefStand() == 1 ? c + vorige : c - vorige);
        // The chain carries the byte as it was before this step, not the one just stored. A
        // restore therefore has to recover each byte first and then use it for the next one.
        vorige = c;
    }
}

}  // namespace

// Which source block every fragmented block holds, for five blocks.
TEST(VersnipperaarMotor, EveryBlockOrderPlacesTheBlocksAsSpecifiedAndRestoresThem) {
    // Indexed as verwacht[order][place in the fragment], giving the number of the source block.
    // Five is odd, so the block left over in the middle or at the end is covered as well.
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
        // Five blocks of 16 bytes and a gap of 48 bytes make 128.
        TekstBuffer uit(motor.geefVersnipperdeGrootte(in), 1);
        ASSERT_EQ(motor.versnipperBlokken(in, uit), 0);
        const unsigned char* fragment = reinterpret_cast<const unsigned char*>(uit.geefData());
        for (int j = 0; j < 5; ++j) {
            unsigned char blok[16];
            // herstelBlok undoes the byte scrambling of one block and knows nothing of its place,
            // so the comparison after it tests the block order by itself.
            motor.herstelBlok(fragment + 16 * j, 16, blok);
            EXPECT_EQ(0, std::memcmp(blok, invoer.data() + 16 * verwacht[volgorde][j], 16)) << "block " << j;
        }
        EXPECT_EQ(bytesVan(uit, 80 + 48).back(), 0);
    }
}

TEST(VersnipperaarMotor, SplitAndRestoreAreInverseForEveryOrderAndBlockCount) {
    for (int volgorde = 0; volgorde < 4; ++volgorde) {
        // The periods become 0, 7, 14 and 21, so each order also runs with another sign pattern.
        Versnipperaar motor(maakInstellingen(volgorde, uint16_t(volgorde * 7)));
        // Lengths on and just past block boundaries, giving 1, 2, 3, 4, 5 and 63 blocks; 1000
        // bytes end in a half-filled block.
        for (size_t lengte : {1u, 16u, 17u, 32u, 33u, 48u, 64u, 65u, 80u, 1000u}) {
            SCOPED_TRACE(testing::Message() << "order " << volgorde << " length " << lengte);
            const std::vector<unsigned char> invoer = willekeurig(lengte, unsigned(lengte));
            const TekstBuffer in = buffer(invoer);
            TekstBuffer fragment(motor.geefVersnipperdeGrootte(in), 1);
            ASSERT_EQ(motor.versnipperBlokken(in, fragment), 0);
            TekstBuffer hersteld(motor.geefHersteldeGrootte(fragment), 1);
            // The fragment holds whole blocks only, so its size leads back to the rounded length:
            // 17 bytes become a fragment of 80, and 80 - 48 gives 32, not 17. The true length
            // comes from the CRC data or the length record.
            ASSERT_EQ(hersteld.geefCapaciteit(), (lengte + 15) / 16 * 16);
            ASSERT_EQ(motor.voegSamen(fragment, hersteld), 0);
            std::vector<unsigned char> verwacht = invoer;
            verwacht.resize(hersteld.geefCapaciteit(), 0);  // the last block is padded with zeros
            EXPECT_EQ(bytesVan(hersteld, verwacht.size()), verwacht);
        }
    }
}

TEST(VersnipperaarMotor, ByteScramblingFollowsTheCountersForEveryPeriod) {
    // Includes a period of zero, and 16 and 17, which lie on and just past the length of a block.
    for (uint16_t periode : std::initializer_list<uint16_t>{0, 1, 2, 3, 5, 16, 17, 28}) {
        SCOPED_TRACE(periode);
        // The chaining value has a high byte that isn't zero, so an engine that used more than its
        // low byte would differ from the reference.
        const VersnipperaarInstellingen inst = maakInstellingen(0, periode, 0xA1B2C3D4u, 1, 0x1F7E);
        Versnipperaar motor(inst);
        for (unsigned zaad = 0; zaad < 4; ++zaad) {
            // Four seeds per period, spaced by ten, so no two runs of the same test share a block.
            std::vector<unsigned char> blok = willekeurig(16, zaad + periode * 10);
            unsigned char uit[16];
            motor.versnipperBlok(blok.data(), 16, uit);
            unsigned char terug[16];
            motor.herstelBlok(uit, 16, terug);
            EXPECT_EQ(0, std::memcmp(terug, blok.data(), 16));
            // Overwrites blok, so the comparison of the restored bytes with the input has to come
            // before this call.
            referentieVersnipper(inst, blok.data());
            EXPECT_EQ(0, std::memcmp(uit, blok.data(), 16));
        }
    }
}

TEST(VersnipperaarMotor, SizesAndRefusals) {
    Versnipperaar motor(maakInstellingen(1));
    const TekstBuffer zeventien = buffer(willekeurig(17, 3));
    EXPECT_EQ(motor.geefAantalBlokken(zeventien), 2u);
    // Two blocks of 16 bytes plus the gap of 48.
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
    // Zero is the size that belongs to a 48-byte fragment, so the result 5 comes from the lack of
    // blocks and not from a wrong size.
    TekstBuffer niets(0, 1);
    EXPECT_EQ(motor.voegSamen(drieBlokken, niets), 5);
    TekstBuffer fragment(80, 1);
    ASSERT_EQ(motor.versnipperBlokken(zeventien, fragment), 0);
    // The 80-byte fragment restores to 32 bytes; 16 is one block too few.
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
        // One CRC value of 4 bytes per block, the partly filled last block included.
        TekstBuffer crc(n, 4);
        ASSERT_EQ(motor.berekenCRC(in, crc), 0);
        TekstBuffer fragment(motor.geefVersnipperdeGrootte(in), 1);
        ASSERT_EQ(motor.versnipperBlokken(in, fragment), 0);
        TekstBuffer hersteld(motor.geefHersteldeGrootte(fragment), 1);
        ASSERT_EQ(motor.voegSamen(fragment, hersteld), 0);

        // The check gets a copy, so the bytes from berekenCRC stay available for the second check.
        TekstBuffer kopie(n, 4);
        std::memcpy(kopie.geefData(), crc.geefData(), 4 * n);
        ASSERT_EQ(motor.controleerCRC(hersteld, kopie), 0);
        // Asked after controleerCRC has succeeded; keep that order, because geefRestLengte takes
        // no argument and can only report what the engine kept from earlier calls.
        EXPECT_EQ(motor.geefWareGrootte(fragment), lengte);
        // A full last block counts as 16 and never as 0: length 32 gives 16, length 17 gives 1.
        EXPECT_EQ(motor.geefRestLengte(), lengte % 16 == 0 ? 16u : lengte % 16);

        // One changed byte anywhere in the restored data is a mismatch.
        reinterpret_cast<unsigned char*>(hersteld.geefData())[lengte / 2] ^= 0x40;
        // Starts again from the computed CRC bytes, whatever the first check left in kopie, so
        // that only the changed data byte can cause the mismatch.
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
    // The first CRC value written out low byte first, which is what the array would start with if
    // it weren't scrambled.
    unsigned char plat[4] = {static_cast<unsigned char>(eerste), static_cast<unsigned char>(eerste >> 8),
                             static_cast<unsigned char>(eerste >> 16), static_cast<unsigned char>(eerste >> 24)};
    EXPECT_NE(0, std::memcmp(plat, crc.geefData(), 4));

    // The input has two blocks, so an array for three values is refused, both when computing and
    // when checking.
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
    // Only the two 32-bit words are required to differ. The block order has just four possible
    // values, so two passwords can share it by chance.
    EXPECT_NE(a.woordA, c.woordA);
    EXPECT_NE(a.woordB, c.woordB);

    // Files protected by one release must restore with the next: the
    // derivation is part of the file format.
    EXPECT_EQ(a.woordA, 0x0E64E7E7u);
    EXPECT_EQ(a.woordB, 0xAC82E129u);
    EXPECT_EQ(a.ketenWaarde, 0x0CD5);
    EXPECT_EQ(a.periode, 0);
    EXPECT_EQ(a.blokVolgorde, 3);

    // The shortest input, a single character and text outside ASCII must all give parameters
    // within their ranges.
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
    // 40 bytes fill three blocks, so each fragment is 48 + 48 = 96 bytes and each CRC array 12.
    TekstBuffer f1(eerste.geefVersnipperdeGrootte(in), 1), f2(tweede.geefVersnipperdeGrootte(in), 1);
    TekstBuffer c1(3, 4), c2(3, 4);
    ASSERT_EQ(eerste.versnipperBlokken(in, f1), 0);
    ASSERT_EQ(tweede.versnipperBlokken(in, f2), 0);
    ASSERT_EQ(eerste.berekenCRC(in, c1), 0);
    ASSERT_EQ(tweede.berekenCRC(in, c2), 0);
    EXPECT_EQ(bytesVan(f1, 96), bytesVan(f2, 96));
    EXPECT_EQ(bytesVan(c1, 12), bytesVan(c2, 12));
}

// The block order as runs (what the streaming file layer uses) places every
// block exactly where the step-by-step order does.
TEST(VersnipperaarMotor, BlockRunsDescribeEveryOrder) {
    for (int volgorde = 0; volgorde < 4; ++volgorde) {
        for (uint64_t n = 1; n <= 40; ++n) {
            SCOPED_TRACE(testing::Message() << "order " << volgorde << " blocks " << n);
            // -1 marks a place that no block has reached yet. It exposes holes in the final
            // comparison and double use inside the loop.
            std::vector<int64_t> verwacht(n, -1), gevonden(n, -1);
            for (uint64_t i = 0; i < n; ++i) {
                uint64_t bron = 0, doel = 0;
                ASSERT_TRUE(Versnipperaar::blokPositie(volgorde, n, i, bron, doel));
                verwacht[doel] = int64_t(bron);
            }
            Versnipperaar::BlokReeks reeksen[Versnipperaar::maxBlokReeksen];
            const int aantal = Versnipperaar::geefBlokReeksen(volgorde, n, reeksen);
            for (int r = 0; r < aantal; ++r) {
                for (uint64_t t = 0; t < reeksen[r].aantal; ++t) {
                    // Signed arithmetic, because a run may walk backwards through the fragment or
                    // the source.
                    const int64_t f = reeksen[r].fragment + reeksen[r].fragmentStap * int64_t(t);
                    // These two must be ASSERTs: f is used as an index right after them.
                    ASSERT_GE(f, 0);
                    ASSERT_LT(f, int64_t(n));
                    EXPECT_EQ(gevonden[size_t(f)], -1) << "fragment " << f << " twice";
                    gevonden[size_t(f)] = reeksen[r].bron + reeksen[r].bronStap * int64_t(t);
                }
            }
            EXPECT_EQ(gevonden, verwacht);
        }
    }
    // An unknown order gives no runs at all, in line with versnipperBlokken, which places nothing
    // for order 4.
    Versnipperaar::BlokReeks reeksen[Versnipperaar::maxBlokReeksen];
    EXPECT_EQ(Versnipperaar::geefBlokReeksen(4, 10, reeksen), 0);
}

// The block series (vectorised where the processor allows) give the same
// bytes as the block-by-block transforms, forwards and backwards.
TEST(VersnipperaarMotor, BlockSeriesMatchSingleBlocks) {
    for (uint16_t periode : std::initializer_list<uint16_t>{0, 1, 2, 5, 16, 28}) {
        for (uint16_t keten : std::initializer_list<uint16_t>{0x0000, 0x00C3, 0x12FF}) {
            SCOPED_TRACE(testing::Message() << "period " << periode << " chaining " << keten);
            Versnipperaar motor(maakInstellingen(0, periode, 0xA1B2C3D4u + periode, 1, keten));
            // An odd count, so work done in groups of 2, 4, 8 or 16 blocks leaves a remainder: 37
            // is twice 16 plus 5.
            const size_t blokken = 37;
            const std::vector<unsigned char> invoer = willekeurig(16 * blokken, periode + keten);
            std::vector<unsigned char> verwacht(invoer.size()), reeks(invoer.size()), achteruit(invoer.size());
            for (size_t k = 0; k < blokken; ++k) motor.versnipperBlok(invoer.data() + 16 * k, 16, verwacht.data() + 16 * k);
            // The two numbers after the pointers are the distances in bytes between successive
            // blocks of the source and of the destination.
            motor.versnipperBlokReeks(invoer.data(), 16, reeks.data(), 16, blokken);
            EXPECT_EQ(reeks, verwacht);
            // Backwards through the source: the destination holds the blocks reversed.
            motor.versnipperBlokReeks(invoer.data() + 16 * (blokken - 1), -16, achteruit.data(), 16, blokken);
            // Destination block k holds source block 36 - k, so block 0 is compared with the last
            // one.
            for (size_t k = 0; k < blokken; ++k)
                EXPECT_EQ(0, std::memcmp(achteruit.data() + 16 * k, verwacht.data() + 16 * (blokken - 1 - k), 16));

            std::vector<unsigned char> terug(invoer.size()), enkel(16);
            motor.herstelBlokReeks(reeks.data(), 16, terug.data(), 16, blokken);
            EXPECT_EQ(terug, invoer);
            // A block from the middle of a series restores by itself, which shows that no chaining
            // runs from one block into the next.
            motor.herstelBlok(reeks.data() + 16 * 5, 16, enkel.data());
            EXPECT_EQ(0, std::memcmp(enkel.data(), invoer.data() + 16 * 5, 16));
            // In place, and from every other block.
            motor.herstelBlokReeks(reeks.data(), 16, reeks.data(), 16, blokken);
            EXPECT_EQ(reeks, invoer);
            // Every other block of 37 is 0, 2, up to 36, which makes 19 blocks.
            std::vector<unsigned char> om(16 * ((blokken + 1) / 2));
            // Reads from verwacht, since reeks was restored in place above and no longer holds
            // scrambled bytes.
            motor.herstelBlokReeks(verwacht.data(), 32, om.data(), 16, (blokken + 1) / 2);
            for (size_t k = 0; k < om.size() / 16; ++k)
                EXPECT_EQ(0, std::memcmp(om.data() + 16 * k, invoer.data() + 32 * k, 16));
        }
    }
}

TEST(VersnipperaarMotor, BlockCrcsAndCrcScramblingInPieces) {
    const std::vector<unsigned char> data = willekeurig(16 * 100, 77);
    std::vector<uint32_t> crcs(100);
    Versnipperaar::berekenBlokCRCs(data.data(), 100, crcs.data());
    for (size_t k = 0; k < 100; ++k) EXPECT_EQ(crcs[k], berekenCRC32(data.data() + 16 * k, 16)) << k;
    const unsigned char nullen[16] = {};
    uint32_t nul = 0;
    Versnipperaar::berekenBlokCRCs(nullen, 1, &nul);
    EXPECT_EQ(nul, berekenCRC32(nullen, 16));

    // Scrambling the CRC array in pieces from their offsets equals scrambling it whole.
    Versnipperaar motor(maakInstellingen(0));
    std::vector<unsigned char> heel = willekeurig(4 * 25, 78), stukken = heel;
    // Without a third argument the bytes count as the start of the array.
    motor.versleutelCRCBytes(heel.data(), heel.size());
    const std::vector<size_t> grenzen = {0, 4, 28, 52, 100};  // not all multiples of the key's cycle of six
    for (size_t i = 0; i + 1 < grenzen.size(); ++i)
        motor.versleutelCRCBytes(stukken.data() + grenzen[i], grenzen[i + 1] - grenzen[i], grenzen[i]);
    EXPECT_EQ(stukken, heel);
    // The tail goes first, at an offset that is no multiple of six (40 = 6 * 6 + 4). Each piece
    // depends on its offset alone, not on the pieces handled before it.
    motor.ontsleutelCRCBytes(stukken.data() + 40, stukken.size() - 40, 40);
    motor.ontsleutelCRCBytes(stukken.data(), 40, 0);
    EXPECT_EQ(stukken, willekeurig(4 * 25, 78));
}

TEST(VersnipperaarMotor, LengthRecordIsReadOnlyWhenSoundAndFitting) {
    unsigned char gat[Versnipperaar::gatGrootte];
    // Starts with a value that no case expects, so the test sees that leesLengteRecord writes to
    // it even when there is no record.
    uint64_t lengte = 99;
    std::memset(gat, 0, sizeof gat);
    EXPECT_EQ(Versnipperaar::leesLengteRecord(gat, 5, lengte), 1);  // an older file
    EXPECT_EQ(lengte, 0u);

    struct Geval {
        uint64_t geschreven, blokken;
        int verwacht;
    };
    // A length fits when rounding it up to whole blocks gives exactly the block count: 17 needs 2
    // and is accepted, while 33 needs 3 and 4 needs 1, so both are refused for 2 blocks. The large
    // pair does the same beyond 32 bits.
    for (const Geval& g : {Geval{1, 1, 0}, Geval{16, 1, 0}, Geval{17, 2, 0}, Geval{20, 2, 0}, Geval{32, 2, 0},
                           Geval{(uint64_t(1) << 40) + 4, (uint64_t(1) << 36) + 1, 0}, Geval{16, 2, 2},
                           Geval{33, 2, 2}, Geval{4, 2, 2}, Geval{20, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << g.geschreven << " in " << g.blokken << " blocks");
        Versnipperaar::schrijfLengteRecord(gat, g.geschreven);
        EXPECT_EQ(Versnipperaar::leesLengteRecord(gat, g.blokken, lengte), g.verwacht);
        // A refused record leaves 0 in lengte, never the length that was read.
        EXPECT_EQ(lengte, g.verwacht == 0 ? g.geschreven : 0u);
    }
    // Any damaged byte of the record or the zeros after it.
    for (size_t plaats : {size_t(0), size_t(7), size_t(8), size_t(11), size_t(12), size_t(47)}) {
        // Written afresh for every place, so just one bit is wrong at a time. Bytes 0 to 7 are the
        // length, 8 to 11 its CRC, and 12 to 47 must be zero.
        Versnipperaar::schrijfLengteRecord(gat, 20);
        gat[plaats] ^= 0x04;
        EXPECT_EQ(Versnipperaar::leesLengteRecord(gat, 2, lengte), 2) << plaats;
    }
}
