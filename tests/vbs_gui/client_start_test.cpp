// How the client is started: every file name reaches it as one argument
// after "--", in the file's folder, with stdin from /dev/null; the custom
// subcommand is split into words without a shell and is the whole argument
// list (svn's default names the file as one word); a client that hangs is
// ended at the time limit and one that cannot start gives 3.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/platform/programmaUitvoeren.h"
#include "vbs_omgeving_test.h"
#include "proces_toestand.h"

using vbstest::schrijf;

namespace {

// A stand-in client that adds its folder, $LC_ALL and its arguments, each
// ended by a NUL, and then a field of one \x1e as the run's end, to
// $NEP_UIT, and then reads its standard input to the end (a client with the
// program's stdin would hang here).
class NepClientTest : public VBSTest {
protected:
    void SetUp() override {
        VBSTest::SetUp();
        client = map.file("nep-client");
        schrijf(
            client,
            "#!/bin/sh\n"
            "{ printf '%s\\0' \"$PWD\" \"${LC_ALL-}\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; "
            "done; printf '\\036\\0'; } >> \"$NEP_UIT\"\n"
            "cat > /dev/null\n");
        ::chmod(client.c_str(), 0755);
        ::setenv("NEP_UIT", map.file("argv").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("NEP_UIT");
        VBSTest::TearDown();
    }
    // The runs since the last `wisRuns`: each its folder, LC_ALL, then the
    // arguments.
    std::vector<std::vector<std::string>> runs() {
        std::vector<std::vector<std::string>> alle(1);
        const std::string inhoud = sorvektest::leesHeelBestand(map.file("argv"));
        size_t begin = 0;
        for (size_t nul; (nul = inhoud.find('\0', begin)) != std::string::npos; begin = nul + 1) {
            const std::string deel = inhoud.substr(begin, nul - begin);
            if (deel == "\x1e")
                alle.emplace_back();
            else
                alle.back().push_back(deel);
        }
        alle.pop_back();
        return alle;
    }
    std::vector<std::string> laatsteRun() {
        const auto alle = runs();
        return alle.empty() ? std::vector<std::string>{} : alle.back();
    }
    void wisRuns() { ::unlink(map.file("argv").c_str()); }
    std::string client;
};

}  // namespace

TEST_F(NepClientTest, EveryFileNameIsOneArgumentAfterTheDoubleDash) {
    const std::string folder = map.file("db map");
    ::mkdir(folder.c_str(), 0700);
    const char* const namen[] = {"met spatie.dbso", "aanhaling\"s.dbso", "back\\slash.dbso", "-begint.dbso",
                                 "procent%s%d.dbso", "--upload-pack=x", "ster*[a].dbso"};
    for (const char* naam : namen) {
        const std::string pad = folder + "/" + naam;
        schrijf(pad, "x");
        SCOPED_TRACE(naam);

        maak(DesktopVBS::git, client);
        ASSERT_EQ(vbs->revert(bestand(pad), 1), 0) << log.alles();
        EXPECT_EQ(laatsteRun(), (std::vector<std::string>{folder, "", "checkout", "HEAD", "--", pad}));
        ASSERT_EQ(vbs->heeftWijzigingen(bestand(pad)), 1);
        EXPECT_EQ(laatsteRun(), (std::vector<std::string>{folder, "C", "status", "-s", "--", pad}));

        // svn reads "name@x" as a revision: the path ends in "@". After the
        // revert svn is asked for the copies of a conflict of the file.
        maak(DesktopVBS::svn, client);
        vragen.antwoord(wxID_YES);
        wisRuns();
        ASSERT_EQ(vbs->revert(bestand(pad), 0), 0) << log.alles();
        const auto gedaan = runs();
        ASSERT_GE(gedaan.size(), 2u);
        EXPECT_EQ(
            gedaan[gedaan.size() - 2],
            (std::vector<std::string>{folder, "", "revert", "--non-interactive", "--", pad + "@"}));
        EXPECT_EQ(gedaan.back(), (std::vector<std::string>{folder, "C", "info", "--non-interactive",
                                                           "--xml", "--", pad + "@"}));
    }
}

TEST_F(NepClientTest, CustomTextIsTheWholeArgumentListSplitLikeAShellButNeverRunByOne) {
    const std::string pad = map.file("kluis.dbso");
    schrijf(pad, "x");
    maak(DesktopVBS::git, client);
    vbs->zetTekstVraag([](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
        waarde = "log --format='%h %s' \"a b\"\\ c $(touch gevaar); -n 1";
        return true;
    });
    ASSERT_EQ(vbs->custom(bestand(pad)), 0) << log.alles();
    EXPECT_EQ(laatsteRun(), (std::vector<std::string>{map.path(), "", "log", "--format=%h %s",
                                                      "a b c", "$(touch", "gevaar);", "-n", "1"}));
    EXPECT_FALSE(wxFileExists(map.file("gevaar")));

    // svn offers "info" with the file, which stays one word whatever its name.
    const std::string folder = map.file("db map");
    ::mkdir(folder.c_str(), 0700);
    const std::string vreemd = folder + "/it's \"mijn\" kluis.dbso";
    schrijf(vreemd, "x");
    vbs.reset();
    configuratie->Write("/Configuratie/VBS/VBS_customcommando", wxString());
    maak(DesktopVBS::svn, client);
    vbs->zetTekstVraag([](wxWindow*, const wxString&, const wxString&, wxString&) { return true; });
    wisRuns();
    ASSERT_EQ(vbs->custom(bestand(vreemd)), 0) << log.alles();
    EXPECT_EQ(runs(),
              (std::vector<std::vector<std::string>>{
                  {folder, "", "info", "--non-interactive", vreemd},
                  {folder, "C", "info", "--non-interactive", "--xml", "--", vreemd + "@"}}));
}

TEST(SplitsWoorden, ShellWordsWithoutExpansion) {
    struct Geval {
        const char* tekst;
        std::vector<std::string> woorden;
        bool goed;
    } const gevallen[] = {
        {"", {}, true},
        {"  info  ", {"info"}, true},
        {"log -n 1", {"log", "-n", "1"}, true},
        {"grep 'a b'", {"grep", "a b"}, true},
        {"grep \"a \\\"b\\\" \\x\"", {"grep", "a \"b\" \\x"}, true},
        {"a\\ b c", {"a b", "c"}, true},
        {"x '' y", {"x", "", "y"}, true},
        {"'$HOME' *", {"$HOME", "*"}, true},
        {"grep 'open", {}, false},
        {"grep \"open", {}, false},
    };
    for (const Geval& geval : gevallen) {
        wxArrayString woorden;
        EXPECT_EQ(SorvekPlatform::splitsWoorden(wxString::FromUTF8(geval.tekst), woorden), geval.goed) << geval.tekst;
        std::vector<std::string> gekregen;
        for (const wxString& woord : woorden) gekregen.push_back(woord.utf8_string());
        EXPECT_EQ(gekregen, geval.woorden) << geval.tekst;
    }
}

// The client runs with a umask of 077, whatever the program's (so what it
// creates is the user's alone), and an ended one gets SIGTERM before the
// kill, so that it can remove its own lock files.
TEST_F(VBSTest, AHangingClientIsEndedAtTheTimeLimit) {
    const std::string client = map.file("hangt");
    const std::string spoor = map.file("spoor");
    schrijf(client, "#!/bin/sh\numask > '" + spoor + "'\ntrap 'echo TERM >> \"" + spoor +
                        "\"; exit 1' TERM\nsleep 30 &\nwait\n");
    ::chmod(client.c_str(), 0755);
    maak(DesktopVBS::git, client);
    // Long enough for a busy machine to start the shell and set its trap.
    vbs->zetTijdslimiet(4000);
    const mode_t umaskVoor = ::umask(022);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(vbs->verzoekStatus(bestand(map.file("kluis.dbso")), 0), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(15));
    ::umask(umaskVoor);
    EXPECT_TRUE(log.bevat("did not finish within 4 seconds")) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(spoor), "0077\nTERM\n");
}

