#include "toepassing/vensters/schermRuimte.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

wxRect zichtbaar(const wxTopLevelWindow* venster) {
    const wxWindow* ouder = venster->GetParent() ? venster->GetParent() : venster;
    const int nummer = wxDisplay::GetFromWindow(ouder);
    return wxDisplay(nummer == wxNOT_FOUND ? 0u : unsigned(nummer)).GetClientArea();
}

void vergeetBesteMaten(wxWindow* venster) {
    for (wxWindow* kind : venster->GetChildren()) {
        kind->InvalidateBestSize();
        vergeetBesteMaten(kind);
    }
}

}  // namespace

wxSize schermruimte::grootsteClient(const wxTopLevelWindow* venster) {
    const wxRect scherm = zichtbaar(venster);
    // The frame around the client area as the toolkit knows it (it learns
    // the manager's borders when the window is shown).
    wxSize rand = venster->GetSize() - venster->GetClientSize();
    if (rand.x <= 0 || rand.y <= 0) rand = venster->FromDIP(wxSize(16, 48));
    return wxSize(std::max(1, scherm.width - rand.x), std::max(1, scherm.height - rand.y));
}

void schermruimte::centreer(wxTopLevelWindow* venster) {
    venster->Centre(wxBOTH);
    const wxRect scherm = zichtbaar(venster);
    const wxRect kader = venster->GetRect();
    const int x = std::max(scherm.x, std::min(kader.x, scherm.GetRight() + 1 - kader.width));
    const int y = std::max(scherm.y, std::min(kader.y, scherm.GetBottom() + 1 - kader.height));
    if (x != kader.x || y != kader.y) venster->Move(x, y);
}

void schermruimte::meetOpnieuw(wxTopLevelWindow* venster, const std::function<void()>& pasAan) {
    vergeetBesteMaten(venster);
    pasAan();
    venster->Layout();
    centreer(venster);
}
