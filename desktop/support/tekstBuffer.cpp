/*
 * Stores, copies, compares and formats texts in a byte buffer that may share its storage. Two
 * flags steer this: bezitOpslag decides whether the destructor frees the bytes, eigenOpslag
 * whether assigning or copying writes into them or points the buffer elsewhere. Owned storage has
 * both set, while a view can have eigenOpslag alone and then writes through to the shared bytes.
 * Text operations take their length from geefLengte, and copies into existing storage run through
 * kopieerInhoud, which also places the terminator. Formatting parses the format in formatteerLijst
 * and sends its output through Uitvoer, which counts what does not fit.
 */
#include "desktop/support/tekstBuffer.h"

#include <wx/intl.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr uint64_t maximaleZoeklengte = 65535;

// Reads as 0 without storage or past the capacity, so vergelijk can run beyond the shorter buffer
// as if a NUL stood there.
unsigned char byteOp(const char* data, uint64_t capaciteit, uint64_t i) {
    return (data && i < capaciteit) ? static_cast<unsigned char>(data[i]) : 0;
}

// Runs in the initializer of data, the first member, so an oversized request throws before
// anything is allocated and the plain product that sets capaciteit cannot overflow.
uint64_t bytesVoor(uint64_t aantal, uint64_t elementGrootte) {
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(aantal, elementGrootte, &bytes) || bytes > SIZE_MAX)
        throw std::length_error("TekstBuffer: size too large");
    return bytes;
}

}  // namespace

TekstBuffer::TekstBuffer(uint64_t aantal, uint64_t elementGrootte_)
    : data(new char[bytesVoor(aantal, elementGrootte_)]()),
      capaciteit(aantal * elementGrootte_),
      elementGrootte(elementGrootte_),
      bezitOpslag(true),
      eigenOpslag(true) {}

TekstBuffer::TekstBuffer(const wxString& tekst) : TekstBuffer(tekst.length() + 1, 1) {
    std::string ascii;
    ascii.reserve(tekst.length());
    for (wxUniChar c : tekst) ascii.push_back(c.GetValue() < 128 ? static_cast<char>(c.GetValue()) : '_');
    // A NUL inside the text ends the copy here, since kopieerVan reads up to the first one; the
    // buffer keeps its full size.
    kopieerVan(ascii.c_str(), 0);
}

TekstBuffer::TekstBuffer(char* tekens, uint64_t aantal, char terminator_, bool eigenOpslag_)
    : data(tekens), capaciteit(aantal), eigenOpslag(eigenOpslag_), terminator(terminator_) {
    // The capacity found includes the terminator: "abc" with its NUL gives 4, and geefLengte then
    // gives 3. When the search finds none, the capacity is the whole search length, so the
    // caller's characters must be readable that far.
    if (aantal == 0 && tekens) {
        const void* gevonden = std::memchr(tekens, terminator_, maximaleZoeklengte);
        capaciteit = gevonden ? static_cast<uint64_t>(static_cast<const char*>(gevonden) - tekens) + 1
                              : maximaleZoeklengte;
    }
}

// The element size returns to 1 and the link to further segments is not taken over, so this view
// covers the other's first segment, counted in bytes.
TekstBuffer::TekstBuffer(const TekstBuffer& ander, char terminator_)
    : data(ander.data), capaciteit(ander.capaciteit), eigenOpslag(ander.eigenOpslag), terminator(terminator_) {}

TekstBuffer::TekstBuffer(const TekstBuffer& ander, uint64_t elementIndex, uint64_t aantal)
    : capaciteit(0), terminator(ander.terminator) {
    // The view ends where the segment holding the element ends.
    for (const TekstBuffer* s = &ander; s; s = s->volgende) {
        const uint64_t n = s->elementAantal();
        if (elementIndex < n) {
            if (s->data) {
                data = s->data + elementIndex;
                // With segments of 4 and 6 one-byte elements, index 5 becomes offset 1 in the
                // second; asking for 10 bytes then gives 6 - 1 = 5. The subtraction cannot wrap,
                // because an index below the element count is also below the capacity.
                capaciteit = std::min(aantal, s->capaciteit - elementIndex);
            }
            return;
        }
        elementIndex -= n;
    }
}

