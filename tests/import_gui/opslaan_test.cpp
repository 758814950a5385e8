// Storing the rows of the CSV import: what a run stores when an account
// cannot be encrypted or the disk fills up, which rows stay selected, the
// undo of a cancelled import in every transaction mode, and the column type
// that the real choice dialog preselects.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/timer.h>

#include "desktop/platform/bestandsGrootteSignaal.h"
#include "import_dialoog_hulp.h"

extern char** environ;

using namespace accounttest;
using importtest::I;

namespace {

// The folder of the full-disk child (below); set only in that child.
const char* const kindMapVariabele = "SORVEK_VOLLE_SCHIJF_MAP";
const char* const kindVeiligVariabele = "SORVEK_VOLLE_SCHIJF_VEILIG";

class OpslaanTest : public importtest::ImportDialoogTest {
protected:
    static void importeerIn(I& d, const wxString& verzameling) {
        kiesVerzameling(d, verzameling);
        d.importGridInVerzameling();
    }
};

}  // namespace

// One new account cannot be encrypted (a character outside the code page):
// the new accounts stop there, the replacement the user confirmed is still
// stored, only the stored row is marked, and the rows not stored stay
// selected while the stored one leaves the selection.
TEST_F(OpslaanTest,
       AnAccountThatCannotBeEncryptedKeepsTheConfirmedReplacementsAndTheUnstoredRowsSelected) {
    voegAccountToe("a", "one", "old");
    schrijf("drie.csv", "a;one;new\nb;two;\xE4\xB8\xAD\nc;three;pw3\n");
    importeer([&](I& d) {
        leesIn(d, pad("drie.csv"));
        selecteerRijen(d, 0, 2);
        vragen.antwoord(wxID_YES);  // replace the existing "a"
        importeerIn(d, standaard);
        EXPECT_EQ(d.geefGrid()->GetCellValue(0, 0), "imported");
        EXPECT_EQ(d.geefGrid()->GetCellValue(1, 0), "b");
        EXPECT_EQ(d.geefGrid()->GetCellValue(2, 0), "c");
        EXPECT_EQ(geselecteerd(d), (std::vector<int>{1, 2}));
        EXPECT_EQ(d.geefToestand(), I::toestandGeimporteerd);
        vragen.antwoord(wxID_YES);  // leave the rows that are still selected
        ok(d);
    });
    EXPECT_EQ(opgeslagen("a").geefSleutelveld(0), "new") << log.alles();
    EXPECT_EQ(aantal(), 1);
}

// Cancel undoes the dialog's rows in every transaction mode, also after safe
// mode was left (no transaction mode): the rows never stay while the dialog
// says they are lost. OK keeps them.
TEST_F(OpslaanTest, CancelUndoesTheRowsAlsoAfterSafeModeWasLeft) {
    voegAccountToe("own", "me", "secret");
    ASSERT_EQ(app->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    ASSERT_EQ(app->zetTransaktie(0, "SorvekVeiligeMode"), 0);
    ASSERT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusGeen);
    schrijf("twee.csv", "a;one;pw1\nb;two;pw2\n");
    for (bool behouden : {false, true}) {
        SCOPED_TRACE(behouden ? "OK" : "Cancel");
        importeer([&](I& d) {
            leesIn(d, pad("twee.csv"));
            selecteerRijen(d, 0, 1);
            importeerIn(d, standaard);
            ASSERT_EQ(d.geefToestand(), I::toestandGeimporteerd);
            if (behouden) return ok(d);
            vragen.antwoord(wxID_YES);  // yes, lose the imported accounts
            annuleer(d);
        });
        EXPECT_EQ(aantal(), behouden ? 3 : 1) << log.alles();
        EXPECT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusGeen);
        EXPECT_FALSE(app->heeftOpenTransaktie());
    }
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

// The real choice dialog preselects the column's own type: OK without a
// choice keeps every column as it was (was: the first entry, "Label", so the
// label column moved onto the clicked one).
TEST_F(OpslaanTest, TheTypeChoicePreselectsTheColumnsOwnType) {
    schrijf("zeven.csv", "a;b;c;d;e;f;g\n");
    VensterDiensten* geschreven = VensterDiensten::installeer(nullptr);  // the toolkit's dialog
    importeer([&](I& d) {
        leesIn(d, pad("zeven.csv"));
        ASSERT_EQ(d.geefGrid()->GetNumberCols(), 7);
        for (int kolom : {3, 6}) {
            SCOPED_TRACE(kolom);
            bool bevestigd = false;
            std::function<void()> klikOK = [&] {
                for (wxWindow* w : wxTopLevelWindows) {
                    auto* keuze = dynamic_cast<wxSingleChoiceDialog*>(w);
                    if (!keuze || !keuze->IsModal()) continue;
                    wxCommandEvent klik(wxEVT_BUTTON, wxID_OK);
                    klik.SetEventObject(keuze);
                    keuze->GetEventHandler()->ProcessEvent(klik);
                    bevestigd = true;
                    return;
                }
                d.CallAfter(klikOK);  // not shown yet
            };
            d.CallAfter(klikOK);
            d.kiesKolomType(kolom);
            EXPECT_TRUE(bevestigd);
            for (int k = 0; k < 7; ++k) EXPECT_EQ(d.geefKolomTypeMap().geefType(k), k) << k;
            EXPECT_EQ(d.geefGrid()->GetColLabelValue(0), "Label");
        }
        annuleer(d);
    });
    VensterDiensten::installeer(geschreven);
}

