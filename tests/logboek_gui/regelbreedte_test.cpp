// The log book viewer's lines can be read whole: the list scrolls
// sideways as far as its longest line in view reaches, at the viewer's
// own size, so no line is cut at its end. The row of filters under the
// list keeps its places at every width the viewer opens with and after the
// window manager made it larger.
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include <chrono>
#include <sstream>

#include "echte_toetsen.h"
#include "opdracht_omgeving.h"
#include "test_env.h"
#include "toepassing/vensters/logboekLijst.h"
#include "toepassing/vensters/logboekWeergaveDialoog.h"

using namespace verzamelingtest;
using L = LogboekWeergaveDialoog;

namespace {

class Regelbreedte : public OpdrachtTest {
protected:
    void voegToe(const wxString& melding) {
        ASSERT_EQ(app->executeUpdateMet(
                      "insert into LogBoekMeldingen (datumtijd,gebruiker,melding) values (?,?,?)",
                      {"2024-01-06 10:00:00", "piet", melding}),
                  0);
        ASSERT_EQ(app->commitTransaktie(), 0);
    }

    // What is wrong with the viewer's layout on the screen, one line per
    // fault: the list, the row of filters (each in its group), the remove
    // button and OK and Cancel each lie inside the viewer and overlap no
    // other; the list takes the viewer's width above the row.
    static std::string indelingsFouten(L& viewer) {
        std::ostringstream fouten;
        const wxRect binnen(viewer.ClientToScreen(wxPoint(0, 0)), viewer.GetClientSize());
        wxWindow* const lijst = wxWindow::FindWindowById(L::ID_LOGLIJST, &viewer);
        std::vector<std::pair<std::string, wxRect>> vakken{{"list", lijst->GetScreenRect()}};
        const std::pair<int, const char*> filters[] = {{L::ID_VERZAMELING, "collection"},
                                                       {L::ID_GEBRUIKER, "user"},
                                                       {L::ID_LABEL, "label"},
                                                       {L::ID_LOGIN, "login"},
                                                       {L::ID_ZOEKVELD, "search"}};
        for (const auto& [id, naam] : filters) {
            wxWindow* const filter = wxWindow::FindWindowById(id, &viewer);
            auto* const groep = dynamic_cast<wxStaticBox*>(filter->GetParent());
            vakken.emplace_back(std::string(naam) + " group", groep->GetScreenRect());
            if (!groep->GetScreenRect().Contains(filter->GetScreenRect()))
                fouten << naam << " runs out of its group\n";
            if (filter->GetScreenRect().GetTop() <= lijst->GetScreenRect().GetBottom())
                fouten << naam << " lies over the list\n";
        }
        for (const auto& [id, naam] : {std::pair{int(wxID_REMOVE), "remove"},
                                       {int(wxID_OK), "OK"},
                                       {int(wxID_CANCEL), "Cancel"}})
            vakken.emplace_back(naam, wxWindow::FindWindowById(id, &viewer)->GetScreenRect());
        for (size_t i = 0; i < vakken.size(); ++i) {
            if (!binnen.Contains(vakken[i].second)) fouten << vakken[i].first << " lies outside\n";
            for (size_t j = i + 1; j < vakken.size(); ++j)
                if (vakken[i].second.Intersects(vakken[j].second))
                    fouten << vakken[i].first << " overlaps " << vakken[j].first << "\n";
        }
        // The list's border is 5 pixels on every side; the buttons stand at
        // the viewer's foot.
        if (lijst->GetSize().x != viewer.GetClientSize().x - 10)
            fouten << "the list is " << lijst->GetSize().x << " wide in a viewer of "
                   << viewer.GetClientSize().x << "\n";
        const int voet = wxWindow::FindWindowById(wxID_OK, &viewer)->GetScreenRect().GetBottom();
        if (binnen.GetBottom() - voet > 15)
            fouten << "OK stands " << binnen.GetBottom() - voet << " pixels above the foot\n";
        return fouten.str();
    }

    // Runs the event loop for a while: the viewer is shown and drawn.
    static void draai(int ms) {
        const auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < einde) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
};

}  // namespace

