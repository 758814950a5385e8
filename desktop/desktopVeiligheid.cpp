// Block engine of the file splitter and the derivation of its parameters.
#include "desktop/h/desktopVeiligheid.h"

#include <botan/pwdhash.h>

#include <cstring>
#include <memory>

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
    // The password's UTF-8 copy is wiped with the derived bytes.
    wxScopedCharBuffer tekst = wachtwoord.utf8_str();
    uint8_t afgeleid[12];
    auto familie = Botan::PasswordHashFamily::create_or_throw("PBKDF2(SHA-256)");
    auto kdf = familie->from_iterations(kdfIteraties);
    kdf->derive_key(afgeleid, sizeof afgeleid, tekst.data(), tekst.length(),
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
    Geheim::wisBytes(tekst.data(), tekst.length());
}

Versnipperaar::Versnipperaar(const VersnipperaarInstellingen& inst)
    : generatorWoord(inst.woordA != 0 ? inst.woordA : vervangingA),
      ketenStart(static_cast<unsigned char>(inst.ketenWaarde & 255u)),
      periode(inst.periode),
      blokVolgorde(inst.blokVolgorde),
      blokGrootteWaarde(16),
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

void Versnipperaar::versleutelCRCBytes(unsigned char* bytes, size_t aantal) const {
    for (size_t k = 0; k < aantal; ++k) bytes[k] = wisselBitParen(bytes[k]) ^ crcSleutel[k % 6];
}

void Versnipperaar::ontsleutelCRCBytes(unsigned char* bytes, size_t aantal) const {
    for (size_t k = 0; k < aantal; ++k) bytes[k] = wisselBitParen(bytes[k] ^ crcSleutel[k % 6]);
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
            for (int l = 0; l < 4; ++l) uit[4 * k + l] = byteVan(waarde, l);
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