// The real type choice shows all seven entries from its first entry on:
// the list was shorter than its entries and opened scrolled to the
// preselected one ("G" for an untyped column), so a click could pick the
// entry beside the one pointed at.
TEST_F(OpslaanTest, TheTypeChoiceShowsEveryEntryUnscrolled) {
    schrijf("negen.csv", "a;b;c;d;e;f;g;h;i\n");
    VensterDiensten* geschreven = VensterDiensten::installeer(nullptr);  // the toolkit's dialog
    importeer([&](I& d) {
        leesIn(d, pad("negen.csv"));
        int perPagina = -1, bovenste = -1, aantal = -1;
        int pogingen = 0;
        // Looked at from a timer: the list grows in the dialog's idle time,
        // which a chain of queued calls would never leave it.
        wxTimer klok;
        klok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* keuze = dynamic_cast<wxSingleChoiceDialog*>(w);
                if (!keuze || !keuze->IsModal() || !keuze->IsShownOnScreen()) continue;
                wxListBox* lijst = nullptr;
                for (wxWindow* kind : keuze->GetChildren())
                    if (!lijst) lijst = dynamic_cast<wxListBox*>(kind);
                if (!lijst) return;
                aantal = static_cast<int>(lijst->GetCount());
                perPagina = lijst->GetCountPerPage();
                bovenste = lijst->GetTopItem();
                // Until the list is laid out at its final height (at most
                // about five seconds).
                if ((perPagina < aantal || bovenste != 0) && ++pogingen < 100) return;
                klok.Stop();
                wxCommandEvent klik(wxEVT_BUTTON, wxID_CANCEL);
                klik.SetEventObject(keuze);
                keuze->GetEventHandler()->ProcessEvent(klik);
                return;
            }
        });
        klok.Start(50);
        d.kiesKolomType(7);  // an untyped column: "G" preselected, the last entry
        EXPECT_EQ(aantal, 7);
        EXPECT_GE(perPagina, 7) << "the list shows fewer rows than it has entries";
        EXPECT_EQ(bovenste, 0) << "the list opened scrolled";
        annuleer(d);
    });
    VensterDiensten::installeer(geschreven);
}

// The child's half of the full-disk test below: a file database in the
// parent's folder, a small page cache (rows reach the file during the
// import), a file-size limit just above the file, and one import of many
// rows with large remarks, ended with OK when something was stored. With
// safe mode, an account is added in safe mode first.
TEST_F(OpslaanTest, DISABLED_VolleSchijfKind) {
    const char* ouderMap = std::getenv(kindMapVariabele);
    if (!ouderMap)
        GTEST_SKIP()
            << "only run as the child of ACSVImportThatFillsTheDiskReportsExactlyWhatIsStored";
    const std::string folder(ouderMap);
    const bool veilig = std::getenv(kindVeiligVariabele) != nullptr;
    bouwApp();
    app->sluitDB();
    vragen.antwoord(wxID_YES);  // create the file
    ASSERT_EQ(app->openNieuwPad(wxFileName(wxString::FromUTF8(folder + "/vol.dbso")), false,
                                wxEmptyString),
              0)
        << log.alles();
    bouwVenster();
    ontgrendel();
    voegCollectieToe("Work");
    ASSERT_EQ(app->commitTransaktie(), 0);
    const int rijen = 60;
    std::string csv;
    for (int r = 0; r < rijen; ++r)
        csv += "L" + std::to_string(r) + ";me;pw;;;" + std::string(3000, 'r') + "\n";
    std::ofstream(folder + "/groot.csv") << csv;
    if (veilig) {
        wxCommandEvent klik(wxEVT_TOGGLEBUTTON, sorvekvenster::ID_VEILIGMODE);
        klik.SetInt(1);
        venster->GetEventHandler()->ProcessEvent(klik);
        ASSERT_FALSE(venster->veiligeModeVlag.isStand(0)) << log.alles();
        voegAccountToe("kept", "me", "secret");
    }

    const off_t grootte = wxFileName(wxString::FromUTF8(folder + "/vol.dbso")).GetSize().GetValue();
    app->ExecuteUpdate("pragma cache_size=20");
    BestandsGrootteSignaal::negeer();
    const rlimit grens{rlim_t(grootte + 32 * 1024), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &grens);
    int gemarkeerd = -1;
    importeer([&](I& d) {
        leesIn(d, folder + "/groot.csv");
        // A first run stores and marks two rows; the run that fills the
        // disk takes them with it, and their marks must go too.
        selecteerRijen(d, 0, 1);
        importeerIn(d, "Work");
        selecteerRijen(d, 2, rijen - 1);
        importeerIn(d, "Work");
        gemarkeerd = 0;
        for (int r = 0; r < rijen; ++r)
            gemarkeerd += d.geefGrid()->GetCellValue(r, 0) == "imported" ? 1 : 0;
        if (d.geefToestand() == I::toestandGeimporteerd)
            ok(d);
        else
            annuleer(d);
    });
    std::ofstream verslag(folder + "/verslag.txt");
    verslag << "M " << gemarkeerd << "\nV " << !venster->veiligeModeVlag.isStand(0) << "\nS "
            << app->geefSavepoints().size() << "\n";
    for (const std::string& fout : log.fouten()) verslag << "L " << fout << "\n";
}

