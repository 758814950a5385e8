// Block engine of the file splitter and the derivation of its parameters.
#include "desktop/h/desktopVeiligheid.h"

#include <botan/pwdhash.h>

#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "desktop/support/aftelTeller.h"
#include "desktop/support/berekenCRC32.h"
#include "desktop/support/drieStandVlag.h"
#include "desktop/support/geheim.h"
#include "desktop/support/heenEnWeerTeller.h"
#include "desktop/support/tekstBuffer.h"

namespace {

// PBKDF2(SHA-256) work factor of the parameter derivation.
const size_t kdfIteraties = 600000;
// Fixed salt: the parameters must come out the same for every run with the
// same password, and the protected files carry no salt of their own.
const char kdfZout[] = "Sorvek/DesktopVersnipperaar/parameters/1";
// Words A and B must never be 0; these replace a 0 that the derivation gives.
const uint32_t vervangingA = 0x6A09E667u;
const uint32_t vervangingB = 0xBB67AE85u;

uint32_t leesLE32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

unsigned char byteVan(uint32_t woord, int l) { return static_cast<unsigned char>((woord >> (8 * l)) & 255u); }

// Exchanges bit 0 with 1, 2 with 3, 4 with 5 and 6 with 7.
inline unsigned char wisselBitParen(unsigned char b) {
    return static_cast<unsigned char>(((b & 0x55u) << 1) | ((b & 0xAAu) >> 1));
}

unsigned char* bytesVan(TekstBuffer& b) { return reinterpret_cast<unsigned char*>(b.geefData()); }
const unsigned char* bytesVan(const TekstBuffer& b) { return reinterpret_cast<const unsigned char*>(b.geefData()); }
uint64_t grootteVan(const TekstBuffer& b) { return b.geefCapaciteit(); }

}  // namespace

VersnipperaarInstellingen::VersnipperaarInstellingen(const wxString& wachtwoord) {
    // The password's UTF-8 copy is wiped on every way out, an exception too.
    GeheimeBytes tekst;
    Geheim::naarUTF8(wachtwoord, tekst);
    uint8_t afgeleid[12];
    auto familie = Botan::PasswordHashFamily::create_or_throw("PBKDF2(SHA-256)");
    auto kdf = familie->from_iterations(kdfIteraties);
    kdf->derive_key(afgeleid, sizeof afgeleid, tekst.bytes().data(), tekst.bytes().size(),
                    reinterpret_cast<const uint8_t*>(kdfZout), sizeof kdfZout - 1);

    blokVolgorde = afgeleid[0] & 3;
    blokGrootte = 16;
    woordA = leesLE32(afgeleid + 1);
    if (woordA == 0) woordA = vervangingA;
    woordB = leesLE32(afgeleid + 5);
    if (woordB == 0) woordB = vervangingB;
    ketenWaarde = static_cast<uint16_t>(afgeleid[9] | (afgeleid[10] << 8));
    periode = static_cast<uint16_t>(afgeleid[11] % periodeGrens);
    Geheim::wisBytes(afgeleid, sizeof afgeleid);
}

Versnipperaar::Versnipperaar(const VersnipperaarInstellingen& inst)
    : generatorWoord(inst.woordA != 0 ? inst.woordA : vervangingA),
      ketenStart(static_cast<unsigned char>(inst.ketenWaarde & 255u)),
      periode(inst.periode),
      blokVolgorde(inst.blokVolgorde),
      woordB(inst.woordB != 0 ? inst.woordB : vervangingB),
      instellingen(inst) {
    // Every block runs the same counters from their start, so their
    // sequences are worked out here once: the byte of word A that each
    // position takes, and whether the chaining adds or subtracts there.
    HeenEnWeerTeller woordIndex(3);
    DrieStandVlag teken(false, false);  // state 0: subtract
    AftelTeller tikker(periode, true, 1);
    for (unsigned int j = 0; j < blokGrootte; ++j) {
        dataSleutel[j] = byteVan(generatorWoord, woordIndex.volgende());
        if (tikker.tik()) teken.wissel();
        tekenOptellen[j] = teken.isAan();
    }
    // The CRC array runs one counter over all its bytes: a cycle of six.
    HeenEnWeerTeller crcIndex(3);
    for (unsigned char& s : crcSleutel) s = byteVan(woordB, crcIndex.volgende());

    // Restoring byte j takes r = c + e * vorige with e = -1 where scrambling
    // added; with P the running product of those signs, P * r is the sum of
    // P * c over the bytes so far plus the start byte: a prefix sum.
    bool negatief = false;
    for (unsigned int j = 0; j < blokGrootte; ++j) {
        aftrekMasker[j] = tekenOptellen[j] ? 0 : 0xFF;
        if (tekenOptellen[j]) negatief = !negatief;
        herstelMasker[j] = negatief ? 0xFF : 0;
    }
}

