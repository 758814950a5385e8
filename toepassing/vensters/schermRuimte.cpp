#include "toepassing/vensters/schermRuimte.h"

#include <algorithm>
#include <memory>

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

// The frame around the client area as the toolkit knows it: nothing until
// it has learnt the window manager's borders, which it does once the
// manager has framed the shown window.
wxSize bekendeRand(const wxTopLevelWindow* venster) {
    const wxSize rand = venster->GetSize() - venster->GetClientSize();
    return rand.x > 0 && rand.y > 0 ? rand : wxSize();
}

void pasAanEnCentreer(wxTopLevelWindow* venster, const std::function<void()>& pasAan) {
    pasAan();
    venster->Layout();
    schermruimte::centreer(venster);
}

}  // namespace

wxSize schermruimte::grootsteClient(const wxTopLevelWindow* venster) {
    const wxRect scherm = zichtbaar(venster);
    wxSize rand = bekendeRand(venster);
    if (rand == wxSize()) rand = venster->FromDIP(wxSize(16, 48));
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
    pasAanEnCentreer(venster, pasAan);
    if (bekendeRand(venster) != wxSize()) return;
    // Measured before the window manager had framed the window (a busy
    // manager does so well after the showing): the room was taken with a
    // guessed border, and once the real one came, the toolkit put it around
    // the same client area, so the frame grew by the difference and could
    // reach past the screen's edge. Once the toolkit knows the border, the
    // window is sized and centred again with it, one time.
    auto wacht = std::make_shared<bool>(true);
    venster->Bind(wxEVT_SIZE, [venster, pasAan, wacht](wxSizeEvent& e) {
        e.Skip();
        if (!*wacht || bekendeRand(venster) == wxSize()) return;
        *wacht = false;
        // Not inside the toolkit's own size handling; a window closed before
        // then drops the call with its other pending events.
        venster->CallAfter([venster, pasAan] {
            if (!venster->IsMaximized() && !venster->IsFullScreen())
                pasAanEnCentreer(venster, pasAan);
        });
    });
}
