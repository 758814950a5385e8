// Large and hostile files in the import dialog: a file beyond a limit or a
// Cancel during the reading leaves the grid as it was, a large file shows
// its progress, and only the rows in view are measured.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
         "Row 2 holds a value longer than 16 bytes"},
        {"too many columns", "a;b;c;d;e\n", "Row 1 has more than 4 columns"},
        {"too many rows", "1\n2\n3\n4\n5\n6\n", "The file has more than 5 rows"},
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

}  // namespace
