/*
 * Draws and measures a grid cell from the beginning of its value alone; both methods fetch it
 * through geefCelBegin, so the size asked for matches the text drawn.
 */
#include "desktop/h/celBeginWeergave.h"

#include "desktop/h/desktopGrid.h"
#include "desktop/support/geheim.h"

void CelBeginWeergave::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                            int rij, int kolom, bool gekozen) {
    wxGridCellRenderer::Draw(grid, attr, dc, rect, rij, kolom, gekozen);  // the background
    SetTextColoursAndFont(grid, attr, dc, gekozen);
    // The cell may hold a password: its beginning is kept in a wiped text.
    GeheimeTekst begin;
    DesktopGrid::geefCelBegin(grid, rij, kolom, begin.tekst());
    if (begin.tekst().empty()) return;
    wxRect binnen = rect;
    // One pixel goes from each side, so a 100 by 20 cell leaves 98 by 18 for text.
    binnen.Inflate(-1);
    grid.DrawTextRectangle(dc, begin.tekst(), binnen, attr);
}

wxSize CelBeginWeergave::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int rij,
                                     int kolom) {
    GeheimeTekst begin;
    DesktopGrid::geefCelBegin(grid, rij, kolom, begin.tekst());
    return DoGetBestSize(attr, dc, begin.tekst());
}
