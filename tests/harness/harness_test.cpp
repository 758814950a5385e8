// The harness itself: private folders and log capture.
#include <gtest/gtest.h>
#include <wx/log.h>

#include <cstdlib>
#include <string>

#include "log_capture.h"
#include "test_env.h"

// Checks that the test environment keeps tests apart: the configuration folder and HOME must both
// lie under a "sorvek-proc" path, and log lines are caught by an object that sorts them by level.
TEST(Harness, EveryTestGetsAPrivateConfigurationFolder) {
    // Static, so a repeat of this test in the same process compares with the folder of the run
    // before.
    static std::string vorige;
    const std::string nu = sorvektest::configuratieMap();
    ASSERT_FALSE(nu.empty());
    EXPECT_NE(nu.find("sorvek-proc"), std::string::npos);
    EXPECT_NE(nu, vorige);
    vorige = nu;
    EXPECT_NE(std::string(getenv("HOME")).find("sorvek-proc"), std::string::npos);
}

TEST(Harness, EveryTestGetsAPrivateConfigurationFolderAgain) {
    EXPECT_NE(sorvektest::configuratieMap().find("sorvek-proc"), std::string::npos);
}

TEST(Harness, LogCaptureKeepsLevelAndText) {
    sorvektest::LogCapture log;
    wxLogError("broken %d", 5);
    wxLogWarning("careful");
    wxLogMessage("hello");
    ASSERT_EQ(log.regels().size(), 3u);
    EXPECT_EQ(log.fouten(), std::vector<std::string>{"broken 5"});
    EXPECT_EQ(log.waarschuwingen(), std::vector<std::string>{"careful"});
    EXPECT_TRUE(log.bevat("hello"));
}
