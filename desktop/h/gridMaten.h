// The import grid's sizing from the cells in view, shared by the reading of
// a file into the grid (which measures before it touches the grid) and the
// sizing calls of DesktopGrid. Internal to the grid's sources.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include <wx/clntdata.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "desktop/h/desktopGrid.h"

class wxGrid;

namespace GridMaten {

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

// Notes the view of the grid in `m`: the first row and column shown, the
// part of each scrolled out of view, the window's size.
void zetBeeld(wxGrid* grid, Maten& m);
// Measures the cells in the view of `m` that were not measured yet: from
// the first row shown, each row over the columns from the first one shown
// until they fill the window's width, until the rows fill its height (at
// least one row and one column). `rijen` and `kolommen` are the grid's
// counts once filled. `melder` is told the cells measured so far, before
// the first one and then every 16; false when it said stop.
bool meetBeeld(wxGrid* grid, Maten& m, int rijen, int kolommen, const CelBron& bron,
               const std::function<bool(int gemeten)>& melder);
// Gives the columns and rows of the last pass their sizes, as minimum sizes:
// every column when `alles`, else the ones of the pass, which only grow.
void pasToe(wxGrid* grid, const Maten& m, bool alles);

}  // namespace GridMaten