uint64_t Versnipperaar::geefAantalBlokken(const TekstBuffer& buffer) const {
    return (grootteVan(buffer) + blokGrootte - 1) / blokGrootte;
}

uint64_t Versnipperaar::geefVersnipperdeGrootte(const TekstBuffer& invoer) const {
    return uint64_t(blokGrootte) * (geefAantalBlokken(invoer) + extraBlokken);
}

uint64_t Versnipperaar::geefHersteldeGrootte(const TekstBuffer& versnipperd) const {
    const uint64_t blokken = geefAantalBlokken(versnipperd);
    return blokken > extraBlokken ? uint64_t(blokGrootte) * (blokken - extraBlokken) : 0;
}

uint64_t Versnipperaar::geefWareGrootte(const TekstBuffer& versnipperd) const {
    const uint64_t blokken = geefAantalBlokken(versnipperd);
    if (blokken <= extraBlokken) return 0;
    return uint64_t(blokGrootte) * (blokken - extraBlokken - 1) + restLengte;
}

void Versnipperaar::versnipperBlok(const unsigned char* bron, size_t bronLengte, unsigned char* doel) const {
    unsigned char vorige = ketenStart;
    for (unsigned int j = 0; j < blokGrootte; ++j) {
        const unsigned char b = j < bronLengte ? bron[j] : 0;
        const unsigned char c = wisselBitParen(b) ^ dataSleutel[j];
        doel[j] = static_cast<unsigned char>(tekenOptellen[j] ? c + vorige : c - vorige);
        vorige = c;
    }
}

void Versnipperaar::herstelBlok(const unsigned char* bron, size_t bronLengte, unsigned char* doel) const {
    unsigned char vorige = ketenStart;
    for (unsigned int j = 0; j < blokGrootte; ++j) {
        const unsigned char c = j < bronLengte ? bron[j] : 0;
        const unsigned char r = static_cast<unsigned char>(tekenOptellen[j] ? c - vorige : c + vorige);
        vorige = r;
        doel[j] = wisselBitParen(r ^ dataSleutel[j]);
    }
}

int Versnipperaar::kopieerBlok(uint64_t bronIndex, const TekstBuffer& bron, uint64_t doelIndex, TekstBuffer& doel,
                               int richting) const {
    const uint64_t bronGrootte = grootteVan(bron);
    const uint64_t start = bronIndex * blokGrootte;
    const size_t beschikbaar = start < bronGrootte ? size_t(std::min<uint64_t>(blokGrootte, bronGrootte - start)) : 0;
    const unsigned char* b = beschikbaar ? bytesVan(bron) + start : nullptr;
    unsigned char* d = bytesVan(doel) + doelIndex * blokGrootte;
    switch (richting) {
    case versnipperen:
        versnipperBlok(b, beschikbaar, d);
        break;
    case herstellen:
        herstelBlok(b, beschikbaar, d);
        break;
    default:
        if (beschikbaar) std::memmove(d, b, beschikbaar);
        std::memset(d + beschikbaar, 0, blokGrootte - beschikbaar);
        break;
    }
    return 0;
}

bool Versnipperaar::blokPositie(int volgorde, uint64_t n, uint64_t i, uint64_t& bron, uint64_t& doel) {
    const bool even = (i % 2) == 0;
    switch (volgorde) {
    case 0:
        bron = n - 1 - i;
        doel = i;
        return true;
    case 1:
        bron = even ? n - 1 - i / 2 : (i - 1) / 2;
        doel = i;
        return true;
    case 2:
        bron = i;
        doel = even ? (i + 1 < n ? i + 1 : i) : i - 1;
        return true;
    case 3:
        bron = even ? i / 2 : n - 1 - (i - 1) / 2;
        doel = n - 1 - i;
        return true;
    default:
        return false;
    }
}

int Versnipperaar::versnipperBlokken(const TekstBuffer& invoer, TekstBuffer& versnipperd) const {
    if (grootteVan(versnipperd) != geefVersnipperdeGrootte(invoer)) return 2;
    if (blokVolgorde < 0 || blokVolgorde > 3) return 5;
    const uint64_t n = geefAantalBlokken(invoer);
    int resultaat = 5;
    for (uint64_t i = 0; i < n; ++i) {
        uint64_t bron = 0, doel = 0;
        blokPositie(blokVolgorde, n, i, bron, doel);
        resultaat = kopieerBlok(bron, invoer, doel, versnipperd, versnipperen);
    }
    return resultaat;
}

