// The choice dialogs (the move to another collection, the CSV export's
// collection, the dump export's and the collection commands' ticks) show
// every entry: the toolkit's list was shorter than its rows and cut the last.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/timer.h>

#include <functional>

#include "toepassing/sorvekDialogen.h"
#include "toepassing/vensters/vensterDiensten.h"

namespace {

// The list box of the open choice dialog, once it is on the screen and drawn:
// how many rows it shows whole, and how many entries it holds.
struct Getoond {
    int rijen = -1;
    int regels = -1;
};

// Runs `toon` (which shows a modal choice dialog) and reads its list from
// inside the modal loop, then cancels it.
Getoond lees(const std::function<void()>& toon) {
    Getoond getoond;
    int wachten = 0;
    wxTimer klok;
    klok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* d = dynamic_cast<wxDialog*>(w);
            if (!d || !d->IsModal()) continue;
            if (++wachten < 30) return;  // a moment on the screen: drawn and sized
            for (wxWindow* kind : d->GetChildren())
                if (auto* lijst = dynamic_cast<wxListBox*>(kind)) {
                    getoond.rijen = lijst->GetCountPerPage();
                    getoond.regels = static_cast<int>(lijst->GetCount());
                }
            d->EndModal(wxID_CANCEL);
        }
    });
    klok.Start(20);
    toon();
    klok.Stop();
    return getoond;
}

}  // namespace

TEST(Keuzelijst, EveryEntryOfAShortChoiceListIsShownWhole) {
    for (int aantal : {2, 3, 5, 8}) {
        SCOPED_TRACE(aantal);
        wxArrayString namen;
        for (int i = 0; i < aantal; ++i) namen.Add(wxString::Format("Verzameling %d", i + 1));

        const Getoond verplaats = lees([&] {
            wxString gekozen;
            VensterDiensten::huidige().enkeleKeuze(nullptr, "Kies", "Verplaatsen", namen, gekozen);
        });
        EXPECT_EQ(verplaats.regels, aantal);
        EXPECT_GE(verplaats.rijen, aantal) << "the move's list";

        const Getoond csv = lees([&] {
            int gekozen = -1;
            SorvekDialogen::huidige().enkeleKeuze(nullptr, "Kies", "CSV", namen, gekozen);
        });
        EXPECT_GE(csv.rijen, aantal) << "the CSV export's list";

        const Getoond dump = lees([&] {
            wxArrayInt gekozen;
            SorvekDialogen::huidige().meervoudigeKeuze(nullptr, "Kies", "Dump", namen, gekozen);
        });
        EXPECT_GE(dump.rijen, aantal) << "the dump export's list";
    }
}
