#include "desktop/h/desktopGrid.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/geheimeGridTabel.h"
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

namespace {

// What was measured of a grid, kept with the grid (as its client object) so
// that a scroll measures only the cells that are new in view.
struct Maten : wxClientData {
    struct Rij {
        int van = 0, tot = 0;  // the columns measured in it, [van, tot)
        int hoogte = 0;        // its highest cell measured
    };
    std::vector<int> label;    // width of each column's label
    std::vector<int> breedte;  // widest cell measured in each column
    std::unordered_map<int, Rij> rijen;
    // The view last measured: first row and column shown, the part of each
    // scrolled out of view (pixels above and left of the window), window
    // size.
    int eersteRij = -1, eersteKolom = -1;
    int verborgenY = 0, verborgenX = 0;
    wxSize venster;
    // The rows and columns of the last measuring pass.
    int totRij = 0, totKolom = 0;
};

// A cell's beginning (at most maatTekens characters of each of its first
// maatRegels lines) in `doel`.
using CelBron = std::function<void(int rij, int kolom, wxString& doel)>;
constexpr size_t maatBegin = DesktopGrid::maatRegels * (DesktopGrid::maatTekens + 1);

wxWindow* tekenVenster(wxGrid* grid) {
    return grid->GetGridWindow() ? static_cast<wxWindow*>(grid->GetGridWindow()) : grid;
}

void zetBeeld(wxGrid* grid, Maten& m) {
    int x = 0, y = 0;
    grid->CalcUnscrolledPosition(0, 0, &x, &y);
    m.eersteRij = std::max(0, grid->GetNumberRows() > 0 ? grid->YToRow(y, true) : 0);
    m.eersteKolom = std::max(0, grid->GetNumberCols() > 0 ? grid->XToCol(x, true) : 0);
    // A row or column larger than the window can be the first one shown
    // while only its end is in view: the rows below it and the columns
    // beside it fill the rest of the window.
    m.verborgenY = m.verborgenX = 0;
    if (m.eersteRij < grid->GetNumberRows() && m.eersteKolom < grid->GetNumberCols()) {
        const wxRect cel = grid->CellToRect(m.eersteRij, m.eersteKolom);
        m.verborgenY = std::max(0, y - cel.GetTop());
        m.verborgenX = std::max(0, x - cel.GetLeft());
    }
    m.venster = tekenVenster(grid)->GetClientSize();
}

// The size of the text's first lines, as the grid draws them. The lines
// measured are put together in `deel` (its room reserved once, so it never
// reallocates); the toolkit measures them line by line in copies of its
// own, and no UTF-8 conversion of a cell is left in a text of ours.
wxSize meetTekst(wxDC& dc, const wxString& tekst, GeheimeTekst& deel) {
    wxString& d = deel.tekst();
    d.clear();
    size_t van = 0;
    for (size_t regels = 0; regels < DesktopGrid::maatRegels; ++regels) {
        const size_t einde = tekst.find('\n', van);
        const size_t tot = einde == wxString::npos ? tekst.length() : einde;
        if (regels > 0) d.append('\n');
        d.append(tekst, van, std::min(tot - van, DesktopGrid::maatTekens));
        if (einde == wxString::npos) break;
        van = einde + 1;
    }
    // A text without a line end would be measured (converted) itself: with
    // one more line end the toolkit measures its own copy of every line.
    // That last, empty line is taken off again.
    d.append('\n');
    wxCoord breedte = 0, hoogte = 0, regelHoogte = 0;
    dc.GetMultiLineTextExtent(d, &breedte, &hoogte, &regelHoogte);
    return wxSize(breedte, std::max(hoogte - regelHoogte, 0));
}

// Measures the cells in the view of `m` that were not measured yet: from
// the first row shown, each row over the columns from the first one shown
// until they fill the window's width, until the rows fill its height (at
// least one row and one column). `rijen` and `kolommen` are the grid's
// counts once filled. `melder` is told the cells measured so far, before
// the first one and then every 16; false when it said stop.
bool meetBeeld(wxGrid* grid, Maten& m, int rijen, int kolommen, const CelBron& bron,
               const std::function<bool(int gemeten)>& melder) {
    if (melder && !melder(0)) return false;
    wxClientDC dc(tekenVenster(grid));
    wxGridTableBase* tabel = grid->GetTable();
    const size_t oud = m.label.size();
    m.label.resize(static_cast<size_t>(std::max(kolommen, 0)), 0);
    m.breedte.resize(m.label.size(), 0);
    if (m.label.size() > oud) {
        dc.SetFont(grid->GetLabelFont());
        for (size_t k = oud; k < m.label.size(); ++k) {
            wxCoord b = 0, h = 0;
            dc.GetMultiLineTextExtent(tabel->GetColLabelValue(static_cast<int>(k)), &b, &h);
            m.label[k] = b;
        }
    }
    dc.SetFont(grid->GetDefaultCellFont());
    GeheimeTekst tekst, deel;
    // Room for the most that is measured of a cell: no piece of a cell goes
    // back to the heap unwiped.
    deel.tekst().reserve(maatBegin + 2);
    int gemeten = 0;
    int hoogte = -m.verborgenY;
    int r = m.eersteRij;
    m.totKolom = m.eersteKolom;
    for (; r < rijen && (r == m.eersteRij || hoogte < m.venster.y); ++r) {
        Maten::Rij& rij = m.rijen[r];
        int breedte = -m.verborgenX;
        int k = m.eersteKolom;
        for (; k < kolommen && (k == m.eersteKolom || breedte < m.venster.x); ++k) {
            const size_t kk = static_cast<size_t>(k);
            if (k < rij.van || k >= rij.tot) {
                bron(r, k, tekst.tekst());
                if (!tekst.tekst().empty()) {
                    const wxSize maat = meetTekst(dc, tekst.tekst(), deel);
                    m.breedte[kk] = std::max(m.breedte[kk], maat.x);
                    rij.hoogte = std::max(rij.hoogte, maat.y);
                }
                if (melder && ++gemeten % 16 == 0 && !melder(gemeten)) return false;
            }
            breedte += std::max(m.label[kk], m.breedte[kk]) + 10;
        }
        // The columns measured in the row: joined to the earlier ones when
        // they touch, else in their place.
        if (rij.tot < m.eersteKolom || rij.van > k || rij.van == rij.tot) {
            rij.van = m.eersteKolom;
            rij.tot = k;
        } else {
            rij.van = std::min(rij.van, m.eersteKolom);
            rij.tot = std::max(rij.tot, k);
        }
        m.totKolom = std::max(m.totKolom, k);
        hoogte += rij.hoogte > 0 ? rij.hoogte + 6
                                 : (r < grid->GetNumberRows() ? grid->GetRowSize(r)
                                                              : grid->GetDefaultRowSize());
    }
    m.totRij = r;
    return !melder || gemeten == 0 || melder(gemeten);
}

// Gives the columns and rows of the last pass their sizes, as minimum sizes:
// every column when `alles`, else the ones of the pass, which only grow.
void pasToe(wxGrid* grid, const Maten& m, bool alles) {
    grid->BeginBatch();
    const int kolommen = std::min(grid->GetNumberCols(), static_cast<int>(m.label.size()));
    for (int k = alles ? 0 : m.eersteKolom; k < (alles ? kolommen : std::min(m.totKolom, kolommen));
         ++k) {
        const size_t kk = static_cast<size_t>(k);
        const int breedte = std::max(m.label[kk], m.breedte[kk]) + 10;
        if (!alles && breedte <= grid->GetColSize(k)) continue;
        grid->SetColMinimalWidth(k, breedte);
        if (grid->GetColSize(k) != breedte) grid->SetColSize(k, breedte);
    }
    for (int r = m.eersteRij; r < std::min(m.totRij, grid->GetNumberRows()); ++r) {
        const auto it = m.rijen.find(r);
        if (it == m.rijen.end() || it->second.hoogte == 0) continue;
        const int h = it->second.hoogte + 6;
        if (!alles && h <= grid->GetRowSize(r)) continue;
        grid->SetRowMinimalHeight(r, h);
        if (grid->GetRowSize(r) != h) grid->SetRowSize(r, h);
    }
    grid->EndBatch();
}

// A cell of the grid's table, only its beginning: a long value is neither
// copied whole nor kept.
CelBron tabelBron(wxGrid* grid) {
    wxGridTableBase* tabel = grid->GetTable();
    auto* geheim = dynamic_cast<GeheimeGridTabel*>(tabel);
    return [tabel, geheim](int rij, int kolom, wxString& doel) {
        if (geheim) {
            geheim->geefBegin(rij, kolom, maatBegin, doel);
            return;
        }
        Geheim::wisTekst(doel);
        if (!tabel->IsEmptyCell(rij, kolom)) doel = tabel->GetValue(rij, kolom).Left(maatBegin);
    };
}

// The steps of reading a file into the grid, each with its share of one
// progress bar over 10 × the file's bytes; a report never reaches the end.
class StapMelder {
public:
    enum Stap { lezen, voorbereiden, ontleden, meten, vullen };

