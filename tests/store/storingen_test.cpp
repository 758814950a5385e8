// Nothing committed is lost under faults: a writer killed at random points,
// a disk that fills up (the file-size limit of a child process), a commit
// that fails, and values that SQLite's text binding would cut.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dir.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "desktop/platform/bestandsGrootteSignaal.h"
#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

class StoringTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
    }

    // A database file with the collection "Work", closed again.
    void maakDatabase(const std::string& naam) {
        ASSERT_EQ(openBestand(naam), 0) << log.alles();
        ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
        ASSERT_EQ(app->commitTransaktie(), 0);
        app->sluitDB();
        ASSERT_FALSE(app->isDBOpen());
    }

    // Opens the file again (taking over a marker left behind) and checks
    // that SQLite finds it whole.
    void heropenEnControleer(const std::string& naam) {
        vragen.antwoord(wxID_NO);  // continue read-write, should a marker be left
        ASSERT_EQ(openBestand(naam), 0) << log.alles();
        EXPECT_EQ(tekst("pragma integrity_check"), "ok");
    }

    // Runs werk in a child process that reports through the returned lines;
    // the child never returns into the test. With doden, the child is killed
    // (SIGKILL) after that many milliseconds.
    std::vector<std::string> inKind(const std::function<void(int)>& werk, int doden = -1) {
        int buis[2];
        if (pipe(buis) != 0) return {};
        const pid_t kind = fork();
        if (kind == 0) {
            close(buis[0]);
            werk(buis[1]);
            _exit(0);
        }
        close(buis[1]);
        if (doden >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(doden));
            kill(kind, SIGKILL);
        }
        std::string gelezen;
        char buffer[4096];
        for (ssize_t n; (n = read(buis[0], buffer, sizeof buffer)) > 0;) gelezen.append(buffer, size_t(n));
        close(buis[0]);
        int stand = 0;
        waitpid(kind, &stand, 0);
        std::vector<std::string> regels;
        std::istringstream lezer(gelezen);
        for (std::string regel; std::getline(lezer, regel);) regels.push_back(regel);
        return regels;
    }

    static void meld(int buis, const std::string& regel) {
        const std::string r = regel + "\n";
        (void)!write(buis, r.data(), r.size());
    }

    static AccountRecord groot(const wxString& label, const wxString& url = "https://") {
        return account("Work", label, "l", url, wxString('r', 3000));
    }
};

}  // namespace

// A writer killed at random moments while it adds and edits accounts: the
// file stays whole, every change whose commit returned success is there (or
// the edit the writer was making when it died), and the store opens the file
// again (taking over the marker left behind).
TEST_F(StoringTest, AKilledWriterLosesNothingCommitted) {
    maakDatabase("gedood.dbso");
    const unsigned zaad = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(zaad));
    std::mt19937 toeval(zaad);
    std::map<std::string, std::string> verwacht;  // label -> last confirmed url
    std::map<std::string, std::string> bezig;     // label -> url of an unconfirmed edit
    for (int ronde = 0; ronde < 3; ++ronde) {
        const std::vector<std::string> gemeld = inKind(
            [&](int buis) {
                vragen.antwoord(wxID_NO);
                if (openBestand("gedood.dbso") != 0) return;
                for (int i = 0; i < 10000; ++i) {
                    const wxString label = wxString::Format("r%d-%d", ronde, i);
                    if (app->voegToe(groot(label), true) != 0 || app->commitTransaktie() != 0) return;
                    meld(buis, "A " + label.ToStdString() + " https://");
                    if (i % 3 == 2) {
                        const wxString url = wxString::Format("https://%d", i);
                        // Announced first: a kill between the commit and the
                        // report below leaves this newer value in the file.
                        meld(buis, "P " + label.ToStdString() + " " + url.ToStdString());
                        if (app->vervang(groot(label), groot(label, url), true, true) != 0 ||
                            app->commitTransaktie() != 0)
                            return;
                        meld(buis, "A " + label.ToStdString() + " " + url.ToStdString());
                    }
                }
            },
            std::uniform_int_distribution<int>(30, 250)(toeval));
        for (const std::string& regel : gemeld) {
            std::istringstream woorden(regel.substr(2));
            std::string label, url;
            woorden >> label >> url;
            if (regel[0] == 'P') {
                bezig[label] = url;
            } else {
                verwacht[label] = url;
                bezig.erase(label);
            }
        }
        heropenEnControleer("gedood.dbso");
        for (const auto& [label, url] : verwacht) {
            SCOPED_TRACE(label);
            const wxString gevonden = tekst("select url from Accounts where label=='" + label + "'");
            const auto b = bezig.find(label);
            if (b != bezig.end() && gevonden == wxString::FromUTF8(b->second)) continue;
            EXPECT_EQ(gevonden, url);
        }
        // What the file holds is now the confirmed state of the next round.
        for (const auto& [label, url] : bezig) {
            if (verwacht.count(label) != 0)
                verwacht[label] = tekst("select url from Accounts where label=='" + label + "'").ToStdString();
        }
        bezig.clear();
        app->sluitDB();
    }
}

