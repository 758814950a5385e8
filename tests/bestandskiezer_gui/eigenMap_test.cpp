// The toolkit's file chooser shown on the folder of the open database, while
// a change is pending (in safe mode, and before Commit). The chooser asks
// GLib for the type of every file it lists, and GLib opens a file whose
// name gives no certain type to read its head, in this process: another
// name of the database (a hard link or symlink such as "kopie" or
// "kopie.db"), or the database itself where the .dbso type is not known.
// That close must not let another process write into the database, and the
// change must commit.
#include <gio/gio.h>
#include <gtest/gtest.h>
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
#include "kind_proces.h"
#include "proef_basis.h"
#include "sqlite_proces.h"
#include "tests/database_gui/db_app.h"

using sorvektest::SQLiteProces;

namespace {

// Set for the started child that runs without the build's file type.
const char* const zonderTypeVariabele = "SORVEK_KIEZER_ZONDER_TYPE";

std::string eigenProgramma() {
    char eigen[4096];
    const ssize_t n = readlink("/proc/self/exe", eigen, sizeof eigen - 1);
    eigen[n > 0 ? n : 0] = '\0';
    return eigen;
}

// The build folder's share/ first in the data folders, before the toolkit
// starts (GLib reads them once), as scripts/run.sh starts the program: the
// defaults stay after it when the variable is not set. The started child
// keeps the data folders it was given.
const bool mimeVanDeBouw = [] {
    if (std::getenv(zonderTypeVariabele) != nullptr) return true;
    // tests/test_<area> -> the build folder's share/
    const std::string share =
        (std::filesystem::path(eigenProgramma()).parent_path().parent_path() / "share").string();
    const char* mappen = std::getenv("XDG_DATA_DIRS");
    const std::string rest = mappen && *mappen ? mappen : "/usr/local/share:/usr/share";
    return setenv("XDG_DATA_DIRS", (share + ":" + rest).c_str(), 1) == 0;
}();

enum class Wijziging { veiligeModus, voorCommit };

// Opens the database `bestand` (an empty table t) in the application, makes a
// change that stays pending as `wijziging` says, shows a real chooser on
// `map` with the database preselected, waits until it has listed the
// folder (it preselects the file once it has), closes it with Escape, and
// commits. Another process must stay locked out throughout, and the change
// must be in the file.
void kiesBijOpenstaandeWijziging(const std::string& map, const std::string& bestand,
                                 Wijziging wijziging) {
    bewaardeConfiguratie()->Write("/Configuratie/Database/DBPad", wxString::FromUTF8(bestand));
    auto app = std::make_unique<DBAppHouder>();
    (*app)->openGeconfigureerdeDB(wxString());
    ASSERT_TRUE((*app)->isDBOpen());
    wxFrame* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
    (*app)->zetHoofdVenster(venster, false);
    if (wijziging == Wijziging::veiligeModus) {
        ASSERT_EQ((*app)->zetTransaktie(1, "veilig"), 0);
    } else {
        ASSERT_EQ((*app)->zetTransaktie(1, wxString()), 0);  // one transaction until Commit
        ASSERT_EQ((*app)->startTransaktie(), 0);
    }
    ASSERT_EQ((*app)->executeUpdate("insert into t values (1)", 1), 0);
    ASSERT_EQ(SQLiteProces::magSchrijven(bestand), "locked") << "the pending change holds the file";

    wxFileDialog kiezer(venster, "Open", wxString::FromUTF8(map),
                        wxString::FromUTF8(std::filesystem::path(bestand).filename().string()),
                        "All files (*)|*", wxFD_OPEN);
    bool gelijst = false;
    bool gesloten = false;
    kiezer.CallAfter([&] {
        gelijst = echtetoetsen::wachtOp(
            [&] { return kiezer.GetCurrentlySelectedFilename() == wxString::FromUTF8(bestand); });
        echtetoetsen::toets(WXK_ESCAPE);
        gesloten = echtetoetsen::wachtOp([&] { return !kiezer.IsModal(); });
        if (kiezer.IsModal()) kiezer.EndModal(wxID_ABORT);
    });
    const int antwoord = kiezer.ShowModal();
    EXPECT_TRUE(gelijst) << "the chooser never listed the folder";
    EXPECT_TRUE(gesloten) << "Escape did not close the chooser";
    EXPECT_EQ(antwoord, wxID_CANCEL);

    EXPECT_EQ(SQLiteProces::magSchrijven(bestand), "locked")
        << "another process could write into the open database; data folders: "
        << std::getenv("XDG_DATA_DIRS");
    EXPECT_EQ(wijziging == Wijziging::veiligeModus ? (*app)->zetTransaktie(0, "veilig")
                                                   : (*app)->commitTransaktie(),
              0)
        << "the change commits";
    app.reset();
    venster->Destroy();
    EXPECT_EQ(dbtest::RuweVerbinding(bestand).getal("select count(*) from t"), 1);
}

}  // namespace

