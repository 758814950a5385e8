// A grid table whose cells may hold secrets (an imported file's passwords):
// every cell text it owns is wiped (Geheim::wisTekst) when it is replaced,
// cleared, deleted or when the table goes. Texts are never copied inside the
// table: rows move as a whole and cells keep their storage. The copies the
// grid asks for (GetValue) are the toolkit's to keep.
//
// The rows of a read file are kept as the reader gives them (one UTF-8 text
// in a wiped holder, DesktopGrid::CSVInhoud) and decoded only when a cell is
// asked for: a file of a million rows costs about its own size, not a text
// object per cell. A cell that is set, or read in place through geefCel,
// gets a text of its own that from then on stands for it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <wx/grid.h>

#include "desktop/h/desktopGrid.h"

class GeheimeGridTabel : public wxGridTableBase {
public:
    GeheimeGridTabel(int rijen, int kolommen);
    ~GeheimeGridTabel() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    bool IsEmptyCell(int rij, int kolom) override;
    wxString GetValue(int rij, int kolom) override;
    void SetValue(int rij, int kolom, const wxString& waarde) override;

    void Clear() override;
    bool InsertRows(size_t positie, size_t aantal) override;
    bool AppendRows(size_t aantal) override;
    bool DeleteRows(size_t positie, size_t aantal) override;
    bool InsertCols(size_t positie, size_t aantal) override;
    bool AppendCols(size_t aantal) override;
    bool DeleteCols(size_t positie, size_t aantal) override;

    wxString GetColLabelValue(int kolom) override;
    void SetColLabelValue(int kolom, const wxString& label) override;

    // The rows read from a file in place of every cell: row r of the file
    // fills row r from column 0, every other cell is empty. The table must
    // already have room for them (the grid appends rows and columns first).
    // The rows are taken over, not copied.
    void neemInhoud(DesktopGrid::CSVInhoud&& inhoud);
    // The rows of the file read (0 after Clear): they fill the table's first
    // rows.
    size_t aantalBestandsRijen() const { return basis.aantalRijen(); }

    // The cell as the table holds it (no copy); an empty text outside the
    // table.
    const wxString& geefCel(int rij, int kolom) const;
    // The beginning of the cell, at most `tekens` characters, in `doel`
    // (wiped first; the caller wipes it): the table keeps nothing of it.
    void geefBegin(int rij, int kolom, size_t tekens, wxString& doel) const;

private:
    struct Rij {
        size_t basis;  // row of the read file, or none
        // Cells set or read in place since, by column.
        std::unique_ptr<std::map<size_t, wxString>> eigen;
    };
    bool isCel(int rij, int kolom) const;
    // The cell's own text, or null; else the file's field in `veld`.
    const wxString* zoek(size_t rij, size_t kolom, std::string_view& veld) const;
    void meld(int soort, int a, int b = -1);

    // Materialised cells are added from geefCel, which the grid's users
    // call on a const table.
    mutable std::vector<Rij> rijen;
    std::vector<size_t> kolomBasis;  // per column: the file's column, or none
    std::vector<wxString> kolomLabels;
    DesktopGrid::CSVInhoud basis;
};
