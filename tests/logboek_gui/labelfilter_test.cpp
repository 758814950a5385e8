// The viewer's label filter on a store of thousands of accounts, driven as
// its user drives it: real clicks and real keys through the display server.
// A click drops the list of labels down, a click on a label chooses it;
// Tab and Shift+Tab reach it, typed letters jump to a label, the arrows
// step, F4 or Alt+Down opens the list, Enter chooses and Escape leaves it as
// it was. Every choice narrows the log book to that label's entries at once;
// a label reached by typing does so once the typing pauses.
// No window manager is needed: the list is the toolkit's own pop-up.
#include <wx/combo.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/uiaction.h>

#include "echte_toetsen.h"
#include "opdracht_omgeving.h"
#include "toepassing/vensters/logboekLijst.h"
#include "toepassing/vensters/logboekWeergaveDialoog.h"

using namespace verzamelingtest;
using namespace dialoogtest;
using echtetoetsen::typVanBuiten;
using echtetoetsen::wachtOp;
using L = LogboekWeergaveDialoog;

namespace {

// One try of typing a label's beginning, and the label it must reach.
struct Poging {
    const char* getypt;
    bool lijstOpen;
    const char* konto;
};

// "konto 0000" … "konto 2999" (logins "user0000" …) in the default
// collection, each with one log book entry "over konto …".
class VeleAccounts : public OpdrachtTest {
protected:
    static constexpr int aantal = 3000;

    void SetUp() override {
        OpdrachtTest::SetUp();
        ASSERT_EQ(app->executeUpdate(wxString::Format(
                      "with recursive r(i) as (select 0 union all select i+1 from r where i<%d) "
                      "insert into Accounts (verzameling,label,login) select "
                      "(select id from Verzamelingen where naam='%s'),"
                      "printf('konto %%04d',i),printf('user%%04d',i) from r",
                      aantal - 1, standaard)),
                  0);
        ASSERT_EQ(app->executeUpdate("insert into LogBoekMeldingen (datumtijd,gebruiker,melding,"
                                     "verzameling,item) select '2024-02-01 10:00:00','piet',"
                                     "'over '||label,verzameling,id from Accounts "
                                     "where label like 'konto %'"),
                  0);
        ASSERT_EQ(app->commitTransaktie(), 0);

        dialoog = std::make_unique<L>(venster, app.get());
        dialoog->Show();
        ASSERT_TRUE(wachtOp([&] { return dialoog->IsShownOnScreen(); }));
        echtetoetsen::rust(100);
        label = zoek<wxOwnerDrawnComboBox>(*dialoog, L::ID_LABEL);
        ASSERT_NE(label, nullptr)
            << "the label filter has no list that draws only the labels in view";
        ASSERT_EQ(label->GetCount(), static_cast<unsigned>(aantal + 4));  // 3 more and the sentinel
    }
    void TearDown() override {
        if (label && label->IsPopupShown()) label->Dismiss();
        dialoog.reset();
        OpdrachtTest::TearDown();
    }

    // A real click at a point of the screen.
    static void klikOp(const wxPoint& punt) {
        wxUIActionSimulator muis;
        muis.MouseMove(punt);
        echtetoetsen::rust(40);
        muis.MouseClick();
        echtetoetsen::rust();
    }
    static wxPoint midden(const wxRect& r) {
        return r.GetPosition() + wxPoint(r.width / 2, r.height / 2);
    }

