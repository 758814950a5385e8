// Block engine of the file splitter: cuts a byte buffer into 16-byte blocks,
// puts them in one of four password-dependent orders while scrambling every
// byte, restores them, and makes and checks the scrambled per-block CRC
// array through which the exact length of the original is recovered.
//
// The engine logs nothing; its result codes are turned into messages by
// DesktopVersnipperaar (desktop/h/desktopVersnipperaar.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

class TekstBuffer;

// The splitter's parameters. A password-derived record comes from the
// constructor that takes the master password; the default constructor gives
// a record that tests and callers fill in themselves.
struct VersnipperaarInstellingen {
    int32_t blokVolgorde = 0;    // 0 to 3: which of the four block orders
    int32_t blokGrootte = 16;    // always 16
    uint32_t woordA = 1;         // its bytes are XORed into the data bytes
    uint32_t woordB = 1;         // its bytes are XORed into the CRC bytes
    uint16_t ketenWaarde = 0;    // low byte starts the chaining of each block
    uint16_t periode = 0;        // ticks between sign changes of the chaining
    uint32_t gereserveerd[4] = {0, 0, 0, 0};

    // The period is always below this bound.
    static constexpr uint16_t periodeGrens = 29;

    VersnipperaarInstellingen() = default;
    // Derives every field from the whole password (UTF-8) with
    // PBKDF2(SHA-256) and a fixed application salt, so the same password
    // always gives the same record; words A and B are never 0. Slow on
    // purpose (about a tenth of a second). Throws the cipher library's
    // exception when the derivation itself fails.
    explicit VersnipperaarInstellingen(const wxString& wachtwoord);
};

class Versnipperaar {
public:
    static constexpr unsigned int blokGrootte = 16;
    // Zero blocks that follow the scrambled blocks in a fragmented buffer.
    static constexpr unsigned int extraBlokken = 3;

    // Directions of kopieerBlok.
    enum Richting { versnipperen = 0, herstellen = 1, kopieren = 2 };

    explicit Versnipperaar(const VersnipperaarInstellingen& instellingen);

    // ceil(buffer size in bytes / 16).
    uint64_t geefAantalBlokken(const TekstBuffer& buffer) const;
    // 16 x (blocks of the input + 3).
    uint64_t geefVersnipperdeGrootte(const TekstBuffer& invoer) const;
    // 16 x (blocks of the fragmented buffer - 3), 0 when it has fewer than 3.
    uint64_t geefHersteldeGrootte(const TekstBuffer& versnipperd) const;
    // The length of the original after a successful controleerCRC:
    // 16 x (blocks of the fragmented buffer - 4) + the rest length.
    uint64_t geefWareGrootte(const TekstBuffer& versnipperd) const;

    // Scrambles the input into the zeroed fragmented buffer of
    // geefVersnipperdeGrootte bytes. 0 done; 2 the fragmented buffer has the
    // wrong size (nothing touched); 5 empty input or a block order outside 0-3.
    int versnipperBlokken(const TekstBuffer& invoer, TekstBuffer& versnipperd) const;
    // The inverse: 0 done; 2 the restored buffer has the wrong size; 5 no
    // block to restore (fewer than four blocks) or a block order outside 0-3.
    int voegSamen(const TekstBuffer& versnipperd, TekstBuffer& hersteld) const;
    // Copies one 16-byte block (bytes beyond the end of the source read as
    // zero) and transforms it in the destination. Returns 0.
    int kopieerBlok(uint64_t bronIndex, const TekstBuffer& bron, uint64_t doelIndex, TekstBuffer& doel,
                    int richting) const;

    // Fills the CRC array (n elements of 4 bytes, little-endian) with the
    // CRC-32 of every block's real bytes and scrambles it. 2 when the array
    // does not hold n elements (it is scrambled all the same), else 0.
    int berekenCRC(const TekstBuffer& invoer, TekstBuffer& crc) const;
    // Unscrambles the CRC array in place and checks every block of the
    // restored buffer; sets the rest length. 0 all match; 2 a count or a
    // block mismatch.
    int controleerCRC(const TekstBuffer& hersteld, TekstBuffer& crc);
    // 0 when the CRC-32 of the block matches; for the last block the largest
    // prefix length k (16 down to 1) that matches becomes the rest length.
    int controleerBlokCRC(const unsigned char* blok, uint32_t verwacht, bool laatste);

