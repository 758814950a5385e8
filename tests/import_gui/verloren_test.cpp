// A commit that the full disk turns into a loss, seen in the main window:
// after a dump or CSV import of many accounts whose own writes succeeded, the
// Commit button meets the file-size limit and SQLite undoes the import. The
// window then shows the database as it is (list, collections, status text),
// and an import dialog still open shows no row as imported that is not.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include <wx/listbox.h>
#include <wx/wxsqlite3.h>

#include "desktop/platform/bestandsGrootteSignaal.h"
#include "import_dialoog_hulp.h"

extern char** environ;

using importtest::I;

namespace {

const char* const mapVariabele = "SORVEK_VERLOREN_MAP";
const char* const gevalVariabele = "SORVEK_VERLOREN_GEVAL";
const int aantalAccounts = 120;

class VerlorenTest : public importtest::ImportDialoogTest {
protected:
    // The names in the collection list box, one text.
    std::string getoondeVerzamelingen() {
        std::string namen;
        for (const wxString& naam : venster->verzamelingenLijst->GetStrings())
            namen += naam.utf8_string() + ",";
        return namen;
    }
    std::string opgeslagenVerzamelingen() {
        std::string namen;
        for (const wxString& naam : app->geefVerzamelingNamen()) namen += naam.utf8_string() + ",";
        return namen;
    }
    // A click on the safe-mode toggle, as the toolkit sends it.
    void klikVeiligeMode() {
        venster->veiligeModeKnop->SetValue(!venster->veiligeModeKnop->GetValue());
        wxCommandEvent klik(wxEVT_TOGGLEBUTTON, sorvekvenster::ID_VEILIGMODE);
        klik.SetEventObject(venster->veiligeModeKnop);
        venster->veiligeModeKnop->GetEventHandler()->ProcessEvent(klik);
    }
    // Runs the disabled child test in a program of its own (its own display
    // connection; the file-size limit stays in it) and returns its report:
    // one value per letter, the error texts under 'L'.
    std::map<char, std::string> inKind(const std::string& geval) {
        char eigen[4096];
        const ssize_t lengte = readlink("/proc/self/exe", eigen, sizeof eigen - 1);
        EXPECT_GT(lengte, 0);
        if (lengte <= 0) return {};
        const std::string programma(eigen, static_cast<size_t>(lengte));
        const std::string folder = pad(geval);
        wxFileName::Mkdir(wxString::FromUTF8(folder));
        setenv(mapVariabele, folder.c_str(), 1);
        setenv(gevalVariabele, geval.c_str(), 1);
        const std::string uitvoer = folder + "/kind.txt";
        const pid_t kind =
            importtest::startKindTest(programma, "VerlorenTest.DISABLED_Kind", uitvoer);
        unsetenv(mapVariabele);
        unsetenv(gevalVariabele);
        EXPECT_NE(kind, -1);
        if (kind == -1) return {};
        int stand = 0;
        {
            dialoogtest::Waakhond waakhond(std::chrono::seconds(120));
            waitpid(kind, &stand, 0);
        }
        EXPECT_TRUE(WIFEXITED(stand) && WEXITSTATUS(stand) == 0)
            << sorvektest::leesHeelBestand(uitvoer);
        std::map<char, std::string> verslag;
        std::ifstream lezer(folder + "/verslag.txt");
        for (std::string regel; std::getline(lezer, regel);) {
            if (regel.size() >= 2 && regel[1] == ' ' && regel[0] != 'L')
                verslag[regel[0]] = regel.substr(2);
            else  // an error and the further lines of its text
                verslag['L'] += (regel.rfind("L ", 0) == 0 ? regel.substr(2) : regel) + "\n";
        }
        return verslag;
    }
};

}  // namespace

