#include "desktop/h/geheimeGridTabel.h"

#include <algorithm>

#include "desktop/support/geheim.h"

namespace {

// Gives the row `lengte` cells, growing it without leaving copies.
void maakLengte(std::vector<wxString>& rij, size_t lengte) {
    if (lengte <= rij.size()) return;
    Geheim::maakRuimte(rij, std::max(lengte, 2 * rij.size()));
    rij.resize(lengte);
}

// Moves the cells from `van` on by `aantal` places to the end (the last
// `aantal` cells, empty, come in their place) or back over the `aantal`
// cells before them (which end up at the end), by swapping: std::rotate
// would copy the texts, a wxString has no move.
void schuifNaarAchter(std::vector<wxString>& rij, size_t van, size_t aantal) {
    for (size_t i = rij.size(); i-- > van + aantal;) rij[i].swap(rij[i - aantal]);
}
void schuifNaarVoor(std::vector<wxString>& rij, size_t naar, size_t aantal) {
    for (size_t i = naar; i + aantal < rij.size(); ++i) rij[i].swap(rij[i + aantal]);
}

}  // namespace

GeheimeGridTabel::GeheimeGridTabel(int rijen, int kolommen)
    : cellen(static_cast<size_t>(std::max(rijen, 0))),
      aantalKolommen(static_cast<size_t>(std::max(kolommen, 0))) {
    for (auto& rij : cellen) rij.resize(aantalKolommen);
}

GeheimeGridTabel::~GeheimeGridTabel() {
    for (auto& rij : cellen) Geheim::wisTeksten(rij);
}

int GeheimeGridTabel::GetNumberRows() { return static_cast<int>(cellen.size()); }

int GeheimeGridTabel::GetNumberCols() { return static_cast<int>(aantalKolommen); }

bool GeheimeGridTabel::isCel(int rij, int kolom) const {
    return rij >= 0 && kolom >= 0 && static_cast<size_t>(rij) < cellen.size() &&
           static_cast<size_t>(kolom) < aantalKolommen;
}

const wxString& GeheimeGridTabel::geefCel(int rij, int kolom) const {
    static const wxString leeg;
    return isCel(rij, kolom) ? cellen[static_cast<size_t>(rij)][static_cast<size_t>(kolom)] : leeg;
}

bool GeheimeGridTabel::IsEmptyCell(int rij, int kolom) { return geefCel(rij, kolom).empty(); }

wxString GeheimeGridTabel::GetValue(int rij, int kolom) { return geefCel(rij, kolom); }

void GeheimeGridTabel::SetValue(int rij, int kolom, const wxString& waarde) {
    if (!isCel(rij, kolom)) return;
    wxString& cel = cellen[static_cast<size_t>(rij)][static_cast<size_t>(kolom)];
    if (&cel == &waarde) return;
    // Wiped first: a longer value takes new storage and the old one goes.
    Geheim::wisTekst(cel);
    cel = waarde;
}

void GeheimeGridTabel::Clear() {
    for (auto& rij : cellen) Geheim::wisTeksten(rij);
}

void GeheimeGridTabel::meld(int soort, int a, int b) {
    if (!GetView()) return;
    wxGridTableMessage melding(this, soort, a, b);
    GetView()->ProcessTableMessage(melding);
}

bool GeheimeGridTabel::InsertRows(size_t positie, size_t aantal) {
    if (positie >= cellen.size()) return AppendRows(aantal);
    // Whole rows move as vectors: their texts are not copied.
    std::vector<std::vector<wxString>> nieuw(aantal, std::vector<wxString>(aantalKolommen));
    cellen.insert(cellen.begin() + static_cast<std::ptrdiff_t>(positie),
                  std::make_move_iterator(nieuw.begin()), std::make_move_iterator(nieuw.end()));
    meld(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(positie), static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::AppendRows(size_t aantal) {
    for (size_t i = 0; i < aantal; ++i) cellen.emplace_back(aantalKolommen);
    meld(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::DeleteRows(size_t positie, size_t aantal) {
    if (positie >= cellen.size()) return false;
    aantal = std::min(aantal, cellen.size() - positie);
    const auto begin = cellen.begin() + static_cast<std::ptrdiff_t>(positie);
    for (auto it = begin; it != begin + static_cast<std::ptrdiff_t>(aantal); ++it) Geheim::wisTeksten(*it);
    cellen.erase(begin, begin + static_cast<std::ptrdiff_t>(aantal));
    meld(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(positie), static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::InsertCols(size_t positie, size_t aantal) {
    if (positie >= aantalKolommen) return AppendCols(aantal);
    for (auto& rij : cellen) {
        maakLengte(rij, aantalKolommen + aantal);
        schuifNaarAchter(rij, positie, aantal);
    }
    if (positie < kolomLabels.size()) {
        maakLengte(kolomLabels, kolomLabels.size() + aantal);
        schuifNaarAchter(kolomLabels, positie, aantal);
    }
    aantalKolommen += aantal;
    meld(wxGRIDTABLE_NOTIFY_COLS_INSERTED, static_cast<int>(positie), static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::AppendCols(size_t aantal) {
    aantalKolommen += aantal;
    for (auto& rij : cellen) maakLengte(rij, aantalKolommen);
    meld(wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::DeleteCols(size_t positie, size_t aantal) {
    if (positie >= aantalKolommen) return false;
    aantal = std::min(aantal, aantalKolommen - positie);
    const auto weg = [&](std::vector<wxString>& rij) {
        if (positie >= rij.size()) return;
        const size_t n = std::min(aantal, rij.size() - positie);
        // The deleted cells are swapped to the end, wiped and dropped.
        schuifNaarVoor(rij, positie, n);
        for (size_t i = rij.size() - n; i < rij.size(); ++i) Geheim::wisTekst(rij[i]);
        rij.resize(rij.size() - n);
    };
    for (auto& rij : cellen) weg(rij);
    weg(kolomLabels);
    aantalKolommen -= aantal;
    meld(wxGRIDTABLE_NOTIFY_COLS_DELETED, static_cast<int>(positie), static_cast<int>(aantal));
    return true;
}

wxString GeheimeGridTabel::GetColLabelValue(int kolom) {
    if (kolom >= 0 && static_cast<size_t>(kolom) < kolomLabels.size() &&
        !kolomLabels[static_cast<size_t>(kolom)].empty())
        return kolomLabels[static_cast<size_t>(kolom)];
    return wxGridTableBase::GetColLabelValue(kolom);
}

void GeheimeGridTabel::SetColLabelValue(int kolom, const wxString& label) {
    if (kolom < 0 || static_cast<size_t>(kolom) >= aantalKolommen) return;
    maakLengte(kolomLabels, static_cast<size_t>(kolom) + 1);
    kolomLabels[static_cast<size_t>(kolom)] = label;
}