// Starts as a view and turns into an owner when the source owns its bytes. The link to the next
// segment is copied as a pointer in both cases, so later segments stay shared and must outlive the
// copy.
TekstBuffer::TekstBuffer(const TekstBuffer& ander)
    : data(ander.data),
      capaciteit(ander.capaciteit),
      elementGrootte(ander.elementGrootte),
      bezitOpslag(false),
      eigenOpslag(ander.eigenOpslag),
      volgende(ander.volgende),
      terminator(ander.terminator),
      geformatteerdeLengte(ander.geformatteerdeLengte) {
    if (ander.bezitOpslag) {
        data = new char[capaciteit]();
        if (ander.data && capaciteit) std::memcpy(data, ander.data, capaciteit);
        bezitOpslag = true;
        eigenOpslag = true;
    }
}

TekstBuffer::~TekstBuffer() {
    geefOpslagVrij();
}

// Does nothing for a view. Clearing the pointer and both flags makes a second call harmless; the
// capacity is then 1 without storage, so code that reads bytes has to test data and not the
// capacity alone.
void TekstBuffer::geefOpslagVrij() {
    if (!bezitOpslag) return;
    delete[] data;
    data = nullptr;
    capaciteit = 1;
    elementGrootte = 1;
    bezitOpslag = false;
    eigenOpslag = false;
}

void TekstBuffer::wordtViewVan(const TekstBuffer& ander) {
    // Without this test an owner would free its bytes and then point at nothing.
    if (&ander == this) return;
    geefOpslagVrij();
    data = ander.data;
    capaciteit = ander.capaciteit;
    elementGrootte = ander.elementGrootte;
    // Taking over this flag lets later assignments to the view write into the shared bytes. The
    // terminator and the next-segment link stay as they were.
    eigenOpslag = ander.eigenOpslag;
}

TekstBuffer& TekstBuffer::operator=(const TekstBuffer& ander) {
    if (&ander == this) return *this;
    if (eigenOpslag) {
        // Overwrites the common part and leaves the rest: assigning 4 bytes to a buffer of 10
        // keeps the last 6. The terminator does not change either. memmove is needed because both
        // buffers may be views of overlapping storage.
        const uint64_t aantal = std::min(capaciteit, ander.capaciteit);
        if (data && ander.data && aantal) std::memmove(data, ander.data, aantal);
    } else {
        wordtViewVan(ander);
    }
    return *this;
}

uint64_t TekstBuffer::totaalElementen() const {
    uint64_t totaal = 0;
    for (const TekstBuffer* s = this; s; s = s->volgende) totaal += s->elementAantal();
    return totaal;
}

char* TekstBuffer::geefElementAdres(uint64_t index) const {
    for (const TekstBuffer* s = this; s; s = s->volgende) {
        const uint64_t n = s->elementAantal();
        if (index < n) return s->data ? s->data + index : nullptr;
        index -= n;
    }
    return nullptr;
}

uint64_t TekstBuffer::geefLengte() const {
    if (!data) return 0;
    const void* gevonden = std::memchr(data, terminator, capaciteit);
    const uint64_t positie =
        gevonden ? static_cast<uint64_t>(static_cast<const char*>(gevonden) - data) : capaciteit;
    // The position is in bytes but the cap is in elements: 8 bytes with element size 2 and no
    // terminator give min(4, 8) = 4. Later segments are not searched.
    return std::min(elementAantal(), positie);
}

// Limits the count first to the room after offset and then to the source, so neither side is
// overrun; a null source copies nothing but still sets the terminator.
void TekstBuffer::kopieerInhoud(const char* bron, uint64_t bronCapaciteit, uint64_t bronLengte,
                                char bronTerminator, uint64_t offset, uint64_t aantal) {
    if (aantal == 0) aantal = bronLengte;
    aantal = offset < capaciteit ? std::min(aantal, capaciteit - offset) : 0;
    aantal = std::min(aantal, bron ? bronCapaciteit : 0);
    if (aantal && data) std::memmove(data + offset, bron, aantal);
    terminator = bronTerminator;
    const uint64_t totaal = totaalElementen();
    if (totaal == 0) return;
    // offset + aantal cannot overflow: aantal <= capaciteit - offset here,
    // and with an offset beyond the end aantal is 0.
    const uint64_t eind = std::min(totaal - 1, offset + aantal);
    if (char* adres = geefElementAdres(eind)) *adres = terminator;
}

void TekstBuffer::kopieer(const TekstBuffer& ander, uint64_t offset, uint64_t aantal) {
    // Offset and count play no part in this branch. Unlike assignment, it also takes over the link
    // to the next segments.
    if (!eigenOpslag) {
        wordtViewVan(ander);
        volgende = ander.volgende;
        return;
    }
    kopieerInhoud(ander.data, ander.capaciteit, ander.geefLengte(), ander.terminator, offset, aantal);
}