// The grace after SIGTERM is the whole group's: a child of the client that
// still removes its lock when the client itself has gone (git pull's merge,
// which holds index.lock) is not killed in the middle of it.
TEST_F(VBSTest, AChildOfAnEndedClientMayFinishItsCleanUp) {
    const std::string client = map.file("hangt");
    const std::string spoor = map.file("spoor");
    schrijf(client, "#!/bin/sh\nsh -c 'trap \"sleep 0.5; echo opgeruimd >> \\\"" + spoor +
                        "\\\"; exit 1\" TERM; echo klaar >> \"" + spoor +
                        "\"; sleep 30 & wait' &\nexec sleep 30\n");
    ::chmod(client.c_str(), 0755);
    maak(DesktopVBS::git, client);
    vbs->zetTijdslimiet(4000);
    EXPECT_EQ(vbs->verzoekStatus(bestand(map.file("kluis.dbso")), 0), 2);
    EXPECT_TRUE(log.bevat("did not finish within 4 seconds")) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(spoor), "klaar\nopgeruimd\n")
        << "the child was killed before it was done";
}

TEST_F(VBSTest, AClientThatCannotStartGivesThree) {
    const std::string geenProgramma = map.file("tekst");
    schrijf(geenProgramma, "geen programma\n");  // executable, but no format the system can run
    ::chmod(geenProgramma.c_str(), 0755);
    const std::string nietUitvoerbaar = map.file("niet-uitvoerbaar");
    schrijf(nietUitvoerbaar, "#!/bin/sh\n");
    const std::string gevallen[] = {"", map.file("ontbreekt"), geenProgramma, nietUitvoerbaar, map.path()};
    for (const std::string& client : gevallen) {
        SCOPED_TRACE(client);
        log.wis();
        maak(DesktopVBS::git, client);
        EXPECT_EQ(vbs->controleerGitMap(bestand(map.file("kluis.dbso"))), 3);
        EXPECT_EQ(vbs->verzoekStatus(bestand(map.file("kluis.dbso")), 0), 3);
        EXPECT_TRUE(log.bevat("Version Control Error: could not execute this command:")) << log.alles();
        EXPECT_EQ(vbs->commit(bestand(map.file("kluis.dbso")), 1), 1) << "the check failed: not controlled";
    }
}