TEST_F(Regelbreedte, TheLinesInViewFitAtTheFirstSizeAndTheScrollRangeReachesTheLongest) {
    // The width of the listed line that ends with `tekst`.
    auto regelBreedte = [](LogboekLijst& lijst, const wxString& tekst) {
        for (long i = 0; i < lijst.GetItemCount(); ++i)
            if (lijst.GetItemText(i).EndsWith(tekst))
                return lijst.GetTextExtent(lijst.GetItemText(i)).x;
        return -1;
    };

    // A line that fits on the screen is whole at the viewer's first size
    // (the only line: the set-up's entries name long keys).
    ASSERT_EQ(app->executeUpdate("delete from LogBoekMeldingen"), 0);
    const wxString gewoon =
        "Een gewone melding over een account met een lange naam in een verzameling";
    voegToe(gewoon);
    int hoogteZonderBalk = 0;
    {
        L viewer(venster, app.get());
        viewer.Show();
        draai(500);
        auto* lijst = dialoogtest::zoek<LogboekLijst>(viewer, L::ID_LOGLIJST);
        const int nodig = regelBreedte(*lijst, gewoon);
        ASSERT_GT(nodig, 0);
        EXPECT_LE(nodig, lijst->GetClientSize().x) << "the line is cut at the viewer's first size";
        hoogteZonderBalk = lijst->GetClientSize().y;
        viewer.Hide();
    }

    // A line longer than the screen: the viewer stays on the screen, the
    // horizontal scroll range reaches that line's end, and the scroll bar
    // is there to be seen (it takes its room below the lines; GTK's overlay
    // bar showed only while the pointer moved over the list).
    const wxString lang = "Een lange melding " + wxString('x', 300) + " einde";
    voegToe(lang);
    L viewer(venster, app.get());
    viewer.Show();
    draai(500);
    auto* lijst = dialoogtest::zoek<LogboekLijst>(viewer, L::ID_LOGLIJST);
    EXPECT_LE(viewer.GetSize().x, wxGetDisplaySize().x);
    const int langste = regelBreedte(*lijst, lang);
    ASSERT_GT(langste, lijst->GetClientSize().x);
    int stapX = 0, stapY = 0;
    lijst->GetScrollPixelsPerUnit(&stapX, &stapY);
    EXPECT_GE(lijst->GetScrollRange(wxHORIZONTAL) * stapX, langste);
    EXPECT_LT(lijst->GetClientSize().y, hoogteZonderBalk) << "no scroll bar to be seen";
    viewer.Hide();
}

// The viewer as it opens (for a short log at the controls' width, for long
// lines widened, within the screen) and after the window manager made it
// taller and wider: the filters keep their places in their row under the
// list, and the list takes the viewer's width.
TEST_F(Regelbreedte, TheFilterRowKeepsItsPlacesAsTheViewerOpensAndIsMadeLarger) {
    using echtetoetsen::wachtOp;
    const struct {
        const char* naam;
        size_t tekens;  // the length of the first line's message
        bool breder;    // the viewer opens wider than for a short log
    } gevallen[] = {
        {"a short log", 10, false},
        {"a line longer than the controls", 100, true},
        {"a line longer than the screen", 400, true},
    };
    ASSERT_EQ(app->executeUpdate("delete from LogBoekMeldingen"), 0);
    int gewoneBreedte = 0;
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        ASSERT_EQ(app->executeUpdate("delete from LogBoekMeldingen"), 0);
        voegToe("Melding " + wxString('x', geval.tekens));
        L viewer(venster, app.get());
        viewer.Show();
        // Placed and activated by the window manager.
        ASSERT_TRUE(wachtOp([&] { return viewer.IsShownOnScreen() && viewer.IsActive(); }));
        // Once the layout holds it holds on: a later event that broke it
        // would be seen at the second look.
        auto bekijk = [&](const char* wanneer) {
            EXPECT_TRUE(wachtOp([&] { return indelingsFouten(viewer).empty(); }))
                << wanneer << ", " << viewer.GetSize().x << " x " << viewer.GetSize().y << ":\n"
                << indelingsFouten(viewer);
            echtetoetsen::rust(300);
            EXPECT_EQ(indelingsFouten(viewer), "") << wanneer << ", a moment later";
        };
        bekijk("as it opens");
        if (!geval.breder) gewoneBreedte = viewer.GetSize().x;
        EXPECT_EQ(viewer.GetSize().x > gewoneBreedte, geval.breder) << viewer.GetSize().x;

        // Taller, and wider as far as the screen allows, through the window
        // manager, as a user drags its border.
        const wxSize voor = viewer.GetSize();
        const int breedte = std::min(voor.x + 60, wxGetDisplaySize().x - 20);
        sorvektest::uitvoer(
            "xdotool search --onlyvisible --name '^The database logbook entries$' "
            "windowsize %@ " +
            std::to_string(breedte) + " " + std::to_string(voor.y + 150));
        ASSERT_TRUE(wachtOp([&] { return viewer.GetSize().y > voor.y; }))
            << "the window manager did not make the viewer taller";
        bekijk("made larger");
        viewer.Hide();
    }
}