// With the disk full (the child's file-size limit), an add whose commit fails
// is reported by name as lost, the next add is not made, nothing committed
// earlier is lost, and a backup fails with a message, leaving an existing
// copy and no temporary file behind.
TEST_F(StoringTest, AFullDiskIsReportedAndLosesNothingEarlier) {
    maakDatabase("vol.dbso");
    const std::string kopie = pad("kopie.dbso");
    {
        std::ofstream(kopie) << "earlier copy";
    }
    const off_t grootte = wxFileName(wxString::FromUTF8(pad("vol.dbso"))).GetSize().GetValue();
    const std::vector<std::string> gemeld = inKind([&](int buis) {
        BestandsGrootteSignaal::negeer();
        vragen.antwoord(wxID_NO);
        if (openBestand("vol.dbso") != 0) return;
        rlimit grens{rlim_t(grootte + 64 * 1024), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &grens);
        sorvektest::LogCapture fouten;
        for (int i = 0; i < 200; ++i) {
            const wxString label = wxString::Format("k%d", i);
            if (app->voegToe(groot(label), true) != 0) {
                meld(buis, "F " + label.ToStdString());
                break;
            }
            // This add began with the commit of the previous one.
            if (i > 0) meld(buis, wxString::Format("C k%d", i - 1).ToStdString());
        }
        grens.rlim_cur = rlim_t(grootte / 2);
        setrlimit(RLIMIT_FSIZE, &grens);
        meld(buis, "B " + std::to_string(app->backupDB(wxFileName(wxString::FromUTF8(kopie)))));
        for (const std::string& fout : fouten.fouten()) meld(buis, "L " + fout);
    });

    std::vector<std::string> bevestigd, fouten;
    std::string mislukt, backup;
    for (const std::string& regel : gemeld) {
        if (regel.rfind("C ", 0) == 0) bevestigd.push_back(regel.substr(2));
        if (regel.rfind("F ", 0) == 0) mislukt = regel.substr(2);
        if (regel.rfind("B ", 0) == 0) backup = regel.substr(2);
        if (regel.rfind("L ", 0) == 0) fouten.push_back(regel.substr(2));
    }
    ASSERT_FALSE(mislukt.empty()) << "the limit was never reached";
    ASSERT_FALSE(bevestigd.empty());
    const std::string verloren = "k" + std::to_string(std::stoi(mislukt.substr(1)) - 1);
    std::string alle;
    for (const std::string& f : fouten) alle += f + "\n";
    EXPECT_NE(alle.find("The last change could not be saved and is lost: adding the account \"" + verloren +
                        ":l\"."),
              std::string::npos)
        << alle;
    EXPECT_NE(alle.find("Error whilst adding account:\"" + mislukt +
                        ":l\":The previous change could not be saved, so this change was not made."),
              std::string::npos)
        << alle;
    EXPECT_EQ(backup, "2");
    EXPECT_NE(alle.find("System reason: File too large"), std::string::npos) << alle;

    heropenEnControleer("vol.dbso");
    for (const std::string& label : bevestigd) {
        EXPECT_TRUE(app->bestaatAccount("Work", wxString::FromUTF8(label), "l")) << label;
    }
    EXPECT_FALSE(app->bestaatAccount("Work", wxString::FromUTF8(verloren), "l"));
    EXPECT_FALSE(app->bestaatAccount("Work", wxString::FromUTF8(mislukt), "l"));
    EXPECT_EQ(sorvektest::leesHeelBestand(kopie), "earlier copy");
    EXPECT_EQ(wxFindFirstFile(wxString::FromUTF8(pad(".sorvek-*"))), wxString());
}

