#include "desktop/h/desktopGrid.h"

#include <algorithm>
#include <cstring>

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
    CSVLezer(const DesktopFunkties::UTF8Bron& bron, char scheiding_, const Grenzen& grenzen_,
             const VoortgangMelder& melder_)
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
        std::string& tekst = inhoud.tekst.bytes();
        tekst.resize(latijn + 2 * (n - latijn));
        uit = tekst.empty() ? nullptr : &tekst[0];
    }

    CSVInhoud lees() {
        size_t volgendeMelding = grenzen.voortgangStap;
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
        inhoud.veldEinde.push_back(static_cast<uint32_t>(lengte - rijTekst));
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
        inhoud.rijBegin.push_back({lengte, inhoud.veldEinde.size()});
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

    const unsigned char* const p;
    const size_t n;
    const size_t latijn;
    const char scheiding;
    const Grenzen grenzen;
    const VoortgangMelder& melder;
    unsigned char soort[256];

    CSVInhoud inhoud;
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

DesktopGrid::CSVInhoud::CSVInhoud() : rijBegin{{0, 0}} {}

DesktopGrid::CSVInhoud::CSVInhoud(CSVInhoud&& ander) noexcept { *this = std::move(ander); }

DesktopGrid::CSVInhoud& DesktopGrid::CSVInhoud::operator=(CSVInhoud&& ander) noexcept {
    if (this == &ander) return *this;
    wis();
    // The text's storage changes hands; none is copied.
    tekst.bytes().swap(ander.tekst.bytes());
    veldEinde.swap(ander.veldEinde);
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
    veldEinde.clear();
    rijBegin.assign(1, {0, 0});
    onafgeslotenRijen.clear();
    breedste = 0;
    weigering = Weigering::geen;
    weigeringRij = 0;
}

std::string_view DesktopGrid::CSVInhoud::veld(size_t rij, size_t kolom) const {
    if (rij >= aantalRijen() || kolom >= aantalVelden(rij)) return {};
    const size_t eerste = rijBegin[rij].veld;
    const size_t van = kolom == 0 ? 0 : veldEinde[eerste + kolom - 1];
    return std::string_view(tekst.bytes())
        .substr(rijBegin[rij].tekst + van, veldEinde[eerste + kolom] - van);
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
                                                 const VoortgangMelder& voortgang) {
    GeheimeBytes werk;
    const DesktopFunkties::UTF8Bron bron = DesktopFunkties::alsUTF8(data, aantal, werk);
    const char teken = static_cast<char>(geefScheidingsteken(scheidingIndex));
    return CSVLezer(bron, teken, geefGrenzen(), voortgang).lees();
}

wxString DesktopGrid::geefWeigeringTekst(const CSVInhoud& inhoud) {
    const Grenzen& g = geefGrenzen();
    const int rij = static_cast<int>(inhoud.weigeringRij) + 1;
    wxString reden;
    switch (inhoud.weigering) {
        case Weigering::veldTeLang:
            reden = wxString::Format(
                _("Row %d holds a value longer than %d bytes, the limit for one value."), rij,
                static_cast<int>(g.veldBytes));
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
    return _("This file is not a password file that can be imported:") + "\n" + reden + "\n" +
           _("Nothing was read from it.");
}

int DesktopGrid::importeerCSVBestandInGrid(const wxFileName& bestand, int scheidingIndex,
                                           wxGrid* grid, const VoortgangMelder& voortgang) {
    // The file holds clear passwords: its bytes stay in a wiped holder.
    CSVInhoud inhoud;
    {
        GeheimeBytes bytes;
        if (!Geheim::leesBestand(bestand.GetFullPath().fn_str().data(), bytes)) {
            wxLogError("%s",
                       _("Unable to open the file on path") + "\n" +
                           DesktopFunkties::tussenAanhalingstekens(bestand.GetFullPath(), true));
            return 2;
        }
        inhoud =
            leesCSVBytes(bytes.bytes().data(), bytes.bytes().size(), scheidingIndex, voortgang);
    }
    if (inhoud.weigering == Weigering::afgebroken) return 1;
    if (inhoud.weigering != Weigering::geen) {
        wxLogError("%s", geefWeigeringTekst(inhoud));
        return 1;
    }

    const size_t rijen = inhoud.aantalRijen();
    const std::vector<size_t> onafgesloten = inhoud.onafgeslotenRijen;
    grid->BeginBatch();
    grid->ClearGrid();
    if (inhoud.meesteVelden() > static_cast<size_t>(grid->GetNumberCols()))
        grid->AppendCols(static_cast<int>(inhoud.meesteVelden()) - grid->GetNumberCols());
    if (rijen > static_cast<size_t>(grid->GetNumberRows()))
        grid->AppendRows(static_cast<int>(rijen) - grid->GetNumberRows());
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

    pasMatenAan(grid);
    return 0;
}

void DesktopGrid::pasMatenAan(wxGrid* grid) {
    const int rijen = grid->GetNumberRows();
    const int kolommen = grid->GetNumberCols();
    wxGridTableBase* tabel = grid->GetTable();
    if (!tabel) return;
    // The rows in view: from the first one shown, as many as the window
    // holds at the default height (at least 20, at most 100).
    int eerste = 0;
    if (rijen > 0) {
        int x = 0, y = 0;
        grid->CalcUnscrolledPosition(0, 0, &x, &y);
        eerste = std::max(0, grid->YToRow(y, true));
    }
    const int hoogte = grid->GetGridWindow() ? grid->GetGridWindow()->GetClientSize().y : 0;
    const int aantal = std::clamp(hoogte / std::max(1, grid->GetDefaultRowSize()) + 2, 20, 100);
    const int laatste = std::min(rijen, eerste + aantal);
    std::vector<int> rijHoogte(static_cast<size_t>(std::max(laatste - eerste, 0)), 0);

    wxClientDC dc(grid->GetGridWindow() ? static_cast<wxWindow*>(grid->GetGridWindow()) : grid);
    grid->BeginBatch();
    for (int k = 0; k < kolommen; ++k) {
        dc.SetFont(grid->GetLabelFont());
        wxCoord b = 0, h = 0;
        dc.GetMultiLineTextExtent(grid->GetColLabelValue(k), &b, &h);
        int breedte = b;
        for (int r = eerste; r < laatste; ++r) {
            if (tabel->IsEmptyCell(r, k)) continue;
            const wxGridCellAttrPtr attr = grid->GetOrCreateCellAttrPtr(r, k);
            const wxGridCellRendererPtr tekenaar = attr->GetRendererPtr(grid, r, k);
            const wxSize maat = tekenaar->GetBestSize(*grid, *attr, dc, r, k);
            breedte = std::max(breedte, maat.x);
            int& rh = rijHoogte[static_cast<size_t>(r - eerste)];
            rh = std::max(rh, maat.y);
        }
        breedte += 10;
        grid->SetColMinimalWidth(k, breedte);
        grid->SetColSize(k, breedte);
    }
    for (int r = eerste; r < laatste; ++r) {
        const int h = rijHoogte[static_cast<size_t>(r - eerste)];
        if (h == 0) continue;
        grid->SetRowMinimalHeight(r, h + 6);
        if (grid->GetRowSize(r) != h + 6) grid->SetRowSize(r, h + 6);
    }
    grid->EndBatch();
}