    StapMelder(DesktopGrid::VoortgangMelder melder_, size_t bytes)
        : melder(std::move(melder_)), eenheid(std::max<size_t>(bytes, 1)) {}

    bool meldt() const { return static_cast<bool>(melder); }
    // `gedaan` (of `totaal`) in the step's own units: the file's bytes.
    size_t deelVan(size_t gedaan, size_t totaal) const {
        return totaal == 0
                   ? 0
                   : static_cast<size_t>(static_cast<double>(gedaan) / static_cast<double>(totaal) *
                                         static_cast<double>(eenheid));
    }
    // True to go on; false when the user stopped.
    bool meld(Stap stap, size_t gedaan) const {
        if (!melder) return true;
        static const size_t begin[] = {0, 1, 2, 8, 9};
        static const size_t gewicht[] = {1, 1, 6, 1, 1};
        const size_t totaal = 10 * eenheid;
        // A step never reports the start of the next one.
        const size_t waarde = begin[stap] * eenheid + std::min(gedaan, eenheid - 1) * gewicht[stap];
        return melder(std::min(waarde, totaal - 1), totaal);
    }

private:
    DesktopGrid::VoortgangMelder melder;
    size_t eenheid;
};

// Reads the file in blocks into `doel`, reporting the bytes read before the
// first block and after every progress step. 0 read; 1 stopped by `melder`;
// 2 the file cannot be read; 3 it grew beyond the file limit while read.
int leesInStukken(const char* pad, GeheimeBytes& doel, const std::function<bool(size_t)>& melder) {
    doel.wis();
    const int fd = ::open(pad, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 2;
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<size_t>(info.st_size) <= DesktopGrid::geefGrenzen().bestandBytes)
        doel.bytes().reserve(static_cast<size_t>(info.st_size));
    const size_t stap = std::max<size_t>(DesktopGrid::geefGrenzen().voortgangStap, 1);
    char blok[65536];
    int uitkomst = 0;
    size_t volgendeMelding = 0;
    for (;;) {
        const size_t gedaan = doel.bytes().size();
        if (gedaan >= volgendeMelding) {
            if (!melder(gedaan)) {
                uitkomst = 1;
                break;
            }
            volgendeMelding = gedaan + stap;
        }
        const ssize_t n = ::read(fd, blok, std::min(sizeof blok, volgendeMelding - gedaan));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            uitkomst = n == 0 ? 0 : 2;
            break;
        }
        if (gedaan + static_cast<size_t>(n) > DesktopGrid::geefGrenzen().bestandBytes) {
            uitkomst = 3;
            break;
        }
        doel.voegToe(blok, static_cast<size_t>(n));
    }
    Geheim::wisBytes(blok, sizeof blok);
    ::close(fd);
    if (uitkomst != 0) doel.wis();
    return uitkomst;
}

}  // namespace