int Versnipperaar::voegSamen(const TekstBuffer& versnipperd, TekstBuffer& hersteld) const {
    const uint64_t blokken = geefAantalBlokken(versnipperd);
    const uint64_t n = blokken > extraBlokken ? blokken - extraBlokken : 0;
    if (grootteVan(hersteld) != n * blokGrootte) return 2;
    if (blokVolgorde < 0 || blokVolgorde > 3) return 5;
    int resultaat = 5;
    for (uint64_t i = 0; i < n; ++i) {
        uint64_t bron = 0, doel = 0;
        blokPositie(blokVolgorde, n, i, bron, doel);
        resultaat = kopieerBlok(doel, versnipperd, bron, hersteld, herstellen);
    }
    return resultaat;
}

namespace {

// The CRC array's transform over whole 48-byte groups (the key repeats every
// six bytes, the vectors every sixteen); returns the bytes done.
size_t crcBytesInGroepen(unsigned char* bytes, size_t aantal, const unsigned char* crcSleutel, uint64_t begin,
                         bool versleutelen) {
#if defined(__SSE2__)
    alignas(16) unsigned char sleutel[48];
    for (unsigned int i = 0; i < 48; ++i) sleutel[i] = crcSleutel[(begin + i) % 6];
    const __m128i k[3] = {_mm_load_si128(reinterpret_cast<const __m128i*>(sleutel)),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(sleutel + 16)),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(sleutel + 32))};
    const __m128i oneven = _mm_set1_epi8(0x55);
    auto wissel = [&](__m128i x) {
        return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(x, oneven), 1), _mm_and_si128(_mm_srli_epi16(x, 1), oneven));
    };
    size_t k48 = 0;
    for (; k48 + 48 <= aantal; k48 += 48) {
        for (int v = 0; v < 3; ++v) {
            __m128i* p = reinterpret_cast<__m128i*>(bytes + k48 + 16 * v);
            const __m128i x = _mm_loadu_si128(p);
            _mm_storeu_si128(p, versleutelen ? _mm_xor_si128(wissel(x), k[v]) : wissel(_mm_xor_si128(x, k[v])));
        }
    }
    return k48;
#else
    (void)bytes;
    (void)aantal;
    (void)crcSleutel;
    (void)begin;
    (void)versleutelen;
    return 0;
#endif
}

}  // namespace

void Versnipperaar::versleutelCRCBytes(unsigned char* bytes, size_t aantal, uint64_t begin) const {
    const size_t klaar = crcBytesInGroepen(bytes, aantal, crcSleutel, begin, true);
    unsigned int s = unsigned((begin + klaar) % 6);
    for (size_t k = klaar; k < aantal; ++k) {
        bytes[k] = wisselBitParen(bytes[k]) ^ crcSleutel[s];
        s = s == 5 ? 0 : s + 1;
    }
}

void Versnipperaar::ontsleutelCRCBytes(unsigned char* bytes, size_t aantal, uint64_t begin) const {
    const size_t klaar = crcBytesInGroepen(bytes, aantal, crcSleutel, begin, false);
    unsigned int s = unsigned((begin + klaar) % 6);
    for (size_t k = klaar; k < aantal; ++k) {
        bytes[k] = wisselBitParen(bytes[k] ^ crcSleutel[s]);
        s = s == 5 ? 0 : s + 1;
    }
}

int Versnipperaar::geefBlokReeksen(int volgorde, uint64_t n, BlokReeks reeksen[maxBlokReeksen]) {
    const int64_t m = int64_t(n);
    const uint64_t even = (n + 1) / 2;  // steps 0, 2, 4, ...
    const uint64_t oneven = n / 2;      // steps 1, 3, 5, ...
    int aantal = 0;
    auto voegToe = [&](int64_t f, int64_t fs, int64_t b, int64_t bs, uint64_t k) {
        if (k > 0) reeksen[aantal++] = BlokReeks{f, fs, b, bs, k};
    };
    switch (volgorde) {
    case 0:
        voegToe(0, 1, m - 1, -1, n);
        break;
    case 1:
        voegToe(0, 2, m - 1, -1, even);
        voegToe(1, 2, 0, 1, oneven);
        break;
    case 2:
        voegToe(0, 2, 1, 2, oneven);
        voegToe(1, 2, 0, 2, oneven);
        if (n % 2 == 1) voegToe(m - 1, 1, m - 1, 1, 1);
        break;
    case 3:
        voegToe(m - 1, -2, 0, 1, even);
        voegToe(m - 2, -2, m - 1, -1, oneven);
        break;
    default:
        return 0;
    }
    return aantal;
}

