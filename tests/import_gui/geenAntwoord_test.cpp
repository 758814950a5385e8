// Questions closed without an answer: Escape and a box's close box give
// wxID_CANCEL, also on a box that has only Yes and No. Each question that
// would give something up (the imported accounts, the import's selection, a
// memory database, the open database, every password) keeps the user's
// work then. The scripted prompts answer wxID_CANCEL as the toolkit's box
// does; tests/window_wm_gui/geenAntwoord_test.cpp closes the real boxes
// with real keys. Escape in the import dialog is its Cancel, also right
// after a click (real clicks and keys, from another process).
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/evtloop.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include "dialoog_hulp.h"
#include "echte_toetsen.h"
#include "import_dialoog_hulp.h"

using echtetoetsen::wachtOp;
using importtest::I;

namespace {

class GeenAntwoord : public importtest::ImportDialoogTest {
protected:
    // Two rows read and imported into a collection: the dialog is in its
    // imported state with two accounts pending.
    void tweeGeimporteerd(I& d) {
        leesIn(d, pad("twee.csv"));
        selecteerRijen(d, 0, 1);
        kiesVerzameling(d, "Work");
        d.importGridInVerzameling();
        ASSERT_EQ(d.geefToestand(), I::toestandGeimporteerd) << log.alles();
        ASSERT_EQ(tel("select count(*) from Accounts where label in ('a','b')"), 2);
    }
};

// xdotool with these arguments, started as a process of its own: a user's
// mouse and keys come from outside the program. Its process id, or 0.
pid_t startXdotool(const std::vector<std::string>& argumenten) {
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (const std::string& a : argumenten) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t xdotool = 0;
    if (posix_spawnp(&xdotool, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return 0;
    return xdotool;
}

// Whether xdotool has ended well; one that still runs (a hang) is killed.
::testing::AssertionResult goedGeeindigd(pid_t xdotool, bool geeindigd, int stand) {
    if (!geeindigd) {
        kill(xdotool, SIGKILL);
        waitpid(xdotool, nullptr, 0);
        return ::testing::AssertionFailure() << "xdotool never ended";
    }
    if (!WIFEXITED(stand) || WEXITSTATUS(stand) != 0)
        return ::testing::AssertionFailure() << "xdotool failed: " << stand;
    return ::testing::AssertionSuccess();
}

// xdotool with these arguments while this thread waits on their effect
// with the event loop running (wachtOp): `gevolg`, or nothing more than
// its end.
::testing::AssertionResult vanBuiten(
    const std::vector<std::string>& argumenten,
    const std::function<bool()>& gevolg = [] { return true; }) {
    const pid_t xdotool = startXdotool(argumenten);
    if (xdotool == 0) return ::testing::AssertionFailure() << "xdotool could not be started";
    int stand = -1;
    bool geeindigd = false;
    wachtOp([&] {
        if (!geeindigd) geeindigd = waitpid(xdotool, &stand, WNOHANG) == xdotool;
        return geeindigd && gevolg();
    });
    const ::testing::AssertionResult xdotoolKlaar = goedGeeindigd(xdotool, geeindigd, stand);
    if (!xdotoolKlaar || gevolg()) return xdotoolKlaar;
    return ::testing::AssertionFailure() << "what it was to bring about never came";
}

// A point on the screen, in the window a click there reaches.
struct Doel {
    wxWindow* venster;
    wxPoint punt;
};

// The middle of a control as the dialog has drawn it.
Doel midden(wxWindow* w) {
    EXPECT_TRUE(dialoogtest::opnieuwGeverfd(wxGetTopLevelParent(w))) << "never drawn";
    const wxRect r = w->GetScreenRect();
    return {w, wxPoint(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2)};
}

// The middle of a grid cell on the screen, once the grid has drawn it.
Doel celMidden(wxGrid* grid, int rij, int kolom) {
    grid->MakeCellVisible(rij, kolom);
    EXPECT_TRUE(dialoogtest::opnieuwGeverfd(wxGetTopLevelParent(grid))) << "never drawn";
    const wxRect cel = grid->CellToRect(rij, kolom);
    int x = 0, y = 0;
    grid->CalcScrolledPosition(cel.GetLeft() + cel.GetWidth() / 2,
                               cel.GetTop() + cel.GetHeight() / 2, &x, &y);
    return {grid->GetGridWindow(), grid->GetGridWindow()->ClientToScreen(wxPoint(x, y))};
}

// A real click by xdotool, as a user makes it: the pointer comes onto the
// point from elsewhere, and once the window there has seen it come (a
// button takes a click only then; a click at once after the move could
// come first), the button goes down and up. Meanwhile this thread runs an
// event loop of its own until the click has brought `gevolg` about: a loop
// rather than yielding, as the click may show progress dialogs, which
// yield themselves. The loop's limit of a minute only ends a test that
// hangs.
::testing::AssertionResult klikVanBuiten(const Doel& doel, const std::function<bool()>& gevolg) {
    int binnen = 0;
    const auto binnenGekomen = [&](wxMouseEvent& e) {
        ++binnen;
        e.Skip();
    };
    doel.venster->Bind(wxEVT_ENTER_WINDOW, binnenGekomen);
    const ::testing::AssertionResult bewogen =
        vanBuiten({"mousemove", "0", "0", "mousemove", std::to_string(doel.punt.x),
                   std::to_string(doel.punt.y)},
                  [&] { return binnen > 0; });
    doel.venster->Unbind(wxEVT_ENTER_WINDOW, binnenGekomen);
    if (!bewogen) return bewogen;

    const pid_t xdotool = startXdotool({"click", "1"});
    if (xdotool == 0) return ::testing::AssertionFailure() << "xdotool could not be started";
    int stand = -1;
    bool geeindigd = false, gebeurd = false;
    const auto einde = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    wxGUIEventLoop lus;
    wxTimer klok;
    klok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Only while no window of the click runs a loop inside this one.
        if (wxEventLoopBase::GetActive() != &lus) return;
        if (!geeindigd) geeindigd = waitpid(xdotool, &stand, WNOHANG) == xdotool;
        gebeurd = geeindigd && gevolg();
        if (gebeurd || std::chrono::steady_clock::now() > einde) lus.Exit();
    });
    klok.Start(20);
    lus.Run();
    klok.Stop();
    const ::testing::AssertionResult xdotoolKlaar = goedGeeindigd(xdotool, geeindigd, stand);
    if (!xdotoolKlaar) return xdotoolKlaar;
    if (!gebeurd) return ::testing::AssertionFailure() << "the click did nothing";
    return ::testing::AssertionSuccess();
}

struct Vraag {
    const char* titel;  // the question's caption
    // Brings the question up once, answered as a closed box.
    std::function<void()> stel;
    // What must still hold afterwards.
    std::function<void()> bewaard;
};

}  // namespace

