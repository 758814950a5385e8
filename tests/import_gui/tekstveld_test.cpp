// The import dialog's file field as a user meets it: a path typed key by
// key, pasted over a selection, copied. The dialog's own Ctrl+C/X/V act on
// the grid's cells only while the grid has the focus.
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
        EXPECT_EQ(veld->GetValue(), "") << "Ctrl+A, Backspace empties the field";
        typ(doel);
        EXPECT_EQ(veld->GetValue().utf8_string(), doel) << "every key typed reaches the field";
        EXPECT_EQ(wxGetCwd(), werkMap) << "typing a path never changes the working folder";

        // Ctrl+V pastes into the field, over its selection; the grid's cell
        // under its cursor keeps its value.
        zetKlembord("/ergens/anders.csv");
        toets('A', wxMOD_CONTROL);
        toets('V', wxMOD_CONTROL);
        EXPECT_TRUE(wachtTot([&] { return veld->GetValue() == "/ergens/anders.csv"; }))
            << veld->GetValue();
        EXPECT_EQ(grid->GetCellValue(0, 0), celVoor);

        // Ctrl+C copies the field's selection, not the cell; Home and
        // Delete edit the field.
        veld->SetSelection(1, 7);
        toets('C', wxMOD_CONTROL);
        EXPECT_TRUE(wachtTot([&] { return leesKlembord() == "ergens"; })) << leesKlembord();
        toets(WXK_HOME);
        toets(WXK_DELETE);
        EXPECT_EQ(veld->GetValue(), "ergens/anders.csv");
        EXPECT_EQ(grid->GetCellValue(0, 0), celVoor);

        // With the focus in the grid the dialog's Ctrl+C copies the cell.
        geefFocus(grid->GetGridWindow());
        toets('C', wxMOD_CONTROL);
        EXPECT_TRUE(wachtTot([&] { return leesKlembord() == celVoor; })) << leesKlembord();
    });
    EXPECT_FALSE(log.bevat("working directory")) << log.alles();
}
