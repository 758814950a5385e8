// Large and hostile files in the import dialog: a file beyond a limit or a
// Cancel during the reading leaves the grid as it was, a large file shows
// its progress, and only the rows in view are measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcsvg.h>
#include <wx/filepicker.h>
#include <wx/grid.h>

#include "desktop/h/desktopGrid.h"
#include "geschreven_dialogen.h"
#include "log_capture.h"
#include "test_env.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace {

using I = ImporteerCSVBestand;

class GrootBestandTest : public ::testing::Test {
protected:
    GrootBestandTest() : vorigeGrenzen(DesktopGrid::geefGrenzen()) {}
    ~GrootBestandTest() override {
        dialoog->Destroy();
        DesktopGrid::zetGrenzen(vorigeGrenzen);
    }

    void schrijf(const std::string& naam, const std::string& inhoud) {
        std::ofstream(map.file(naam), std::ios::binary) << inhoud;
    }
    void leesIn(const std::string& naam) {
        dialoog->geefBestandKiezer()->SetPath(wxString::FromUTF8(map.file(naam)));
        dialoog->geefScheiding()->SetSelection(0);
        wxCommandEvent klik(wxEVT_BUTTON, wxID_OPEN);
        dialoog->OnParseClick(klik);
    }
    std::string cellen() const {
        std::string uit;
        wxGrid* g = dialoog->geefGrid();
        for (int r = 0; r < g->GetNumberRows(); ++r) {
            for (int k = 0; k < g->GetNumberCols(); ++k)
                uit += g->GetCellValue(r, k).utf8_string() + "|";
            uit += "\n";
        }
        return uit;
    }

    const DesktopGrid::Grenzen vorigeGrenzen;
    sorvektest::TempDir map;
    sorvektest::LogCapture log;
    sorvektest::GeschrevenDialogen dialogen;
    I* dialoog = new I(nullptr, nullptr, wxEmptyString);
};

TEST_F(GrootBestandTest, AFileBeyondALimitLeavesTheGridAsItWasAndNamesTheLimit) {
    DesktopGrid::Grenzen klein = vorigeGrenzen;
    klein.veldBytes = 16;
    klein.kolommen = 4;
    klein.rijen = 5;
    klein.bestandBytes = 256;
    DesktopGrid::zetGrenzen(klein);
    schrijf("goed.csv", "web;ann;secret\nmail;bob;pw\n");
    leesIn("goed.csv");
    ASSERT_EQ(dialoog->geefToestand(), I::toestandGelezen) << log.alles();
    const std::string voor = cellen();
    const int kolommen = dialoog->geefGrid()->GetNumberCols();

    struct Geval {
        const char* naam;
        std::string inhoud;
        const char* melding;
    };
    const Geval gevallen[] = {
        {"value too long", "a;b\nc;\"" + std::string(17, 'x') + "\"\n",
         "The value in row 2 is longer than 16 bytes"},
        {"too many columns", "a;b;c;d;e\n", "Row 1 has more than 4 columns"},
        {"too many rows", "1\n2\n3\n4\n5\n6\n", "The file has more than 5 rows"},
        {"file too large", std::string(257, 'x'),
         "The file is larger than 256 bytes, the limit for one file."},
    };
    for (const Geval& g : gevallen) {
        log.wis();
        schrijf("vijandig.csv", g.inhoud);
        leesIn("vijandig.csv");
        EXPECT_EQ(cellen(), voor) << g.naam << ": nothing was loaded";
        EXPECT_EQ(dialoog->geefGrid()->GetNumberCols(), kolommen) << g.naam;
        EXPECT_EQ(dialoog->geefKolomLabels().size(), static_cast<size_t>(kolommen)) << g.naam;
        ASSERT_EQ(log.fouten().size(), 1u) << g.naam << log.alles();
        EXPECT_NE(log.fouten()[0].find(g.melding), std::string::npos)
            << g.naam << ": " << log.alles();
    }
    EXPECT_EQ(dialoog->geefToestand(), I::toestandGelezen);
}

