// The import grid's column titles as the shown dialog lays them out: each
// title fits its column, in a fresh dialog before any file is read and after
// a read of a file of short cells.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/filepicker.h>
#include <wx/grid.h>

#include "dialoog_hulp.h"
#include "geschreven_dialogen.h"
#include "log_capture.h"
#include "test_env.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace {

using I = ImporteerCSVBestand;

// Every column whose title is wider than the room the grid gives it (the
// grid draws a title centred in its column, 2 pixels in from each side, so
// a wider one runs into its neighbours' titles): "title: width of the text
// > room", one line each.
std::string titelsTeBreed(wxGrid* grid) {
    wxClientDC dc(grid->GetGridColLabelWindow());
    dc.SetFont(grid->GetLabelFont());
    std::string uit;
    for (int k = 0; k < grid->GetNumberCols(); ++k) {
        const wxString titel = grid->GetColLabelValue(k);
        wxCoord breedte = 0, hoogte = 0;
        dc.GetMultiLineTextExtent(titel, &breedte, &hoogte);
        const int ruimte = grid->GetColSize(k) - 4;
        if (breedte > ruimte)
            uit += titel.utf8_string() + ": " + std::to_string(breedte) + " > " +
                   std::to_string(ruimte) + "\n";
    }
    return uit;
}

TEST(KolomTitels, EveryTitleFitsItsColumnBeforeAndAfterAFileIsRead) {
    sorvektest::TempDir map;
    sorvektest::LogCapture log;
    sorvektest::GeschrevenDialogen dialogen;
    I* dialoog = new I(nullptr, nullptr, wxEmptyString);
    ASSERT_TRUE(dialoogtest::toonGetekend(*dialoog));
    wxGrid* grid = dialoog->geefGrid();
    ASSERT_EQ(grid->GetNumberCols(), 6);

    EXPECT_EQ(titelsTeBreed(grid), "") << "the fresh dialog, before a file is read";

    // Cells shorter than the titles: the columns still hold their titles.
    std::ofstream(map.file("kort.csv"), std::ios::binary) << "a;b;c;d;e;f;g\n";
    dialoog->geefBestandKiezer()->SetPath(wxString::FromUTF8(map.file("kort.csv")));
    dialoog->geefScheiding()->SetSelection(0);
    wxCommandEvent klik(wxEVT_BUTTON, wxID_OPEN);
    dialoog->OnParseClick(klik);
    ASSERT_EQ(grid->GetNumberCols(), 7) << log.alles();
    ASSERT_TRUE(dialoogtest::opnieuwGeverfd(dialoog));
    EXPECT_EQ(titelsTeBreed(grid), "") << "after a file of short cells is read";
    dialoog->Destroy();
}

}  // namespace
