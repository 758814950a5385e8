/*
 * Serves a wxGrid from two layers: the bytes of a loaded CSV, left undecoded in `basis`, and per
 * row a sparse map of decoded or edited texts that takes precedence over them. Rows and columns
 * carry the index of their place in the CSV, so inserting or deleting moves indexes and map nodes
 * rather than texts. Reads go through zoek(), which picks the layer. Cell texts are treated as
 * secret: they are wiped before their storage is released, and moved by swap or node instead of
 * being copied.
 */
#include "desktop/h/geheimeGridTabel.h"

#include <algorithm>
#include <iterator>

#include "desktop/support/geheim.h"

namespace {

// Marks a row or column that has no counterpart in the loaded CSV, such as an inserted one. A
// field is read from the CSV only if neither its row nor its column has this value.
constexpr size_t geen = static_cast<size_t>(-1);

// Gives the list `lengte` entries, growing it without leaving copies.
void maakLengte(std::vector<wxString>& lijst, size_t lengte) {
    if (lengte <= lijst.size()) return;
    // At least doubling keeps a list that is filled label by label from moving at each step: going
    // from 4 to 5 entries asks room for 8. The resize below then fits in that room.
    Geheim::maakRuimte(lijst, std::max(lengte, 2 * lijst.size()));
    lijst.resize(lengte);
}

// Moves the entries from `van` on by `aantal` places to the end, or back
// over the `aantal` entries before them, by swapping: std::rotate would
// copy the texts, a wxString has no move.
void schuifNaarAchter(std::vector<wxString>& lijst, size_t van, size_t aantal) {
    // Runs from the back so that no entry is overwritten before it has moved. With A, B, C and two
    // empty places, `van` 1 and `aantal` 2, C goes to 4 and B to 3, which leaves 1 and 2 empty.
    for (size_t i = lijst.size(); i-- > van + aantal;) lijst[i].swap(lijst[i - aantal]);
}

using Cellen = std::map<size_t, wxString>;

// The entries themselves stay in the map, now empty, and so go on hiding the CSV's fields.
void wisCellen(Cellen& cellen) {
    for (auto& [kolom, tekst] : cellen) Geheim::wisTekst(tekst);
}

// Renumbers the cells from column `van` on by `verschil`; the map's nodes
// move, their texts are not copied.
void hernummer(Cellen& cellen, size_t van, std::ptrdiff_t verschil) {
    // A second map takes the nodes, since in one map a new number can meet an old one: moving
    // cells 2 and 3 on by one would put 2 on top of the 3 still there. Going back, the caller must
    // first have removed the cells in the way, or the insert would refuse a node and drop its
    // text.
    Cellen nieuw;
    for (auto it = cellen.begin(); it != cellen.end();) {
        // Taken before the extract, after which `it` no longer belongs to this map.
        auto volgende = std::next(it);
        auto knoop = cellen.extract(it);
        if (knoop.key() >= van)
            knoop.key() = static_cast<size_t>(static_cast<std::ptrdiff_t>(knoop.key()) + verschil);
        nieuw.insert(std::move(knoop));
        it = volgende;
    }
    cellen.swap(nieuw);
}

}  // namespace

// Negative counts become zero. Rows start without a map of their own; one is made when a cell is
// first written or read by reference.
GeheimeGridTabel::GeheimeGridTabel(int rijen_, int kolommen)
    : kolomBasis(static_cast<size_t>(std::max(kolommen, 0)), geen) {
    rijen.resize(static_cast<size_t>(std::max(rijen_, 0)));
    for (Rij& rij : rijen) rij.basis = geen;
}

GeheimeGridTabel::~GeheimeGridTabel() {
    // Wiped here because the maps' own destructors would free the texts as they are.
    for (Rij& rij : rijen)
        if (rij.eigen) wisCellen(*rij.eigen);
}

int GeheimeGridTabel::GetNumberRows() { return static_cast<int>(rijen.size()); }

int GeheimeGridTabel::GetNumberCols() { return static_cast<int>(kolomBasis.size()); }

bool GeheimeGridTabel::isCel(int rij, int kolom) const {
    return rij >= 0 && kolom >= 0 && static_cast<size_t>(rij) < rijen.size() &&
           static_cast<size_t>(kolom) < kolomBasis.size();
}

// Returns the cell's own text if it has one, leaving `veld` alone. Otherwise the result is null
// and `veld` views the undecoded bytes in `basis`, or is empty if there is no such field. The
// indexes must already have passed isCel.
const wxString* GeheimeGridTabel::zoek(size_t rij, size_t kolom, std::string_view& veld) const {
    const Rij& r = rijen[rij];
    if (r.eigen) {
        const auto it = r.eigen->find(kolom);
        if (it != r.eigen->end()) return &it->second;
    }
    veld = {};
    if (r.basis != geen && kolomBasis[kolom] != geen) veld = basis.veld(r.basis, kolomBasis[kolom]);
    return nullptr;
}