TEST_F(GrootBestandTest, ALargeFileShowsProgressAndCancelLeavesTheGridAsItWas) {
    DesktopGrid::Grenzen klein = vorigeGrenzen;
    klein.voortgangStap = 256;
    DesktopGrid::zetGrenzen(klein);
    std::string groot;
    for (int r = 0; r < 100; ++r) groot += "label " + std::to_string(r) + ";login;\"pass;word\"\n";
    schrijf("groot.csv", groot);
    schrijf("klein.csv", "web;ann;secret\n");

    leesIn("klein.csv");
    EXPECT_TRUE(dialogen.voortgangen().empty()) << "a small file shows no progress";
    const std::string voor = cellen();

    dialogen.breekAfBijUpdate(2);
    leesIn("groot.csv");
    ASSERT_EQ(dialogen.voortgangen().size(), 1u);
    EXPECT_EQ(dialogen.voortgangen()[0].stijl, SorvekDialogen::voortgangStijl) << "with Cancel";
    EXPECT_TRUE(dialogen.voortgangen()[0].gesloten);
    EXPECT_EQ(cellen(), voor) << "Cancel loads nothing";
    EXPECT_TRUE(log.fouten().empty()) << log.alles();

    leesIn("groot.csv");
    ASSERT_EQ(dialogen.voortgangen().size(), 2u);
    EXPECT_GE(dialogen.voortgangen()[1].waarden.size(), groot.size() / 256 - 1);
    EXPECT_EQ(dialoog->geefGrid()->GetNumberRows(), 100);
    EXPECT_EQ(dialoog->geefGrid()->GetCellValue(99, 2), "pass;word");
}

TEST_F(GrootBestandTest, OnlyTheRowsInViewAreMeasured) {
    std::string inhoud = "a;\"two\nlines\"\n";
    for (int r = 1; r < 2999; ++r) inhoud += "row;" + std::to_string(r) + "\n";
    inhoud += "z;\"two\nlines " + std::string(200, 'w') + "\"\n";
    schrijf("rijen.csv", inhoud);
    leesIn("rijen.csv");
    wxGrid* g = dialoog->geefGrid();
    ASSERT_EQ(g->GetNumberRows(), 3000) << log.alles();
    EXPECT_GT(g->GetRowSize(0), g->GetDefaultRowSize()) << "a row in view fits its two lines";
    EXPECT_EQ(g->GetRowSize(2999), g->GetDefaultRowSize()) << "a row out of view is not measured";
    EXPECT_LT(g->GetColSize(1), 200) << "the long value out of view does not widen its column";
}

// A file of rows of many cells, each of many short lines: the cells in view
// are measured only in their beginning, the others when they come into
// view, and a Cancel during that step is seen and loads nothing.
std::string veleRegels(int rijen, int kolommen, int regels, const std::string& laatste) {
    std::string cel = "\"";
    for (int i = 0; i < regels; ++i) cel += "a\n";
    cel += "\"";
    std::string uit;
    for (int r = 0; r < rijen; ++r) {
        for (int k = 0; k + 1 < kolommen; ++k) uit += cel + ";";
        uit += (r == 0 ? laatste : cel) + "\n";
    }
    return uit;
}