    uint32_t geefRestLengte() const { return restLengte; }
    const VersnipperaarInstellingen& geefInstellingen() const { return instellingen; }

    // The byte-level transforms on raw memory, used by the operations above.
    // bronLengte may be below 16: the missing bytes read as zero.
    void versnipperBlok(const unsigned char* bron, size_t bronLengte, unsigned char* doel) const;
    void herstelBlok(const unsigned char* bron, size_t bronLengte, unsigned char* doel) const;

    // Source and destination block of step i for n blocks in the given
    // order; false for an order outside 0-3.
    static bool blokPositie(int volgorde, uint64_t n, uint64_t i, uint64_t& bron, uint64_t& doel);

    // Streaming work on whole files, chunk by chunk.

    // A block order as runs: for t from 0 to aantal - 1, fragmented block
    // fragment + fragmentStap * t holds source block bron + bronStap * t.
    struct BlokReeks {
        int64_t fragment;
        int64_t fragmentStap;
        int64_t bron;
        int64_t bronStap;
        uint64_t aantal;
    };
    static constexpr int maxBlokReeksen = 3;
    // The runs of the order for n blocks (together every block exactly
    // once); their number, 0 for an order outside 0-3.
    static int geefBlokReeksen(int volgorde, uint64_t n, BlokReeks reeksen[maxBlokReeksen]);

    // versnipperBlok and herstelBlok over `aantal` whole blocks: block k is
    // read at bron + k * bronStap and written at doel + k * doelStap (steps
    // in bytes, negative ones walk backwards; source and destination may be
    // the same when the steps are).
    void versnipperBlokReeks(const unsigned char* bron, ptrdiff_t bronStap, unsigned char* doel, ptrdiff_t doelStap,
                             size_t aantal) const;
    void herstelBlokReeks(const unsigned char* bron, ptrdiff_t bronStap, unsigned char* doel, ptrdiff_t doelStap,
                          size_t aantal) const;
    // The CRC-32 of each of `aantal` whole 16-byte blocks.
    static void berekenBlokCRCs(const unsigned char* data, size_t aantal, uint32_t* crcs);
    // The CRC array's scrambling for the bytes from byte `begin` of the array on.
    void versleutelCRCBytes(unsigned char* bytes, size_t aantal, uint64_t begin = 0) const;
    void ontsleutelCRCBytes(unsigned char* bytes, size_t aantal, uint64_t begin = 0) const;

    // The length record: the three blocks after the scrambled ones hold the
    // exact length of the original (8 bytes, little-endian), the CRC-32 of
    // those 8 bytes (4 bytes, little-endian) and zeros. Files written before
    // the record existed hold zeros only; their length comes from the last
    // block's CRC value (controleerBlokCRC).
    static constexpr unsigned int gatGrootte = extraBlokken * blokGrootte;
    // Writes the record into the gatGrootte bytes of the gap.
    static void schrijfLengteRecord(unsigned char* gat, uint64_t lengte);
    // 0 a sound record whose length fits n blocks (lengte set); 1 no record
    // (every byte zero; lengte 0); 2 damaged, or a length that does not fit.
    static int leesLengteRecord(const unsigned char* gat, uint64_t n, uint64_t& lengte);

private:
    uint32_t generatorWoord;
    unsigned char ketenStart;
    uint16_t periode;
    int32_t blokVolgorde;
    uint32_t woordB;
    uint32_t restLengte = 0;  // real bytes of the last block, set by controleerCRC
    VersnipperaarInstellingen instellingen;

    // Per-byte patterns of one block (the counters restart for every block)
    // and of the CRC array, worked out once from the parameters.
    alignas(16) unsigned char dataSleutel[blokGrootte];
    bool tekenOptellen[blokGrootte];
    unsigned char crcSleutel[6];
    // The same patterns as whole-block masks for the block series: 0xFF
    // where scrambling subtracts, and where the product of the restoring
    // signs up to that byte is negative.
    alignas(16) unsigned char aftrekMasker[blokGrootte];
    alignas(16) unsigned char herstelMasker[blokGrootte];
};
