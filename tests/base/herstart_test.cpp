// The own restart across processes: the new copy reads the configuration
// only once the old copy has written its last settings and ended, so the
// old copy's exit never writes over what the new copy read or wrote.
#include <gtest/gtest.h>

#include "proef_basis.h"
#include "test_env.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char* const configVariabele = "SORVEK_PROEF_HERSTART_CONFIG";
const char* const uitvoerVariabele = "SORVEK_PROEF_HERSTART_UITVOER";
}  // namespace

// Runs only as the new copy started by the test below: reports what it read.
TEST(HerstartKind, LeestNaVertrekVanDeVorigeKopie) {
    const char* config = std::getenv(configVariabele);
    const char* uitvoer = std::getenv(uitvoerVariabele);
    if (!config || !uitvoer) GTEST_SKIP() << "only runs as a started copy";
    std::ofstream(std::string(uitvoer) + ".gestart") << "1";  // before it reads anything
    setenv("XDG_CONFIG_HOME", config, 1);
    std::string verslag;
    {
        ProefBasis nieuw;
        verslag +=
            nieuw.geefConfiguratie()->Read("/Proef/Waarde", "<missing>").utf8_string() + "\n";
        nieuw.onInitRoutines(800, 600, true);
        verslag += bewaardeConfiguratie()->ReadBool("/Operationeel/EigenHerstart", true)
                       ? "mark\n"
                       : "no mark\n";
        nieuw.geefConfiguratie()->Write("/Proef/Nieuw", "ja");
        nieuw.geefConfiguratie()->Flush();
    }
    std::ofstream(uitvoer) << verslag;
    std::ofstream(std::string(uitvoer) + ".klaar") << "1";
}

TEST(Herstart, TheNewCopyReadsWhatTheOldCopyWroteUntilItEnded) {
    sorvektest::TempDir map;
    const std::string uitvoer = map.file("verslag");
    const pid_t oud = fork();
    if (oud == 0) {
        setenv("GTEST_FILTER", "HerstartKind.*", 1);
        setenv(configVariabele, sorvektest::configuratieMap().c_str(), 1);
        setenv(uitvoerVariabele, uitvoer.c_str(), 1);
        {
            ProefBasis basis;
            basis.geefConfiguratie()->Write("/Proef/Waarde", "before the restart");
            if (basis.herstart(false) != 0) _exit(1);
            // What the old copy still writes on its way out (the database
            // path, the window's geometry) comes after the new copy started
            // (the limit of a minute only ends a copy that never starts).
            const std::string gestart = uitvoer + ".gestart";
            for (int i = 0; i < 3000 && ::access(gestart.c_str(), F_OK) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            basis.geefConfiguratie()->Write("/Proef/Waarde", "at the end");
        }
        _exit(0);
    }
    ASSERT_GT(oud, 0);
    int status = 0;
    ASSERT_EQ(waitpid(oud, &status, 0), oud);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int i = 0; i < 3000 && ::access((uitvoer + ".klaar").c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(sorvektest::leesHeelBestand(uitvoer), "at the end\nno mark\n");
    auto config = bewaardeConfiguratie();
    EXPECT_EQ(leesTekst(*config, "/Proef/Nieuw"), "ja");
    EXPECT_FALSE(config->ReadBool("/Operationeel/EigenHerstart", true));
}