int DesktopGrid::importeerCSVBestandInGrid(const wxFileName& bestand, int scheidingIndex,
                                           wxGrid* grid, const VoortgangMelder& voortgang) {
    // The file holds clear passwords: its bytes stay in a wiped holder.
    CSVInhoud inhoud;
    const wxULongLong grootte = bestand.GetSize();
    const bool teGroot =
        grootte != wxInvalidSize && grootte > wxULongLong(geefGrenzen().bestandBytes);
    // A large file reports every step from its start, each in its part of
    // one bar, and never the bar's end: the progress dialog hides itself at
    // its maximum, and with it its Cancel.
    const size_t bestandBytes =
        grootte == wxInvalidSize || teGroot ? 0 : static_cast<size_t>(grootte.GetValue());
    const StapMelder stappen(
        bestandBytes >= geefGrenzen().voortgangStap ? voortgang : VoortgangMelder(), bestandBytes);
    if (teGroot) {
        // Not read at all: the limit bounds the memory of a reading.
        inhoud.weigering = Weigering::bestandTeGroot;
    } else {
        GeheimeBytes bytes;
        const int gelezen =
            leesInStukken(bestand.GetFullPath().fn_str().data(), bytes,
                          [&](size_t gedaan) { return stappen.meld(StapMelder::lezen, gedaan); });
        if (gelezen == 1) return 1;
        if (gelezen == 2) {
            wxLogError("%s",
                       _("Unable to open the file on path") + "\n" +
                           DesktopFunkties::tussenAanhalingstekens(bestand.GetFullPath(), true));
            return 2;
        }
        if (gelezen == 3) {
            inhoud.weigering = Weigering::bestandTeGroot;
        } else {
            const auto deel = [&](StapMelder::Stap stap) {
                return [&stappen, stap](size_t gedaan, size_t totaal) {
                    return stappen.meld(stap, stappen.deelVan(gedaan, totaal));
                };
            };
            inhoud = leesCSVBytes(bytes.bytes().data(), bytes.bytes().size(), scheidingIndex,
                                  deel(StapMelder::ontleden), deel(StapMelder::voorbereiden));
        }
    }
    if (inhoud.weigering == Weigering::afgebroken) return 1;
    if (inhoud.weigering != Weigering::geen) {
        wxLogError("%s", geefWeigeringTekst(inhoud));
        return 1;
    }

    const size_t rijen = inhoud.aantalRijen();
    const int rijenNa = std::max(grid->GetNumberRows(), static_cast<int>(rijen));
    const int kolommenNa = std::max(grid->GetNumberCols(), static_cast<int>(inhoud.meesteVelden()));
    // The cells that will be in view are measured before the grid changes,
    // so that a Cancel in this step, too, leaves the grid as it was. A file
    // that reported its reading reports this step as well.
    auto maten = std::make_unique<Maten>();
    zetBeeld(grid, *maten);
    std::function<bool(int)> melder;
    if (stappen.meldt())
        melder = [&stappen](int gemeten) {
            const auto gedaan = static_cast<size_t>(std::clamp(gemeten, 0, 999));
            return stappen.meld(StapMelder::meten, stappen.deelVan(gedaan, 1000));
        };
    const CelBron bron = [&inhoud](int rij, int kolom, wxString& doel) {
        inhoud.veldBegin(static_cast<size_t>(rij), static_cast<size_t>(kolom), maatBegin, doel);
    };
    if (!meetBeeld(grid, *maten, rijenNa, kolommenNa, bron, melder)) return 1;
    // The last point where a Cancel leaves the grid as it was: from here
    // the grid takes the rows whole (nothing is copied) and is sized.
    if (!stappen.meld(StapMelder::vullen, 0)) return 1;

    const std::vector<size_t> onafgesloten = inhoud.onafgeslotenRijen;
    grid->BeginBatch();
    grid->ClearGrid();
    if (kolommenNa > grid->GetNumberCols()) grid->AppendCols(kolommenNa - grid->GetNumberCols());
    if (rijenNa > grid->GetNumberRows()) grid->AppendRows(rijenNa - grid->GetNumberRows());
    if (auto* tabel = dynamic_cast<GeheimeGridTabel*>(grid->GetTable())) {
        // The table takes the rows as they are: no cell is copied.
        tabel->neemInhoud(std::move(inhoud));
    } else {
        for (size_t r = 0; r < rijen; ++r)
            for (size_t k = 0; k < inhoud.aantalVelden(r); ++k) {
                GeheimeTekst cel(inhoud.veldTekst(r, k));
                grid->SetCellValue(static_cast<int>(r), static_cast<int>(k), cel.tekst());
            }
    }
    grid->EndBatch();

    for (size_t r : onafgesloten)
        wxLogWarning("%s", wxString::Format(_("A quoted value in row %d is never closed: it runs to "
                                              "the end of the file."),
                                            static_cast<int>(r) + 1) +
                               "\n" + _("Please check that row before importing it."));

    pasToe(grid, *maten, true);
    grid->SetClientObject(maten.release());
    return 0;
}

