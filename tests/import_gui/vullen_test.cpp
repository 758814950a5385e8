// The toolkit's progress dialog of a large file while the grid fills: Cancel
// is live through every step that a Cancel stops, and out of sight once the
// grid has begun to fill, which no Cancel stops any more. What the screen
// shows is taken from the X server while the grid fills (nothing is painted
// then).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filepicker.h>
#include <wx/grid.h>
#include <wx/progdlg.h>

#include "desktop/h/desktopGrid.h"
#include "log_capture.h"
#include "test_env.h"
#include "toepassing/sorvekDialogen.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace {

using I = ImporteerCSVBestand;

// The progress dialog shown on the screen, or null.
wxGenericProgressDialog* getoondeVoortgang() {
    for (wxWindow* venster : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxGenericProgressDialog*>(venster); d && d->IsShown()) return d;
    return nullptr;
}

// The darkest pixel (0 black ... 255 white) of the part of the screen in
// `SORVEK_DONKERSTE_RAND` ("x y width height"), written to the file
// `SORVEK_DONKERSTE`: a child run of this test program, for in one process
// the toolkit's screen context gives the first picture again at every later
// capture.
int donkersteOpScherm(const wxRect& rand) {
    int uit = 255;
    wxBitmap beeld(rand.GetWidth(), rand.GetHeight());
    {
        wxScreenDC scherm;
        wxMemoryDC geheugen(beeld);
        geheugen.Blit(0, 0, rand.GetWidth(), rand.GetHeight(), &scherm, rand.GetX(), rand.GetY());
    }
    const wxImage pixels = beeld.ConvertToImage();
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x)
            uit = std::min(
                uit, (pixels.GetRed(x, y) + pixels.GetGreen(x, y) + pixels.GetBlue(x, y)) / 3);
    return uit;
}

