// The import dialog's file field as a user meets it: a path typed key by
// key (by another process, as a user's keys come), pasted over a selection,
// copied. The dialog's own Ctrl+C/X/V act on the grid's cells only while the
// grid has the focus. After each key the test waits for what it brings
// about.
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "echte_toetsen.h"
#include "import_dialoog_hulp.h"

using importtest::I;
using namespace echtetoetsen;

namespace {

class TekstVeld : public importtest::ImportDialoogTest {
protected:
    static void zetKlembord(const wxString& tekst) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(tekst));
        wxTheClipboard->Close();
    }
    static wxString leesKlembord() {
        wxTextDataObject data;
        if (!wxTheClipboard->Open()) return "<closed>";
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return data.GetText();
    }
};

}  // namespace

TEST_F(TekstVeld, TheFileFieldTakesATypedPathAndItsOwnEditingKeys) {
    schrijf("lijst.csv", "Label;Login\nbank;jan\n");
    const std::string doel = pad("lijst.csv");
    const wxString werkMap = wxGetCwd();
    importeer([&](I& d) {
        leesIn(d, doel);
        wxGrid* grid = d.geefGrid();
        ASSERT_GE(grid->GetNumberRows(), 1);
        grid->SetGridCursor(0, 0);
        const wxString celVoor = grid->GetCellValue(0, 0);
        wxTextCtrl* veld = d.geefBestandKiezer()->GetTextCtrl();
        ASSERT_NE(veld, nullptr);

        geefFocus(veld);
        toets('A', wxMOD_CONTROL);
        toets(WXK_BACK);
        EXPECT_TRUE(wachtOp([&] { return veld->GetValue().empty(); }))
            << "Ctrl+A, Backspace empties the field: " << veld->GetValue();
        typVanBuiten(doel);
        EXPECT_TRUE(wachtOp([&] { return veld->GetValue().utf8_string() == doel; }))
            << "every key typed reaches the field: " << veld->GetValue();
        EXPECT_EQ(wxGetCwd(), werkMap) << "typing a path never changes the working folder";

        // Ctrl+V pastes into the field, over its selection; the grid's cell
        // under its cursor keeps its value.
        zetKlembord("/ergens/anders.csv");
        toets('A', wxMOD_CONTROL);
        toets('V', wxMOD_CONTROL);
        EXPECT_TRUE(wachtOp([&] { return veld->GetValue() == "/ergens/anders.csv"; }))
            << veld->GetValue();
        EXPECT_EQ(grid->GetCellValue(0, 0), celVoor);

        // Ctrl+C copies the field's selection, not the cell; Home and
        // Delete edit the field.
        veld->SetSelection(1, 7);
        toets('C', wxMOD_CONTROL);
        EXPECT_TRUE(wachtOp([&] { return leesKlembord() == "ergens"; })) << leesKlembord();
        toets(WXK_HOME);
        toets(WXK_DELETE);
        EXPECT_TRUE(wachtOp([&] { return veld->GetValue() == "ergens/anders.csv"; }))
            << veld->GetValue();
        EXPECT_EQ(grid->GetCellValue(0, 0), celVoor);

        // With the focus in the grid the dialog's Ctrl+C copies the cell.
        geefFocus(grid->GetGridWindow());
        toets('C', wxMOD_CONTROL);
        EXPECT_TRUE(wachtOp([&] { return leesKlembord() == celVoor; })) << leesKlembord();
    });
    EXPECT_FALSE(log.bevat("working directory")) << log.alles();
}

TEST_F(TekstVeld, EnterInTheFileFieldReadsTheFileAndKeepsTheDialogOpen) {
    schrijf("eerste.csv", "Label;Login\nbank;jan\n");
    schrijf("tweede.csv", "web;ann\nmail;bob\nshop;eva\n");
    importeer([&](I& d) {
        leesIn(d, pad("eerste.csv"));
        wxGrid* grid = d.geefGrid();
        ASSERT_EQ(grid->GetCellValue(1, 0), "bank");
        grid->SelectRow(0);
        wxTextCtrl* veld = d.geefBestandKiezer()->GetTextCtrl();
        ASSERT_NE(veld, nullptr);

        // A path that does not exist: Enter neither reads nor closes (once
        // the dialog has handled it).
        geefFocus(veld);
        veld->SetValue(wxString::FromUTF8(pad("geen.csv")));
        ToetsTeller enter(&d, WXK_RETURN);
        toets(WXK_RETURN);
        ASSERT_TRUE(wachtOp([&] { return enter.keren == 1; })) << "Enter never came";
        ASSERT_TRUE(d.IsModal()) << "Enter in the file field is not Cancel";
        EXPECT_EQ(grid->GetCellValue(1, 0), "bank");
        EXPECT_EQ(geselecteerd(d), std::vector<int>{0}) << "the selection stays";

        // A file's path: Enter reads it, as the parse button does.
        veld->SetValue(wxString::FromUTF8(pad("tweede.csv")));
        toets(WXK_RETURN);
        EXPECT_TRUE(wachtOp([&] { return grid->GetCellValue(2, 0) == "shop"; }))
            << grid->GetCellValue(2, 0);
        ASSERT_TRUE(d.IsModal());
        EXPECT_EQ(d.geefToestand(), I::toestandGelezen);
        EXPECT_EQ(d.GetDefaultItem(), d.FindWindow(wxID_CANCEL)) << "Cancel stays the default";
    });
}