void Versnipperaar::versnipperBlokReeks(const unsigned char* bron, ptrdiff_t bronStap, unsigned char* doel,
                                        ptrdiff_t doelStap, size_t aantal) const {
#if defined(__SSE2__)
    const __m128i sleutel = _mm_load_si128(reinterpret_cast<const __m128i*>(dataSleutel));
    const __m128i aftrekken = _mm_load_si128(reinterpret_cast<const __m128i*>(aftrekMasker));
    const __m128i start = _mm_cvtsi32_si128(ketenStart);
    const __m128i oneven = _mm_set1_epi8(0x55);
    for (size_t k = 0; k < aantal; ++k, bron += bronStap, doel += doelStap) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bron));
        const __m128i gewisseld = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b, oneven), 1),
                                               _mm_and_si128(_mm_srli_epi16(b, 1), oneven));
        const __m128i c = _mm_xor_si128(gewisseld, sleutel);
        // Every byte chains with the one before it, the first with the start byte.
        const __m128i vorige = _mm_or_si128(_mm_slli_si128(c, 1), start);
        const __m128i term = _mm_sub_epi8(_mm_xor_si128(vorige, aftrekken), aftrekken);  // -vorige where subtracting
        _mm_storeu_si128(reinterpret_cast<__m128i*>(doel), _mm_add_epi8(c, term));
    }
#else
    unsigned char blok[blokGrootte];
    for (size_t k = 0; k < aantal; ++k, bron += bronStap, doel += doelStap) {
        versnipperBlok(bron, blokGrootte, blok);
        std::memcpy(doel, blok, blokGrootte);
    }
#endif
}

void Versnipperaar::herstelBlokReeks(const unsigned char* bron, ptrdiff_t bronStap, unsigned char* doel,
                                     ptrdiff_t doelStap, size_t aantal) const {
#if defined(__SSE2__)
    const __m128i sleutel = _mm_load_si128(reinterpret_cast<const __m128i*>(dataSleutel));
    const __m128i teken = _mm_load_si128(reinterpret_cast<const __m128i*>(herstelMasker));
    const __m128i start = _mm_cvtsi32_si128(ketenStart);
    const __m128i oneven = _mm_set1_epi8(0x55);
    for (size_t k = 0; k < aantal; ++k, bron += bronStap, doel += doelStap) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bron));
        x = _mm_add_epi8(_mm_sub_epi8(_mm_xor_si128(x, teken), teken), start);
        x = _mm_add_epi8(x, _mm_slli_si128(x, 1));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 2));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
        const __m128i r = _mm_xor_si128(_mm_sub_epi8(_mm_xor_si128(x, teken), teken), sleutel);
        const __m128i b = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(r, oneven), 1),
                                       _mm_and_si128(_mm_srli_epi16(r, 1), oneven));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(doel), b);
    }
#else
    unsigned char blok[blokGrootte];
    for (size_t k = 0; k < aantal; ++k, bron += bronStap, doel += doelStap) {
        herstelBlok(bron, blokGrootte, blok);
        std::memcpy(doel, blok, blokGrootte);
    }
#endif
}

namespace {

// Tables for the CRC-32 of a whole 16-byte block in one step (slicing by
// 16): tafel[k][b] is the CRC register after byte b followed by k zero bytes.
struct BlokCRCTafels {
    uint32_t tafel[16][256];
    BlokCRCTafels() {
        for (uint32_t b = 0; b < 256; ++b) {
            uint32_t c = b;
            for (int i = 0; i < 8; ++i) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            tafel[0][b] = c;
        }
        for (int k = 1; k < 16; ++k)
            for (uint32_t b = 0; b < 256; ++b)
                tafel[k][b] = (tafel[k - 1][b] >> 8) ^ tafel[0][tafel[k - 1][b] & 255u];
    }
};

const BlokCRCTafels& blokCRCTafels() {
    static const BlokCRCTafels tafels;
    return tafels;
}

}  // namespace