// A commit that fails without being undone by SQLite (a deferred constraint)
// keeps the change pending: the next write is refused and says why, and the
// change is saved once the cause is gone.
TEST_F(StoringTest, AFailedCommitStopsTheNextWrite) {
    voerUit("create table ouder(id integer primary key);"
            "create table kind(o references ouder(id) deferrable initially deferred)");
    app->commitTransaktie();
    voerUit("pragma foreign_keys=on");
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
    voerUit("insert into kind values(5)");  // the pending change cannot be committed now
    log.wis();
    EXPECT_EQ(app->voegToe(account("Work", "B", "b"), true), 5);
    EXPECT_TRUE(log.bevat("The last change could not be saved yet. It stays pending")) << log.alles();
    EXPECT_TRUE(log.bevat("Error whilst adding account:\"B:b\":The previous change could not be saved, so this "
                          "change was not made."))
        << log.alles();
    EXPECT_FALSE(app->bestaatAccount("Work", "B", "b"));
    EXPECT_EQ(app->vervang(account("Work", "A", "a"), account("Work", "A", "x"), true, true), 2);
    EXPECT_EQ(app->verwijder(account("Work", "A", "a"), true), 2);
    EXPECT_EQ(app->voegToe(CollectionRecord("Home", "h"), true), 2);
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());

    voerUit("insert into ouder values(5)");
    EXPECT_EQ(app->voegToe(account("Work", "B", "b"), true), 0);
    EXPECT_EQ(app->commitTransaktie(), 0);
    EXPECT_TRUE(app->bestaatAccount("Work", "A", "a"));
    EXPECT_TRUE(app->bestaatAccount("Work", "B", "b"));
}

// SQLite's text binding ends a value at a NUL: two different accounts would
// become one key. Every write refuses such a field with a message.
TEST_F(StoringTest, ANulInAnyFieldIsRefused) {
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
    const int verzamelingen = tel("select count(*) from Verzamelingen");
    const wxString nul("x\0y", 3);
    struct Geval {
        const char* naam;
        std::function<void(AccountRecord&)> zet;
    };
    const Geval gevallen[] = {
        {"collection", [&](AccountRecord& a) { a.verzameling = "Work" + nul; }},
        {"label", [&](AccountRecord& a) { a.label = nul; }},
        {"login", [&](AccountRecord& a) { a.login = nul; }},
        {"password", [&](AccountRecord& a) { a.sleutelvelden[0] = nul; }},
        {"auxiliaryPassword", [&](AccountRecord& a) { a.sleutelvelden[1] = nul; }},
        {"url", [&](AccountRecord& a) { a.url = nul; }},
        {"remarks", [&](AccountRecord& a) { a.commentaar = nul; }},
    };
    const std::string melding = "A field holds a NUL character, which cannot be stored.";
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        AccountRecord a = account("Work", "N", "n");
        geval.zet(a);
        log.wis();
        EXPECT_EQ(app->voegToe(a, true), 5);
        EXPECT_TRUE(log.bevat(melding)) << log.alles();
        log.wis();
        EXPECT_EQ(app->vervang(account("Work", "A", "a"), a, true, true), 2);
        EXPECT_TRUE(log.bevat(melding)) << log.alles();
    }
    EXPECT_EQ(tel("select count(*) from Accounts"), 1);
    EXPECT_EQ(tekst("select label||login from Accounts"), "Aa");
    log.wis();
    EXPECT_EQ(app->voegToe(CollectionRecord(nul, "h"), true), 2);
    EXPECT_EQ(app->vervang("Work", CollectionRecord("Work", nul), true), 2);
    EXPECT_TRUE(log.bevat(melding)) << log.alles();
    EXPECT_EQ(tel("select count(*) from Verzamelingen"), verzamelingen);
}