void DesktopGrid::geefCelBegin(wxGrid& grid, int rij, int kolom, wxString& doel) {
    Geheim::wisTekst(doel);
    if (!grid.GetTable()) return;
    GeheimeTekst ruw;
    tabelBron(&grid)(rij, kolom, ruw.tekst());
    const wxString& tekst = ruw.tekst();
    // Room for the whole beginning at once: no piece of the cell goes back
    // to the heap unwiped.
    doel.reserve(std::min(tekst.length(), maatBegin) + 1);
    size_t van = 0;
    for (size_t regels = 0; regels < maatRegels && van <= tekst.length(); ++regels) {
        const size_t einde = tekst.find('\n', van);
        const size_t tot = einde == wxString::npos ? tekst.length() : einde;
        if (regels > 0) doel.append('\n');
        doel.append(tekst, van, std::min(tot - van, maatTekens));
        if (einde == wxString::npos) break;
        van = einde + 1;
    }
}

void DesktopGrid::pasMatenAan(wxGrid* grid) {
    if (!grid->GetTable()) return;
    auto* maten = new Maten;
    grid->SetClientObject(maten);
    zetBeeld(grid, *maten);
    meetBeeld(grid, *maten, grid->GetNumberRows(), grid->GetNumberCols(), tabelBron(grid), {});
    pasToe(grid, *maten, true);
}

void DesktopGrid::pasMatenAanInBeeld(wxGrid* grid) {
    auto* maten = dynamic_cast<Maten*>(grid->GetClientObject());
    if (!maten || !grid->GetTable()) return;
    const int rij = maten->eersteRij, kolom = maten->eersteKolom;
    const int verborgenY = maten->verborgenY, verborgenX = maten->verborgenX;
    const wxSize venster = maten->venster;
    zetBeeld(grid, *maten);
    if (maten->eersteRij == rij && maten->eersteKolom == kolom && maten->verborgenY == verborgenY &&
        maten->verborgenX == verborgenX && maten->venster == venster &&
        maten->label.size() == static_cast<size_t>(grid->GetNumberCols()))
        return;
    meetBeeld(grid, *maten, grid->GetNumberRows(), grid->GetNumberCols(), tabelBron(grid), {});
    pasToe(grid, *maten, false);
}
