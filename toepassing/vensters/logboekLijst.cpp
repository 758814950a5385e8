#include "toepassing/vensters/logboekLijst.h"

#include <algorithm>
#include <utility>

#include "desktop/platform/vensterOpScherm.h"
#include "toepassing/sorvek.h"

namespace {

// Lines kept at most: many screens of scrolling back and forth.
const size_t maximumBewaard = 4096;
// Room beside the text in the column.
const int kolomMarge = 16;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(LogboekLijst, wxListCtrl)
    EVT_LIST_CACHE_HINT(wxID_ANY, LogboekLijst::OnCacheHint)
    EVT_SIZE(LogboekLijst::OnGrootte)
    EVT_CHAR(LogboekLijst::OnTeken)
wxEND_EVENT_TABLE()
    // clang-format on

    LogboekLijst::LogboekLijst(wxWindow* ouder, wxWindowID id, Sorvek* app_)
    : wxListCtrl(ouder, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_THEME),
      app(app_) {
    InsertColumn(0, wxString());
    // A line that goes on to the right shows a scroll bar, not only while
    // the pointer moves over the list.
    SorvekPlatform::zetVasteSchuifbalken(this);
}

void LogboekLijst::toon(std::vector<long long> rijIds, bool zoekSleutels_) {
    DeleteAllItems();
    ids = std::move(rijIds);
    zoekSleutels = zoekSleutels_;
    regels.clear();
    gebouwd = 0;
    breedste = 0;
    SetItemCount(static_cast<long>(ids.size()));
    pasKolomBreedteAan();
    if (!ids.empty()) EnsureVisible(0);
    Refresh();
}

const wxString& LogboekLijst::regel(long rij) const {
    static const wxString geen;
    if (rij < 0 || static_cast<size_t>(rij) >= ids.size()) return geen;
    const auto bewaard = regels.find(rij);
    if (bewaard != regels.end()) return bewaard->second;
    if (regels.size() >= maximumBewaard) regels.clear();
    ++gebouwd;
    const wxString& nieuw =
        regels.emplace(rij, app->geefLogboekRegel(ids[static_cast<size_t>(rij)], zoekSleutels))
            .first->second;
    breedste = std::max(breedste, GetTextExtent(nieuw).x + kolomMarge);
    return nieuw;
}

wxString LogboekLijst::OnGetItemText(long rij, long kolom) const { return regel(rij); }

int LogboekLijst::geefBreedteVanEerste(long aantal) const {
    for (long rij = 0; rij < std::min(aantal, static_cast<long>(GetItemCount())); ++rij) regel(rij);
    return breedste;
}

void LogboekLijst::pasKolomBreedteAan() {
    const int breedte = std::max(breedste, GetClientSize().x);
    if (GetColumnWidth(0) != breedte) SetColumnWidth(0, breedte);
}

void LogboekLijst::OnCacheHint(wxListEvent& event) {
    // The rows about to be drawn: their lines are built now, so the column
    // can take the width of a wider one before it is drawn cut.
    for (long rij = event.GetCacheFrom(); rij <= event.GetCacheTo(); ++rij) regel(rij);
    if (breedste > GetColumnWidth(0)) CallAfter(&LogboekLijst::pasKolomBreedteAan);
}

void LogboekLijst::OnGrootte(wxSizeEvent& event) {
    pasKolomBreedteAan();
    event.Skip();
}

void LogboekLijst::OnTeken(wxKeyEvent& event) {
    const int toets = event.GetKeyCode();
    const bool zoektoets = toets < WXK_START && toets > WXK_SPACE && toets != WXK_DELETE;
    if (zoektoets && !event.HasModifiers()) return;
    event.Skip();
}
