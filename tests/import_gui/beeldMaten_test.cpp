// Sizing of the cells scrolled into view when the first row or column in
// view is larger than the window and only partly shown: the rows below it
// and the columns beside it that the window shows are measured too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/grid.h>

#include "desktop/h/desktopGrid.h"
#include "geschreven_dialogen.h"
#include "log_capture.h"
#include "test_env.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace {

using I = ImporteerCSVBestand;

// A file of `rijen` rows of `kolommen` cells: the first row's cells hold
// `hoog` lines, the first column's cells `breed` characters more; every
// cell is wider than its column's label.
std::string bestand(int rijen, int kolommen, int hoog, int breed) {
    std::string uit;
    for (int r = 0; r < rijen; ++r) {
        for (int k = 0; k < kolommen; ++k) {
            std::string cel = "c" + std::to_string(r) + "." + std::to_string(k) +
                              std::string(30, 'x') + std::string(k == 0 ? breed : 0, 'w');
            for (int i = 0; r == 0 && i < hoog; ++i) cel += "\na";
            uit += "\"" + cel + "\"" + (k + 1 < kolommen ? ";" : "\n");
        }
    }
    return uit;
}

TEST(BeeldMatenTest, CellsBesideAPartlyShownLargeCellAreMeasuredWhenScrolledIntoView) {
    sorvektest::TempDir map;
    sorvektest::LogCapture log;
    sorvektest::GeschrevenDialogen dialogen;
    // Rows: the first row (cells of 100 lines) is higher than the window,
    // scrolled to its lower part with the rows below it in view. Columns:
    // the first column (200 measured characters) is wider than the window,
    // scrolled to its end with the columns beside it in view.
    for (const bool rijen : {true, false}) {
        SCOPED_TRACE(rijen ? "rows" : "columns");
        I* dialoog = new I(nullptr, nullptr, wxEmptyString);
        dialoog->SetSize(900, 600);
        dialoog->Show();
        wxTheApp->ProcessIdle();
        std::ofstream(map.file("beeld.csv"), std::ios::binary)
            << (rijen ? bestand(12, 3, 100, 0) : bestand(3, 12, 0, 1000));
        dialoog->geefBestandKiezer()->SetPath(wxString::FromUTF8(map.file("beeld.csv")));
        dialoog->geefScheiding()->SetSelection(0);
        wxCommandEvent klik(wxEVT_BUTTON, wxID_OPEN);
        dialoog->OnParseClick(klik);
        wxGrid* g = dialoog->geefGrid();
        ASSERT_EQ(rijen ? g->GetNumberRows() : g->GetNumberCols(), 12) << log.alles();

        const wxSize venster = g->GetGridWindow()->GetClientSize();
        const int groot = rijen ? g->GetRowSize(0) : g->GetColSize(0);
        ASSERT_GT(groot, rijen ? venster.y : venster.x)
            << "the first one is larger than the window";
        const int voor = rijen ? g->GetRowSize(1) : g->GetColSize(1);
        const wxRect eerste = g->CellToRect(0, 0);
        const int einde = rijen ? eerste.GetBottom() + 1 : eerste.GetRight() + 1;
        int x = 0, y = 0;
        g->GetScrollPixelsPerUnit(&x, &y);
        ASSERT_GT(rijen ? y : x, 0);
        if (rijen)
            g->Scroll(0, (einde - venster.y / 2) / y);
        else
            g->Scroll((einde - venster.x / 2) / x, 0);
        wxTheApp->ProcessIdle();
        int px = 0, py = 0;
        g->CalcUnscrolledPosition(0, 0, &px, &py);
        ASSERT_EQ(rijen ? g->YToRow(py, true) : g->XToCol(px, true), 0)
            << "the first one is still the first in view";
        ASSERT_LT(einde - (rijen ? py : px), rijen ? venster.y : venster.x)
            << "the next ones are in view";
        EXPECT_GT(rijen ? g->GetRowSize(1) : g->GetColSize(1), voor)
            << "the one next to the first in view is measured";
        dialoog->Destroy();
    }
}

}  // namespace
