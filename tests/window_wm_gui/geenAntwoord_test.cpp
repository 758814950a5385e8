// The import dialog's questions on a real screen under the window manager:
// Escape and the close box (the manager's Close, Alt+F4) are no answer. On
// the real message box they keep the dialog with its imported accounts (also
// once Remove or another file changed the grid) or with its selection; only
// Yes leaves. The keys are typed by xdotool, a
// process of its own, into the windows the manager has made active.
#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/filepicker.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include "desktop/h/desktopVragen.h"
#include "dialoog_hulp.h"
#include "op_scherm.h"
#include "toepassing/vensters/importeerCSVBestand.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;

namespace {

using I = ImporteerCSVBestand;

const std::string dialoogTitel = "Import a login/password CSV file";

class GeenAntwoordOpScherm : public OpSchermTest {
protected:
    void SetUp() override {
        OpSchermTest::SetUp();
        vorigeVragen = DesktopVragen::installeer(nullptr);  // the toolkit's real boxes
    }
    void TearDown() override {
        DesktopVragen::installeer(vorigeVragen);
        OpSchermTest::TearDown();
    }

    // Waits for the visible window of this process with the title, lets
    // the manager make it active and waits until it holds the X server's
    // keyboard focus; the line fails when the window never came or never
    // got the keyboard (each within a minute, a limit that only ends a test
    // that hangs).
    // A step that fails says which and why on the line's output.
    static std::string activeer(const std::string& titel) {
        return "w=$(timeout 60 xdotool search --sync --all --onlyvisible --pid " +
               std::to_string(getpid()) + " --name '^" + titel +
               "$' 2>/dev/null | head -n 1) && { [ -n \"$w\" ] || { echo 'no window \"" + titel +
               "\"'; false; }; } && "
               "{ timeout 60 xdotool windowactivate --sync $w >/dev/null 2>&1 || "
               "{ echo 'windowactivate failed: \"" + titel + "\"'; false; }; } && "
               "for i in $(seq 1200); do [ \"$(xdotool getwindowfocus 2>/dev/null)\" = \"$w\" ] && "
               "break; sleep 0.05; done && { [ \"$(xdotool getwindowfocus 2>/dev/null)\" = \"$w\" ] || "
               "{ echo 'never got the keyboard: \"" + titel + "\"'; false; }; }";
    }
    // Keys typed into that window. A second xdotool types them: in a chain
    // after a search, xdotool sends keys to the window as synthetic events,
    // which the toolkit ignores.
    static std::string tikIn(const std::string& titel, const std::string& toetsen) {
        return activeer(titel) + " && xdotool key --clearmodifiers " + toetsen + " >/dev/null 2>&1";
    }