// The child's half: a file database with the collection "Work", an import
// file, a file-size limit 8 KiB above the database, and one import. "dump"
// and "csv": 120 small accounts whose writes stay in the page cache (the CSV
// dialog ends with OK), then the Commit button meets the limit; "veilig":
// the dump import in safe mode, and leaving safe mode with Yes (the release
// is the commit) meets it. "vol": large CSV rows and a small page cache, so
// that the import's own writes meet the limit inside the dialog. "geen":
// safe mode left (no transaction mode), one large account whose commit
// meets the limit, then, without the limit, a small one. "wissen": 60
// accounts added in safe mode (held in the page cache), then the removal of
// one meets a limit at the file's size (the cache made a few pages small,
// so that the removal must write pages out). "lezen": the same, but the
// list's refill (a read) meets the limit, followed on the next idle pass.
// "veel": what the add command does after 3000 larger accounts were added in
// safe mode (the file holds megabytes of its transaction, the default page
// cache): one more account, then the refill meets the limit.
TEST_F(VerlorenTest, DISABLED_Kind) {
    const char* ouderMap = std::getenv(mapVariabele);
    const char* gevalTekst = std::getenv(gevalVariabele);
    if (!ouderMap || !gevalTekst) GTEST_SKIP() << "only run as the child of the tests below";
    const std::string folder(ouderMap), geval(gevalTekst);
    bouwApp();
    app->sluitDB();
    vragen.antwoord(wxID_YES);  // create the file
    ASSERT_EQ(app->openNieuwPad(wxFileName(wxString::FromUTF8(folder + "/verloren.dbso")), false,
                                wxEmptyString),
              0)
        << log.alles();
    bouwVenster();
    ontgrendel();
    voegCollectieToe("Work");
    ASSERT_EQ(app->commitTransaktie(), 0);
    const bool dump = geval == "dump" || geval == "veilig", vol = geval == "vol";
    const int n = vol ? 60 : aantalAccounts;
    const std::string bestand = folder + (dump ? "/accounts.dbsod" : "/accounts.csv");
    {
        std::ofstream uit(bestand);
        if (dump) uit << "#*# Dump of collection \"C\" .\n#*# Size: " << n << " elements.\n";
        for (int e = 1; e <= n; ++e) {
            if (dump)
                uit << "#*# [Start of Entry " << e << "]\n<<##C##>>\n<<##L" << e
                    << "##>>\n<<##me##>>\n<<##p##>>\n<<####>>\n<<####>>\n<<####>>\n"
                    << "<<##2024-01-02##>>\n#*# [End of Entry " << e << "]\n";
            else
                uit << "L" << e << ";me;pw" << (vol ? ";;;" + std::string(3000, 'r') : "") << "\n";
        }
    }
    std::ofstream verslag(folder + "/verslag.txt");
    const bool veilig = geval == "veilig";
    if (veilig || geval == "geen") klikVeiligeMode();
    if (geval == "geen") {
        vragen.antwoord(wxID_YES);  // safe mode left: no transaction mode
        klikVeiligeMode();
        ASSERT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusGeen) << log.alles();
    }
    const bool veel = geval == "veel", lezen = geval == "lezen",
               wissen = geval == "wissen" || lezen || veel;
    if (wissen) {
        klikVeiligeMode();
        const int aantal = veel ? 3000 : 60;
        AccountRecord a("Work", "L", "me", "pw", wxEmptyString, "https://",
                        veel ? wxString('c', 1000) : wxString(), false, wxDateTime::Today());
        app->versleutel(a);
        for (int e = 1; e <= aantal; ++e) {
            a.label = wxString::Format("L%d", e);
            ASSERT_EQ(app->voegToe(a, true), 0) << log.alles();
        }
        venster->verversLijst();
        ASSERT_EQ(rijen(), aantal);
        if (!veel) app->ExecuteUpdate("pragma cache_size=5");
    }
    if (vol) app->ExecuteUpdate("pragma cache_size=20");
    const off_t grootte =
        wxFileName(wxString::FromUTF8(folder + "/verloren.dbso")).GetSize().GetValue();
    BestandsGrootteSignaal::negeer();
    // With large rows the limit is met on a read inside a write unit (a page
    // of the cache written out to make room).
    const rlimit grens{rlim_t(grootte + (wissen ? 0 : vol ? 14 : 8) * 1024), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &grens);

    if (geval == "geen") {
        // Each write is its own savepoint, whose release is the commit.
        auto groot = [&](const wxString& label, size_t lengte) {
            AccountRecord a("Work", label, "me", "pw", wxEmptyString, "https://",
                            wxString('r', lengte), false, wxDateTime::Today());
            app->versleutel(a);
            return app->voegToe(a, true);
        };
        verslag << "W " << groot("groot", 20000) << "\n";
        const rlimit vrij{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &vrij);
        verslag << "X " << groot("klein", 10) << "\n";
        // What another connection sees: what is committed.
        wxSQLite3Database ander;
        ander.Open(wxString::FromUTF8(folder + "/verloren.dbso"), wxEmptyString,
                   WXSQLITE_OPEN_READONLY);
        verslag << "O " << ander.ExecuteScalar("select count(*) from Accounts") << "\n";
        ander.Close();
        // The window follows on its next idle pass.
        app->ProcessIdle();
    } else if (lezen) {
        venster->verversLijst();
        app->ProcessIdle();
    } else if (veel) {
        // The window's Duplicate command: its write succeeds, the list's
        // refill after it meets the limit.
        selecteer({"L5"});
        diensten.antwoorden.push_back("nieuw");
        opdracht(wxID_DUPLICATE);
        app->ProcessIdle();
    } else if (wissen) {
        selecteer({"L5"});
        opdracht(wxID_DELETE);
        const rlimit vrij{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &vrij);
    } else if (dump || veilig) {
        vragen.kiesBestand(bestand);
        opdracht(sorvekvenster::ID_IMPORTDUMPBESTAND);
    } else {
        importeer([&](I& d) {
            leesIn(d, bestand);
            d.geefGrid()->SelectAll();
            kiesVerzameling(d, "Work");
            d.importGridInVerzameling();
            int gemarkeerd = 0;
            for (int r = 0; r < n; ++r)
                gemarkeerd += d.geefGrid()->GetCellValue(r, 0) == "imported" ? 1 : 0;
            verslag << "M " << gemarkeerd << "\n";
            if (d.geefToestand() == I::toestandGeimporteerd)
                ok(d);
            else
                annuleer(d);
        });
    }
    if (veilig) {
        vragen.antwoord(wxID_YES);  // keep the changes of safe mode
        klikVeiligeMode();
    } else if (!vol && !wissen && geval != "geen") {
        knop(sorvekvenster::ID_COMMIT);
    }
    verslag << "R " << rijen() << "\nD " << tel("select count(*) from Accounts") << "\nG "
            << tel("select count(*) from LogBoekMeldingen where melding like '%added to the%'")
            << "\nC " << getoondeVerzamelingen() << "\nc " << opgeslagenVerzamelingen() << "\nT "
            << venster->status().utf8_string() << "\nV " << venster->veiligeModeKnop->GetValue()
            << !venster->veiligeModeVlag.isStand(0) << app->geefSavepoints().size() << "\n";
    for (const std::string& fout : log.fouten()) verslag << "L " << fout << "\n";
}

