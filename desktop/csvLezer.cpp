// The CSV reader: a file's bytes (or a decoded text) to rows of fields, its
// limits and the message for a file it refuses. No window is needed.
#include <algorithm>
#include <cstring>

#include <wx/intl.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopGrid.h"
#include "desktop/h/tekstDecodering.h"

namespace {

DesktopGrid::Grenzen grenzenInGebruik;

constexpr size_t geen = static_cast<size_t>(-1);

}  // namespace

// The scanner: bytes (UTF-8, ISO 8859-1 from `latijnVanaf` on) to rows. The
// output text is written into storage reserved once for the longest
// possible result, so it never moves and one wipe covers every byte.
class DesktopGrid::CSVLezer {
public:
    // `voorbereiding` reports the set-up (a pass over the bytes), `melder_`
    // the reading; either may say stop. A file smaller than one progress
    // step reports nothing.
    CSVLezer(const DesktopFunkties::UTF8Bron& bron, char scheiding_, const Grenzen& grenzen_,
             const VoortgangMelder& melder_, const VoortgangMelder& voorbereiding = {})
        : p(bron.data),
          n(bron.aantal),
          latijn(bron.latijnVanaf),
          scheiding(scheiding_),
          grenzen(grenzen_),
          melder(melder_) {
        // 0 plain, 1 separator, 2 quote, 3 line end.
        std::memset(soort, 0, sizeof soort);
        if (scheiding != '"') soort[static_cast<unsigned char>('"')] = 2;
        soort[static_cast<unsigned char>('\r')] = 3;
        soort[static_cast<unsigned char>('\n')] = 3;
        soort[static_cast<unsigned char>(scheiding)] = 1;
        // Every field ends at a separator, a line end or the end of the
        // file, every row at a line end or the end: room for that many is
        // reserved once, so the lists never grow by doubling (which held
        // the old and the new storage at once, 1.5 times the list).
        size_t scheidingen = 0, regelEinden = 0;
        const unsigned char sep = static_cast<unsigned char>(scheiding);
        const size_t stap = std::max<size_t>(grenzen.voortgangStap, 1);
        const bool melden = voorbereiding && n >= grenzen.voortgangStap;
        for (size_t van = 0; van < n; van += stap) {
            if (melden && van > 0 && !voorbereiding(van, n)) {
                gestopt = true;
                return;
            }
            const size_t tot = std::min(n, van + stap);
            for (size_t i = van; i < tot; ++i) {
                scheidingen += p[i] == sep;
                regelEinden += (p[i] == '\n') + (p[i] == '\r');
            }
        }
        std::string& tekst = inhoud.tekst.bytes();
        tekst.resize(latijn + 2 * (n - latijn));
        uit = tekst.empty() ? nullptr : &tekst[0];
        const size_t meesteVelden = grenzen.kolommen > 0 && grenzen.rijen > geen / grenzen.kolommen
                                        ? geen
                                        : grenzen.kolommen * grenzen.rijen;
        const size_t velden = std::min(scheidingen + regelEinden + 1, meesteVelden);
        inhoud.veldEindeKort.reserve(velden);
        // A long row holds more than 65535 bytes of the file.
        const size_t langeRijen = n / (CSVInhoud::kortsteGrens + 1) + 1;
        inhoud.veldEindeLang.reserve(
            std::min(velden, langeRijen > geen / std::max<size_t>(grenzen.kolommen, 1)
                                 ? geen
                                 : langeRijen * std::max<size_t>(grenzen.kolommen, 1)));
        inhoud.rijBegin.reserve(std::min(regelEinden, grenzen.rijen) + 2);
        rijVelden.reserve(std::min<size_t>(grenzen.kolommen, 4096) + 1);
    }