void TekstBuffer::kopieerVan(const char* tekst, uint64_t offset) {
    if (!tekst) return;
    uint64_t lengte = 0;
    while (lengte < capaciteit && tekst[lengte] != '\0' && tekst[lengte] != terminator) ++lengte;
    if (!eigenOpslag) {
        // Becomes a view of the caller's text, as kopieer does.
        geefOpslagVrij();
        // No bytes are copied, so the caller's text must outlive this view. With eigenOpslag
        // false, a later assignment points the buffer elsewhere and leaves the constant text
        // alone.
        data = const_cast<char*>(tekst);
        capaciteit = lengte;
        elementGrootte = 1;
        eigenOpslag = false;
        volgende = nullptr;
    } else {
        // The length serves as source capacity, text length and count, so an empty text copies
        // nothing and merely puts a NUL at offset; the count 0 cannot pick up another length.
        kopieerInhoud(tekst, lengte, lengte, '\0', offset, lengte);
    }
    terminator = '\0';
}

void TekstBuffer::kopieerNaar(char* buffer, uint64_t grootte) const {
    if (!buffer || grootte == 0) return;
    const uint64_t lengte = geefLengte();
    const uint64_t aantal = std::min(grootte, lengte);
    if (aantal) std::memcpy(buffer, data, aantal);
    // Written after the copy because it may replace the last copied byte: "hello" into 3 bytes
    // copies "hel" and ends as "he" plus the terminator.
    buffer[std::min(lengte, grootte - 1)] = terminator;
}

int TekstBuffer::vergelijk(const TekstBuffer& ander, bool hoofdletterGevoelig) const {
    // Runs to the longer length so that a prefix differs: "abc" against "ab" meets 'c' and 0 at
    // index 2 and gives 99. Two NULs at the same place give 0.
    const uint64_t grens = std::max(geefLengte(), ander.geefLengte());
    for (uint64_t i = 0; i < grens; ++i) {
        const unsigned char a = byteOp(data, capaciteit, i);
        const unsigned char b = byteOp(ander.data, ander.capaciteit, i);
        const bool verschil = hoofdletterGevoelig ? a != b : std::tolower(a) != std::tolower(b);
        if (a == 0 || b == 0 || verschil) return static_cast<int>(a) - static_cast<int>(b);
    }
    return 0;
}

bool TekstBuffer::isAfdrukbaar() const {
    const uint64_t lengte = geefLengte();
    for (uint64_t i = 0; i < lengte; ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
        // undefined.
        const int c = std::tolower(static_cast<unsigned char>(data[i]));
        if (c < 32 || c > 126) return false;
    }
    return true;
}

