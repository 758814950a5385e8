// The language question of the first start, answered as a user does: the
// copy the user started ends with success once its successor runs (a
// deliberate restart is no failure), and the successor runs in the chosen
// language.
#include <gtest/gtest.h>
#include <wx/intl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/h/velmoraWxConfig.h"
#include "echt_programma.h"
#include "test_env.h"

using namespace echtprogramma;

TEST(TaalHerstart, TheFirstStartsRestartEndsTheFirstCopyWithSuccess) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    sorvektest::TempDir map{"sorvek-taalherstart"};
    const std::string db = map.file("kluis.dbso");
    std::fclose(std::fopen(db.c_str(), "w"));
    {
        // A first start: no language chosen yet.
        VelmoraWxConfig c("Sorvek", "Velmora", wxEmptyString);
        c.Write("/Configuratie/Database/DBPad", wxString::FromUTF8(db));
        c.Flush();
    }
    const std::string runtime = map.file("run");
    mkdir(runtime.c_str(), 0700);
    const std::string fouten = map.file("stderr");
    const KinderenOpruimen opruimen;

    const pid_t eerste = startProgramma(runtime, fouten);
    const std::string venster = hoofdVenster(eerste);
    ASSERT_FALSE(venster.empty()) << sorvektest::leesHeelBestand(fouten);
    const std::string keuze = anderVenster(venster);
    ASSERT_FALSE(keuze.empty()) << "no language question";
    ASSERT_TRUE(beantwoord(keuze, "Down sleep 0.3 key Return")) << "the language question stayed";
    const std::string vraag = anderVenster(venster);
    ASSERT_FALSE(vraag.empty()) << "the restart question did not come";
    toets(vraag, "Return");  // Yes

    int status = 0;
    ASSERT_TRUE(eindigt(eerste, &status)) << "the first copy did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the restarted copy ended with a failure code";

    // Its successor runs, in English, and ends as usual.
    std::string nieuw;
    for (int t = 0; t < 600 && nieuw.empty(); ++t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        nieuw = uitvoer(
            "xdotool search --onlyvisible --name '^Sorvek$' getwindowpid %@ "
            "2>/dev/null | head -n 1");
    }
    ASSERT_FALSE(nieuw.empty()) << "no new copy after the restart";
    const pid_t tweede = static_cast<pid_t>(std::stol(nieuw));
    EXPECT_NE(tweede, eerste);
    EXPECT_EQ(VelmoraWxConfig("Sorvek", "Velmora", wxEmptyString)
                  .ReadLong("/Gebruikersinstellingen/Encoding", -1),
              static_cast<long>(wxLANGUAGE_ENGLISH));
    const std::string tweedeVenster = hoofdVenster(tweede);
    const std::string bericht = anderVenster(tweedeVenster);
    ASSERT_FALSE(bericht.empty()) << "no notice of the restart";
    ASSERT_TRUE(beantwoord(bericht, "Return")) << "the notice of the restart stayed";
    EXPECT_TRUE(beeindig(tweede, tweedeVenster, &status)) << "the new copy did not end on Ctrl+Q";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}