void Versnipperaar::berekenBlokCRCs(const unsigned char* data, size_t aantal, uint32_t* crcs) {
    const auto& t = blokCRCTafels().tafel;
    for (size_t k = 0; k < aantal; ++k) {
        const uint8_t* p = data + 16 * k;
        const uint32_t w0 = leesLE32(p) ^ 0xFFFFFFFFu;
        const uint32_t w1 = leesLE32(p + 4);
        const uint32_t w2 = leesLE32(p + 8);
        const uint32_t w3 = leesLE32(p + 12);
        const uint32_t c = t[15][w0 & 255] ^ t[14][(w0 >> 8) & 255] ^ t[13][(w0 >> 16) & 255] ^ t[12][w0 >> 24] ^
                           t[11][w1 & 255] ^ t[10][(w1 >> 8) & 255] ^ t[9][(w1 >> 16) & 255] ^ t[8][w1 >> 24] ^
                           t[7][w2 & 255] ^ t[6][(w2 >> 8) & 255] ^ t[5][(w2 >> 16) & 255] ^ t[4][w2 >> 24] ^
                           t[3][w3 & 255] ^ t[2][(w3 >> 8) & 255] ^ t[1][(w3 >> 16) & 255] ^ t[0][w3 >> 24];
        crcs[k] = c ^ 0xFFFFFFFFu;
    }
}

void Versnipperaar::schrijfLengteRecord(unsigned char* gat, uint64_t lengte) {
    std::memset(gat, 0, gatGrootte);
    for (int l = 0; l < 8; ++l) gat[l] = static_cast<unsigned char>(lengte >> (8 * l));
    const uint32_t controle = berekenCRC32(gat, 8);
    for (int l = 0; l < 4; ++l) gat[8 + l] = byteVan(controle, l);
}

int Versnipperaar::leesLengteRecord(const unsigned char* gat, uint64_t n, uint64_t& lengte) {
    lengte = 0;
    bool leeg = true;
    for (unsigned int i = 0; i < gatGrootte; ++i) leeg = leeg && gat[i] == 0;
    if (leeg) return 1;
    for (unsigned int i = 12; i < gatGrootte; ++i)
        if (gat[i] != 0) return 2;
    if (berekenCRC32(gat, 8) != leesLE32(gat + 8)) return 2;
    uint64_t waarde = 0;
    for (int l = 7; l >= 0; --l) waarde = (waarde << 8) | gat[l];
    // The last of the n blocks holds 1 to 16 bytes of the original.
    if (n == 0 || n > UINT64_MAX / blokGrootte || waarde <= (n - 1) * blokGrootte || waarde > n * blokGrootte)
        return 2;
    lengte = waarde;
    return 0;
}

int Versnipperaar::berekenCRC(const TekstBuffer& invoer, TekstBuffer& crc) const {
    const uint64_t n = geefAantalBlokken(invoer);
    unsigned char* uit = bytesVan(crc);
    int resultaat = 2;
    if (grootteVan(crc) == 4 * n) {  // n elements of 4 bytes
        const unsigned char* data = bytesVan(invoer);
        const uint64_t lengte = grootteVan(invoer);
        for (uint64_t k = 0; k < n; ++k) {
            const uint64_t start = k * blokGrootte;
            const size_t stuk = size_t(std::min<uint64_t>(blokGrootte, lengte - start));
            const uint32_t waarde = berekenCRC32(data + start, stuk);
            for (int l = 0; l < 4; ++l) uit[4 * k + uint64_t(l)] = byteVan(waarde, l);
        }
        resultaat = 0;
    }
    versleutelCRCBytes(uit, size_t(grootteVan(crc)));
    return resultaat;
}

int Versnipperaar::controleerCRC(const TekstBuffer& hersteld, TekstBuffer& crc) {
    restLengte = 0;
    const uint64_t n = geefAantalBlokken(hersteld);
    if (grootteVan(crc) != 4 * n) return 2;  // not one 4-byte element per block
    unsigned char* waarden = bytesVan(crc);
    ontsleutelCRCBytes(waarden, size_t(4 * n));
    const unsigned char* data = bytesVan(hersteld);
    for (uint64_t i = 0; i < n; ++i) {
        if (controleerBlokCRC(data + i * blokGrootte, leesLE32(waarden + 4 * i), i == n - 1) != 0) return 2;
    }
    return 0;
}

int Versnipperaar::controleerBlokCRC(const unsigned char* blok, uint32_t verwacht, bool laatste) {
    size_t k = blokGrootte;
    bool gelijk = berekenCRC32(blok, k) == verwacht;
    while (!gelijk && laatste && k > 1) {
        --k;
        gelijk = berekenCRC32(blok, k) == verwacht;
    }
    restLengte = (gelijk && laatste) ? uint32_t(k) : 0;
    return gelijk ? 0 : 2;
}
