// The account entry dialog with a clipboard that nobody owns: its modal loop
// must keep running (idle passes, update-UI, queued calls) and end when
// asked, and the paste buttons stay off. Under GTK every question about a
// clipboard this process does not own is a round trip to the X server in a
// nested event loop; asking that on every update pass once kept the dialog
// from ever getting past being opened.
#include <gtest/gtest.h>

#include <chrono>

#include "dialoog_hulp.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

using namespace dialoogtest;
using D = GebeurtenisIngaveDialog;

TEST(PlakKlembord, ModalEntryDialogRunsAndEndsWithAnUnownedClipboard) {
    maakKlembordEigenaarloos();
    ProefConfiguratie configuratie;
    D d(nullptr, [](const wxString&, const wxString&, const wxString&) { return false; }, configuratie.get());
    wxArrayString namen;
    namen.Add("Bank");
    d.vulVerzamelingen(namen);
    d.leesInstellingen(configuratie.get());
    d.zetAccount(AccountRecord("Bank", "web", "ann"), true);

    // Work queued before the dialog opens, as a command may leave behind;
    // it must run inside the modal loop.
    bool wachtrijGedaan = false;
    d.CallAfter([&] { wachtrijGedaan = true; });

    // Counts the dialog's idle passes (each one runs the update-UI handlers)
    // and ends the modal loop after a few, from a queued call as a button
    // would; the paste buttons are read on the way.
    const int gewenstePassen = 10;
    int passen = 0;
    bool plakAanBijEinde = true;
    d.Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (passen >= gewenstePassen) return;
        if (++passen < gewenstePassen) {
            event.RequestMore();
            return;
        }
        d.CallAfter([&] {
            plakAanBijEinde = aan(d, wxID_PASTE) || aan(d, D::ID_PLAKHULPWACHTWOORD) || aan(d, D::ID_PLAKURL);
            d.EndModal(wxID_CANCEL);
        });
    });

    int antwoord = -1;
    {
        Waakhond waakhond(std::chrono::seconds(20));
        antwoord = d.ShowModal();
    }
    EXPECT_EQ(antwoord, wxID_CANCEL);
    EXPECT_TRUE(wachtrijGedaan);
    EXPECT_EQ(passen, gewenstePassen);
    EXPECT_FALSE(plakAanBijEinde) << "a paste button is on with nothing to paste";
}
