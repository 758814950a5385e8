#include "desktop/h/tekstDecodering.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "desktop/support/geheim.h"

namespace {

void voegToe(std::wstring& doel, uint32_t teken) {
    // Surrogates and values beyond Unicode cannot stand in a text.
    if (teken > 0x10FFFF || (teken >= 0xD800 && teken <= 0xDFFF)) teken = 0xFFFD;
    doel.push_back(static_cast<wchar_t>(teken));
}

// Length of the valid UTF-8 sequence at p (1 to 4) with its code point, or 0.
size_t utf8Reeks(const unsigned char* p, size_t rest, uint32_t& teken) {
    const unsigned char b = p[0];
    size_t lengte;
    uint32_t minimum;
    if (b < 0x80) {
        teken = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        lengte = 2;
        teken = b & 0x1F;
        minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        lengte = 3;
        teken = b & 0x0F;
        minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        lengte = 4;
        teken = b & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (rest < lengte) return 0;
    for (size_t i = 1; i < lengte; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        teken = (teken << 6) | (p[i] & 0x3F);
    }
    if (teken < minimum || teken > 0x10FFFF || (teken >= 0xD800 && teken <= 0xDFFF)) return 0;
    return lengte;
}

// The readers fill storage reserved for the whole text, so it never moves
// and the one buffer can be wiped afterwards.
void leesUtf16(const unsigned char* p, size_t n, bool grootEinde, std::wstring& tekst) {
    tekst.reserve(n / 2);
    auto eenheid = [&](size_t i) -> uint32_t {
        return grootEinde ? (uint32_t(p[i]) << 8) | p[i + 1] : (uint32_t(p[i + 1]) << 8) | p[i];
    };
    size_t i = 0;
    while (i + 1 < n) {
        const uint32_t a = eenheid(i);
        i += 2;
        if (a >= 0xD800 && a <= 0xDBFF && i + 1 < n) {
            const uint32_t b = eenheid(i);
            if (b >= 0xDC00 && b <= 0xDFFF) {
                i += 2;
                voegToe(tekst, 0x10000 + ((a - 0xD800) << 10) + (b - 0xDC00));
                continue;
            }
        }
        voegToe(tekst, a);
    }
}

void leesUtf32(const unsigned char* p, size_t n, bool grootEinde, std::wstring& tekst) {
    tekst.reserve(n / 4);
    for (size_t i = 0; i + 3 < n; i += 4) {
        const uint32_t t = grootEinde ? (uint32_t(p[i]) << 24) | (uint32_t(p[i + 1]) << 16) |
                                            (uint32_t(p[i + 2]) << 8) | p[i + 3]
                                      : (uint32_t(p[i + 3]) << 24) | (uint32_t(p[i + 2]) << 16) |
                                            (uint32_t(p[i + 1]) << 8) | p[i];
        voegToe(tekst, t);
    }
}

// The encoding a text's byte-order mark names: code unit width (0 for
// UTF-8 or no mark), byte order and the mark's length.
struct Merk {
    int breedte = 0;
    bool grootEinde = false;
    size_t lengte = 0;
};

Merk leesMerk(const unsigned char* p, size_t n) {
    auto begintMet = [&](std::initializer_list<unsigned char> bom) {
        if (n < bom.size()) return false;
        size_t i = 0;
        for (unsigned char b : bom)
            if (p[i++] != b) return false;
        return true;
    };
    // UTF-32 LE before UTF-16 LE: its mark starts with the other's.
    if (begintMet({0xFF, 0xFE, 0x00, 0x00})) return {4, false, 4};
    if (begintMet({0x00, 0x00, 0xFE, 0xFF})) return {4, true, 4};
    if (begintMet({0xFF, 0xFE})) return {2, false, 2};
    if (begintMet({0xFE, 0xFF})) return {2, true, 2};
    if (begintMet({0xEF, 0xBB, 0xBF})) return {0, false, 3};
    return {};
}

void leesTekst(const unsigned char* p, size_t n, std::wstring& tekst) {
    const Merk merk = leesMerk(p, n);
    if (merk.breedte == 4) return leesUtf32(p + 4, n - 4, merk.grootEinde, tekst);
    if (merk.breedte == 2) return leesUtf16(p + 2, n - 2, merk.grootEinde, tekst);
    size_t i = merk.lengte;

    tekst.reserve(n);
    while (i < n) {
        uint32_t teken = 0;
        const size_t lengte = utf8Reeks(p + i, n - i, teken);
        if (lengte == 0) {
            // Not UTF-8 after all: the rest is ISO 8859-1, byte for character.
            for (; i < n; ++i) tekst.push_back(static_cast<wchar_t>(p[i]));
            break;
        }
        voegToe(tekst, teken);
        i += lengte;
    }
}

// Appends the code point as UTF-8 at `uit` and gives the position after it.
char* schrijfUTF8(char* uit, uint32_t teken) {
    if (teken > 0x10FFFF || (teken >= 0xD800 && teken <= 0xDFFF)) teken = 0xFFFD;
    if (teken < 0x80) {
        *uit++ = static_cast<char>(teken);
    } else if (teken < 0x800) {
        *uit++ = static_cast<char>(0xC0 | (teken >> 6));
        *uit++ = static_cast<char>(0x80 | (teken & 0x3F));
    } else if (teken < 0x10000) {
        *uit++ = static_cast<char>(0xE0 | (teken >> 12));
        *uit++ = static_cast<char>(0x80 | ((teken >> 6) & 0x3F));
        *uit++ = static_cast<char>(0x80 | (teken & 0x3F));
    } else {
        *uit++ = static_cast<char>(0xF0 | (teken >> 18));
        *uit++ = static_cast<char>(0x80 | ((teken >> 12) & 0x3F));
        *uit++ = static_cast<char>(0x80 | ((teken >> 6) & 0x3F));
        *uit++ = static_cast<char>(0x80 | (teken & 0x3F));
    }
    return uit;
}

// UTF-16 or UTF-32 (after the mark) as UTF-8 into `werk`: every unit gives
// at most as many bytes as it takes, but a UTF-16 unit outside the BMP's
// lower part three for two, so the storage is reserved for 1.5 times the
// input once and never moves.
void breedNaarUTF8(const unsigned char* p, size_t n, int breedte, bool grootEinde,
                   std::string& werk) {
    werk.resize(n / 2 * 3 + 4);
    char* uit = &werk[0];
    auto eenheid = [&](size_t i) -> uint32_t {
        if (breedte == 2)
            return grootEinde ? (uint32_t(p[i]) << 8) | p[i + 1] : (uint32_t(p[i + 1]) << 8) | p[i];
        return grootEinde ? (uint32_t(p[i]) << 24) | (uint32_t(p[i + 1]) << 16) |
                                (uint32_t(p[i + 2]) << 8) | p[i + 3]
                          : (uint32_t(p[i + 3]) << 24) | (uint32_t(p[i + 2]) << 16) |
                                (uint32_t(p[i + 1]) << 8) | p[i];
    };
    const size_t stap = static_cast<size_t>(breedte);
    size_t i = 0;
    while (i + stap <= n) {
        uint32_t a = eenheid(i);
        i += stap;
        if (breedte == 2 && a >= 0xD800 && a <= 0xDBFF && i + 1 < n) {
            const uint32_t b = eenheid(i);
            if (b >= 0xDC00 && b <= 0xDFFF) {
                i += 2;
                a = 0x10000 + ((a - 0xD800) << 10) + (b - 0xDC00);
            }
        }
        uit = schrijfUTF8(uit, a);
    }
    werk.resize(static_cast<size_t>(uit - werk.data()));
}

// The first byte from `i` on where the bytes stop being valid UTF-8 (n when
// they never do). Runs of ASCII are passed eight bytes at a time.
size_t eersteOngeldige(const unsigned char* p, size_t i, size_t n) {
    while (i < n) {
        while (i + 8 <= n) {
            uint64_t acht;
            std::memcpy(&acht, p + i, 8);
            if (acht & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        uint32_t teken = 0;
        const size_t lengte = utf8Reeks(p + i, n - i, teken);
        if (lengte == 0) return i;
        i += lengte;
    }
    return n;
}

}  // namespace

DesktopFunkties::UTF8Bron DesktopFunkties::alsUTF8(const void* data, size_t n, GeheimeBytes& werk) {
    werk.wis();
    const auto* p = static_cast<const unsigned char*>(data);
    const Merk merk = leesMerk(p, n);
    const int breedte = merk.breedte;
    const bool grootEinde = merk.grootEinde;
    const size_t mark = merk.lengte;
    UTF8Bron bron;
    if (breedte == 0) {
        bron.data = p + mark;
        bron.aantal = n - mark;
        bron.latijnVanaf = eersteOngeldige(bron.data, 0, bron.aantal);
        return bron;
    }
    breedNaarUTF8(p + mark, n - mark, breedte, grootEinde, werk.bytes());
    bron.data = reinterpret_cast<const unsigned char*>(werk.bytes().data());
    bron.aantal = werk.bytes().size();
    bron.latijnVanaf = bron.aantal;
    return bron;
}

void DesktopFunkties::decodeerTekstBytes(const void* data, size_t n, wxString& doel) {
    Geheim::wisTekst(doel);
    std::wstring tekst;
    leesTekst(static_cast<const unsigned char*>(data), n, tekst);
    doel.reserve(tekst.size());
    doel.append(tekst.data(), tekst.size());
    Geheim::wisTekst(tekst);
}
