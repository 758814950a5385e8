// The real program under a window manager: a start and a close through the
// keyboard, as a user does it, print no GTK criticals or warnings and end
// with success, also when the keys come while the start still places the
// main window.
#include <gtest/gtest.h>
#include <wx/filename.h>

#include <csignal>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/h/velmoraWxConfig.h"
#include "echt_programma.h"
#include "test_env.h"

using namespace echtprogramma;

namespace {

// A start that asks nothing: a language chosen, an (empty) database file.
void zetGewoneStart(const sorvektest::TempDir& map) {
    const std::string db = map.file("kluis.dbso");
    std::ofstream(db).close();
    VelmoraWxConfig c("Sorvek", "Velmora", wxEmptyString);
    c.Write("/Operationeel/EersteKeer/TaalGekozen", true);
    c.Write("/Configuratie/Database/DBPad", wxString::FromUTF8(db));
    c.Flush();
}

}  // namespace

TEST(Programma, AStartAndACloseLeaveNoGtkCriticalsOrWarnings) {
    sorvektest::TempDir map{"sorvek-schoon"};
    zetGewoneStart(map);
    const std::string runtime = map.file("run");
    mkdir(runtime.c_str(), 0700);
    const std::string fouten = map.file("stderr");
    const pid_t pid = startProgramma(runtime, fouten);
    const std::string hoofd = hoofdVenster(pid);
    ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(fouten);

    // Ctrl+Q: closes the database and ends the program.
    int status = 0;
    EXPECT_TRUE(beeindig(pid, hoofd, &status)) << "the program did not end on Ctrl+Q";
    EXPECT_TRUE(geslaagd(status, fouten));
    const std::string uit = sorvektest::leesHeelBestand(fouten);
    EXPECT_EQ(uit.find("Gtk-CRITICAL"), std::string::npos) << uit;
    EXPECT_EQ(uit.find("Gtk-WARNING"), std::string::npos) << uit;
}

// Once the main window is on the screen the start still places it (the
// stored geometry applied until the frame keeps it) before it opens the
// database. The program is stopped as soon as its window shows, so the
// keys typed then wait in its queue and come while it places the window:
// Ctrl+Q ends the program once the start is done; the window manager's
// close (Alt+F4, as the close box) is refused while the window is placed,
// and a later Ctrl+Q ends the program. Either way it ends with success.
TEST(Programma, KeysTypedWhileTheStartPlacesTheWindowActOnceItIsDone) {
    const struct {
        const char* toetsen;
        bool eindigtDaarop;
    } gevallen[] = {{"ctrl+q", true}, {"alt+F4", false}};
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.toetsen);
        sorvektest::TempDir map{"sorvek-vroeg"};
        zetGewoneStart(map);
        const std::string runtime = map.file("run");
        mkdir(runtime.c_str(), 0700);
        const std::string fouten = map.file("stderr");
        const pid_t pid = startProgramma(runtime, fouten);
        // Looked for often: the program is stopped while it places the window.
        const std::string hoofd = venster(pid, "Sorvek", 60000, 5);
        ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(fouten);
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        int stand = 0;
        ASSERT_EQ(waitpid(pid, &stand, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(stand)) << alsTekst(stand);
        // The window manager gives the stopped program's window the keyboard.
        const bool getypt = toets(hoofd, geval.toetsen);
        ASSERT_EQ(kill(pid, SIGCONT), 0);
        ASSERT_TRUE(getypt) << "the main window never got the keyboard";

        int status = 0;
        if (geval.eindigtDaarop)
            EXPECT_TRUE(eindigt(pid, &status)) << "the program did not end on the early Ctrl+Q";
        else
            EXPECT_TRUE(beeindig(pid, hoofd, &status))
                << "the program did not end on Ctrl+Q after the early close";
        EXPECT_TRUE(geslaagd(status, fouten));
    }
}