// The darkest pixel of the screen in `rand` as the X server shows it, taken
// by the child run while this process waits without painting anything.
int donkerste(const wxRect& rand) {
    const sorvektest::TempDir map{"sorvek-donkerste"};
    const std::string bestand = map.file("donkerste");
    const std::string opdracht =
        "SORVEK_DONKERSTE='" + bestand + "' SORVEK_DONKERSTE_RAND='" + std::to_string(rand.x) +
        " " + std::to_string(rand.y) + " " + std::to_string(rand.width) + " " +
        std::to_string(rand.height) + "' /proc/" + std::to_string(getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=Vullen.DISABLED_Donkerste "
        ">/dev/null 2>&1";
    // Its end status is not asked: the file holds its answer.
    [[maybe_unused]] const int status = std::system(opdracht.c_str());
    int uit = -1;
    std::ifstream(bestand) >> uit;
    EXPECT_GE(uit, 0) << "no picture of the screen";
    return uit;
}

// The toolkit's own dialogs, with what the progress dialog showed noted at
// every report and when it closes.
class KijkendeDialogen : public SorvekDialogen {
public:
    struct Moment {
        int waarde;           // the bar (-1: the dialog closes)
        bool afbreken;        // its Cancel button shown and enabled
        int donker;           // the darkest pixel on the screen where Cancel is (-1 not looked at)
        int rijen;            // rows in the grid at that moment
        std::string bericht;  // its message
    };

    explicit KijkendeDialogen(std::function<int()> rijen_)
        : toolkit(SorvekDialogen::installeer(this)), rijen(std::move(rijen_)) {}
    ~KijkendeDialogen() override { SorvekDialogen::installeer(toolkit); }

    int wachtwoordInvoer(wxWindow*, const wxString&, const wxString&, wxString&) override {
        ADD_FAILURE() << "no password entry in a reading";
        return wxID_CANCEL;
    }
    std::unique_ptr<Voortgang> voortgang(wxWindow* ouder, const wxString& titel,
                                         const wxString& bericht, int maximum, int stijl) override {
        return std::make_unique<Kijker>(*this,
                                        toolkit->voortgang(ouder, titel, bericht, maximum, stijl));
    }

    std::vector<Moment> momenten;

private:
    class Kijker : public Voortgang {
    public:
        Kijker(KijkendeDialogen& d, std::unique_ptr<Voortgang> echt_)
            : dialogen(d), echt(std::move(echt_)) {}
        ~Kijker() override { noteer(-1); }
        bool werkBij(int waarde, const wxString& bericht) override {
            const bool verder = echt->werkBij(waarde, bericht);
            noteer(waarde);
            return verder;
        }
        bool zonderAfbreken(const wxString& bericht) override {
            const bool verder = echt->zonderAfbreken(bericht);
            noteer(getoondeVoortgang() ? getoondeVoortgang()->GetValue() : -2);
            return verder;
        }

    private:
        void noteer(int waarde) {
            wxGenericProgressDialog* d = getoondeVoortgang();
            ASSERT_NE(d, nullptr) << "the progress dialog is shown";
            wxWindow* annuleer = d->FindWindow(wxID_CANCEL);
            ASSERT_NE(annuleer, nullptr);
            if (knop.IsEmpty()) knop = annuleer->GetScreenRect().Deflate(4);
            // The screen is looked at from the last report on.
            const bool kijk = waarde < 0 || waarde >= 900;
            dialogen.momenten.push_back({waarde, annuleer->IsShown() && annuleer->IsEnabled(),
                                         kijk ? donkerste(knop) : -1, dialogen.rijen(),
                                         d->GetMessage().utf8_string()});
        }
        wxRect knop;  // where Cancel is on the screen
        KijkendeDialogen& dialogen;
        std::unique_ptr<Voortgang> echt;
    };

    SorvekDialogen* toolkit;
    std::function<int()> rijen;
};

TEST(Vullen, DISABLED_Donkerste) {
    const char* bestand = std::getenv("SORVEK_DONKERSTE");
    const char* rand = std::getenv("SORVEK_DONKERSTE_RAND");
    if (!bestand || !rand) GTEST_SKIP() << "only run as the child of the test below";
    int x = 0, y = 0, b = 0, h = 0;
    ASSERT_EQ(std::sscanf(rand, "%d %d %d %d", &x, &y, &b, &h), 4);
    std::ofstream(bestand) << donkersteOpScherm(wxRect(x, y, b, h));
}

TEST(Vullen, CancelIsLiveWhileItStopsTheReadingAndGoneOnceTheGridFills) {
    const DesktopGrid::Grenzen vorige = DesktopGrid::geefGrenzen();
    DesktopGrid::Grenzen klein = vorige;
    klein.voortgangStap = 4096;
    DesktopGrid::zetGrenzen(klein);
    sorvektest::TempDir map;
    sorvektest::LogCapture log;
    std::string inhoud;
    for (int r = 0; r < 400; ++r) inhoud += "label " + std::to_string(r) + ";login;\"pass;word\"\n";
    std::ofstream(map.file("groot.csv"), std::ios::binary) << inhoud;

    I* dialoog = new I(nullptr, nullptr, wxEmptyString);
    dialoog->Show();
    {
        KijkendeDialogen dialogen([&] { return dialoog->geefGrid()->GetNumberRows(); });
        dialoog->geefBestandKiezer()->SetPath(wxString::FromUTF8(map.file("groot.csv")));
        dialoog->geefScheiding()->SetSelection(0);
        wxCommandEvent klik(wxEVT_BUTTON, wxID_OPEN);
        dialoog->OnParseClick(klik);
        ASSERT_EQ(dialoog->geefGrid()->GetNumberRows(), 400) << log.alles();

        const auto& m = dialogen.momenten;
        ASSERT_GE(m.size(), 3u);
        // Every report of the reading: the grid untouched, Cancel live, and
        // drawn so.
        size_t i = 0;
        for (; i < m.size() && m[i].rijen == 1 && m[i].afbreken; ++i) {
        }
        ASSERT_GT(i, 1u) << "the reading reported with Cancel live";
        EXPECT_EQ(m[i - 1].waarde, 900) << "the last report that a Cancel stops";
        EXPECT_LT(m[i - 1].donker, 100) << "Cancel drawn as live";
        // From there to the dialog's end, while the grid fills: no Cancel,
        // neither to press nor on the screen; the message says why.
        ASSERT_LT(i, m.size());
        for (size_t j = i; j < m.size(); ++j) {
            EXPECT_FALSE(m[j].afbreken)
                << "moment " << j << " at " << m[j].waarde << ", " << m[j].rijen << " rows";
            EXPECT_GT(m[j].donker, 150) << "moment " << j << ": nothing like a live button";
            EXPECT_NE(m[j].bericht.find("Filling the grid"), std::string::npos) << m[j].bericht;
        }
        EXPECT_EQ(m.back().waarde, -1);
        EXPECT_EQ(m.back().rijen, 400) << "the dialog closes after the grid is filled";
    }
    dialoog->Destroy();
    DesktopGrid::zetGrenzen(vorige);
}

}  // namespace
