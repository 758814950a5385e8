// A grid table whose cells may hold secrets (an imported file's passwords):
// every cell text it owns is wiped (Geheim::wisTekst) when it is replaced,
// cleared, deleted or when the table goes. Texts are never copied inside the
// table: rows and columns are moved by swapping, so no old storage goes
// back to the heap unwiped. The copies the grid asks for (GetValue) are the
// toolkit's to keep.
#pragma once

#include <vector>

#include <wx/grid.h>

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

    // The cell as the table holds it (no copy); an empty text outside the
    // table.
    const wxString& geefCel(int rij, int kolom) const;

private:
    bool isCel(int rij, int kolom) const;
    void meld(int soort, int a, int b = -1);

    std::vector<std::vector<wxString>> cellen;
    size_t aantalKolommen = 0;
    std::vector<wxString> kolomLabels;
};