// The CSV import fills the disk (in a child process of its own: the
// dialogs need their own connection to the display): SQLite undoes the
// import's transaction. The rows marked "imported" are exactly the rows in
// the file, and the loss is reported (was: every later row committed on its
// own and was marked, the earlier ones were lost unseen). In safe mode the
// loss takes safe mode's changes along: that is said, and safe mode ends.
TEST_F(OpslaanTest, ACSVImportThatFillsTheDiskReportsExactlyWhatIsStored) {
    char eigen[4096];
    const ssize_t lengte = readlink("/proc/self/exe", eigen, sizeof eigen - 1);
    ASSERT_GT(lengte, 0);
    const std::string programma(eigen, static_cast<size_t>(lengte));
    for (bool veilig : {false, true}) {
        SCOPED_TRACE(veilig ? "safe mode" : "single transaction");
        const std::string folder = pad(veilig ? "veilig" : "enkel");
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder)));
        setenv(kindMapVariabele, folder.c_str(), 1);
        if (veilig) setenv(kindVeiligVariabele, "1", 1);
        const std::string uitvoer = folder + "/kind.txt";
        const pid_t kind =
            importtest::startKindTest(programma, "OpslaanTest.DISABLED_VolleSchijfKind", uitvoer);
        unsetenv(kindMapVariabele);
        unsetenv(kindVeiligVariabele);
        ASSERT_NE(kind, -1);
        int stand = 0;
        {
            dialoogtest::Waakhond waakhond(std::chrono::seconds(120));
            waitpid(kind, &stand, 0);
        }
        const std::string kindUitvoer = sorvektest::leesHeelBestand(uitvoer);
        ASSERT_TRUE(WIFEXITED(stand) && WEXITSTATUS(stand) == 0) << kindUitvoer;

        std::map<char, int> getallen;
        std::string fouten;
        std::ifstream verslag(folder + "/verslag.txt");
        for (std::string regel; std::getline(verslag, regel);) {
            if (regel.size() > 2 && std::string("MVS").find(regel[0]) != std::string::npos &&
                regel[1] == ' ')
                getallen[regel[0]] = std::stoi(regel.substr(2));
            else
                fouten += regel + "\n";  // an error and the further lines of its text
        }
        ASSERT_EQ(getallen.count('M'), 1u) << kindUitvoer;
        ASSERT_NE(fouten.find("disk"), std::string::npos) << "the limit was never reached\n" << fouten;
        EXPECT_NE(fouten.find("no account or collection of this import is stored"), std::string::npos)
            << fouten;
        EXPECT_EQ(fouten.find("safe mode has ended") != std::string::npos, veilig) << fouten;
        EXPECT_EQ(getallen['V'], 0) << "safe mode is still shown";
        EXPECT_EQ(getallen['S'], 0);

        sluitVenster();
        app->sluitDB();
        vragen.antwoord(wxID_NO);  // continue read-write, should a marker be left
        ASSERT_EQ(app->openNieuwPad(wxFileName(wxString::FromUTF8(folder + "/vol.dbso")), false,
                                    wxEmptyString),
                  0)
            << log.alles();
        EXPECT_EQ(tel("select count(*) from Accounts"), getallen['M']) << fouten;
    }
}
