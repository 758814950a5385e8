// A message, question or chooser shown while a dialog is open, on a real
// screen under the window manager: it comes above that dialog (also above a
// stay-on-top one) and gets the keyboard. The boxes are the toolkit's real
// ones; a second thread looks at the manager's stacking order and active
// window, then closes the box with Escape as a user would.
#include <wx/log.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "desktop/h/desktopMeldingen.h"
#include "desktop/h/desktopVragen.h"
#include "dialoog_hulp.h"
#include "op_scherm.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"
#include "toepassing/vensters/importeerCSVBestand.h"
#include "toepassing/vensters/logboekWeergaveDialoog.h"
#include "toepassing/vensters/verzamelingIngaveDialoog.h"

using namespace opscherm;

namespace {

// The X window ids in a line of xprop or xdotool output, in order.
std::vector<unsigned long> vensterIds(const std::string& tekst) {
    std::vector<unsigned long> ids;
    static const std::regex getal("0x[0-9a-fA-F]+|\\b[0-9]+\\b");
    for (std::sregex_iterator i(tekst.begin(), tekst.end(), getal), einde; i != einde; ++i)
        ids.push_back(std::stoul(i->str(), nullptr, 0));
    return ids;
}

// The windows the manager manages, bottom to top.
std::vector<unsigned long> stapeling() {
    const std::string stapel = uitvoer("xprop -root -notype _NET_CLIENT_LIST_STACKING");
    return vensterIds(stapel.substr(std::min(stapel.find('#'), stapel.size())));
}

// The managed windows of this process whose title matches `naam`.
std::set<unsigned long> eigenVensters(const std::string& naam = ".") {
    const std::vector<unsigned long> ids =
        vensterIds(uitvoer("xdotool search --all --onlyvisible --pid " + std::to_string(getpid()) +
                           " --name '" + naam + "' 2>/dev/null | tr '\\n' ' '"));
    const std::vector<unsigned long> beheerd = stapeling();
    std::set<unsigned long> eigen;
    for (unsigned long id : ids)
        if (std::find(beheerd.begin(), beheerd.end(), id) != beheerd.end()) eigen.insert(id);
    return eigen;
}

// What the window manager says while the box is up.
struct Waarneming {
    bool gezien = false;
    unsigned long box = 0;
    std::vector<unsigned long> stapeling;  // managed windows, bottom to top
    unsigned long actief = 0;
};

// Runs `kijk` every tenth of a second until it says it saw what it looks
// for; whether it did within a minute, a limit that only ends a test that
// hangs.
bool binnenEenMinuut(const std::function<bool()>& kijk) {
    for (int i = 0; i < 600; ++i) {
        if (kijk()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return kijk();
}

// The box that appears beside the windows in `voor`: the manager's stacking
// and active window once it is placed; then Escape closes it.
Waarneming neemWaar(const std::set<unsigned long>& voor) {
    Waarneming w;
    w.gezien = binnenEenMinuut([&] {
        for (unsigned long id : eigenVensters())
            if (!voor.count(id)) w.box = id;
        return w.box != 0;
    });
    if (!w.gezien) return w;
    // Until the manager has placed it above the windows before it and given
    // it the keyboard; what it shows then (or at the limit) is judged.
    auto bovenaan = [&] {
        for (auto i = w.stapeling.rbegin(); i != w.stapeling.rend(); ++i)
            if (*i == w.box || voor.count(*i)) return *i == w.box;
        return false;
    };
    binnenEenMinuut([&] {
        w.stapeling = stapeling();
        const std::string actief = uitvoer("xprop -root -notype _NET_ACTIVE_WINDOW");
        const std::vector<unsigned long> ids =
            vensterIds(actief.substr(std::min(actief.find('#'), actief.size())));
        w.actief = ids.empty() ? 0 : ids.front();
        return w.actief == w.box && bovenaan();
    });
    // The box is closed whatever was seen, even one the keyboard cannot
    // reach: Escape once it holds the X server's keyboard focus.
    const std::string box = std::to_string(w.box);
    binnenEenMinuut([&] {
        uitvoer("xdotool windowraise " + box + " windowfocus " + box + " 2>/dev/null");
        return uitvoer("xdotool getwindowfocus 2>/dev/null") == box;
    });
    uitvoer("xdotool key --clearmodifiers Escape 2>/dev/null");
    return w;
}

std::string tekst(const std::vector<unsigned long>& ids) {
    std::ostringstream uit;
    for (unsigned long id : ids) uit << id << " ";
    return uit.str();
}

class DialoogMeldingen : public OpSchermTest {
protected:
    void SetUp() override {
        OpSchermTest::SetUp();
        vorigeVragen = DesktopVragen::installeer(nullptr);  // the toolkit's real boxes
    }
    void TearDown() override {
        if (vorigeLog) delete wxLog::SetActiveTarget(vorigeLog);
        DesktopVragen::installeer(vorigeVragen);
        OpSchermTest::TearDown();
    }

    // The window on the screen; from then on messages go to the real
    // screen log (what the start logged stays with the test's capture).
    void start() {
        toonVenster();
        vorigeLog = wxLog::SetActiveTarget(new DesktopLogGui);
    }

    // Shows the dialog modally over the window, lets `actie` open a box in
    // its modal loop, and checks the box against the dialog.
    void toonBoxBoven(wxDialog& dialoog, const std::function<void(wxDialog&)>& actie) {
        dialoogtest::Waakhond waakhond(std::chrono::seconds(240));
        dialoogtest::toonModaal(dialoog, [&] {
            ASSERT_TRUE(wachtTot([&] { return dialoog.IsActive(); }))
                << "the dialog never got the keyboard";
            // Until the manager lists the dialog's own window.
            const std::string titel = "^" + dialoog.GetTitle().utf8_string() + "$";
            std::set<unsigned long> dialoogVenster;
            wachtTot([&] {
                dialoogVenster = eigenVensters(titel);
                return dialoogVenster.size() == 1;
            });
            ASSERT_EQ(dialoogVenster.size(), 1u) << dialoog.GetTitle();
            const std::set<unsigned long> voor = eigenVensters();
            const unsigned long dialoogId = *dialoogVenster.begin();
            Waarneming w;
            std::thread waarnemer([&] { w = neemWaar(voor); });
            actie(dialoog);
            waarnemer.join();
            ASSERT_TRUE(w.gezien) << "no box came";
            const auto plaats = [&](unsigned long id) {
                return std::find(w.stapeling.begin(), w.stapeling.end(), id) - w.stapeling.begin();
            };
            ASSERT_LT(plaats(w.box), static_cast<long>(w.stapeling.size())) << tekst(w.stapeling);
            EXPECT_GT(plaats(w.box), plaats(dialoogId))
                << "the box lies beneath the dialog: " << tekst(w.stapeling) << "(box " << w.box
                << ", dialog " << dialoogId << ")";
            EXPECT_EQ(w.actief, w.box) << "the box does not have the keyboard";
        });
    }

    DesktopVragen* vorigeVragen = nullptr;
    wxLog* vorigeLog = nullptr;
};

using D = GebeurtenisIngaveDialog;

// The message of the generator's Copy in New Login (a stay-on-top dialog).
TEST_F(DialoogMeldingen, TheEntryDialogsCopyMessageComesAboveIt) {
    start();
    D dialoog(venster, app.get());
    toonBoxBoven(dialoog, [](wxDialog& d) {
        dialoogtest::klik(d, D::ID_GENEREERKNOP);
        dialoogtest::klik(d, wxID_COPY);
        wxLog::FlushActive();
    });
}

// A message from the window's own work while the collection dialog (also
// stay-on-top) is open.
TEST_F(DialoogMeldingen, AMessageWhileTheCollectionDialogIsOpenComesAboveIt) {
    start();
    VerzamelingIngaveDialoog dialoog(venster);
    toonBoxBoven(dialoog, [](wxDialog&) {
        wxLogMessage("Auto lock out after 5 minutes inactivity.");
        wxLog::FlushActive();
    });
}

// The log book viewer's question before it removes every entry.
TEST_F(DialoogMeldingen, TheLogBookViewersQuestionComesAboveIt) {
    start();
    LogboekWeergaveDialoog dialoog(venster, app.get());
    toonBoxBoven(dialoog, [](wxDialog& d) { dialoogtest::klik(d, wxID_REMOVE); });
}

// The import dialog's chooser of a column's type, and an entry dialog opened
// from the import dialog with its Copy message.
TEST_F(DialoogMeldingen, TheImportDialogsChooserAndItsEntryDialogsMessageComeAboveThem) {
    start();
    ImporteerCSVBestand dialoog(venster, app.get(), wxString());
    toonBoxBoven(dialoog,
                 [](wxDialog& d) { static_cast<ImporteerCSVBestand&>(d).kiesKolomType(0); });
    dialoogtest::Waakhond waakhond(std::chrono::seconds(480));
    dialoogtest::toonModaal(dialoog, [&] {
        ASSERT_TRUE(wachtTot([&] { return dialoog.IsActive(); }));
        D ingave(&dialoog, app.get());
        toonBoxBoven(ingave, [](wxDialog& d) {
            dialoogtest::klik(d, D::ID_GENEREERKNOP);
            dialoogtest::klik(d, wxID_COPY);
            wxLog::FlushActive();
        });
    });
}

}  // namespace
