// The main window's geometry over many sessions of the real program under a
// window manager: what one session stores, the next shows and stores again,
// without growing by the frame's borders or moving by its title bar; the
// same over own restarts chosen through the language command.
#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <cstdio>
#include <string>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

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

// One session: start, wait for the window, end it with Ctrl+Q (typed while
// the start still places the window, it acts once the start is done).
void sessie(const std::string& runtime, const std::string& fouten) {
    const pid_t pid = startProgramma(runtime, fouten);
    const std::string hoofd = hoofdVenster(pid);
    ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(fouten);
    int status = 0;
    EXPECT_TRUE(beeindig(pid, hoofd, &status)) << "the program did not end on Ctrl+Q";
    EXPECT_TRUE(geslaagd(status, fouten));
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

// The own restart as a user asks for it: Application menu (the sixth),
// Set Language (its last item), English, Yes (English needs no system
// locale, so no notice follows). The old copy stores the geometry on its
// way out; the new copy says that it was restarted, shows the geometry and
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
        const std::string hoofd = hoofdVenster(pid);
        ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(fouten);
        if (i > 0) {
            // The new copy says that it was restarted.
            ASSERT_TRUE(beantwoord(venster(pid, bericht), "Return")) << "the notice of the restart";
        }
        ASSERT_TRUE(kiesLaatsteMenuItem(pid, hoofd, 5)) << "Application, Set Language";
        ASSERT_TRUE(beantwoord(venster(pid, taalKeuze), "Down Return")) << "the language dialog";
        // Yes (the default button): this copy starts the next and ends.
        const std::string vraag = venster(pid, herstartVraag);
        ASSERT_FALSE(vraag.empty()) << "the restart question did not come";
        ASSERT_TRUE(toets(vraag, "Return")) << "the restart question never got the keyboard";
        int status = 0;
        ASSERT_TRUE(eindigt(pid, &status)) << "the copy did not end for its restart";
        EXPECT_TRUE(geslaagd(status, fouten));
        const pid_t nieuw = nieuweKopie();
        ASSERT_NE(nieuw, 0) << "no new copy after restart " << i + 1;
        pid = nieuw;
        EXPECT_EQ(taal(), static_cast<long>(wxLANGUAGE_ENGLISH));
        ASSERT_EQ(geometrie(), verwacht) << "after restart " << i + 1;
    }
    // The last copy's notice of its restart is confirmed too: Ctrl+Q does
    // not reach a main window under a message box.
    const std::string laatste = hoofdVenster(pid);
    ASSERT_FALSE(laatste.empty()) << sorvektest::leesHeelBestand(fouten);
    ASSERT_TRUE(beantwoord(venster(pid, bericht), "Return")) << "the notice of the last restart";
    int status = 0;
    EXPECT_TRUE(beeindig(pid, laatste, &status)) << "the program did not end on Ctrl+Q";
    EXPECT_TRUE(geslaagd(status, fouten));
    EXPECT_EQ(geometrie(), verwacht) << "after the last session";
}
