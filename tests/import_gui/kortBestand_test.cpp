// A short file read after a long one, as a user meets it: the grid keeps its
// rows, but only the rows the file filled can be selected for the import and
// imported (Select All, a row label, Execute; real clicks, each made once
// the dialog has drawn its controls in place, and followed by a wait for
// what it brings about).
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "dialoog_hulp.h"
#include "echte_toetsen.h"
#include "import_dialoog_hulp.h"

using importtest::I;
using namespace echtetoetsen;

namespace {

class KortBestand : public importtest::ImportDialoogTest {};

// A click through the X server at the point (screen coordinates).
void klik(const wxPoint& punt) {
    wxUIActionSimulator muis;
    muis.MouseMove(punt);
    rust();
    muis.MouseClick();
    rust();
}

void klikKnop(I& d, int id) {
    wxWindow* knop = d.FindWindow(id);
    ASSERT_NE(knop, nullptr);
    d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(knop->IsEnabled()) << id;
    ASSERT_TRUE(dialoogtest::opnieuwGeverfd(&d));
    const wxRect r = knop->GetScreenRect();
    klik(wxPoint(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2));
}

// The label of a grid row, clicked once the grid has drawn it in view.
void klikRijLabel(wxGrid* grid, int rij) {
    grid->MakeCellVisible(rij, 0);
    ASSERT_TRUE(dialoogtest::opnieuwGeverfd(wxGetTopLevelParent(grid)));
    const wxRect cel = grid->CellToRect(rij, 0);
    int x = 0, y = 0;
    grid->CalcScrolledPosition(0, cel.GetTop() + cel.GetHeight() / 2, &x, &y);
    wxWindow* labels = grid->GetGridRowLabelWindow();
    klik(labels->ClientToScreen(wxPoint(labels->GetClientSize().x / 2, y)));
}

std::string geteld(I& d) {
    d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    auto* teller = static_cast<wxTextCtrl*>(d.FindWindow(I::ID_AANTALGESELECTEERD));
    return teller->GetValue().utf8_string();
}

}  // namespace

TEST_F(KortBestand, OnlyTheRowsTheLastFileFilledAreSelectedAndImported) {
    voegCollectieToe("Work");
    std::string lang;
    for (int r = 0; r < 41; ++r)
        lang += "long" + std::to_string(r) + ";login" + std::to_string(r) + ";pw\n";
    schrijf("lang.csv", lang);
    schrijf("kort.csv", "web;ann;pw1\nmail;bob;pw2\n");
    importeer([&](I& d) {
        kiesVerzameling(d, "Work");
        leesIn(d, pad("lang.csv"));
        leesIn(d, pad("kort.csv"));
        wxGrid* grid = d.geefGrid();
        ASSERT_EQ(grid->GetNumberRows(), 41) << "the grid keeps its size";
        ASSERT_EQ(grid->GetCellValue(1, 0), "mail");
        ASSERT_EQ(grid->GetCellValue(2, 0), "") << "the rows after the file are emptied";
        ASSERT_TRUE(wachtOp([&] { return d.IsShownOnScreen(); }));
        const auto tweeRijen = [&] { return geselecteerd(d) == std::vector<int>{0, 1}; };

        klikKnop(d, wxID_SELECTALL);
        EXPECT_TRUE(wachtOp(tweeRijen)) << "Select All";
        EXPECT_EQ(geteld(d), "2");

        // A row the file did not fill, chosen by its label: nothing to import.
        klikRijLabel(grid, 5);
        EXPECT_TRUE(wachtOp([&] { return grid->IsInSelection(5, 0); }))
            << "the click reached the row label";
        EXPECT_TRUE(geselecteerd(d).empty());
        EXPECT_EQ(geteld(d), "0");
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(d.FindWindow(I::ID_IMPORTEER)->IsEnabled());

        // Select All and Execute: the two rows of the file, no question.
        klikKnop(d, wxID_SELECTALL);
        ASSERT_TRUE(wachtOp(tweeRijen)) << "Select All";
        klikKnop(d, I::ID_IMPORTEER);
        EXPECT_TRUE(wachtOp([&] { return d.geefToestand() == I::toestandGeimporteerd; }));
        EXPECT_EQ(grid->GetCellValue(1, 0), "imported");
        EXPECT_EQ(grid->GetCellValue(2, 0), "");
        ok(d);
    });
    EXPECT_TRUE(vragen.gesteld().empty()) << vragen.gesteld().size() << " questions";
    EXPECT_EQ(tel("select count(*) from Accounts"), 2) << log.alles();
}