// The folder holds another name of the database whose type GLib can only
// tell by reading it (the .dbso type known, as scripts/run.sh and an
// installation give it).
TEST(Bestandskiezer, ListingAnotherNameOfTheOpenDatabaseKeepsItsLocks) {
    ASSERT_TRUE(mimeVanDeBouw);
    struct Naam {
        const char* naam;
        bool symlink;
    };
    const Naam namen[] = {{"kopie", false},   {"kopie", true},         {"kopie.db", false},
                          {"kopie.db", true}, {"kopie.sqlite", false}, {"kopie.sqlite", true},
                          {"x.dbsod", false}, {"x.dbsod", true}};
    for (const Wijziging wijziging : {Wijziging::veiligeModus, Wijziging::voorCommit}) {
        for (const Naam& naam : namen) {
            SCOPED_TRACE(std::string(wijziging == Wijziging::veiligeModus ? "safe mode, "
                                                                          : "before Commit, ") +
                         (naam.symlink ? "symlink " : "hard link ") + naam.naam);
            sorvektest::TempDir map;
            const std::string bestand = map.file("kluis.dbso");
            const std::string ander = map.file(naam.naam);
            dbtest::RuweVerbinding(bestand).voerUit("create table t(x)");
            ASSERT_EQ(naam.symlink ? symlink("kluis.dbso", ander.c_str())
                                   : link(bestand.c_str(), ander.c_str()),
                      0);
            kiesBijOpenstaandeWijziging(map.path(), bestand, wijziging);
        }
    }
}

// Runs only in the child the next test starts: the program started without
// the .dbso type (the build folder's program run directly), the database's
// own folder listed.
TEST(Bestandskiezer, DISABLED_ZonderBestandstype) {
    if (std::getenv(zonderTypeVariabele) == nullptr) GTEST_SKIP() << "only runs as a started child";
    gboolean onzeker = FALSE;
    gchar* soort = g_content_type_guess("kluis.dbso", nullptr, 0, &onzeker);
    const bool bekend = !onzeker;
    g_free(soort);
    ASSERT_FALSE(bekend) << "the .dbso type is known in " << std::getenv("XDG_DATA_DIRS");
    for (const Wijziging wijziging : {Wijziging::veiligeModus, Wijziging::voorCommit}) {
        SCOPED_TRACE(wijziging == Wijziging::veiligeModus ? "safe mode" : "before Commit");
        sorvektest::TempDir map;
        const std::string bestand = map.file("kluis.dbso");
        dbtest::RuweVerbinding(bestand).voerUit("create table t(x)");
        kiesBijOpenstaandeWijziging(map.path(), bestand, wijziging);
    }
}

TEST(Bestandskiezer, ListingTheOpenDatabasesFolderWithoutItsTypeKeepsItsLocks) {
    sorvektest::TempDir map;
    const std::string uitvoer = map.file("kind.txt");
    // The system's data folders only: the build's share/ is left out.
    const std::string vorige = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
    setenv("XDG_DATA_DIRS", "/usr/share", 1);
    setenv(zonderTypeVariabele, "1", 1);
    const pid_t kind = kindproces::startKindTest(
        eigenProgramma(), "Bestandskiezer.DISABLED_ZonderBestandstype", uitvoer);
    unsetenv(zonderTypeVariabele);
    setenv("XDG_DATA_DIRS", vorige.c_str(), 1);
    ASSERT_NE(kind, -1);
    int stand = 0;
    ASSERT_EQ(waitpid(kind, &stand, 0), kind);
    const std::string verslag = sorvektest::leesHeelBestand(uitvoer);
    EXPECT_TRUE(WIFEXITED(stand) && WEXITSTATUS(stand) == 0) << verslag;
    EXPECT_NE(verslag.find("[  PASSED  ] 1 test"), std::string::npos) << verslag;
}