TEST_F(VBSTest, SettingsSurviveARestartButTheSessionDoesNot) {
    maak(DesktopVBS::git, "/usr/bin/git");
    vbs->zetStil(1);
    vbs.reset();
    vbs = std::make_unique<DesktopVBS>(nullptr, configuratie.get(), nullptr, 0, 1);
    EXPECT_EQ(vbs->isStil(), 1);
    EXPECT_EQ(vbs->geefSoort(), DesktopVBS::git);
    EXPECT_EQ(vbs->geefGitPad(), "/usr/bin/git");
    EXPECT_EQ(vbs->geefSessieStand(), 0);
    // A kind that is none of the three stays, and nothing runs.
    maak(7, "/usr/bin/git");
    EXPECT_EQ(vbs->verzoekStatus(bestand(map.file("x")), 0), 5);
    EXPECT_EQ(vbs->commit(bestand(map.file("x")), 1), 2);
    EXPECT_EQ(vbs->custom(bestand(map.file("x"))), 2);
    EXPECT_EQ(vbs->geefSoort(), 7);
}

namespace {

using vbstest::isGeeindigd;
using vbstest::leesProces;

// Waits, as the user's wait does (inside the call), until the client has
// ended of itself, and then stops waiting, or lets the time limit pass.
class WachtOpEinde : public SorvekPlatform::Wachter {
public:
    WachtOpEinde(std::string pidBestand_, bool stop_, std::chrono::steady_clock::time_point grens_)
        : pidBestand(std::move(pidBestand_)), stop(stop_), grens(grens_) {}
    bool wachtNog() override {
        // A minute at most: only a client that never ends takes so long.
        const auto uiterst = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < uiterst) {
            const pid_t client = leesProces(pidBestand);
            if (client > 0 && isGeeindigd(client) &&
                (stop || std::chrono::steady_clock::now() >= grens))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !stop;
    }
    void klaar() override {}

private:
    std::string pidBestand;
    bool stop;
    std::chrono::steady_clock::time_point grens;
};

}  // namespace

// A client that had ended before the user's stop or the time limit took
// effect (a child of it still held its output open, so the wait went on):
// its own exit status and lines count, and the child is ended.
TEST_F(VBSTest, AClientThatEndedBeforeTheStopOrTheLimitGivesItsOwnResult) {
    const std::string client = map.file("klaar");
    schrijf(client, "#!/bin/sh\necho uit\necho fout >&2\nsleep 600 &\necho $! > '" +
                        map.file("kind") + "'\necho $$ > '" + map.file("pid.nieuw") + "'\nmv '" +
                        map.file("pid.nieuw") + "' '" + map.file("pid") + "'\nexit 3\n");
    ::chmod(client.c_str(), 0755);
    const struct {
        const char* naam;
        bool stop;
        int tijdslimietMs;
    } gevallen[] = {{"stopped", true, 60000}, {"at the time limit", false, 1000}};
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        ::unlink(map.file("pid").c_str());
        SorvekPlatform::ProgrammaOpdracht opdracht;
        opdracht.programma = client;
        opdracht.tijdslimietMs = geval.tijdslimietMs;
        opdracht.wachterDrempelMs = 0;
        WachtOpEinde wachter(
            map.file("pid"), geval.stop,
            std::chrono::steady_clock::now() + std::chrono::milliseconds(geval.tijdslimietMs));
        opdracht.wachter = &wachter;
        SorvekPlatform::ProgrammaUitkomst uitkomst;
        EXPECT_EQ(SorvekPlatform::voerProgrammaUit(opdracht, uitkomst),
                  SorvekPlatform::ProgrammaUitkomst::beeindigd);
        EXPECT_EQ(uitkomst.afsluitCode, 3);
        EXPECT_EQ(wxJoin(uitkomst.uitvoer, '|'), "uit");
        EXPECT_EQ(wxJoin(uitkomst.fouten, '|'), "fout");
        const pid_t kind = leesProces(map.file("kind"));
        ASSERT_GT(kind, 0);
        for (int i = 0; i < 6000 && !isGeeindigd(kind); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(isGeeindigd(kind)) << "the child that held the output lives on";
    }
}