TEST_F(GeenAntwoord, AQuestionClosedWithoutAnAnswerKeepsTheWork) {
    voegCollectieToe("Work");
    schrijf("twee.csv", "a;one;pw1\nb;two;pw2\n");
    const size_t wachtwoordVragen = wachtwoorden.gevraagd().size();

    const std::vector<Vraag> vragenLijst = {
        {"Leaving the import dialogue",
         [this] {
             importeer([&](I& d) {
                 tweeGeimporteerd(d);
                 vragen.antwoord(wxID_CANCEL);
                 annuleer(d);
                 EXPECT_TRUE(d.IsModal()) << "the dialog went with its imported accounts";
                 EXPECT_EQ(d.geefToestand(), I::toestandGeimporteerd);
                 ok(d);
             });
         },
         [this] { EXPECT_EQ(tel("select count(*) from Accounts"), 2); }},
        {"Losing the selection",
         [this] {
             importeer([&](I& d) {
                 leesIn(d, pad("twee.csv"));
                 selecteerRijen(d, 0, 1);
                 vragen.antwoord(wxID_CANCEL);
                 ok(d);  // asks: the selected rows are not imported
                 EXPECT_TRUE(d.IsModal()) << "the dialog went with its selection";
                 EXPECT_EQ(d.geefGeselecteerdeRijen().size(), 2u);
                 d.geefGrid()->ClearSelection();
                 annuleer(d);
             });
         },
         [this] { EXPECT_EQ(tel("select count(*) from Accounts"), 2); }},
        {"Database is a memory database",
         [this] {
             voegAccountToe("kept", "me", "secret");
             vragen.antwoord(wxID_CANCEL);
             opdracht(wxID_CLOSE);
         },
         [this] {
             EXPECT_TRUE(app->isDBOpen()) << "the memory database was closed unsaved";
             EXPECT_EQ(tel("select count(*) from Accounts where label = 'kept'"), 1);
         }},
        {"Re-encryption of the entire database.",
         [this] {
             vragen.antwoord(wxID_CANCEL);
             opdracht(sorvekvenster::ID_VERANDERHOOFDWACHTWOORD);
         },
         [this, wachtwoordVragen] {
             EXPECT_EQ(wachtwoorden.gevraagd().size(), wachtwoordVragen) << "the change went on";
             EXPECT_TRUE(venster->isOntgrendeld());
         }},
    };
    for (const Vraag& v : vragenLijst) {
        SCOPED_TRACE(v.titel);
        const size_t voor = vragen.gesteld().size();
        v.stel();
        ASSERT_GT(vragen.gesteld().size(), voor) << "no question came";
        EXPECT_EQ(vragen.gesteld()[voor].titel, v.titel);
        EXPECT_EQ(vragen.overgebleven(), 0u);
        v.bewaard();
    }
}

