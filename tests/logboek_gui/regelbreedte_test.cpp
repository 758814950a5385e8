// The log book viewer's lines can be read whole: the list scrolls
// sideways as far as its longest line in view reaches, at the viewer's
// own size, so no line is cut at its end. The row of filters under the
// list keeps its places at every width the viewer opens with, after the
// window manager made it larger, narrower or maximised it, and with long
// entries in the filters, also on small and wide screens.
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include <chrono>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // button and OK and Cancel each lie inside the viewer, have a width and
    // a height, and overlap no other; the groups lie in the row between the
    // list and OK; a filter that stands on "No item selected" or "All
    // collections" is wide enough to show it whole; the list takes the
    // viewer's width above the row.
    static std::string indelingsFouten(L& viewer) {
        std::ostringstream fouten;
        const wxRect binnen(viewer.ClientToScreen(wxPoint(0, 0)), viewer.GetClientSize());
        wxWindow* const lijst = wxWindow::FindWindowById(L::ID_LOGLIJST, &viewer);
        const wxRect ok = wxWindow::FindWindowById(wxID_OK, &viewer)->GetScreenRect();
        const wxRect rij(wxPoint(binnen.GetLeft(), lijst->GetScreenRect().GetBottom() + 1),
                         wxPoint(binnen.GetRight(), ok.GetTop() - 1));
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
            if (!rij.Contains(groep->GetScreenRect())) fouten << naam << " lies outside the row\n";
            if (filter->GetSize().x <= 0 || filter->GetSize().y <= 0)
                fouten << naam << " has no width or height\n";
            const int nodig = sentinelBreedte(filter);
            if (filter->GetSize().x < nodig)
                fouten << naam << " is cut: " << filter->GetSize().x << " of the " << nodig
                       << " pixels its sentinel needs\n";
        }
        for (const auto& [id, naam] : {std::pair{int(wxID_REMOVE), "remove"},
                                       {int(wxID_OK), "OK"},
                                       {int(wxID_CANCEL), "Cancel"}})
            vakken.emplace_back(naam, wxWindow::FindWindowById(id, &viewer)->GetScreenRect());
        for (size_t i = 0; i < vakken.size(); ++i) {
            if (vakken[i].second.IsEmpty())
                fouten << vakken[i].first << " has no width or height\n";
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

    // The width a filter needs to show the sentinel it stands on whole (0
    // when it stands on an entry): that of a control of its kind holding
    // only that text, as the toolkit measures it.
    static int sentinelBreedte(wxWindow* filter) {
        auto* const keuze = dynamic_cast<wxItemContainerImmutable*>(filter);
        if (keuze == nullptr) return 0;
        const wxString tekst = keuze->GetStringSelection();
        if (tekst != "No item selected" && tekst != "All collections") return 0;
        const bool getekend = dynamic_cast<wxOwnerDrawnComboBox*>(filter) != nullptr;
        static std::map<std::pair<bool, wxString>, int> gemeten;
        const auto sleutel = std::make_pair(getekend, tekst);
        if (gemeten.count(sleutel) == 0) {
            wxWindow* proef = nullptr;
            if (getekend) {
                auto* combo = new wxOwnerDrawnComboBox(filter->GetParent(), wxID_ANY, wxEmptyString,
                                                       wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                                       wxCB_READONLY);
                combo->Append(tekst);
                proef = combo;
            } else {
                auto* choice = new wxChoice(filter->GetParent(), wxID_ANY);
                choice->Append(tekst);
                proef = choice;
            }
            proef->Hide();
            gemeten[sleutel] = proef->GetBestSize().x;
            proef->Destroy();
        }
        return gemeten[sleutel];
    }

    // The layout holds (waited on) and still holds a moment later: a later
    // event that broke it would be seen at the second look.
    static void bekijk(L& viewer, const char* wanneer) {
        EXPECT_TRUE(echtetoetsen::wachtOp([&] { return indelingsFouten(viewer).empty(); }))
            << wanneer << ", " << viewer.GetSize().x << " x " << viewer.GetSize().y << ":\n"
            << indelingsFouten(viewer);
        echtetoetsen::rust(300);
        EXPECT_EQ(indelingsFouten(viewer), "") << wanneer << ", a moment later";
    }

    // Waits until the window manager has placed and activated the viewer.
    static void wachtOpGetoond(L& viewer) {
        ASSERT_TRUE(echtetoetsen::wachtOp(
            [&] { return viewer.IsShownOnScreen() && viewer.IsActive(); }));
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
        wachtOpGetoond(viewer);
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
    wachtOpGetoond(viewer);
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
        bekijk(viewer, "as it opens");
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
        bekijk(viewer, "made larger");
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

// Long entries in every filter (a collection, a user, a label and its
// login), after short ones: the row gives each filter its place whatever
// its entries' widths. As the viewer opens, once the long label is chosen
// (its login fills the login filter), made as narrow as the window manager
// lets it, made taller and maximised, the filters keep their places in the
// row under the list, none over another, none cut below its sentinel; and
// the viewer narrows as far as it does with short entries (a filter that
// took the width of its longest entry held the viewer at the screen's
// width, and its column pushed the other out of the viewer).
TEST_F(Regelbreedte, LongEntriesKeepTheFilterRowInPlaceAtEverySize) {
    using echtetoetsen::wachtOp;
    const struct {
        const char* naam;
        int tekens;
    } gevallen[] = {
        {"short entries", 8},
        {"entries of 60 characters", 60},
        {"entries of 151 characters", 151},
    };
    const wxSize scherm = wxGetDisplaySize();
    int smalsteBijKorte = 0;
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        // An entry of the case's length that begins with its own letter.
        auto tekst = [&](char letter) {
            return wxString(wxUniChar(letter - 'a' + 'A'), 1) +
                   wxString(wxUniChar(letter), size_t(geval.tekens - 1));
        };
        const wxString verzameling = tekst('c'), label = tekst('l'), login = tekst('m');
        ASSERT_EQ(app->voegToe(CollectionRecord(verzameling, wxString::Format("k%d", geval.tekens)),
                               true),
                  0)
            << log.alles();
        AccountRecord account(verzameling, label, login, "geheim", wxEmptyString, wxEmptyString,
                              wxEmptyString, false, wxDateTime(20, wxDateTime::Jun, 2024));
        ASSERT_EQ(app->versleutel(account), 0) << log.alles();
        ASSERT_EQ(app->voegToe(account, true), 0) << log.alles();
        ASSERT_EQ(app->executeUpdateMet(
                      "insert into LogBoekMeldingen (datumtijd,gebruiker,melding) values (?,?,?)",
                      {"2024-01-06 11:00:00", tekst('u'), "Een melding"}),
                  0);
        ASSERT_EQ(app->commitTransaktie(), 0);

        L viewer(venster, app.get());
        viewer.Show();
        ASSERT_TRUE(wachtOp([&] { return viewer.IsShownOnScreen() && viewer.IsActive(); }));
        bekijk(viewer, "as it opens");

        auto* labels =
            dynamic_cast<wxItemContainer*>(wxWindow::FindWindowById(L::ID_LABEL, &viewer));
        ASSERT_NE(labels->FindString(label), wxNOT_FOUND);
        labels->SetStringSelection(label);
        wxCommandEvent gekozen(wxEVT_COMBOBOX, L::ID_LABEL);
        gekozen.SetString(label);
        wxWindow::FindWindowById(L::ID_LABEL, &viewer)->GetEventHandler()->ProcessEvent(gekozen);
        auto* logins =
            dynamic_cast<wxItemContainer*>(wxWindow::FindWindowById(L::ID_LOGIN, &viewer));
        ASSERT_EQ(logins->GetStringSelection(), login);
        bekijk(viewer, "its label chosen");

        // As narrow as the window manager lets it (the viewer's minimum), as
        // a user drags its border.
        const std::string xviewer =
            "xdotool search --onlyvisible --name '^The database logbook entries$' ";
        const int hoogte = viewer.GetSize().y;
        sorvektest::uitvoer(xviewer + "windowsize %@ 100 " + std::to_string(hoogte));
        EXPECT_TRUE(wachtOp([&] { return viewer.GetSize().x <= viewer.GetMinSize().x; }))
            << "the window manager left the viewer " << viewer.GetSize().x << " wide (minimum "
            << viewer.GetMinSize().x << ")";
        bekijk(viewer, "made narrower");
        if (smalsteBijKorte == 0) smalsteBijKorte = viewer.GetSize().x;
        EXPECT_EQ(viewer.GetSize().x, smalsteBijKorte)
            << "the viewer cannot be made as narrow as with short entries";

        const int breedte = viewer.GetSize().x;
        const int hoger = std::min(hoogte + 150, scherm.y - 40);
        sorvektest::uitvoer(xviewer + "windowsize %@ " + std::to_string(breedte) + " " +
                            std::to_string(hoger));
        EXPECT_TRUE(wachtOp([&] { return viewer.GetSize().y > hoogte; }))
            << "the window manager did not make the viewer taller";
        bekijk(viewer, "made taller");

        const wxSize voorMaximaal = viewer.GetSize();
        viewer.Maximize(true);
        EXPECT_TRUE(wachtOp([&] {
            return viewer.IsMaximized() && viewer.GetSize() != voorMaximaal;
        })) << "the window manager did not maximise the viewer";
        bekijk(viewer, "maximised");
        viewer.Hide();
    }
}

namespace {

// This test program run again for one test on a virtual display of its own
// of the given size (`<width>x<height>`), under the window manager. The
// display is taken as CTest takes the others (`xvfb-run -a`): the first free
// number from 99 on, the next one when another server takes it first, so no
// number below that range, which other programs use, is ever taken. Returns
// what it wrote; `gelukt` says whether it ran that test and it passed.
std::string draaiOpEigenScherm(const std::string& grootte, const std::string& test, bool& gelukt) {
    gelukt = false;
    sorvektest::TempDir map{"sorvek-scherm"};
    // xvfb-run gives the program its own display and authority file.
    std::vector<std::string> omgeving;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string regel(*e);
        if (regel.rfind("DISPLAY=", 0) != 0 && regel.rfind("XAUTHORITY=", 0) != 0)
            omgeving.push_back(regel);
    }
    std::vector<char*> envp;
    for (std::string& e : omgeving) envp.push_back(e.data());
    envp.push_back(nullptr);
    char programma[4096];
    const ssize_t n = readlink("/proc/self/exe", programma, sizeof programma - 1);
    programma[n > 0 ? n : 0] = '\0';
    std::vector<std::string> argumenten = {"xvfb-run",
                                           "-a",
                                           "-e",
                                           map.file("xvfb"),
                                           "-s",
                                           "-screen 0 " + grootte + "x24",
                                           sorvektest::testData("../with-wm.sh"),
                                           programma,
                                           "--gtest_filter=" + test};
    std::vector<char*> argv;
    for (std::string& a : argumenten) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_addopen(&acties, 1, map.file("uit").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&acties, 1, 2);
    pid_t kind = -1;
    const int kindGestart =
        posix_spawnp(&kind, argv[0], &acties, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acties);
    int stand = -1;
    if (kindGestart == 0) waitpid(kind, &stand, 0);
    const std::string uit = sorvektest::leesHeelBestand(map.file("uit"));
    gelukt = kindGestart == 0 && WIFEXITED(stand) && WEXITSTATUS(stand) == 0 &&
             uit.find("[  PASSED  ] 1 test.") != std::string::npos;
    return gelukt ? uit : uit + sorvektest::leesHeelBestand(map.file("xvfb"));
}

}  // namespace

// The same on the screens of small laptops (1024 x 600, 1366 x 768) and of a
// wide display (1920 x 1080), each a display of its own.
TEST(RegelbreedteOpSchermen, LongEntriesKeepTheFilterRowInPlaceOnSmallAndWideScreens) {
    for (const char* grootte : {"1024x600", "1366x768", "1920x1080"}) {
        SCOPED_TRACE(grootte);
        bool gelukt = false;
        const std::string uit = draaiOpEigenScherm(
            grootte, "Regelbreedte.LongEntriesKeepTheFilterRowInPlaceAtEverySize", gelukt);
        EXPECT_TRUE(gelukt) << uit;
    }
}
