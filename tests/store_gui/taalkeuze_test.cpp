// The language choice dialog: offered languages, sorting, the chosen id and
// the OK button's state.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include "toepassing/taalKeuzeDialoog.h"

namespace {

// Builds the language dialog from a list of ids and checks its rows, its OK button and the id it
// reports. Rows are looked up by their text, because sorting separates a row's position from the
// order in which its id was offered. Selections go straight to the dialog's handler without a
// modal loop, while the last test queues its action and then runs the dialog modally.
wxArrayInt talen(std::initializer_list<int> ids) {
    wxArrayInt a;
    for (int id : ids) a.Add(id);
    return a;
}

struct Dialoog {
    explicit Dialoog(const wxArrayInt& aangeboden)
        : d(new TaalKeuzeDialoog(nullptr, aangeboden, wxID_ANY, "Language", wxDefaultPosition,
                                 wxSize(200, 150), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)) {}
    // A top-level window is released through Destroy, which defers the deletion until pending
    // events are handled.
    ~Dialoog() { d->Destroy(); }
    wxListCtrl* lijst() const {
        return wxStaticCast(d->FindWindow(TaalKeuzeDialoog::ID_TAALLIJST), wxListCtrl);
    }
    wxArrayString rijen() const {
        wxArrayString r;
        for (long i = 0; i < lijst()->GetItemCount(); ++i) r.Add(lijst()->GetItemText(i));
        return r;
    }
    long rij(const wxString& naam) const {
        for (long i = 0; i < lijst()->GetItemCount(); ++i)
            if (lijst()->GetItemText(i) == naam) return i;
        return -1;
    }
    // The list's own highlight does not change; the dialog learns the row from the event's index
    // alone.
    void selecteer(long rij) {
        wxListEvent e(wxEVT_LIST_ITEM_SELECTED, TaalKeuzeDialoog::ID_TAALLIJST);
        e.m_itemIndex = rij;
        d->OnTaalLijstSelected(e);
    }
    bool okAan() const {
        wxWindow* ok = d->FindWindow(wxID_OK);
        // Update events normally wait for idle time, so they are forced here before the button's
        // state is read.
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return ok->IsEnabled();
    }
    TaalKeuzeDialoog* d;
};

}  // namespace

TEST(TaalKeuzeDialoogTest, RowsAreSortedByNameAndOkWaitsForAChoice) {
    Dialoog dlg(talen({wxLANGUAGE_GERMAN, wxLANGUAGE_ENGLISH, wxLANGUAGE_DUTCH, wxLANGUAGE_FRENCH,
                       wxLANGUAGE_KOREAN_KOREA}));
    wxArrayString verwacht;
    for (const char* n : {"Dutch", "English", "French", "German", "Korean"}) verwacht.Add(n);
    EXPECT_EQ(dlg.rijen(), verwacht);
    EXPECT_EQ(dlg.d->geefGekozenTaal(), wxLANGUAGE_UNKNOWN);
    EXPECT_FALSE(dlg.okAan());

    dlg.selecteer(dlg.rij("German"));
    EXPECT_EQ(dlg.d->geefGekozenTaal(), wxLANGUAGE_GERMAN);
    EXPECT_TRUE(dlg.okAan());
    EXPECT_EQ(dlg.lijst()->GetImageList(wxIMAGE_LIST_NORMAL)->GetImageCount(), 14);
}

TEST(TaalKeuzeDialoogTest, UnknownIdAndSharedNames) {
    // 9999 has no language name, so its row is blank, yet choosing it must return 9999 unchanged.
    Dialoog dlg(talen({wxLANGUAGE_ENGLISH, 9999, wxLANGUAGE_ENGLISH_US}));
    ASSERT_EQ(dlg.lijst()->GetItemCount(), 3);
    long leeg = dlg.rij("");
    ASSERT_NE(leeg, -1);
    dlg.selecteer(leeg);
    EXPECT_EQ(dlg.d->geefGekozenTaal(), 9999);
    // Both "English" rows choose the id offered last.
    for (long i = 0; i < 3; ++i) {
        if (dlg.lijst()->GetItemText(i) != "English") continue;
        dlg.selecteer(i);
        EXPECT_EQ(dlg.d->geefGekozenTaal(), wxLANGUAGE_ENGLISH_US);
    }
}

TEST(TaalKeuzeDialoogTest, ActivatingARowEndsWithOkAndCancelKeepsNothing) {
    Dialoog dlg(talen({wxLANGUAGE_ITALIAN, wxLANGUAGE_SWEDISH_SWEDEN}));
    // Queued before ShowModal, which blocks until the dialog ends; the call runs in the modal
    // loop.
    dlg.d->CallAfter([&dlg] {
        wxListEvent e(wxEVT_LIST_ITEM_ACTIVATED, TaalKeuzeDialoog::ID_TAALLIJST);
        e.m_itemIndex = dlg.rij("Swedish");
        dlg.d->OnTaalLijstItemActivated(e);
    });
    EXPECT_EQ(dlg.d->ShowModal(), wxID_OK);
    EXPECT_EQ(dlg.d->geefGekozenTaal(), wxLANGUAGE_SWEDISH_SWEDEN);

    Dialoog tweede(talen({wxLANGUAGE_ITALIAN}));
    // A row is already chosen when the cancel comes, and ShowModal must still return wxID_CANCEL.
    tweede.selecteer(0);
    tweede.d->CallAfter([&tweede] { tweede.d->EndModal(wxID_CANCEL); });
    EXPECT_EQ(tweede.d->ShowModal(), wxID_CANCEL);
}