    CSVInhoud lees() {
        if (gestopt) return weiger(Weigering::afgebroken);
        // A large file reports from its first byte on, so that a Cancel at
        // the start of the reading is seen at once.
        size_t volgendeMelding = n >= grenzen.voortgangStap ? 0 : grenzen.voortgangStap;
        size_t i = 0;
        while (i < n) {
            if (i >= volgendeMelding) {
                if (melder && !melder(i, n)) return weiger(Weigering::afgebroken);
                volgendeMelding = i + grenzen.voortgangStap;
            }
            if (inAanhaling) {
                i = leesInAanhaling(i);
            } else {
                size_t j = i;
                while (j < n && soort[p[j]] == 0) ++j;
                if (j > i) {
                    if (!veldVast) schrijf(i, j);
                    i = j;
                    continue;
                }
                switch (soort[p[i]]) {
                    case 2:
                        inAanhaling = true;
                        veldMetAanhaling = true;
                        sectieStart = lengte;
                        sectieMetScheiding = false;
                        sectieBeginRij = inhoud.rijBegin.size() - 1;
                        ++i;
                        break;
                    case 1:
                        eindigVeld();
                        veldBegin = ++i;
                        break;
                    default:
                        i += p[i] == '\r' && i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
                        eindigRegel();
                        veldBegin = i;
                        break;
                }
            }
            if (inhoud.weigering != Weigering::geen) return weiger(inhoud.weigering);
        }
        if (inAanhaling) {
            // Never closed: the value ends with the file, without the file's
            // last line end.
            if (n > 0 && (p[n - 1] == '\n' || p[n - 1] == '\r') && lengte > sectieStart &&
                uit[lengte - 1] == '\n')
                --lengte;
            sluitSectie();
            inhoud.onafgeslotenRijen.push_back(sectieBeginRij);
            eindigRegel();
        } else if (veldenInRij > 0 || lengte > veldStart || veldMetAanhaling) {
            // Something was read after the last line end: a separator, a
            // character or a quoted value leaves one of these behind.
            eindigRegel();
        }
        if (inhoud.weigering != Weigering::geen) return weiger(inhoud.weigering);
        inhoud.tekst.bytes().resize(lengte);  // smaller: the storage stays
        return std::move(inhoud);
    }

private:
    // Copies input [van, tot) to the output, ISO 8859-1 bytes as UTF-8.
    void schrijf(size_t van, size_t tot) {
        const size_t grens = std::min(std::max(van, latijn), tot);
        if (grens > van) {
            std::memcpy(uit + lengte, p + van, grens - van);
            lengte += grens - van;
        }
        for (size_t i = grens; i < tot; ++i) {
            const unsigned char b = p[i];
            if (b < 0x80) {
                uit[lengte++] = static_cast<char>(b);
            } else {
                uit[lengte++] = static_cast<char>(0xC0 | (b >> 6));
                uit[lengte++] = static_cast<char>(0x80 | (b & 0x3F));
            }
        }
    }

    size_t leesInAanhaling(size_t i) {
        size_t j = i;
        for (; j < n; ++j) {
            const unsigned char s = soort[p[j]];
            if (s >= 2) break;
            if (s == 1) sectieMetScheiding = true;
        }
        schrijf(i, j);
        if (j == n) return n;
        if (soort[p[j]] == 3) {
            uit[lengte++] = '\n';
            sectieMetScheiding = true;
            return j + (p[j] == '\r' && j + 1 < n && p[j + 1] == '\n' ? 2 : 1);
        }
        if (j + 1 < n && p[j + 1] == '"') {
            uit[lengte++] = '"';
            return j + 2;
        }
        if (j + 1 >= n || soort[p[j + 1]] == 1 || soort[p[j + 1]] == 3) {
            sluitSectie();
            return j + 1;
        }
        return nietStandaard(j);
    }

    void sluitSectie() {
        inAanhaling = false;
        if (sectieMetScheiding) {
            // The quoted part alone is the field.
            const size_t deel = lengte - sectieStart;
            std::memmove(uit + veldStart, uit + sectieStart, deel);
            lengte = veldStart + deel;
            veldVast = true;
        } else if (veldVast) {
            lengte = sectieStart;
        }
    }

    bool isRegelEinde(size_t k) const { return k >= n || soort[p[k]] == 3; }

