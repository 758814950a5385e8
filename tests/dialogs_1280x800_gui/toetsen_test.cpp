// The account entry dialog typed at as a user does, key by key on the
// virtual display with a window manager: the first keys land in the first
// text field, and Tab goes from a password field to its repeat field (the
// paste buttons beside the fields enabled).
#include <gtest/gtest.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include "dialoog_hulp.h"
#include "echte_toetsen.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

using namespace dialoogtest;
using D = GebeurtenisIngaveDialog;

namespace {

using echtetoetsen::wachtOp;

// The text is typed by another process (xdotool), as a user's keys come
// from outside the program; the field then holds it once the keys are
// handled, however busy the machine.
void toetsen(const char* tekst) { echtetoetsen::typVanBuiten(tekst); }

// Tab, and the focus on the control it must reach.
bool tabNaar(wxWindow* doel) {
    wxUIActionSimulator toetsenbord;
    toetsenbord.Char(WXK_TAB);
    return wachtOp([&] { return wxWindow::FindFocus() == doel; });
}

// The focus on a control, as a click gives it.
bool focusOp(wxWindow* veld) {
    veld->SetFocus();
    return wachtOp([&] { return wxWindow::FindFocus() == veld; });
}

// Until the window manager has given the dialog the keyboard.
bool actief(wxDialog& dialoog) {
    return wachtOp([&] { return dialoog.IsActive(); });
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
        ASSERT_TRUE(actief(dialoog));
        wxWindow* label = zoek<wxWindow>(dialoog, D::ID_LABEL);
        EXPECT_TRUE(wachtOp([&] { return wxWindow::FindFocus() == label; }));
        toetsen("my bank");
        EXPECT_TRUE(wachtOp([&] { return tekst(dialoog, D::ID_LABEL) == "my bank"; }))
            << tekst(dialoog, D::ID_LABEL);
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
            ASSERT_TRUE(focusOp(zoek<wxWindow>(dialoog, veld)));
            toetsen("geheim7");
            ASSERT_TRUE(wachtOp([&] { return tekst(dialoog, veld) == "geheim7"; }))
                << tekst(dialoog, veld);
            EXPECT_TRUE(tabNaar(zoek<wxWindow>(dialoog, herhaal)))
                << "the focus is on " << wxWindow::FindFocus()->GetId();
            toetsen("geheim7");
            EXPECT_TRUE(wachtOp([&] { return tekst(dialoog, herhaal) == "geheim7"; }))
                << tekst(dialoog, herhaal);
            EXPECT_EQ(tekst(dialoog, veld), "geheim7");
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
        ASSERT_TRUE(actief(dialoog));
        // A new account typed as a user does; the main Reveal box ticked, so
        // its read-only field shows the password.
        ASSERT_TRUE(focusOp(zoek<wxWindow>(dialoog, D::ID_LABEL)));
        toetsen("my bank");
        ASSERT_TRUE(wachtOp([&] { return tekst(dialoog, D::ID_LABEL) == "my bank"; }));
        ASSERT_TRUE(tabNaar(zoek<wxWindow>(dialoog, D::ID_LOGIN)));
        toetsen("me");
        ASSERT_TRUE(wachtOp([&] { return tekst(dialoog, D::ID_LOGIN) == "me"; }));
        ASSERT_TRUE(focusOp(zoek<wxWindow>(dialoog, D::ID_WACHTWOORD)));
        toetsen("geheim7");
        ASSERT_TRUE(wachtOp([&] { return tekst(dialoog, D::ID_WACHTWOORD) == "geheim7"; }));
        vink(dialoog, D::ID_TOONWACHTWOORD, true);
        werkBij(dialoog);
        ASSERT_EQ(tekst(dialoog, D::ID_TOONWACHTWOORDVELD), "geheim7");

        // Round the whole form from the Label field.
        wxWindow* label = zoek<wxWindow>(dialoog, D::ID_LABEL);
        ASSERT_TRUE(focusOp(label));
        bool opmerkingen = false;
        for (int stap = 0; stap < 60; ++stap) {
            wxWindow* vorige = wxWindow::FindFocus();
            wxUIActionSimulator().Char(WXK_TAB);
            ASSERT_TRUE(wachtOp([&] { return wxWindow::FindFocus() != vorige; }))
                << "Tab left the focus on " << vorige->GetId();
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
        ASSERT_TRUE(focusOp(zoek<wxWindow>(dialoog, D::ID_URL)));
        EXPECT_TRUE(tabNaar(zoek<wxWindow>(dialoog, D::ID_KOMMENTAAR)))
            << "the focus is on " << wxWindow::FindFocus()->GetId();
        toetsen("my note");
        EXPECT_TRUE(wachtOp([&] { return tekst(dialoog, D::ID_KOMMENTAAR) == "my note"; }))
            << tekst(dialoog, D::ID_KOMMENTAAR);
        werkBij(dialoog);
        ASSERT_TRUE(aan(dialoog, wxID_OK));
        klik(dialoog, wxID_OK);
    });
    EXPECT_EQ(antwoord, wxID_OK);
    EXPECT_EQ(dialoog.geefAccount().commentaar, "my note");
}
