// The main window's geometry over many sessions of the real program under a
// window manager: what one session stores, the next shows and stores again,
// without growing by the frame's borders or moving by its title bar.
#include <gtest/gtest.h>
#include <wx/string.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/h/velmoraWxConfig.h"
#include "test_env.h"

namespace {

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

const char* const groep = "/Gebruikersinstellingen/Venster/";

std::string geometrie() {
    VelmoraWxConfig c("Sorvek", "Velmora", wxEmptyString);
    std::string tekst;
    for (const char* sleutel : {"KoordinaatX", "KoordinaatY", "GrootteX", "GrootteY"})
        tekst += c.Read(wxString(groep) + sleutel, "?").utf8_string() + " ";
    return tekst;
}

// One session: start, wait for the window, end it with Ctrl+Q.
void sessie(const std::string& runtime, const std::string& fouten) {
    const std::string prog = sorvektest::gebouwdProgramma();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const int fd = open(fouten.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string venster;
    for (int i = 0; i < 600 && venster.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        venster = uitvoer("xdotool search --onlyvisible --pid " + std::to_string(pid) +
                          " --name '^Sorvek$' 2>/dev/null | head -n 1");
    }
    ASSERT_FALSE(venster.empty()) << sorvektest::leesHeelBestand(fouten);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the start settles
    int status = 0;
    bool geeindigd = false;
    for (int poging = 0; poging < 5 && !geeindigd; ++poging) {
        uitvoer("xdotool windowactivate --sync " + venster +
                " key --clearmodifiers ctrl+q 2>/dev/null");
        for (int i = 0; i < 100 && !geeindigd; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            geeindigd = waitpid(pid, &status, WNOHANG) == pid;
        }
    }
    if (!geeindigd) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(geeindigd) << "the program did not end on Ctrl+Q";
}

}  // namespace

TEST(Geometrie, TenSessionsKeepTheSameGeometry) {
    sorvektest::TempDir map{"sorvek-geometrie"};
    const std::string db = map.file("kluis.dbso");
    std::fclose(std::fopen(db.c_str(), "w"));
    {
        VelmoraWxConfig c("Sorvek", "Velmora", wxEmptyString);
        c.Write("/Operationeel/EersteKeer/TaalGekozen", true);
        c.Write("/Configuratie/Database/DBPad", wxString::FromUTF8(db));
        c.Write(wxString(groep) + "KoordinaatX", 100L);
        c.Write(wxString(groep) + "KoordinaatY", 80L);
        c.Write(wxString(groep) + "GrootteX", 1000L);
        c.Write(wxString(groep) + "GrootteY", 700L);
    }
    const std::string runtime = map.file("run");
    mkdir(runtime.c_str(), 0700);
    const std::string verwacht = geometrie();
    for (int i = 0; i < 10; ++i) {
        sessie(runtime, map.file("stderr"));
        ASSERT_EQ(geometrie(), verwacht) << "after session " << i + 1;
    }
}