    // The entry chosen (not the text selected in the field).
    std::string gekozenLabel() const {
        return static_cast<wxItemContainer*>(label)->GetStringSelection().utf8_string();
    }
    std::string gekozenLogin() const {
        return zoek<wxItemContainer>(*dialoog, L::ID_LOGIN)->GetStringSelection().utf8_string();
    }
    long regels() const { return zoek<LogboekLijst>(*dialoog, L::ID_LOGLIJST)->GetItemCount(); }
    // The messages the list shows.
    std::vector<std::string> meldingen() const {
        auto& lijst = *zoek<LogboekLijst>(*dialoog, L::ID_LOGLIJST);
        std::vector<std::string> uit;
        for (long i = 0; i < lijst.GetItemCount(); ++i)
            uit.push_back(lijst.GetItemText(i).AfterFirst('>').Mid(1).utf8_string());
        return uit;
    }
    // The viewer shows the entries of this label, chosen with its login.
    void verwachtGekozen(const std::string& konto) {
        const std::vector<std::string> verwacht{"over " + konto};
        ASSERT_TRUE(wachtOp([&] { return gekozenLabel() == konto && meldingen() == verwacht; }))
            << "label " << gekozenLabel() << ", " << regels() << " lines";
        EXPECT_EQ(gekozenLogin(), "user" + konto.substr(6));
    }

    // Tab (or Shift+Tab, terug) from one control of the viewer: the focus
    // lands on the next (or previous) one.
    struct Tab {
        int van;
        bool terug;
        int naar;
    };
    void tabbenVan(const std::vector<Tab>& tabs) {
        for (const Tab& t : tabs) {
            SCOPED_TRACE(testing::Message()
                         << (t.terug ? "Shift+Tab from " : "Tab from ") << t.van);
            wxWindow* naar = wxWindow::FindWindowById(t.naar, dialoog.get());
            echtetoetsen::geefFocus(wxWindow::FindWindowById(t.van, dialoog.get()));
            echtetoetsen::toets(WXK_TAB, t.terug ? wxMOD_SHIFT : wxMOD_NONE);
            EXPECT_TRUE(wachtOp([&] { return wxWindow::FindFocus() == naar || naar->HasFocus(); }))
                << "the focus is on "
                << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : -1);
        }
    }

    std::unique_ptr<L> dialoog;
    wxOwnerDrawnComboBox* label = nullptr;

    // Types each try and checks the label chosen.
    void probeer(std::initializer_list<Poging> pogingen) {
        echtetoetsen::geefFocus(label);
        for (const Poging& p : pogingen) {
            SCOPED_TRACE(p.getypt);
            if (p.lijstOpen) {
                echtetoetsen::toets(WXK_F4);
                ASSERT_TRUE(wachtOp([&] { return label->IsPopupShown(); }));
            }
            typVanBuiten(p.getypt, 300);
            if (p.lijstOpen) echtetoetsen::toets(WXK_RETURN);
            verwachtGekozen(p.konto);
            // The next try begins anew, past the pause that ends a beginning.
            echtetoetsen::rust(1200);
        }
    }
};

}  // namespace

// The list drops down at the click and holds every label; the click on a
// label in it chooses that label. A key right after the click is not lost.
TEST_F(VeleAccounts, AClickDropsTheLabelsDownAndAClickChoosesOne) {
    klikOp(midden(label->GetScreenRect()));
    ASSERT_TRUE(wachtOp([&] { return label->IsPopupShown(); })) << "the click showed no list";
    auto* lijst = dynamic_cast<wxVListBoxComboPopup*>(label->GetPopupControl());
    ASSERT_NE(lijst, nullptr);
    ASSERT_TRUE(wachtOp([&] { return lijst->IsShownOnScreen(); }));
    EXPECT_EQ(lijst->GetItemCount(), static_cast<size_t>(aantal + 4));
    // It opens on the chosen entry, the sentinel at the end.
    EXPECT_TRUE(lijst->IsVisible(static_cast<size_t>(aantal + 3)));

    // The row above the last visible one: a label near the end.
    const size_t rij = lijst->GetVisibleRowsEnd() - 3;
    const std::string bedoeld = label->GetString(static_cast<unsigned>(rij)).utf8_string();
    ASSERT_EQ(bedoeld.rfind("konto ", 0), 0u) << bedoeld;
    wxRect vak = lijst->GetItemRect(rij);
    vak.SetPosition(lijst->ClientToScreen(vak.GetPosition()));
    klikOp(midden(vak));
    ASSERT_TRUE(wachtOp([&] { return !label->IsPopupShown(); }));
    verwachtGekozen(bedoeld);

    // Click, then a key at once: the key moves in the list that opened.
    klikOp(midden(label->GetScreenRect()));
    ASSERT_TRUE(wachtOp([&] { return label->IsPopupShown(); }));
    echtetoetsen::toets(WXK_UP);
    echtetoetsen::toets(WXK_RETURN);
    ASSERT_TRUE(wachtOp([&] { return !label->IsPopupShown(); }));
    verwachtGekozen(label->GetString(static_cast<unsigned>(rij - 1)).utf8_string());
}