// Escape right after a click does what it does anywhere in the dialog, the
// dialog's Cancel: with accounts the dialog stored pending it asks "Leaving
// the import dialogue" (here answered as a closed box: the dialog stays with
// them), otherwise it ends the dialog. Among the clicks are buttons that
// their own click disables (Remove empties the grid, Clear selection and
// Execute leave nothing selected): the focus must not stay with them.
TEST_F(GeenAntwoord, EscapeRightAfterAClickIsTheDialogsCancel) {
    voegCollectieToe("Work");
    schrijf("twee.csv", "a;one;pw1\nb;two;pw2\n");
    struct Geval {
        const char* naam;
        bool eerstGeimporteerd;  // the two rows stored by the dialog before the click
        // The click runs the toolkit's progress dialogs, which take the
        // keyboard while they run, as in the program.
        bool echteVoortgang;
        std::function<void(I&)> voorbereid;
        std::function<Doel(I&)> klikpunt;
        // What the click brings about, once its update has come too.
        std::function<bool(I&)> gevolg;
    };
    const auto knop = [](int id) { return [id](I& d) { return midden(d.FindWindow(id)); }; };
    const auto uit = [](I& d, int id) { return !d.FindWindow(id)->IsEnabled(); };
    const Geval gevallen[] = {
        {"Remove, with imported accounts", true, false, [](I& d) { d.geefGrid()->SelectRow(0); },
         knop(wxID_REMOVE),
         [&](I& d) { return d.geefToestand() == I::toestandLeeg && uit(d, wxID_REMOVE); }},
        {"Remove, nothing imported", false, false, [](I& d) { d.geefGrid()->SelectRow(0); },
         knop(wxID_REMOVE),
         [&](I& d) { return d.geefToestand() == I::toestandLeeg && uit(d, wxID_REMOVE); }},
        {"Clear selection", false, false, [](I& d) { d.geefGrid()->SelectRow(0); },
         knop(I::ID_WISSELECTIE),
         [&](I& d) { return geselecteerd(d).empty() && uit(d, I::ID_WISSELECTIE); }},
        {"Execute the import", false, true,
         [](I& d) {
             selecteerRijen(d, 0, 1);
             kiesVerzameling(d, "Work");
         },
         knop(I::ID_IMPORTEER),
         [&](I& d) {
             return d.geefToestand() == I::toestandGeimporteerd && uit(d, I::ID_IMPORTEER);
         }},
        {"a cell of the grid", false, false, [](I&) {},
         [](I& d) { return celMidden(d.geefGrid(), 1, 1); },
         [](I& d) { return d.geefGrid()->GetGridCursorRow() == 1; }},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // This case's questions: an answer it leaves unused goes with it.
        sorvektest::GeschrevenVragen vraag;
        SorvekDialogen* geschreven =
            g.echteVoortgang ? SorvekDialogen::installeer(nullptr) : nullptr;
        importeer(
            [&](I& d) {
                // However the case ends, the dialog ends with Cancel: its
                // import is undone, as the next case expects.
                struct Annuleer {
                    I& d;
                    ~Annuleer() {
                        if (d.IsModal()) d.EndModal(wxID_CANCEL);
                    }
                } annuleerAanHetEind{d};
                ASSERT_TRUE(wachtOp([&] { return d.IsShownOnScreen() && d.IsActive(); }))
                    << "the dialog never got the keyboard";
                leesIn(d, pad("twee.csv"));
                if (g.eerstGeimporteerd) {
                    selecteerRijen(d, 0, 1);
                    kiesVerzameling(d, "Work");
                    d.importGridInVerzameling();
                    ASSERT_TRUE(d.heeftOpgeslagenAccounts()) << log.alles();
                }
                g.voorbereid(d);
                d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                ASSERT_TRUE(klikVanBuiten(g.klikpunt(d), [&] { return g.gevolg(d); }));
                ASSERT_TRUE(d.IsModal());

                // The keys go to the dialog once it holds the keyboard
                // again (a progress dialog had it while it ran).
                ASSERT_TRUE(wachtOp([&] { return d.IsActive(); }))
                    << "the dialog never got the keyboard back";
                const bool vraagt = d.heeftOpgeslagenAccounts();
                if (vraagt) vraag.antwoord(wxID_CANCEL);
                ASSERT_TRUE(vanBuiten({"key", "Escape"}));
                ASSERT_TRUE(wachtOp([&] { return !vraag.gesteld().empty() || !d.IsModal(); }))
                    << "Escape did nothing";
                if (!vraagt) {
                    EXPECT_TRUE(vraag.gesteld().empty()) << vraag.gesteld().front().titel;
                    EXPECT_FALSE(d.IsModal());
                    EXPECT_EQ(d.GetReturnCode(), wxID_CANCEL);
                    return;
                }
                ASSERT_EQ(vraag.gesteld().size(), 1u);
                EXPECT_EQ(vraag.gesteld().front().titel, "Leaving the import dialogue");
                EXPECT_TRUE(d.IsModal()) << "the dialog went with its imported accounts";
                EXPECT_EQ(tel("select count(*) from Accounts where label in ('a','b')"), 2);
            },
            std::chrono::seconds(180));
        if (geschreven) SorvekDialogen::installeer(geschreven);
        EXPECT_EQ(vraag.overgebleven(), 0u);
        EXPECT_EQ(tel("select count(*) from Accounts where label in ('a','b')"), 0) << log.alles();
    }
}