// The import's own writes succeed; the Commit meets the limit. The list, the
// collections and the status text show what the database holds, and the
// message says what was lost (was: the rows, the new collection and
// "succesful" stayed on the screen; after safe mode's release, safe mode
// stayed on with no savepoint left).
TEST_F(VerlorenTest, AFailedCommitLeavesTheWindowShowingTheDatabase) {
    for (const char* geval : {"dump", "csv", "veilig"}) {
        SCOPED_TRACE(geval);
        std::map<char, std::string> verslag = inKind(geval);
        const std::string& fouten = verslag['L'];
        ASSERT_EQ(verslag.count('D'), 1u) << fouten;
        ASSERT_NE(fouten.find("could not be saved and is lost"), std::string::npos) << fouten;
        EXPECT_EQ(fouten.find("no such savepoint"), std::string::npos) << fouten;
        EXPECT_EQ(verslag['D'], "0");
        EXPECT_EQ(verslag['G'], "0");
        EXPECT_EQ(verslag['R'], verslag['D']);
        EXPECT_EQ(verslag['C'], verslag['c']);
        EXPECT_EQ(verslag['T'].find("succesful"), std::string::npos) << verslag['T'];
        EXPECT_NE(verslag['T'].find("lost"), std::string::npos) << verslag['T'];
        EXPECT_EQ(verslag['V'], "000") << "safe mode is still shown or kept";
    }
}