// With the keyboard alone: Tab and Shift+Tab reach the label filter and
// leave it for its neighbours, typed letters jump to the first label that
// begins with them, the arrows step, the list opens on F4 and Alt+Down,
// Enter chooses, and Escape closes the list only and keeps what was chosen.
TEST_F(VeleAccounts, KeysJumpStepAndChooseInTheLabels) {
    // Without a label the login filter is disabled: Tab passes it by.
    tabbenVan({{L::ID_GEBRUIKER, false, L::ID_LABEL},
               {L::ID_LABEL, false, L::ID_ZOEKVELD},
               {L::ID_ZOEKVELD, true, L::ID_LABEL},
               {L::ID_LABEL, true, L::ID_GEBRUIKER}});

    echtetoetsen::geefFocus(label);
    typVanBuiten("konto 12");
    verwachtGekozen("konto 1200");
    echtetoetsen::toets(WXK_DOWN);
    verwachtGekozen("konto 1201");
    // With a label chosen the login filter is enabled.
    tabbenVan({{L::ID_LABEL, false, L::ID_LOGIN}, {L::ID_LOGIN, true, L::ID_LABEL}});
    echtetoetsen::toets(WXK_UP);
    verwachtGekozen("konto 1200");
    echtetoetsen::toets(WXK_DOWN);
    verwachtGekozen("konto 1201");

    echtetoetsen::toets(WXK_F4);
    ASSERT_TRUE(wachtOp([&] { return label->IsPopupShown(); })) << "F4 showed no list";
    echtetoetsen::toets(WXK_DOWN);
    echtetoetsen::toets(WXK_DOWN);
    echtetoetsen::toets(WXK_ESCAPE);
    ASSERT_TRUE(wachtOp([&] { return !label->IsPopupShown(); }));
    EXPECT_TRUE(dialoog->IsShown()) << "Escape in the list ended the viewer";
    verwachtGekozen("konto 1201");

    echtetoetsen::toets(WXK_DOWN, wxMOD_ALT);
    ASSERT_TRUE(wachtOp([&] { return label->IsPopupShown(); })) << "Alt+Down showed no list";
    echtetoetsen::toets(WXK_UP);
    echtetoetsen::toets(WXK_UP);
    echtetoetsen::toets(WXK_RETURN);
    ASSERT_TRUE(wachtOp([&] { return !label->IsPopupShown(); }));
    verwachtGekozen("konto 1199");
    // Also once the list has been open.
    tabbenVan({{L::ID_LABEL, false, L::ID_LOGIN}, {L::ID_LOGIN, true, L::ID_LABEL}});

    // End reaches the sentinel: every entry is listed again.
    echtetoetsen::toets(WXK_END);
    ASSERT_TRUE(wachtOp([&] { return regels() > aantal; }));
    EXPECT_EQ(gekozenLabel(), "No item selected");
    EXPECT_EQ(gekozenLogin(), "No item selected");
}

// Letters typed at a person's pace add up to the beginning of one label,
// whatever the viewer does between the keys, in the closed filter as in its
// open list (where Enter chooses), and again on every later try.
TEST_F(VeleAccounts, LettersTypedAtAPersonsPaceAddUpToALabel) {
    probeer({{"konto 12", false, "konto 1200"}, {"konto 23", false, "konto 2300"}});
}

// The same in the open list, where Enter chooses the label reached.
TEST_F(VeleAccounts, LettersTypedAtAPersonsPaceAddUpInTheOpenList) {
    probeer({{"konto 12", false, "konto 1200"}, {"konto 27", true, "konto 2700"}});
}
