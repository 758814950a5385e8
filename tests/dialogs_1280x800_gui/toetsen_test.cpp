// The account entry dialog typed at as a user does, key by key on the
// virtual display with a window manager: the first keys land in the first
// text field, and Tab goes from a password field to its repeat field (the
// paste buttons beside the fields enabled).
#include <gtest/gtest.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include "dialoog_hulp.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

using namespace dialoogtest;
using D = GebeurtenisIngaveDialog;

namespace {

void wacht(int keer = 20) {
    for (int i = 0; i < keer; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// Keys as the keyboard sends them, each followed by its handling.
void toetsen(const char* tekst) {
    wxUIActionSimulator toetsenbord;
    toetsenbord.Text(tekst);
    wacht();
}

void tab() {
    wxUIActionSimulator toetsenbord;
    toetsenbord.Char(WXK_TAB);
    wacht();
}

}  // namespace

TEST(IngaveToetsen, TypingStartsInTheFirstFieldAndTabGoesToTheRepeatField) {
    Waakhond waakhond(std::chrono::seconds(60));
    ProefConfiguratie configuratie;
    D dialoog(
        nullptr, [](const wxString&, const wxString&, const wxString&) { return false; },
        configuratie.get());
    auto* echo = zoek<wxToggleButton>(dialoog, D::ID_AUTOECHOSTAND);
    toonModaal(dialoog, [&] {
        // Until the window manager has given the dialog the keyboard.
        for (int i = 0; i < 200 && !dialoog.IsActive(); ++i) wacht(1);
        ASSERT_TRUE(dialoog.IsActive());
        wacht();
        EXPECT_EQ(wxWindow::FindFocus(), zoek<wxWindow>(dialoog, D::ID_LABEL));
        toetsen("my bank");
        EXPECT_EQ(tekst(dialoog, D::ID_LABEL), "my bank");
        EXPECT_TRUE(echo->GetValue()) << "Space flipped the automatic repeat";

        // With text on the clipboard (the paste buttons enabled) and
        // without the automatic repeat: the password, Tab, the repeat.
        zetKlembordTekst("iets om te plakken");
        activeerNaKlembord(dialoog);
        werkBij(dialoog);
        ASSERT_TRUE(zoek<wxWindow>(dialoog, wxID_PASTE)->IsEnabled());
        echo->SetValue(false);
        for (const auto& [veld, herhaal] :
             {std::pair{D::ID_WACHTWOORD, D::ID_HERHAALWACHTWOORD},
              std::pair{D::ID_HULPWACHTWOORD, D::ID_HERHAALHULPWACHTWOORD}}) {
            zoek<wxWindow>(dialoog, veld)->SetFocus();
            wacht();
            toetsen("geheim7");
            tab();
            EXPECT_EQ(wxWindow::FindFocus(), zoek<wxWindow>(dialoog, herhaal));
            toetsen("geheim7");
            EXPECT_EQ(tekst(dialoog, veld), "geheim7");
            EXPECT_EQ(tekst(dialoog, herhaal), "geheim7");
        }
    });
}

// Tab never stops in a read-only reveal field, all round the form, and goes
// from the URL on to the remarks, where a typed note stays and OK keeps it.
TEST(IngaveToetsen, TabLeavesTheRevealFieldsOutAndGoesFromTheUrlToTheRemarks) {
    Waakhond waakhond(std::chrono::seconds(60));
    ProefConfiguratie configuratie;
    D dialoog(
        nullptr, [](const wxString&, const wxString&, const wxString&) { return false; },
        configuratie.get());
    wxArrayString verzamelingen;
    verzamelingen.Add("Work");
    dialoog.vulVerzamelingen(verzamelingen);
    const int antwoord = toonModaal(dialoog, [&] {
        for (int i = 0; i < 200 && !dialoog.IsActive(); ++i) wacht(1);
        ASSERT_TRUE(dialoog.IsActive());
        wacht();
        // A new account typed as a user does; the main Reveal box ticked, so
        // its read-only field shows the password.
        toetsen("my bank");
        tab();
        toetsen("me");
        zoek<wxWindow>(dialoog, D::ID_WACHTWOORD)->SetFocus();
        wacht();
        toetsen("geheim7");
        vink(dialoog, D::ID_TOONWACHTWOORD, true);
        werkBij(dialoog);
        ASSERT_EQ(tekst(dialoog, D::ID_TOONWACHTWOORDVELD), "geheim7");

        // Round the whole form from the Label field.
        wxWindow* label = zoek<wxWindow>(dialoog, D::ID_LABEL);
        label->SetFocus();
        wacht();
        bool opmerkingen = false;
        for (int stap = 0; stap < 60; ++stap) {
            wxWindow* vorige = wxWindow::FindFocus();
            wxUIActionSimulator().Char(WXK_TAB);
            for (int i = 0; i < 100 && wxWindow::FindFocus() == vorige; ++i) wacht(1);
            wxWindow* focus = wxWindow::FindFocus();
            if (focus == label) break;
            auto* veld = dynamic_cast<wxTextCtrl*>(focus);
            EXPECT_FALSE(veld && !veld->IsEditable())
                << "Tab stopped in the read-only field " << focus->GetId();
            opmerkingen = opmerkingen || (focus && focus->GetId() == D::ID_KOMMENTAAR);
        }
        EXPECT_EQ(wxWindow::FindFocus(), label) << "Tab did not come round";
        EXPECT_TRUE(opmerkingen) << "Tab never reached the remarks";

        // From the URL (its paste button has nothing to paste): Tab, a note.
        maakKlembordEigenaarloos();
        activeerNaKlembord(dialoog);
        werkBij(dialoog);
        zoek<wxWindow>(dialoog, D::ID_URL)->SetFocus();
        wacht();
        tab();
        EXPECT_EQ(wxWindow::FindFocus(), zoek<wxWindow>(dialoog, D::ID_KOMMENTAAR));
        toetsen("my note");
        EXPECT_EQ(tekst(dialoog, D::ID_KOMMENTAAR), "my note");
        werkBij(dialoog);
        ASSERT_TRUE(aan(dialoog, wxID_OK));
        klik(dialoog, wxID_OK);
    });
    EXPECT_EQ(antwoord, wxID_OK);
    EXPECT_EQ(dialoog.geefAccount().commentaar, "my note");
}
