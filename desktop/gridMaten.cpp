// The sizing of the import grid from the cells in view: what a cell shows
// (its measured beginning), the measuring of the cells in view and the
// sizes it gives the columns and rows.
#include "desktop/h/gridMaten.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/grid.h>

#include "desktop/h/geheimeGridTabel.h"
#include "desktop/support/geheim.h"

namespace {

wxWindow* tekenVenster(wxGrid* grid) {
    return grid->GetGridWindow() ? static_cast<wxWindow*>(grid->GetGridWindow()) : grid;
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

}  // namespace

namespace GridMaten {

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

}  // namespace GridMaten

using namespace GridMaten;

namespace {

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

}  // namespace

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
