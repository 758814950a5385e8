// Starting programs, and this program itself, with an argument vector.
#include <gtest/gtest.h>

#include "desktop/platform/procesStart.h"
#include "kind_proces.h"
#include "test_env.h"

#include <sys/wait.h>

// Starts the test executable again through SorvekPlatform and checks what the new process
// received. KindOmgeving sets up the environment in which the child reports its command line to a
// file; wachtOpOpdrachtregel waits for that report, and waitpid then collects the child. The
// environment must therefore be in place before the start.
TEST(ProcesStart, PassesEveryArgumentUnchangedToItsOwnExecutable) {
    sorvektest::TempDir map;
    const std::string uitvoer = map.file("argv");
    kindproces::KindOmgeving omgeving(uitvoer);
    wxArrayString argumenten;
    // A shell would split, unquote, run or expand these texts. That they arrive unchanged shows
    // that the arguments go to the new process as a vector and not as a command line.
    for (const char* a : {"with blanks", "'quoted' \"twice\"", "$(touch gevaar); rm -rf x", "*"})
        argumenten.Add(wxString::FromUTF8(a));

    wxString reden;
    pid_t pid = 0;
    ASSERT_EQ(SorvekPlatform::startEigenProgramma(argumenten, reden, &pid), 0) << reden;
    const std::vector<std::string> argv = kindproces::wachtOpOpdrachtregel(uitvoer);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The program's own path comes first, followed by the four arguments, so argument i is found
    // at i + 1.
    ASSERT_EQ(argv.size(), 5u);
    EXPECT_EQ(argv[0], SorvekPlatform::eigenProgrammaPad().utf8_string());
    for (size_t i = 0; i < argumenten.size(); ++i) EXPECT_EQ(argv[i + 1], argumenten[i].utf8_string());
}

// A copy started by the program itself runs under the program's own name
// (ps, pgrep and the window manager know it), not as "exe".
TEST(ProcesStart, ItsOwnCopiesRunUnderTheProgramsName) {
    const wxString pad = SorvekPlatform::eigenProgrammaPad();
    // Linux keeps at most 15 bytes of a process name, so a longer file name is cut to match. The
    // newline belongs to the reported text.
    const std::string naam = pad.AfterLast('/').Left(15).utf8_string() + "\n";
    // Both ways of starting a copy, the general one and the one for an own restart, must give the
    // same name and the same argv[0].
    for (const bool volgendeKopie : {false, true}) {
        sorvektest::TempDir map;
        const std::string uitvoer = map.file("argv");
        kindproces::KindOmgeving omgeving(uitvoer);
        wxString reden;
        pid_t pid = 0;
        const int rc = volgendeKopie ? SorvekPlatform::startVolgendeKopie(reden, &pid)
                                     : SorvekPlatform::startEigenProgramma({}, reden, &pid);
        ASSERT_EQ(rc, 0) << reden;
        const std::vector<std::string> argv = kindproces::wachtOpOpdrachtregel(uitvoer);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        ASSERT_FALSE(argv.empty());
        EXPECT_EQ(argv[0], pad.utf8_string());
        EXPECT_EQ(sorvektest::leesHeelBestand(uitvoer + ".naam"), naam)
            << (volgendeKopie ? "next copy of an own restart" : "own program");
    }
}

TEST(ProcesStart, ReportsAProgramThatCannotBeStarted) {
    sorvektest::TempDir map;
    wxString reden;
    wxArrayString argv;
    argv.Add("x");
    // The failure to execute reaches the caller as 2 with a reason, although it can arise only
    // after a process was to be started. The pid argument may be left out.
    EXPECT_EQ(SorvekPlatform::startProgramma(map.file("does-not-exist"), argv, reden), 2);
    EXPECT_FALSE(reden.empty());
}
