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
#include "test_env.h"

namespace {

// Output of a shell command (xdotool), without the final line end.
std::string uitvoer(const std::string& opdracht) {
    std::string tekst;
    if (FILE* p = popen(opdracht.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) tekst += buffer;
        pclose(p);
    }
    while (!tekst.empty() && (tekst.back() == '\n' || tekst.back() == '\r')) tekst.pop_back();
    return tekst;
}

}  // namespace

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
    const std::string prog = sorvektest::gebouwdProgramma();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const int fd = open(fouten.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // The main window, once the program shows it.
    std::string venster;
    for (int i = 0; i < 600 && venster.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        venster = uitvoer("xdotool search --onlyvisible --pid " + std::to_string(pid) +
                          " --name '^Sorvek$' 2>/dev/null | head -n 1");
    }
    ASSERT_FALSE(venster.empty()) << sorvektest::leesHeelBestand(fouten);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the start settles

    // Ctrl+Q: closes the database and ends the program.
    int status = 0;
    bool geeindigd = false;
    for (int poging = 0; poging < 5 && !geeindigd; ++poging) {
        uitvoer("xdotool windowactivate --sync " + venster + " key --clearmodifiers ctrl+q 2>/dev/null");
        for (int i = 0; i < 100 && !geeindigd; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            geeindigd = waitpid(pid, &status, WNOHANG) == pid;
        }
    }
    if (!geeindigd) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(geeindigd) << "the program did not end on Ctrl+Q";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string uit = sorvektest::leesHeelBestand(fouten);
    EXPECT_EQ(uit.find("Gtk-CRITICAL"), std::string::npos) << uit;
    EXPECT_EQ(uit.find("Gtk-WARNING"), std::string::npos) << uit;
}