// An empty text counts as alphabetic, because the loop finds nothing to reject.
bool TekstBuffer::isAlfabetisch() const {
    const uint64_t lengte = geefLengte();
    for (uint64_t i = 0; i < lengte; ++i) {
        const int c = std::tolower(static_cast<unsigned char>(data[i]));
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

wxString TekstBuffer::geefVertaaldeTekst() const {
    wxString tekst;
    for (const TekstBuffer* s = this; s; s = s->volgende)
        if (s->data) voegTekensToe(tekst, s->data, s->geefLengte());
    // Segments are joined before the lookup, so the whole chain forms one message key. An empty
    // key must not reach it: gettext catalogues keep their header under the empty message.
    if (tekst.empty()) return tekst;
    return wxGetTranslation(tekst);
}

void voegTekensToe(wxString& tekst, const char* tekens, size_t aantal) {
    if (!tekens || aantal == 0) return;
    // The explicit count means the characters need no NUL at the end.
    tekst += wxString(tekens, *wxConvCurrent, aantal);
}

// ---------------------------------------------------------------------------
// Formatter

namespace {

// Collects the output: writes while there is room, always counts.
class Uitvoer {
public:
    // With room 4, "hello" is stored as "hel" plus a NUL while sluit returns 5, which is how a
    // caller learns the full length. A null target or no room makes it a pure counter.
    Uitvoer(char* doel_, size_t ruimte_) : doel(doel_), ruimte(ruimte_) {}
    void teken(char c) {
        // Keeps one place back for the NUL. Adding 1 on the left, instead of subtracting it from
        // ruimte, also holds for room 0, where the subtraction would wrap.
        if (doel && geschreven + 1 < ruimte) doel[geschreven++] = c;
        ++lengte;
    }
    void tekst(const std::string& s) {
        for (char c : s) teken(c);
    }
    void vul(char c, size_t n) {
        for (size_t i = 0; i < n; ++i) teken(c);
    }
    int sluit() {
        if (doel && ruimte) doel[geschreven] = '\0';
        return static_cast<int>(lengte);
    }

private:
    char* doel;
    size_t ruimte;
    size_t geschreven = 0;
    size_t lengte = 0;
};

struct Conversie {
    bool links = false;   // "-": fill after the text
    bool nullen = false;  // "0": fill with zeros
    size_t breedte = 0;
    // Tells "%.0f", no decimals, from "%f", which gets 6.
    bool heeftPrecisie = false;
    size_t precisie = 0;
};

// Hard limit on width and precision, so a malformed format cannot ask for
// gigabytes of fill.
constexpr size_t maximaleBreedte = 4096;

// The width is a minimum: longer text is written whole.
void metVulling(Uitvoer& uit, const std::string& tekst, const Conversie& c) {
    const size_t vulling = tekst.size() < c.breedte ? c.breedte - tekst.size() : 0;
    const char vulteken = c.nullen ? '0' : ' ';
    if (c.links) {
        uit.tekst(tekst);
        uit.vul(vulteken, vulling);
    } else {
        uit.vul(vulteken, vulling);
        uit.tekst(tekst);
    }
}

// Digits come out lowest first and are reversed at the end: 26 in base 16 gives 'a', then '1', so
// "1a". Zero needs its own case, as the loop would produce no digit.
std::string cijfers(uint64_t waarde, unsigned grondtal, char letterBasis) {
    if (waarde == 0) return "0";
    std::string s;
    while (waarde) {
        const unsigned cijfer = static_cast<unsigned>(waarde % grondtal);
        s.push_back(cijfer < 10 ? static_cast<char>('0' + cijfer)
                                : static_cast<char>(letterBasis + static_cast<int>(cijfer) - 10));
        waarde /= grondtal;
    }
    return std::string(s.rbegin(), s.rend());
}

// Integer conversion; a negative number padded with zeros keeps its minus
// sign in front of the zeros.
void getalNaarTekst(Uitvoer& uit, uint32_t bits, unsigned grondtal, bool metTeken, const Conversie& c,
                    char letterBasis) {
    const bool negatief = metTeken && grondtal == 10 && static_cast<int32_t>(bits) < 0;
    // Unsigned negation also covers the lowest value: -2147483648 yields 2147483648, which a
    // signed negation could not represent.
    const uint32_t grootte = negatief ? 0u - bits : bits;
    const std::string s = cijfers(grootte, grondtal, letterBasis);
    // For -42 with "%06d" the sign goes out first, then 6 - 3 = 3 zeros and the digits: "-00042".
    // metVulling would put the zeros before the sign.
    if (negatief && c.nullen && !c.links && c.breedte > 0) {
        uit.teken('-');
        const size_t gebruikt = s.size() + 1;
        uit.vul('0', gebruikt < c.breedte ? c.breedte - gebruikt : 0);
        uit.tekst(s);
        return;
    }
    metVulling(uit, negatief ? "-" + s : s, c);
}

// Single-precision number with a decimal comma, rounded half up at the last
// decimal.
std::string kommaGetalNaarTekst(double invoer, size_t decimalen) {
    std::string s;
    float v = static_cast<float>(invoer);
    if (v < 0) {
        s.push_back('-');
        v = -v;
    }
    // Adds half a unit of the last decimal so that the truncation below rounds: 2.5 without
    // decimals becomes 3.0 and prints "3". From 8 decimals on nothing is added.
    if (decimalen < 8) v += 0.5f * std::pow(10.0f, -static_cast<float>(decimalen));
    // Keep the conversion to an integer defined for every input.
    constexpr float grens = 18446744073709551615.0f;
    // Converting NaN or a value of 2^64 or more to an integer is undefined, so NaN prints as 0 and
    // larger values, infinity included, as the highest 64-bit number.
    const uint64_t geheel = std::isnan(v) ? 0 : (v >= grens ? UINT64_MAX : static_cast<uint64_t>(v));
    s += cijfers(geheel, 10, 'a');
    if (decimalen > 0) {
        s.push_back(',');
        // Up to 18 decimals fit in 64 bits; any further ones are zeros.
        const size_t berekend = std::min<size_t>(decimalen, 18);
        float breuk = std::isnan(v) || v >= grens ? 0.0f : v - static_cast<float>(geheel);
        if (breuk < 0) breuk = 0;
        uint64_t schaal = 1;
        for (size_t i = 0; i < berekend; ++i) schaal *= 10;
        const float geschaald = breuk * static_cast<float>(schaal);
        // The product can round up to schaal itself, which would need one digit too many; the cap
        // gives all nines instead.
        uint64_t deel = geschaald >= static_cast<float>(schaal) ? schaal - 1 : static_cast<uint64_t>(geschaald);
        const std::string d = cijfers(deel, 10, 'a');
        // Restores leading zeros of the fraction: 3.0625 with 2 decimals yields deel 6, padded to
        // "06", so "3,06".
        s.append(berekend - std::min(berekend, d.size()), '0');
        s += d;
        s.append(decimalen - berekend, '0');
    }
    return s;
}

size_t leesGetal(const char*& p) {
    size_t n = 0;
    while (*p >= '0' && *p <= '9') {
        // Clamping at every digit keeps the product small however long the number is, while the
        // remaining digits are still consumed. Without digits the result is 0, so "%.f" means no
        // decimals.
        n = std::min(n * 10 + static_cast<size_t>(*p - '0'), maximaleBreedte);
        ++p;
    }
    return n;
}

}  // namespace

int TekstBuffer::formatteerLijst(char* uitvoer, size_t ruimte, const char* formaat, va_list argumenten) {
    Uitvoer uit(uitvoer, ruimte);
    if (!formaat) return uit.sluit();
    va_list args;
    // Works on a copy, so the caller's list is not advanced and can be used for a second pass, for
    // instance after counting.
    va_copy(args, argumenten);
    for (const char* p = formaat; *p; ++p) {
        if (*p != '%') {
            uit.teken(*p);
            continue;
        }
        ++p;
        if (*p == '\0') break;
        if (*p == '%') {
            uit.teken('%');
            continue;
        }
        Conversie c;
        if (*p == '-') {
            c.links = true;
            ++p;
        }
        // Zeros are taken as the flag before the width is read, so "%05d" gives width 5 with zero
        // fill. A "-" is recognised ahead of them.
        while (*p == '0') {
            c.nullen = true;
            ++p;
        }
        c.breedte = leesGetal(p);
        if (*p == '.') {
            ++p;
            c.heeftPrecisie = true;
            c.precisie = leesGetal(p);
        }
        if (*p == 'l') ++p;
        if (*p == '\0') break;
        switch (*p) {
            case 'd': getalNaarTekst(uit, static_cast<uint32_t>(va_arg(args, int)), 10, true, c, 'a'); break;
            case 'u': getalNaarTekst(uit, va_arg(args, unsigned), 10, false, c, 'a'); break;
            case 'x': getalNaarTekst(uit, va_arg(args, unsigned), 16, false, c, 'a'); break;
            case 'X': getalNaarTekst(uit, va_arg(args, unsigned), 16, false, c, 'A'); break;
            case 'c': {
                const char teken = static_cast<char>(va_arg(args, int));
                // A NUL character becomes an empty text, so it cannot end the output early; the
                // fill for the width is still written.
                metVulling(uit, teken ? std::string(1, teken) : std::string(), c);
                break;
            }
            case 's': {
                const char* s = va_arg(args, const char*);
                metVulling(uit, s ? std::string(s) : std::string("(null)"), c);
                break;
            }
            case 'f':
                metVulling(uit, kommaGetalNaarTekst(va_arg(args, double), c.heeftPrecisie ? c.precisie : 6), c);
                break;
            default: break;  // unknown conversion: dropped, no argument used
        }
    }
    va_end(args);
    return uit.sluit();
}

int TekstBuffer::formatteer(const char* formaat, ...) {
    va_list args;
    va_start(args, formaat);
    const int volledig = formatteerLijst(data, static_cast<size_t>(capaciteit), formaat, args);
    va_end(args);
    // The core returns the uncut length, so it is limited to what was stored: 8 characters for a
    // capacity of 5 give 4. Without storage the result is 0.
    const int64_t ruimte = capaciteit > 0 && data ? static_cast<int64_t>(capaciteit) - 1 : 0;
    geformatteerdeLengte = static_cast<int32_t>(std::min<int64_t>(volledig, ruimte));
    return geformatteerdeLengte;
}