    // Runs the shell line on a second thread while this one runs an event
    // loop (the boxes the keys bring up run inside it); its output.
    static std::string terwijlLusDraait(const std::string& regel) {
        std::atomic<bool> klaar{false};
        std::string uit;
        std::thread draad([&] {
            uit = uitvoer(regel);
            klaar = true;
        });
        wxGUIEventLoop lus;
        wxTimer klok;
        klok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (klaar && wxEventLoopBase::GetActive() == &lus) lus.Exit();
        });
        klok.Start(50);
        lus.Run();
        klok.Stop();
        draad.join();
        return uit;
    }

    // Brings the dialog's question up by a real click on the button (0: the
    // dialog's close box, Alt+F4; -1: Escape in the dialog) and closes the
    // question with the key once the manager has made it active; whether the
    // question came.
    static bool vraagEnSluitZonderAntwoord(I& d, int knop, const std::string& vraag,
                                           const std::string& toets) {
        std::string opent;
        if (knop == 0) {
            opent = tikIn(dialoogTitel, "alt+F4");
        } else if (knop < 0) {
            opent = tikIn(dialoogTitel, "Escape");
        } else {
            opent = klikOpRegel(d.FindWindow(knop));
        }
        // The loop ends once the line has ended and no box runs its own loop
        // inside it: the question was closed and its handler has returned.
        const std::string uit = terwijlLusDraait(opent + " && echo geopend && " + tikIn(vraag, toets) +
                                                 " && echo gevraagd");
        // A dialog that ended without asking ended the loop of this thread
        // instead of its own: that one is ended too, so that the test fails
        // at once rather than wait for ever.
        if (!d.IsModal() && wxEventLoopBase::GetActive())
            wxEventLoopBase::GetActive()->Exit(d.GetReturnCode());
        const bool gevraagd = uit.find("gevraagd") != std::string::npos;
        if (!gevraagd) ADD_FAILURE() << "the steps said: " << uit;
        return gevraagd;
    }
    // The shell line of a real click on a control of the dialog. The
    // manager makes the dialog active first, and only then is the pointer
    // brought onto the control: an activation may move the pointer's
    // window, and GTK takes a click only on a button that has seen the
    // pointer come (see wijsAan). The line is made once the control has.
    static std::string klikOpRegel(wxWindow* knop) {
        const std::string actief = terwijlLusDraait(activeer(dialoogTitel) + " && echo actief");
        EXPECT_NE(actief.find("actief"), std::string::npos)
            << "the dialog was not made active: " << actief;
        EXPECT_TRUE(wijsAan(knop)) << "the pointer never came onto the control";
        return "xdotool click 1 mousemove 0 0 >/dev/null 2>&1";
    }

    // Shows the window unlocked and runs its CSV import command; `actie`
    // drives the real dialog inside its modal loop. The dialog's result.
    int importeer(const std::function<void(I&)>& actie) {
        toonVenster();
        ontgrendel();
        EXPECT_FALSE(app->geefVerzamelingNamen().empty());
        int antwoord = 0;
        venster->importDialoogVervanger = [&](I& d) {
            antwoord = dialoogtest::toonModaal(d, [&] {
                ASSERT_TRUE(wachtTot([&] { return d.IsActive(); }))
                    << "the dialog never got the keyboard";
                actie(d);
            });
            return antwoord;
        };
        {
            dialoogtest::Waakhond waakhond(std::chrono::seconds(240));
            wxCommandEvent opdracht(wxEVT_MENU, sorvekvenster::ID_IMPORTEERCSVBESTAND);
            venster->GetEventHandler()->ProcessEvent(opdracht);
        }
        venster->importDialoogVervanger = nullptr;
        return antwoord;
    }
    // Reads the file (rows "label;login;password") into the dialog and
    // imports all its rows into the first collection.
    void leesEnImporteer(I& d, const std::string& bestand, const std::string& inhoud, int rijen) {
        std::ofstream(bestand) << inhoud;
        d.geefBestandKiezer()->SetPath(wxString::FromUTF8(bestand));
        wxCommandEvent lees(wxEVT_BUTTON, wxID_OPEN);
        d.OnParseClick(lees);
        for (int r = 0; r < rijen; ++r) d.geefGrid()->SelectRow(r, true);
        d.geefVerzamelingKeuze()->SetSelection(0);
        d.importGridInVerzameling();
        ASSERT_EQ(d.geefToestand(), I::toestandGeimporteerd) << log.alles();
        ASSERT_EQ(tel("select count(*) from Accounts"), rijen);
    }

    DesktopVragen* vorigeVragen = nullptr;
};