TEST_F(GrootBestandTest, EveryStepReportsFromItsStartAndCancelThereLoadsNothing) {
    DesktopGrid::Grenzen klein = vorigeGrenzen;
    klein.voortgangStap = 4096;
    DesktopGrid::zetGrenzen(klein);
    schrijf("klein.csv", "web;ann;secret\n");
    schrijf("regels.csv", veleRegels(10, 60, 60, "last"));

    // The steps' parts of the bar (per mille): reading the bytes, the
    // set-up, the reading of the rows, measuring the cells in view, filling
    // the grid.
    struct Stap {
        const char* naam;
        int begin;
    };
    const Stap stappen[] = {{"reading the bytes", 0},
                            {"set-up", 100},
                            {"reading the rows", 200},
                            {"measuring", 800},
                            {"filling the grid", 900}};

    // A whole run reports the start of every step, and never the bar's end
    // (the progress dialog hides itself there, and its Cancel with it).
    leesIn("regels.csv");
    ASSERT_EQ(dialoog->geefGrid()->GetNumberRows(), 10) << log.alles();
    ASSERT_EQ(dialogen.voortgangen().size(), 1u);
    const std::vector<int> waarden = dialogen.voortgangen()[0].waarden;
    EXPECT_TRUE(std::is_sorted(waarden.begin(), waarden.end()));
    EXPECT_LT(*std::max_element(waarden.begin(), waarden.end()), 1000);
    for (const Stap& s : stappen)
        EXPECT_NE(std::find(waarden.begin(), waarden.end(), s.begin), waarden.end()) << s.naam;

    for (const Stap& s : stappen) {
        leesIn("klein.csv");
        const std::string voor = cellen();
        const size_t geopend = dialogen.voortgangen().size();
        dialogen.bijWerkBij = [&s](int waarde) { return waarde != s.begin; };
        leesIn("regels.csv");
        dialogen.bijWerkBij = nullptr;
        ASSERT_EQ(dialogen.voortgangen().size(), geopend + 1) << s.naam;
        const sorvektest::GetoondeVoortgang& balk = dialogen.voortgangen().back();
        ASSERT_FALSE(balk.waarden.empty()) << s.naam;
        EXPECT_EQ(balk.waarden.back(), s.begin) << s.naam << ": stopped at once";
        EXPECT_TRUE(balk.gesloten) << s.naam;
        EXPECT_TRUE(cellen() == voor) << s.naam << ": Cancel loads nothing";
    }
    EXPECT_EQ(dialoog->geefToestand(), I::toestandGelezen);
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(GrootBestandTest, OnlyTheCellsInViewAreMeasuredTheRestWhenScrolledIntoView) {
    dialoog->SetSize(900, 600);
    dialoog->Show();
    const std::string breed(1000, 'w');
    schrijf("regels.csv", veleRegels(5, 300, 100, breed));
    leesIn("regels.csv");
    wxGrid* g = dialoog->geefGrid();
    ASSERT_EQ(g->GetNumberCols(), 300) << log.alles();
    wxClientDC dc(g->GetGridWindow());
    dc.SetFont(g->GetDefaultCellFont());
    const int regel = dc.GetCharHeight();
    const int labelBreedte = dc.GetTextExtent("KM").x + 40;

    // A cell of 100 lines in view: measured in its first lines only.
    EXPECT_GT(g->GetRowSize(0), 10 * regel);
    EXPECT_LE(g->GetRowSize(0), static_cast<int>(DesktopGrid::maatRegels + 1) * regel + 6);
    // The wide value of the last column, far out of view, was not measured.
    EXPECT_LT(g->GetColSize(299), labelBreedte);

    // Scrolled into view, it is measured (its first characters only).
    g->MakeCellVisible(0, 299);
    wxTheApp->ProcessIdle();
    const int breedte = g->GetColSize(299);
    EXPECT_GT(breedte, dc.GetTextExtent(std::string(DesktopGrid::maatTekens - 1, 'w')).x);
    EXPECT_LE(breedte, dc.GetTextExtent(std::string(DesktopGrid::maatTekens + 1, 'w')).x + 10);
    EXPECT_LT(g->GetColSize(150), labelBreedte) << "a column never in view stays unmeasured";
}

TEST_F(GrootBestandTest, ACellIsDrawnOnlyInItsBeginningItsValueStaysWhole) {
    // One cell of 500 lines, each named by its number, the first one of 300
    // characters.
    std::string cel = "\"";
    for (int i = 0; i < 500; ++i)
        cel += "r" + std::to_string(i) + "_" + std::string(i == 0 ? 300 : 20, 'x') + "\n";
    cel += "\"";
    schrijf("lang.csv", cel + ";b\n");
    leesIn("lang.csv");
    wxGrid* g = dialoog->geefGrid();
    ASSERT_EQ(g->GetNumberRows(), 1) << log.alles();

    // What the grid's renderer hands to a drawing surface, read back.
    const std::string svg = map.file("cel.svg");
    {
        wxSVGFileDC dc(wxString::FromUTF8(svg), 8000, 20000);
        wxGridCellAttr* attr = g->GetOrCreateCellAttr(0, 0);
        wxGridCellRenderer* weergave = g->GetCellRenderer(0, 0);
        weergave->Draw(*g, *attr, dc, wxRect(0, 0, 8000, 20000), 0, 0, false);
        weergave->DecRef();
        attr->DecRef();
    }
    std::stringstream gelezen;
    gelezen << std::ifstream(svg).rdbuf();
    const std::string getekend = gelezen.str();
    EXPECT_NE(getekend.find("r0_"), std::string::npos);
    EXPECT_NE(getekend.find("r39_"), std::string::npos) << "the measured lines are drawn";
    EXPECT_EQ(getekend.find("r40_"), std::string::npos) << "no line beyond them";
    EXPECT_NE(getekend.find(std::string(DesktopGrid::maatTekens - 4, 'x')), std::string::npos);
    EXPECT_EQ(getekend.find(std::string(DesktopGrid::maatTekens, 'x')), std::string::npos)
        << "each line is cut at the measured characters";

    // The value itself (what the editor shows) is whole.
    const wxString waarde = g->GetCellValue(0, 0);
    EXPECT_NE(waarde.find("r0_" + std::string(300, 'x')), wxString::npos);
    EXPECT_NE(waarde.find("r499_"), wxString::npos);
}

}  // namespace