// A filter whose entries change after the row was laid out (a long
// collection name at opening, the logins of a chosen label afterwards)
// gets the width its entries need: the row is laid out again and the
// viewer grows within the screen where the row needs it.
TEST_F(Regelbreedte, AFilterFilledAfterTheLayoutShowsItsEntryWhole) {
    using echtetoetsen::wachtOp;
    const wxString langeVerzameling = "Root/Internet/Shopping and subscriptions";
    const wxString langeLogin = "een-lange-login@webwinkel.example.org";
    ASSERT_EQ(app->voegToe(CollectionRecord(langeVerzameling, "lang"), true), 0) << log.alles();
    voegAccountToe("gamma", langeLogin, "geheim-4");
    ASSERT_EQ(app->commitTransaktie(), 0);

    L viewer(venster, app.get());
    viewer.Show();
    ASSERT_TRUE(wachtOp([&] { return viewer.IsShownOnScreen() && viewer.IsActive(); }));
    auto heel = [&](int id) {
        wxWindow* const filter = wxWindow::FindWindowById(id, &viewer);
        return filter->GetSize().x >= filter->GetBestSize().x;
    };
    EXPECT_TRUE(wachtOp([&] { return heel(L::ID_VERZAMELING); }))
        << "the collection filter is cut as the viewer opens";
    EXPECT_EQ(indelingsFouten(viewer), "") << "as it opens";

    auto* labels = dynamic_cast<wxItemContainer*>(wxWindow::FindWindowById(L::ID_LABEL, &viewer));
    ASSERT_NE(labels->FindString("gamma"), wxNOT_FOUND);
    labels->SetStringSelection("gamma");
    wxCommandEvent gekozen(wxEVT_COMBOBOX, L::ID_LABEL);
    gekozen.SetString("gamma");
    wxWindow::FindWindowById(L::ID_LABEL, &viewer)->GetEventHandler()->ProcessEvent(gekozen);
    auto* logins = dynamic_cast<wxItemContainer*>(wxWindow::FindWindowById(L::ID_LOGIN, &viewer));
    ASSERT_EQ(logins->GetStringSelection(), langeLogin);
    EXPECT_TRUE(wachtOp([&] { return heel(L::ID_LOGIN); }))
        << "the login filter is cut after its label was chosen: "
        << wxWindow::FindWindowById(L::ID_LOGIN, &viewer)->GetSize().x << " of "
        << wxWindow::FindWindowById(L::ID_LOGIN, &viewer)->GetBestSize().x << " in a viewer of "
        << viewer.GetSize().x << " (minimum " << viewer.GetMinSize().x << ")";
    EXPECT_TRUE(wachtOp([&] { return indelingsFouten(viewer).empty(); }))
        << "after a label was chosen:\n"
        << indelingsFouten(viewer);
    EXPECT_LE(viewer.GetSize().x, wxGetDisplaySize().x);
    viewer.Hide();
}
