// The language question of the first start, answered as a user does: the
// copy the user started ends with success once its successor runs (a
// deliberate restart is no failure), and the successor runs in the chosen
// language.
#include <gtest/gtest.h>
#include <wx/intl.h>

#include <cstdio>
#include <string>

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
    const std::string hoofd = hoofdVenster(eerste);
    ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(fouten);
    ASSERT_TRUE(beantwoord(venster(eerste, taalKeuze), "Down Return")) << "the language question";
    const std::string vraag = venster(eerste, herstartVraag);
    ASSERT_FALSE(vraag.empty()) << "the restart question did not come";
    ASSERT_TRUE(toets(vraag, "Return")) << "the restart question never got the keyboard";  // Yes

    int status = 0;
    ASSERT_TRUE(eindigt(eerste, &status)) << "the first copy did not end";
    EXPECT_TRUE(geslaagd(status, fouten)) << "the restarted copy ended with a failure";

    // Its successor runs, in English, and ends as usual.
    const pid_t tweede = nieuweKopie();
    ASSERT_NE(tweede, 0) << "no new copy after the restart";
    EXPECT_EQ(VelmoraWxConfig("Sorvek", "Velmora", wxEmptyString)
                  .ReadLong("/Gebruikersinstellingen/Encoding", -1),
              static_cast<long>(wxLANGUAGE_ENGLISH));
    const std::string tweedeVenster = hoofdVenster(tweede);
    ASSERT_FALSE(tweedeVenster.empty()) << sorvektest::leesHeelBestand(fouten);
    ASSERT_TRUE(beantwoord(venster(tweede, bericht), "Return")) << "the notice of the restart";
    EXPECT_TRUE(beeindig(tweede, tweedeVenster, &status)) << "the new copy did not end on Ctrl+Q";
    EXPECT_TRUE(geslaagd(status, fouten));
}