TEST_F(GeenAntwoordOpScherm, EscapeAndTheCloseBoxOnTheImportDialogsQuestionsKeepItOpen) {
    importeer([&](I& d) {
        leesEnImporteer(d, pad("twee.csv"), "a;one;pw1\nb;two;pw2\n", 2);
        if (HasFatalFailure()) return;

        // The question comes up from Cancel, OK or the dialog's own close
        // box and is closed without an answer: the key goes to the real
        // box once the manager has made it active.
        struct Geval {
            const char* naam;
            int knop;  // the button clicked; 0: the dialog's close box
            const char* vraag;
            const char* toets;
        };
        const Geval gevallen[] = {
            {"Cancel, then Escape", wxID_CANCEL, "Leaving the import dialogue", "Escape"},
            {"Cancel, then the close box", wxID_CANCEL, "Leaving the import dialogue", "alt+F4"},
            {"the dialog's close box, then Escape", 0, "Leaving the import dialogue", "Escape"},
            {"OK, then Escape", wxID_OK, "Losing the selection", "Escape"},
            {"OK, then the close box", wxID_OK, "Losing the selection", "alt+F4"},
        };
        for (const Geval& g : gevallen) {
            SCOPED_TRACE(g.naam);
            const bool okVraag = g.knop == wxID_OK;
            // OK asks only about rows selected that were not imported.
            if (okVraag) d.geefGrid()->SelectRow(0);
            EXPECT_TRUE(vraagEnSluitZonderAntwoord(d, g.knop, g.vraag, g.toets))
                << "the question never came";
            ASSERT_TRUE(d.IsModal()) << "the dialog went";
            EXPECT_EQ(d.geefToestand(), I::toestandGeimporteerd);
            EXPECT_EQ(tel("select count(*) from Accounts"), 2);
            if (okVraag) {
                EXPECT_EQ(d.geefGeselecteerdeRijen().size(), 1u);
            }
        }
        d.geefGrid()->ClearSelection();
        wxCommandEvent klaar(wxEVT_BUTTON, wxID_OK);
        d.OnOkClick(klaar);
    });
    EXPECT_EQ(tel("select count(*) from Accounts"), 2) << log.alles();
}

// Remove, or reading another file, after an import leaves the imported
// accounts stored: Cancel, Escape and the close box still ask before they
// are undone, and OK keeps them.
TEST_F(GeenAntwoordOpScherm, AfterRemoveOrAnotherFileTheImportedAccountsAreStillAskedForAndKept) {
    const std::string ander = pad("ander.csv");
    std::ofstream(ander) << "x;other;pw6\n";
    const int antwoord = importeer([&](I& d) {
        leesEnImporteer(d, pad("vijf.csv"),
                        "a;one;pw1\nb;two;pw2\nc;three;pw3\nd;four;pw4\ne;five;pw5\n", 5);
        if (HasFatalFailure()) return;

        struct Stap {
            const char* naam;
            int knop;      // clicked for real
            int toestand;  // the grid's state after it
        };
        const Stap stappen[] = {
            {"Remove", wxID_REMOVE, I::toestandLeeg},
            {"another file read", wxID_OPEN, I::toestandGelezen},
        };
        for (const Stap& stap : stappen) {
            SCOPED_TRACE(stap.naam);
            if (stap.knop == wxID_OPEN) d.geefBestandKiezer()->SetPath(wxString::FromUTF8(ander));
            d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            terwijlLusDraait(klikOpRegel(d.FindWindow(stap.knop)));
            ASSERT_TRUE(wachtTot([&] { return d.geefToestand() == stap.toestand; }))
                << "the click on the button did nothing";
            EXPECT_EQ(tel("select count(*) from Accounts"), 5);

            // The button, Escape in the dialog, the dialog's close box.
            for (int knop : {int(wxID_CANCEL), -1, 0}) {
                SCOPED_TRACE(knop);
                EXPECT_TRUE(
                    vraagEnSluitZonderAntwoord(d, knop, "Leaving the import dialogue", "Escape"))
                    << "no question before the imported accounts are undone";
                ASSERT_TRUE(d.IsModal()) << "the dialog went";
                EXPECT_EQ(tel("select count(*) from Accounts"), 5);
            }
        }
        // OK keeps them, whatever the grid shows. The click comes while
        // this thread only yields: an event loop of its own would take
        // the dialog's end for itself.
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        const std::string ok = klikOpRegel(d.FindWindow(wxID_OK));
        std::thread klik([&] { uitvoer(ok); });
        EXPECT_TRUE(wachtTot([&] { return !d.IsModal(); })) << "OK did not end the dialog";
        klik.join();
    });
    EXPECT_EQ(antwoord, wxID_OK) << "OK did not end the dialog";
    EXPECT_EQ(tel("select count(*) from Accounts"), 5) << log.alles();
}

}  // namespace