// The CSV import's own writes meet the limit: SQLite undoes the import. The
// one message says so (was: "no such savepoint" of the store's write unit
// came first), no row is marked, and the window shows the database.
TEST_F(VerlorenTest, AFullDiskInsideTheCSVImportGivesOneMessage) {
    std::map<char, std::string> verslag = inKind("vol");
    const std::string& fouten = verslag['L'];
    ASSERT_EQ(verslag.count('D'), 1u) << fouten;
    ASSERT_NE(fouten.find("no account or collection of this import is stored"), std::string::npos)
        << fouten;
    EXPECT_EQ(fouten.find("no such savepoint"), std::string::npos) << fouten;
    EXPECT_EQ(verslag['M'], "0");
    EXPECT_EQ(verslag['D'], "0");
    EXPECT_EQ(verslag['G'], "0") << "a log book entry of an account not stored";
    EXPECT_EQ(verslag['R'], verslag['D']);
}

// Without a transaction mode the release of a write's savepoint is its
// commit. When it fails on the limit, SQLite rolls the file back but leaves
// the connection inside an empty transaction: that is ended, so the next
// write is committed (was: it went into that transaction, uncommitted,
// unseen by any other connection and lost at a crash).
TEST_F(VerlorenTest, AFailedReleaseLeavesNoTransactionBehind) {
    std::map<char, std::string> verslag = inKind("geen");
    const std::string& fouten = verslag['L'];
    ASSERT_EQ(verslag.count('O'), 1u) << fouten;
    EXPECT_NE(fouten.find("File too large"), std::string::npos) << fouten;
    EXPECT_NE(verslag['W'], "0");
    EXPECT_EQ(verslag['X'], "0") << fouten;
    EXPECT_EQ(verslag['O'], "1") << fouten;
    EXPECT_EQ(verslag['D'], "1");
    EXPECT_EQ(verslag['R'], verslag['D']);
    EXPECT_NE(verslag['T'].find("lost"), std::string::npos) << verslag['T'];
}

// In safe mode the removal of one of 60 accounts added there, or the list's
// refill, meets the limit, and SQLite undoes safe mode's whole transaction. The window leaves
// safe mode, shows the database as it is and says once what was lost (was:
// safe mode stayed on over the lost accounts, no loss was counted, the next
// change was committed at once, and Stop Safe Mode said "no such
// savepoint"). A refill that meets it says nothing of its own (was: the
// read's "disk I/O error" and "Error displaying the items" came first).
TEST_F(VerlorenTest, ALossInSafeModeEndsItAndIsSaidOnce) {
    for (const char* geval : {"wissen", "lezen", "veel"}) {
        SCOPED_TRACE(geval);
        std::map<char, std::string> verslag = inKind(geval);
        const std::string& fouten = verslag['L'];
        ASSERT_EQ(verslag.count('D'), 1u) << fouten;
        ASSERT_NE(fouten.find("System reason: File too large"), std::string::npos)
            << "the limit was never met\n"
            << fouten;
        EXPECT_EQ(verslag['D'], "0");
        EXPECT_EQ(verslag['R'], verslag['D']);
        EXPECT_EQ(verslag['C'], verslag['c']);
        EXPECT_EQ(verslag['V'], "000") << "safe mode is still shown or kept";
        const std::string verloren =
            "The last change could not be saved and is lost: every change made in safe mode.";
        EXPECT_NE(verslag['T'].find(verloren + " Safe mode has ended."), std::string::npos)
            << verslag['T'];
        const size_t plaats = fouten.find(verloren);
        ASSERT_NE(plaats, std::string::npos) << fouten;
        EXPECT_EQ(fouten.find("is lost", plaats + verloren.size()), std::string::npos)
            << "said twice\n"
            << fouten;
        EXPECT_EQ(fouten.find("no such savepoint"), std::string::npos) << fouten;
        EXPECT_EQ(fouten.find("Error displaying the items"), std::string::npos) << fouten;
        EXPECT_EQ(verslag['T'].find("was succesful"), std::string::npos)
            << "the status calls the lost change stored: " << verslag['T'];
        if (std::string(geval) != "wissen") {  // the removal's own failure is said
            EXPECT_EQ(fouten.find("SQLite3 error"), std::string::npos) << fouten;
        }
    }
}