// A dump import that fills the disk (the child's file-size limit, a small
// page cache so that rows reach the file during the import): SQLite undoes
// the import's transaction. The import stops there, fails, says that none
// of it is stored, and no later entry is committed on its own: the file
// holds exactly what the import reported, nothing of it.
TEST_F(StoringTest, ADumpImportThatFillsTheDiskReportsExactlyWhatIsStored) {
    maakDatabase("dump.dbso");
    const int entries = 120;
    {
        std::ofstream dump(pad("groot.dbsod"));
        dump << "#*# Dump of collection \"C\" .\n#*# Size: " << entries << " elements.\n";
        for (int e = 1; e <= entries; ++e)
            dump << "#*# [Start of Entry " << e << "]\n<<##C##>>\n<<##L" << e
                 << "##>>\n<<##me##>>\n<<##p##>>\n<<##q##>>\n<<####>>\n<<##"
                 << std::string(3000, 'r') << "##>>\n<<##2024-01-02##>>\n#*# [End of Entry " << e
                 << "]\n";
    }
    const off_t grootte = wxFileName(wxString::FromUTF8(pad("dump.dbso"))).GetSize().GetValue();
    const std::vector<std::string> gemeld = inKind([&](int buis) {
        BestandsGrootteSignaal::negeer();
        vragen.antwoord(wxID_NO);
        if (openBestand("dump.dbso") != 0) return;
        voerUit("pragma cache_size=20");
        const rlimit grens{rlim_t(grootte + 32 * 1024), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &grens);
        sorvektest::LogCapture vangst;
        const int resultaat =
            app->importeerDump(wxFileName(wxString::FromUTF8(pad("groot.dbsod"))));
        meld(buis, "R " + std::to_string(resultaat));
        meld(buis, "C " + std::to_string(app->commitTransaktie()));
        for (const std::string& fout : vangst.fouten()) meld(buis, "L " + fout);
        for (const sorvektest::LogRegel& regel : vangst.regels())
            if (regel.tekst.find("completed without errors") != std::string::npos) meld(buis, "S");
    });
    std::string resultaat, alle;
    bool succes = false;
    for (const std::string& regel : gemeld) {
        if (regel.rfind("R ", 0) == 0) resultaat = regel.substr(2);
        if (regel.rfind("L ", 0) == 0) alle += regel.substr(2) + "\n";
        if (regel == "S") succes = true;
    }
    ASSERT_FALSE(resultaat.empty()) << "the child did not run the import";
    ASSERT_NE(alle.find("disk"), std::string::npos) << "the limit was never reached\n" << alle;
    EXPECT_EQ(resultaat, "2") << alle;
    EXPECT_FALSE(succes);
    EXPECT_NE(alle.find("no account or collection of this import is stored"), std::string::npos)
        << alle;

    heropenEnControleer("dump.dbso");
    EXPECT_EQ(tel("select count(*) from Accounts"), 0);
    EXPECT_EQ(app->geefVerzamelingId("imported_C"), -1);
}