const wxString& GeheimeGridTabel::geefCel(int rij, int kolom) const {
    static const wxString leeg;
    if (!isCel(rij, kolom)) return leeg;
    const size_t r = static_cast<size_t>(rij), k = static_cast<size_t>(kolom);
    std::string_view veld;
    if (const wxString* eigen = zoek(r, k, veld)) return *eigen;
    // Decoded once into a text of the cell's own, which the caller may keep
    // a reference to.
    Rij& houder = rijen[r];
    if (!houder.eigen) houder.eigen = std::make_unique<Cellen>();
    // A map node keeps its address when other cells are added, when columns are renumbered and
    // when its row moves, so the reference holds until the cell is deleted or neemInhoud drops the
    // map.
    wxString& cel = (*houder.eigen)[k];
    Geheim::vanBytes(veld.data(), veld.size(), wxConvUTF8, cel);
    return cel;
}

// Gives at most `tekens` characters without making an own text for the cell, unlike geefCel.
// `doel` ends up empty for a cell that is outside the table or has no content.
void GeheimeGridTabel::geefBegin(int rij, int kolom, size_t tekens, wxString& doel) const {
    Geheim::wisTekst(doel);
    if (!isCel(rij, kolom)) return;
    const size_t r = static_cast<size_t>(rij), k = static_cast<size_t>(kolom);
    std::string_view veld;
    if (const wxString* eigen = zoek(r, k, veld))
        doel.assign(*eigen, 0, std::min(tekens, eigen->length()));
    else if (!veld.empty())
        basis.veldBegin(rijen[r].basis, kolomBasis[k], tekens, doel);
}

bool GeheimeGridTabel::IsEmptyCell(int rij, int kolom) {
    if (!isCel(rij, kolom)) return true;
    std::string_view veld;
    const wxString* eigen = zoek(static_cast<size_t>(rij), static_cast<size_t>(kolom), veld);
    // Needs no decoding: a field without bytes is empty.
    return eigen ? eigen->empty() : veld.empty();
}

wxString GeheimeGridTabel::GetValue(int rij, int kolom) {
    // One named result on every path, so the decoded text is the toolkit's
    // own copy and no unwiped local copy of the cell is freed here.
    wxString uit;
    if (isCel(rij, kolom)) {
        std::string_view veld;
        if (const wxString* eigen =
                zoek(static_cast<size_t>(rij), static_cast<size_t>(kolom), veld))
            uit = *eigen;
        else
            Geheim::vanBytes(veld.data(), veld.size(), wxConvUTF8, uit);
    }
    return uit;
}

void GeheimeGridTabel::SetValue(int rij, int kolom, const wxString& waarde) {
    if (!isCel(rij, kolom)) return;
    Rij& houder = rijen[static_cast<size_t>(rij)];
    if (!houder.eigen) houder.eigen = std::make_unique<Cellen>();
    // From here on the CSV's field is hidden, also when `waarde` is empty, so clearing a cell does
    // not bring the loaded text back.
    wxString& cel = (*houder.eigen)[static_cast<size_t>(kolom)];
    // A caller may pass the reference it got from geefCel; wiping would then destroy the value
    // before it is assigned.
    if (&cel == &waarde) return;
    // Wiped first: a longer value takes new storage and the old one goes.
    Geheim::wisTekst(cel);
    cel = waarde;
}

void GeheimeGridTabel::Clear() {
    // The cells' own texts are wiped and stay (empty) with their storage;
    // the file's rows are wiped and forgotten.
    for (Rij& rij : rijen) {
        if (rij.eigen) wisCellen(*rij.eigen);
        rij.basis = geen;
    }
    basis.wis();
}

// The table keeps its size. With 3 loaded rows in a table of 5, rows 0 to 2 show them and rows 3
// and 4 are blank; loaded rows beyond the table are not shown.
void GeheimeGridTabel::neemInhoud(DesktopGrid::CSVInhoud&& inhoud) {
    Clear();
    basis = std::move(inhoud);
    const size_t aantal = std::min(basis.aantalRijen(), rijen.size());
    for (size_t r = 0; r < rijen.size(); ++r) {
        rijen[r].eigen.reset();  // wiped by Clear
        rijen[r].basis = r < aantal ? r : geen;
    }
    // Undoes the shifts left by earlier column inserts and deletes, which belonged to the previous
    // content.
    for (size_t k = 0; k < kolomBasis.size(); ++k) kolomBasis[k] = k;
}

// The grid keeps its own row and column counts, so this is called after the table has changed, and
// only for changes of size. Without a view there is nobody to tell.
void GeheimeGridTabel::meld(int soort, int a, int b) {
    if (!GetView()) return;
    wxGridTableMessage melding(this, soort, a, b);
    GetView()->ProcessTableMessage(melding);
}

