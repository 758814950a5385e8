// The cell renderer of the import grid: it draws only a cell's beginning,
// the part that is measured (DesktopGrid::maatRegels lines of at most
// DesktopGrid::maatTekens characters each). The toolkit's own renderer lays
// out every line of a cell on each repaint: a view of cells of hundreds of
// lines took seconds per scroll step. The cell editor still shows the whole
// value.
#pragma once

#include <wx/grid.h>

class CelBeginWeergave : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int rij, int kolom,
              bool gekozen) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int rij, int kolom) override;
    wxGridCellRenderer* Clone() const override { return new CelBeginWeergave; }
};