// A write that meets the full disk (the child's file-size limit, a small page
// cache so that pages reach the file) inside a transaction that holds earlier
// work: SQLite undoes the whole transaction. That loss is reported once,
// naming the work, and counted; the savepoints are forgotten, so nothing
// later waits for a release that cannot come and none says "no such
// savepoint" (was: result 5, no account left, no loss counted, safe mode's
// savepoint still listed).
TEST_F(StoringTest, AWriteThatTakesItsTransactionAlongIsALoss) {
    struct Geval {
        const char* naam;
        bool veilig;  // safe mode's savepoint; else one transaction of many adds
        const char* verloren;
        const char* stand;  // savepoints, mode
    };
    const Geval gevallen[] = {
        {"veilig", true, "lost: every change made in safe mode.", "0 0"},
        {"reeks", false, "lost: adding the account \"k0:l\" ....", "0 1"},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const std::string naam = std::string(geval.naam) + ".dbso";
        maakDatabase(naam);
        const std::vector<std::string> gemeld = inKind([&](int buis) {
            BestandsGrootteSignaal::negeer();
            vragen.antwoord(wxID_NO);
            if (openBestand(naam) != 0) return;
            voerUit("pragma cache_size=20");
            if (geval.veilig) {
                if (app->zetTransaktie(1, "SorvekVeiligeMode") != 0) return;
                app->zetSavepointsOmschrijving("every change made in safe mode");
            } else if (app->startTransaktie() != 0) {
                return;
            }
            for (int i = 0; i < 200; ++i) {
                if (app->voegToe(groot(wxString::Format("k%d", i)), geval.veilig) != 0) {
                    meld(buis, "L add " + std::to_string(i) + " failed: " + log.alles());
                    return;
                }
            }
            const off_t grootte = wxFileName(wxString::FromUTF8(pad(naam))).GetSize().GetValue();
            const unsigned long verlies = app->geefVerliesNummer();
            sorvektest::LogCapture vangst;
            const rlimit grens{rlim_t(grootte), RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &grens);
            const AccountRecord extra =
                account("Work", "extra", "l", "https://", wxString('r', 40000));
            meld(buis, "R " + std::to_string(app->voegToe(extra, geval.veilig)));
            const rlimit vrij{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &vrij);
            meld(buis, "N " + std::to_string(tel("select count(*) from Accounts")));
            meld(buis, "V " + std::to_string(app->geefVerliesNummer() - verlies));
            meld(buis, "O " + app->geefVerliesOmschrijving().utf8_string());
            meld(buis, "S " + std::to_string(app->geefSavepoints().size()) + " " +
                           std::to_string(app->geefTransaktieModus()));
            // Closing forgets nothing else and reports nothing twice.
            app->sluitDB();
            for (std::string fout : vangst.fouten()) {
                std::replace(fout.begin(), fout.end(), '\n', '|');
                meld(buis, "L " + fout);
            }
        });
        std::map<char, std::string> verslag;
        std::string fouten;
        for (const std::string& regel : gemeld) {
            if (regel.rfind("L ", 0) == 0)
                fouten += regel.substr(2) + "\n";
            else if (regel.size() >= 2)
                verslag[regel[0]] = regel.substr(2);
        }
        ASSERT_EQ(verslag.count('S'), 1u) << "the child did not get that far\n" << fouten;
        ASSERT_NE(verslag['R'], "0") << "the limit was never reached";
        EXPECT_EQ(verslag['N'], "0") << fouten;
        EXPECT_EQ(verslag['V'], "1") << fouten;
        EXPECT_NE(verslag['O'].find(geval.verloren), std::string::npos) << verslag['O'];
        EXPECT_EQ(verslag['S'], geval.stand);
        size_t meldingen = 0;
        for (size_t plaats = 0;
             (plaats = fouten.find("could not be saved and is lost", plaats)) != std::string::npos;
             ++plaats)
            ++meldingen;
        EXPECT_EQ(meldingen, 1u) << fouten;
        EXPECT_NE(fouten.find(geval.verloren), std::string::npos) << fouten;
        EXPECT_NE(fouten.find("System reason: File too large"), std::string::npos) << fouten;
        EXPECT_EQ(fouten.find("no such savepoint"), std::string::npos) << fouten;

        // The child closed the file, clearing its marker.
        ASSERT_EQ(openBestand(naam), 0) << log.alles();
        EXPECT_EQ(tekst("pragma integrity_check"), "ok");
        EXPECT_EQ(tel("select count(*) from Accounts"), 0);
        app->sluitDB();
    }
}
