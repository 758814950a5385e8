// The real program under a window manager: a start and a close through the
// keyboard, as a user does it, print no GTK criticals or warnings.
#include <gtest/gtest.h>
#include <wx/filename.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/h/velmoraWxConfig.h"
#include "echt_programma.h"
#include "test_env.h"

using namespace echtprogramma;

TEST(Programma, AStartAndACloseLeaveNoGtkCriticalsOrWarnings) {
    sorvektest::TempDir map{"sorvek-schoon"};
    const std::string db = map.file("kluis.dbso");
    std::ofstream(db).close();
    {
        VelmoraWxConfig c("Sorvek", "Velmora", wxEmptyString);
        c.Write("/Operationeel/EersteKeer/TaalGekozen", true);
        c.Write("/Configuratie/Database/DBPad", wxString::FromUTF8(db));
        c.Flush();
    }
    const std::string runtime = map.file("run");
    mkdir(runtime.c_str(), 0700);
    const std::string fouten = map.file("stderr");
    const pid_t pid = startProgramma(runtime, fouten);
    const std::string venster = hoofdVenster(pid);
    ASSERT_FALSE(venster.empty()) << sorvektest::leesHeelBestand(fouten);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the start settles

    // Ctrl+Q: closes the database and ends the program.
    int status = 0;
    EXPECT_TRUE(beeindig(pid, venster, &status)) << "the program did not end on Ctrl+Q";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string uit = sorvektest::leesHeelBestand(fouten);
    EXPECT_EQ(uit.find("Gtk-CRITICAL"), std::string::npos) << uit;
    EXPECT_EQ(uit.find("Gtk-WARNING"), std::string::npos) << uit;
}