bool GeheimeGridTabel::InsertRows(size_t positie, size_t aantal) {
    if (positie >= rijen.size()) return AppendRows(aantal);
    // Whole rows move: their texts are not copied.
    std::vector<Rij> nieuw(aantal);
    for (Rij& rij : nieuw) rij.basis = geen;
    rijen.insert(rijen.begin() + static_cast<std::ptrdiff_t>(positie),
                 std::make_move_iterator(nieuw.begin()), std::make_move_iterator(nieuw.end()));
    meld(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(positie), static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::AppendRows(size_t aantal) {
    const size_t oud = rijen.size();
    rijen.resize(oud + aantal);
    for (size_t r = oud; r < rijen.size(); ++r) rijen[r].basis = geen;
    meld(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::DeleteRows(size_t positie, size_t aantal) {
    if (positie >= rijen.size()) return false;
    // Cut to what exists: deleting 10 rows from position 3 of 5 removes 2, and the grid is told 2.
    aantal = std::min(aantal, rijen.size() - positie);
    const auto begin = rijen.begin() + static_cast<std::ptrdiff_t>(positie);
    const auto einde = begin + static_cast<std::ptrdiff_t>(aantal);
    // Must come before the erase, which moves later rows over these and frees their maps.
    for (auto it = begin; it != einde; ++it)
        if (it->eigen) wisCellen(*it->eigen);
    rijen.erase(begin, einde);
    meld(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(positie), static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::InsertCols(size_t positie, size_t aantal) {
    if (positie >= kolomBasis.size()) return AppendCols(aantal);
    kolomBasis.insert(kolomBasis.begin() + static_cast<std::ptrdiff_t>(positie), aantal, geen);
    for (Rij& rij : rijen)
        if (rij.eigen) hernummer(*rij.eigen, positie, static_cast<std::ptrdiff_t>(aantal));
    // The label list may be shorter than the number of columns, as it grows only when a label is
    // set. An insert beyond its end has no labels to move.
    if (positie < kolomLabels.size()) {
        maakLengte(kolomLabels, kolomLabels.size() + aantal);
        schuifNaarAchter(kolomLabels, positie, aantal);
    }
    meld(wxGRIDTABLE_NOTIFY_COLS_INSERTED, static_cast<int>(positie), static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::AppendCols(size_t aantal) {
    kolomBasis.resize(kolomBasis.size() + aantal, geen);
    meld(wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(aantal));
    return true;
}

bool GeheimeGridTabel::DeleteCols(size_t positie, size_t aantal) {
    if (positie >= kolomBasis.size()) return false;
    aantal = std::min(aantal, kolomBasis.size() - positie);
    const auto begin = kolomBasis.begin() + static_cast<std::ptrdiff_t>(positie);
    kolomBasis.erase(begin, begin + static_cast<std::ptrdiff_t>(aantal));
    for (Rij& rij : rijen) {
        if (!rij.eigen) continue;
        Cellen& cellen = *rij.eigen;
        // Emptied before the renumbering so the places are free: deleting columns 1 and 2 removes
        // those cells, after which cell 3 becomes cell 1.
        for (auto it = cellen.lower_bound(positie);
             it != cellen.end() && it->first < positie + aantal;) {
            Geheim::wisTekst(it->second);
            it = cellen.erase(it);
        }
        hernummer(cellen, positie + aantal, -static_cast<std::ptrdiff_t>(aantal));
    }
    if (positie < kolomLabels.size()) {
        const size_t n = std::min(aantal, kolomLabels.size() - positie);
        // Swaps the kept labels forward and the deleted ones to the tail, which the resize cuts
        // off. From A, B, C, D with `positie` 1 and `n` 2, D changes places with B and the list
        // ends as A, D.
        for (size_t i = positie; i + n < kolomLabels.size(); ++i)
            kolomLabels[i].swap(kolomLabels[i + n]);
        kolomLabels.resize(kolomLabels.size() - n);
    }
    meld(wxGRIDTABLE_NOTIFY_COLS_DELETED, static_cast<int>(positie), static_cast<int>(aantal));
    return true;
}

// An empty label counts as not set and gives the toolkit's default column letter. That also covers
// the gaps SetColLabelValue leaves when it labels a later column first.
wxString GeheimeGridTabel::GetColLabelValue(int kolom) {
    if (kolom >= 0 && static_cast<size_t>(kolom) < kolomLabels.size() &&
        !kolomLabels[static_cast<size_t>(kolom)].empty())
        return kolomLabels[static_cast<size_t>(kolom)];
    return wxGridTableBase::GetColLabelValue(kolom);
}

void GeheimeGridTabel::SetColLabelValue(int kolom, const wxString& label) {
    if (kolom < 0 || static_cast<size_t>(kolom) >= kolomBasis.size()) return;
    maakLengte(kolomLabels, static_cast<size_t>(kolom) + 1);
    kolomLabels[static_cast<size_t>(kolom)] = label;
}
