// The main window's geometry over many sessions of the real program under a
// window manager: what one session stores, the next shows and stores again,
// without growing by the frame's borders or moving by its title bar; the
// same over own restarts chosen through the language command.
#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <chrono>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/h/velmoraWxConfig.h"
#include "echt_programma.h"
#include "test_env.h"

using namespace echtprogramma;

namespace {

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
    const pid_t pid = startProgramma(runtime, fouten);
    const std::string venster = hoofdVenster(pid);
    ASSERT_FALSE(venster.empty()) << sorvektest::leesHeelBestand(fouten);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the start settles
    EXPECT_TRUE(beeindig(pid, venster)) << "the program did not end on Ctrl+Q";
}

void zetBeginGeometrie(const std::string& db) {
    VelmoraWxConfig c("Sorvek", "Velmora", wxEmptyString);
    c.Write("/Operationeel/EersteKeer/TaalGekozen", true);
    c.Write("/Configuratie/Database/DBPad", wxString::FromUTF8(db));
    c.Write(wxString(groep) + "KoordinaatX", 100L);
    c.Write(wxString(groep) + "KoordinaatY", 80L);
    c.Write(wxString(groep) + "GrootteX", 1000L);
    c.Write(wxString(groep) + "GrootteY", 700L);
}

long taal() {
    return VelmoraWxConfig("Sorvek", "Velmora", wxEmptyString)
        .ReadLong("/Gebruikersinstellingen/Encoding", -1);
}

}  // namespace

TEST(Geometrie, TenSessionsKeepTheSameGeometry) {
    sorvektest::TempDir map{"sorvek-geometrie"};
    const std::string db = map.file("kluis.dbso");
    std::fclose(std::fopen(db.c_str(), "w"));
    zetBeginGeometrie(db);
    const std::string runtime = map.file("run");
    mkdir(runtime.c_str(), 0700);
    const std::string verwacht = geometrie();
    for (int i = 0; i < 10; ++i) {
        sessie(runtime, map.file("stderr"));
        ASSERT_EQ(geometrie(), verwacht) << "after session " << i + 1;
    }
}

// The own restart as a user asks for it: Application menu, Set Language,
// English, Yes (English needs no system locale, so no notice follows). The
// old copy stores the geometry on its way out; the new copy shows it and
// stores it again at the next restart.
TEST(Geometrie, OwnRestartsKeepTheSameGeometry) {
    // The copies started by the program become this process's children
    // once their parent ends, so the test can wait for the last one.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    sorvektest::TempDir map{"sorvek-herstartgeometrie"};
    const std::string db = map.file("kluis.dbso");
    std::fclose(std::fopen(db.c_str(), "w"));
    zetBeginGeometrie(db);
    const std::string runtime = map.file("run");
    mkdir(runtime.c_str(), 0700);
    const std::string fouten = map.file("stderr");
    const std::string verwacht = geometrie();

    pid_t pid = startProgramma(runtime, fouten);
    const KinderenOpruimen opruimen;
    for (int i = 0; i < 4; ++i) {
        const std::string venster = hoofdVenster(pid);
        ASSERT_FALSE(venster.empty()) << sorvektest::leesHeelBestand(fouten);
        if (i > 0) {
            // The new copy says that it was restarted.
            const std::string bericht = anderVenster(venster);
            ASSERT_FALSE(bericht.empty()) << "no notice of the restart";
            ASSERT_TRUE(beantwoord(bericht, "Return")) << "the notice of the restart stayed";
        }
        // The menu is walked once it has dropped down (the keyboard is then
        // the menu's); F10 on a window not yet ready for it is tried again.
        std::string keuze;
        for (int poging = 0; poging < 3 && keuze.empty(); ++poging) {
            toets(venster, "Escape Escape F10");
            if (!menuOpen(pid)) continue;
            uitvoer(
                "xdotool key --delay 200 Right Right Right Right Right Up sleep 0.5 key Return "
                "2>/dev/null");
            keuze = anderVenster(venster, 10000);
        }
        ASSERT_FALSE(keuze.empty()) << "no language dialog";
        ASSERT_TRUE(beantwoord(keuze, "Down sleep 0.3 key Return")) << "the language dialog stayed";
        {  // restart? Yes (English, the program's own language, needs no locale notice)
            const std::string bericht = anderVenster(venster);
            ASSERT_FALSE(bericht.empty()) << "the restart question did not come";
            toets(bericht, "Return");
        }
        int status = 0;
        ASSERT_TRUE(eindigt(pid, &status)) << "the copy did not end for its restart";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        // The new copy is the only other window of the program by now.
        std::string nieuw;
        for (int t = 0; t < 600 && nieuw.empty(); ++t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            nieuw = uitvoer("xdotool search --onlyvisible --name '^Sorvek$' getwindowpid %@ "
                            "2>/dev/null | head -n 1");
        }
        ASSERT_FALSE(nieuw.empty()) << "no new copy after restart " << i + 1;
        pid = static_cast<pid_t>(std::stol(nieuw));
        EXPECT_EQ(taal(), static_cast<long>(wxLANGUAGE_ENGLISH));
        ASSERT_EQ(geometrie(), verwacht) << "after restart " << i + 1;
    }
    // The last copy's notice of its restart is confirmed too: Ctrl+Q does
    // not reach a main window under a message box.
    const std::string laatste = hoofdVenster(pid);
    const std::string bericht = anderVenster(laatste);
    ASSERT_FALSE(bericht.empty()) << "no notice of the last restart";
    ASSERT_TRUE(beantwoord(bericht, "Return")) << "the notice of the last restart stayed";
    EXPECT_TRUE(beeindig(pid, hoofdVenster(pid))) << "the program did not end on Ctrl+Q";
    EXPECT_EQ(geometrie(), verwacht) << "after the last session";
}
