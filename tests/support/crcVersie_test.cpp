// CRC-32, version words and the processor description.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "desktop/support/berekenCRC32.h"
#include "desktop/support/crc32Waarde.h"
#include "desktop/support/intelProcessor.h"
#include "desktop/support/simpelRTOS.h"
#include "desktop/support/tekstBuffer.h"
#include "desktop/support/versieNummer.h"

// The inputs are checked in two ways: fixed results first, then a comparison with zlib over
// generated bytes.
TEST(CRC32, KnownValuesAndZlibAgreement) {
    // A length of 0 gives 0, with a null pointer as well.
    EXPECT_EQ(berekenCRC32("", 0), 0u);
    EXPECT_EQ(berekenCRC32(nullptr, 0), 0u);
    EXPECT_EQ(berekenCRC32("abc", 3), 0x352441C2u);
    EXPECT_EQ(berekenCRC32("123456789", 9), 0xCBF43926u);

    // The fixed seed gives the same bytes in each run, so a failing length can be repeated.
    std::mt19937 gen(42);
    std::vector<unsigned char> data(4099);
    for (auto& b : data) b = static_cast<unsigned char>(gen());
    // The lengths lie on both sides of 16, and 4099 = 256 * 16 + 3, so tail bytes left after whole
    // blocks of 16 are covered too.
    for (size_t n : {1u, 15u, 16u, 17u, 4099u})
        EXPECT_EQ(berekenCRC32(data.data(), n), crc32(0L, data.data(), static_cast<uInt>(n))) << n;
}

TEST(CRC32, ValueOfABufferCoversItsWholeCapacity) {
    TekstBuffer b(wxString("abc"));  // "abc" and its NUL
    CRC32Waarde w(b);
    EXPECT_EQ(w.geefWaarde(), berekenCRC32("abc", 4));
    CRC32Waarde kopie;
    kopie.kopieer(w);
    EXPECT_TRUE(kopie.isGelijk(w));
    kopie.wis();
    EXPECT_EQ(kopie.geefWaarde(), 0u);
    // Clearing the copy must leave w as it was: two cleared values would both be 0.
    EXPECT_FALSE(kopie.isGelijk(w));
}

TEST(VersieNummer, PartsAndComparisons) {
    // Part i is byte i counted from the low end: 0x05, 0x00, 0x01 and 0x65, which is 'e'.
    const VersieNummer product(0x65010005u);  // 5.0.1.e
    const uint32_t delen[] = {5, 0, 1, 'e'};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(product.geefDeel(i), delen[i]) << i;
    // An index outside 0 to 3 gives 0.
    EXPECT_EQ(product.geefDeel(4), 0u);
    EXPECT_EQ(product.geefDeel(-1), 0u);

    auto versie = [](uint32_t major, uint32_t minor, uint32_t patch, char letter) {
        return VersieNummer(major | minor << 8 | patch << 16 | static_cast<uint32_t>(letter) << 24);
    };
    EXPECT_TRUE(versie(5, 0, 1, 'a').isMinstens(versie(5, 0, 0, 'z')));
    // The packed words cannot be compared as plain numbers, because the major part is the lowest
    // byte: 5.0.1.z is 0x7A010005 and 5.1.0.a is 0x61000105, yet the first is the older version.
    EXPECT_FALSE(versie(5, 0, 1, 'z').isMinstens(versie(5, 1, 0, 'a')));
    // The letter takes no part in either comparison, so 'a' equals 'e' here and is at least 'z'
    // below.
    EXPECT_TRUE(versie(5, 0, 1, 'a').isGelijk(versie(5, 0, 1, 'e')));
    EXPECT_FALSE(versie(5, 0, 1, 'a').isGelijk(versie(5, 0, 2, 'a')));
    EXPECT_TRUE(versie(5, 0, 1, 'a').isMinstens(versie(5, 0, 1, 'z')));
}

TEST(VersieNummer, PakBytesInWoordIsMostSignificantFirst) {
    EXPECT_EQ(pakBytesInWoord(1, 2, 3, 4), 0x01020304u);
    // Only the low eight bits of an argument count: 0x1FF gives 0xFF, and 0x100 gives 0 without
    // spilling into its neighbour.
    EXPECT_EQ(pakBytesInWoord(0x1FF, 0, 0, 0x100), 0xFF000000u);
}

TEST(Processor, MultiplyAccumulateAndSimpleRtos) {
    SimpelRTOS rtos(0, 0);
    IntelProcessor cpu(&rtos);
    EXPECT_EQ(cpu.geefKlokFrequentie(), 1000000000u);
    int16_t acc = 10;
    cpu.vermenigvuldigOptellen(3, 4, &acc);
    // 10 + 3 * 4 = 22: the product is added to what acc already held.
    EXPECT_EQ(acc, 22);
    acc = 32767;
    cpu.vermenigvuldigOptellen(1, 1, &acc);  // wraps in 16 bits
    EXPECT_EQ(acc, -32768);
    float f = 1.5f;
    cpu.vermenigvuldigOptellenKomma(2.0f, 3.0f, &f);
    EXPECT_FLOAT_EQ(f, 7.5f);
    EXPECT_EQ(rtos.maakTaak(1, 2, 3), 1);
    EXPECT_EQ(rtos.geefMaximumTaken(), 32767);
}
