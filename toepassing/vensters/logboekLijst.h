// The log book viewer's list: a virtual list of one column that holds only
// the ids of the listed rows, in order, and has the store build the line of
// a row when it comes into view. A log book of any length is shown at once
// and scrolls without delay; only the lines in view are ever built.
#pragma once

#include <wx/listctrl.h>

#include <unordered_map>
#include <vector>

class Sorvek;

class LogboekLijst : public wxListCtrl {
    wxDECLARE_EVENT_TABLE();

public:
    LogboekLijst(wxWindow* ouder, wxWindowID id, Sorvek* app);

    // Shows these rows, ids in the listing's order, with the keys of the
    // free-text search (zoekSleutels) or of the filtered listing; the top
    // row comes into view.
    void toon(std::vector<long long> rijIds, bool zoekSleutels);
    // The line of a row, built when first asked while it is not kept.
    wxString OnGetItemText(long rij, long kolom) const override;
    // The lines built since the last toon.
    size_t geefAantalGebouwd() const { return gebouwd; }
    // The width the column needs for the first `aantal` lines (built now, as
    // the first drawing would build them), margin included.
    int geefBreedteVanEerste(long aantal) const;

private:
    const wxString& regel(long rij) const;
    // The column as wide as the list, or as the widest line built, whichever
    // is more (the lines in view decide the horizontal scroll range).
    void pasKolomBreedteAan();
    void OnCacheHint(wxListEvent& event);
    void OnGrootte(wxSizeEvent& event);
    // Letters and digits would start the list's own type-ahead search, which
    // builds every line below the current one: they are swallowed.
    void OnTeken(wxKeyEvent& event);

    Sorvek* app;
    std::vector<long long> ids;
    bool zoekSleutels = true;
    // The lines built, by row; emptied when it grows past a few screens.
    mutable std::unordered_map<long, wxString> regels;
    mutable size_t gebouwd = 0;
    mutable int breedste = 0;
};
