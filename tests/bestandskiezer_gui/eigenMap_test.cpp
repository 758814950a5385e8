// The toolkit's file chooser shown on the folder of the open database, while
// a change is pending (as in safe mode). The chooser asks GLib for the type
// of every file it lists, and GLib opens a file whose name gives no certain
// type to read its head: the close of that descriptor, in this process,
// would drop every lock SQLite holds on the database, and another process
// could then write into it. With the .dbso type known (the build folder's
// MIME data, which scripts/run.sh puts first, as an installation puts it in
// <prefix>/share/mime) the chooser never opens the database.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "db_omgeving.h"
#include "echte_toetsen.h"
#include "proef_basis.h"
#include "tests/database_gui/db_app.h"

namespace {

// The build folder's share/ first in the data folders, before the toolkit
// starts (GLib reads them once), as scripts/run.sh starts the program: the
// defaults stay after it when the variable is not set.
const bool mimeVanDeBouw = [] {
    char eigen[4096];
    const ssize_t n = readlink("/proc/self/exe", eigen, sizeof eigen - 1);
    eigen[n > 0 ? n : 0] = '\0';
    // tests/test_<area> -> the build folder's share/
    const std::string share =
        (std::filesystem::path(eigen).parent_path().parent_path() / "share").string();
    const char* mappen = std::getenv("XDG_DATA_DIRS");
    const std::string rest = mappen && *mappen ? mappen : "/usr/local/share:/usr/share";
    return setenv("XDG_DATA_DIRS", (share + ":" + rest).c_str(), 1) == 0;
}();

// What a separate process gets when it asks at once for the right to write:
// 0 granted, 3 locked, else an error of its own.
int schrijfrechtInAnderProces(const std::string& bestand) {
    static const char* const script =
        "import sqlite3, sys\n"
        "try:\n"
        "    c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
        "    c.execute('begin immediate')\n"
        "    c.execute('rollback')\n"
        "    c.close()\n"
        "except sqlite3.OperationalError as fout:\n"
        "    sys.exit(3 if 'locked' in str(fout) else 4)\n"
        "except Exception:\n"
        "    sys.exit(5)\n";
    std::string programma = "python3", optie = "-c", tekst = script, pad = bestand;
    char* argv[] = {programma.data(), optie.data(), tekst.data(), pad.data(), nullptr};
    pid_t kind = -1;
    if (posix_spawnp(&kind, "python3", nullptr, nullptr, argv, environ) != 0) return -1;
    int stand = 0;
    if (waitpid(kind, &stand, 0) != kind || !WIFEXITED(stand)) return -1;
    return WEXITSTATUS(stand);
}

}  // namespace

TEST(Bestandskiezer, ListingTheOpenDatabasesFolderKeepsItsLocks) {
    ASSERT_TRUE(mimeVanDeBouw);
    sorvektest::TempDir map;
    const std::string bestand = map.file("kluis.dbso");
    dbtest::RuweVerbinding(bestand).voerUit("create table t(x)");
    bewaardeConfiguratie()->Write("/Configuratie/Database/DBPad", wxString::FromUTF8(bestand));
    auto app = std::make_unique<DBAppHouder>();
    (*app)->openGeconfigureerdeDB(wxString());
    ASSERT_TRUE((*app)->isDBOpen());
    wxFrame* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
    (*app)->zetHoofdVenster(venster, false);
    // Safe mode's savepoint with a change in it.
    ASSERT_EQ((*app)->zetTransaktie(1, "veilig"), 0);
    ASSERT_EQ((*app)->executeUpdate("insert into t values (1)", 1), 0);
    ASSERT_EQ(schrijfrechtInAnderProces(bestand), 3) << "the pending change holds the file";

    // The chooser preselects the database: it does so once it has listed the
    // folder (every file's type asked by then).
    wxFileDialog kiezer(venster, "Open", wxString::FromUTF8(map.path()), "kluis.dbso",
                        "All files (*)|*", wxFD_OPEN);
    bool gelijst = false;
    bool gesloten = false;
    kiezer.CallAfter([&] {
        gelijst = echtetoetsen::wachtTot(
            [&] { return kiezer.GetCurrentlySelectedFilename() == wxString::FromUTF8(bestand); },
            60000);
        echtetoetsen::toets(WXK_ESCAPE);
        gesloten = echtetoetsen::wachtTot([&] { return !kiezer.IsModal(); }, 10000);
        if (kiezer.IsModal()) kiezer.EndModal(wxID_ABORT);
    });
    const int antwoord = kiezer.ShowModal();
    EXPECT_TRUE(gelijst) << "the chooser never listed the folder";
    EXPECT_TRUE(gesloten) << "Escape did not close the chooser";
    EXPECT_EQ(antwoord, wxID_CANCEL);

    EXPECT_EQ(schrijfrechtInAnderProces(bestand), 3)
        << "another process could write into the open database; data folders: "
        << std::getenv("XDG_DATA_DIRS");
    EXPECT_EQ((*app)->zetTransaktie(0, "veilig"), 0) << "the change commits";
    app.reset();
    venster->Destroy();
    EXPECT_EQ(dbtest::RuweVerbinding(bestand).getal("select count(*) from t"), 1);
}