    // A closing quote at `j` followed by something else than a separator, a
    // line end or a quote: the field is read again from its start to the
    // first separator of its line. Gives where reading goes on.
    size_t nietStandaard(size_t j) {
        if (!standaardBlijft) {
            const size_t a = veldBegin;
            size_t q = geen, k = a;
            for (; !isRegelEinde(k) && soort[p[k]] != 1; ++k)
                if (q == geen && soort[p[k]] == 2) q = k;
            const size_t sep = isRegelEinde(k) ? geen : k;
            if (q != geen && sep != geen) {
                size_t u = q + 1;
                while (!isRegelEinde(u) && soort[p[u]] != 2) ++u;
                if (!isRegelEinde(u) && u > sep) {
                    // A separator between the first two quotes: the field is
                    // the text between them; up to the next separator the
                    // rest is dropped.
                    size_t w = u + 1;
                    while (!isRegelEinde(w) && soort[p[w]] != 1) ++w;
                    begin();
                    schrijf(q + 1, u);
                    return eindig(isRegelEinde(w) ? geen : w, w);
                }
            }
            size_t aantal = 0, eerste = geen, laatste = geen;
            for (size_t x = a; x < k; ++x)
                if (soort[p[x]] == 2) {
                    ++aantal;
                    if (eerste == geen) eerste = x;
                    laatste = x;
                }
            if (aantal != 1) {
                begin();
                if (aantal >= 3) {
                    schrijf(eerste + 1, laatste);
                } else {
                    for (size_t x = a, van = a; x <= k; ++x)
                        if (x == k || soort[p[x]] == 2) {
                            schrijf(van, x);
                            van = x + 1;
                        }
                }
                return eindig(sep, k);
            }
            // One quote up to the separator: the standard reading stays.
            standaardBlijft = true;
        }
        sluitSectie();
        return j + 1;
    }
    void begin() {
        inAanhaling = false;
        lengte = veldStart;
        veldVast = true;
        veldMetAanhaling = true;
    }
    // Ends a field read again: at the separator `sep` (then reading goes on
    // after it) or, without one, at the line end `einde`.
    size_t eindig(size_t sep, size_t einde) {
        if (sep == geen) return einde;
        eindigVeld();
        veldBegin = sep + 1;
        return sep + 1;
    }

    void eindigVeld() {
        if (lengte - veldStart > grenzen.veldBytes) {
            zetWeigering(Weigering::veldTeLang);
            return;
        }
        if (veldenInRij >= grenzen.kolommen) {
            zetWeigering(Weigering::teVeelKolommen);
            return;
        }
        rijVelden.push_back(static_cast<uint32_t>(lengte - rijTekst));
        ++veldenInRij;
        veldStart = lengte;
        veldVast = false;
        veldMetAanhaling = false;
        standaardBlijft = false;
    }

    void eindigRegel() {
        // A separator at the end of a line opens no further field: after a
        // separator (the row holds fields only then) an empty, unquoted last
        // field is not added.
        if (veldenInRij == 0 || lengte > veldStart || veldMetAanhaling) eindigVeld();
        if (inhoud.weigering != Weigering::geen) return;
        if (inhoud.aantalRijen() >= grenzen.rijen) {
            zetWeigering(Weigering::teVeelRijen);
            return;
        }
        if (lengte - rijTekst <= CSVInhoud::kortsteGrens) {
            for (const uint32_t einde : rijVelden)
                inhoud.veldEindeKort.push_back(static_cast<uint16_t>(einde));
        } else {
            inhoud.veldEindeLang.insert(inhoud.veldEindeLang.end(), rijVelden.begin(),
                                        rijVelden.end());
        }
        rijVelden.clear();
        inhoud.rijBegin.push_back(
            {lengte, inhoud.veldEindeKort.size(), inhoud.veldEindeLang.size()});
        inhoud.breedste = std::max(inhoud.breedste, veldenInRij);
        rijTekst = veldStart = lengte;
        veldenInRij = 0;
        veldVast = veldMetAanhaling = standaardBlijft = false;
    }

    void zetWeigering(Weigering w) {
        inhoud.weigering = w;
        inhoud.weigeringRij = inhoud.aantalRijen();
    }
    CSVInhoud weiger(Weigering w) {
        const size_t rij = inhoud.weigeringRij;
        inhoud.wis();
        inhoud.weigering = w;
        inhoud.weigeringRij = rij;
        return std::move(inhoud);
    }

