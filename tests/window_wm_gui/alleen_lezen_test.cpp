// A database on a read-only file system (a real read-only mount: the tests
// run as root, who may write to a write-protected file, but not to a file
// system mounted read-only): switching it to read+write with Ctrl+T says
// why it stays read-only, and the toolbar's Add follows the menu's rule and
// looks disabled when it is.
#include <wx/bmpbuttn.h>
#include <wx/tglbtn.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include "op_scherm.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;
using namespace sorvekvenster;

namespace {

// A small file system of its own, mounted read-only once it holds the
// database, unmounted at the end. Without the right to mount (not root)
// the test is skipped.
class AlleenLezenMap {
public:
    explicit AlleenLezenMap(const std::string& pad_) : pad(pad_) {
        mkdir(pad.c_str(), 0700);
        gemount = mount("tmpfs", pad.c_str(), "tmpfs", 0, "size=2m,mode=0700") == 0;
    }
    ~AlleenLezenMap() {
        if (gemount) umount2(pad.c_str(), MNT_DETACH);
    }
    bool maakAlleenLezen() {
        return mount(nullptr, pad.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    bool gemount = false;
    const std::string pad;
};

// The largest difference between the colour channels of a picture's
// pixels: a grey picture has none.
int kleurigheid(const wxImage& beeld) {
    int grootste = 0;
    for (int y = 0; y < beeld.GetHeight(); ++y)
        for (int x = 0; x < beeld.GetWidth(); ++x) {
            const int r = beeld.GetRed(x, y), g = beeld.GetGreen(x, y), b = beeld.GetBlue(x, y);
            grootste = std::max(grootste, std::max({r, g, b}) - std::min({r, g, b}));
        }
    return grootste;
}

}  // namespace

class AlleenLezen : public OpSchermTest {};

TEST_F(AlleenLezen, SwitchingToReadWriteSaysWhyAndAddFollowsTheMenu) {
    AlleenLezenMap roMap(pad("ro"));
    if (!roMap.gemount) GTEST_SKIP() << "no right to mount a file system";
    // The database is made and first used while its file system is writable.
    bouwApp();
    openBestand("ro/kluis.dbso");
    bouwVenster();
    ontgrendel();
    klikSlot();  // locked again
    sluitVenster();
    app->sluitDB();
    ASSERT_TRUE(roMap.maakAlleenLezen());
    ASSERT_EQ(app->openNieuwPad(wxFileName(pad("ro/kluis.dbso")), false, wxEmptyString), 0)
        << log.alles();
    ASSERT_TRUE(app->isAlleenLezen());  // SQLite could only read it
    toonVenster();
    wachtwoorden.geef(venstertest::meesterWachtwoord);
    klikOp(venster->toegangKnop, [this] { return venster->isOntgrendeld(); });
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();

    // Ctrl+T: "Switch current database to read+write mode"; Yes to closing
    // the open file first.
    log.wis();
    vragen.antwoord(wxID_YES);
    xdotool("windowactivate --sync " + xVenster() + " key --clearmodifiers ctrl+t");
    EXPECT_TRUE(wachtTot([&] {
        return log.bevat("The database cannot be written, so it stays in read-only mode.");
    })) << log.alles();
    EXPECT_TRUE(app->isAlleenLezen());
    EXPECT_NE(log.alles().find("Read-only file system"), std::string::npos) << log.alles();

    // Add: the button follows the rule the menu item follows (once the
    // window has brought its controls up to date), and a disabled button
    // looks disabled (grey) once the screen shows it.
    wxWindow* voegToe = wxWindow::FindWindowById(wxID_ADD, venster);
    const bool regel = SorvekVenster::isIngeschakeld(wxID_ADD, venster->geefToestand());
    EXPECT_FALSE(regel);
    EXPECT_TRUE(wachtTot([&] { return voegToe->IsEnabled() == regel; }))
        << "Add stays " << (voegToe->IsEnabled() ? "enabled" : "disabled");
    int kleur = 0;
    wachtTot([&] {
        kleur = kleurigheid(schermBeeld(voegToe->GetScreenRect().Deflate(6)));
        return kleur <= 24;
    });
    EXPECT_LE(kleur, 24) << "the disabled Add button shows its colours";
    app->sluitDB();
}