    bool gestopt = false;  // the set-up was told to stop
    const unsigned char* const p;
    const size_t n;
    const size_t latijn;
    const char scheiding;
    const Grenzen grenzen;
    const VoortgangMelder& melder;
    unsigned char soort[256];

    CSVInhoud inhoud;
    std::vector<uint32_t> rijVelden;  // the ends of the current row's fields
    char* uit = nullptr;
    size_t lengte = 0;
    size_t rijTekst = 0;   // output offset of the row's text
    size_t veldStart = 0;  // output offset of the field
    size_t veldenInRij = 0;
    size_t veldBegin = 0;  // input offset where the field began
    bool veldVast = false;
    bool veldMetAanhaling = false;
    bool standaardBlijft = false;
    bool inAanhaling = false;
    bool sectieMetScheiding = false;
    size_t sectieStart = 0;
    size_t sectieBeginRij = 0;
};

DesktopGrid::CSVInhoud::CSVInhoud() : rijBegin{{0, 0, 0}} {}

DesktopGrid::CSVInhoud::CSVInhoud(CSVInhoud&& ander) noexcept { *this = std::move(ander); }

DesktopGrid::CSVInhoud& DesktopGrid::CSVInhoud::operator=(CSVInhoud&& ander) noexcept {
    if (this == &ander) return *this;
    wis();
    // The text's storage changes hands; none is copied.
    tekst.bytes().swap(ander.tekst.bytes());
    veldEindeKort.swap(ander.veldEindeKort);
    veldEindeLang.swap(ander.veldEindeLang);
    rijBegin.swap(ander.rijBegin);
    onafgeslotenRijen.swap(ander.onafgeslotenRijen);
    std::swap(breedste, ander.breedste);
    weigering = ander.weigering;
    weigeringRij = ander.weigeringRij;
    ander.wis();
    return *this;
}

DesktopGrid::CSVInhoud::~CSVInhoud() = default;

void DesktopGrid::CSVInhoud::wis() {
    tekst.wis();
    veldEindeKort.clear();
    veldEindeLang.clear();
    rijBegin.assign(1, {0, 0, 0});
    onafgeslotenRijen.clear();
    breedste = 0;
    weigering = Weigering::geen;
    weigeringRij = 0;
}

std::string_view DesktopGrid::CSVInhoud::veld(size_t rij, size_t kolom) const {
    if (rij >= aantalRijen() || kolom >= aantalVelden(rij)) return {};
    const RijBegin& begin = rijBegin[rij];
    size_t van = 0, tot = 0;
    if (rijBegin[rij + 1].kort > begin.kort) {
        van = kolom == 0 ? 0 : veldEindeKort[begin.kort + kolom - 1];
        tot = veldEindeKort[begin.kort + kolom];
    } else {
        van = kolom == 0 ? 0 : veldEindeLang[begin.lang + kolom - 1];
        tot = veldEindeLang[begin.lang + kolom];
    }
    return std::string_view(tekst.bytes()).substr(begin.tekst + van, tot - van);
}

void DesktopGrid::CSVInhoud::veldBegin(size_t rij, size_t kolom, size_t tekens,
                                       wxString& doel) const {
    const std::string_view v = veld(rij, kolom);
    // At most four bytes a character; the cut goes back to the start of a
    // character.
    size_t lengte = std::min(v.size(), tekens > geen / 4 ? geen : tekens * 4);
    while (lengte > 0 && lengte < v.size() &&
           (static_cast<unsigned char>(v[lengte]) & 0xC0) == 0x80)
        --lengte;
    Geheim::vanBytes(v.data(), lengte, wxConvUTF8, doel);
    if (doel.length() > tekens) doel.Truncate(tekens);  // the rest is wiped with doel
}

wxString DesktopGrid::CSVInhoud::veldTekst(size_t rij, size_t kolom) const {
    const std::string_view v = veld(rij, kolom);
    wxString uit;
    Geheim::vanBytes(v.data(), v.size(), wxConvUTF8, uit);
    return uit;
}

std::vector<std::vector<wxString>> DesktopGrid::CSVInhoud::alsTeksten() const {
    std::vector<std::vector<wxString>> rijen(aantalRijen());
    for (size_t r = 0; r < rijen.size(); ++r) {
        rijen[r].resize(aantalVelden(r));
        for (size_t k = 0; k < rijen[r].size(); ++k) {
            const std::string_view v = veld(r, k);
            Geheim::vanBytes(v.data(), v.size(), wxConvUTF8, rijen[r][k]);
        }
    }
    return rijen;
}

const DesktopGrid::Grenzen& DesktopGrid::geefGrenzen() { return grenzenInGebruik; }

void DesktopGrid::zetGrenzen(const Grenzen& grenzen) { grenzenInGebruik = grenzen; }

wchar_t DesktopGrid::geefScheidingsteken(int index) {
    static const wchar_t tekens[] = {L';', L',', L' ', L'\t', L'"'};
    return index >= 0 && index < 5 ? tekens[index] : L';';
}

DesktopGrid::CSVInhoud DesktopGrid::leesCSV(const wxString& tekst, wchar_t scheiding) {
    GeheimeBytes utf8;
    Geheim::naarUTF8(tekst, utf8);
    DesktopFunkties::UTF8Bron bron;
    bron.data = reinterpret_cast<const unsigned char*>(utf8.bytes().data());
    bron.aantal = bron.latijnVanaf = utf8.bytes().size();
    const char teken = scheiding < 0x80 ? static_cast<char>(scheiding) : ';';
    return CSVLezer(bron, teken, geefGrenzen(), VoortgangMelder()).lees();
}

DesktopGrid::CSVInhoud DesktopGrid::leesCSVBytes(const void* data, size_t aantal,
                                                 int scheidingIndex,
                                                 const VoortgangMelder& voortgang,
                                                 const VoortgangMelder& voorbereiding) {
    if (aantal > geefGrenzen().bestandBytes) {
        CSVInhoud geweigerd;
        geweigerd.weigering = Weigering::bestandTeGroot;
        return geweigerd;
    }
    if (voorbereiding && aantal >= geefGrenzen().voortgangStap && !voorbereiding(0, aantal)) {
        CSVInhoud gestopt;
        gestopt.weigering = Weigering::afgebroken;
        return gestopt;
    }
    GeheimeBytes werk;
    const DesktopFunkties::UTF8Bron bron = DesktopFunkties::alsUTF8(data, aantal, werk);
    const char teken = static_cast<char>(geefScheidingsteken(scheidingIndex));
    return CSVLezer(bron, teken, geefGrenzen(), voortgang, voorbereiding).lees();
}

namespace {

// A size in bytes as the user reads it: "8 MiB", "64 KiB", "16 bytes".
wxString grootteTekst(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return wxString::Format(_("%d MiB"), static_cast<int>(bytes >> 20));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return wxString::Format(_("%d KiB"), static_cast<int>(bytes >> 10));
    return wxString::Format(_("%d bytes"), static_cast<int>(bytes));
}

}  // namespace

wxString DesktopGrid::geefWeigeringTekst(const CSVInhoud& inhoud) {
    const Grenzen& g = geefGrenzen();
    const int rij = static_cast<int>(inhoud.weigeringRij) + 1;
    wxString reden;
    switch (inhoud.weigering) {
        case Weigering::bestandTeGroot:
            reden = wxString::Format(_("The file is larger than %s, the limit for one file."),
                                     grootteTekst(g.bestandBytes));
            break;
        case Weigering::veldTeLang:
            reden = wxString::Format(
                _("The value in row %d is longer than %s, the limit for one value."), rij,
                grootteTekst(g.veldBytes));
            break;
        case Weigering::teVeelKolommen:
            reden = wxString::Format(_("Row %d has more than %d columns, the limit for one row."),
                                     rij, static_cast<int>(g.kolommen));
            break;
        case Weigering::teVeelRijen:
            reden = wxString::Format(_("The file has more than %d rows, the limit for one file."),
                                     static_cast<int>(g.rijen));
            break;
        default:
            return wxString();
    }
    return _("This file cannot be imported:") + "\n" + reden + "\n" +
           _("Nothing was read from it.");
}
