// Text of a new UUID.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "desktop/support/desktopUUIDGenerator.h"

// Buffers are filled with '#' before maakUUID writes, so the '#' that remain show where it
// stopped: after 36 characters, without a NUL.
TEST(DesktopUUIDGenerator, WritesLowerCaseGroupsWithoutNul) {
    DesktopUUIDGenerator gen;
    char buf[40];
    std::memset(buf, '#', sizeof buf);
    gen.maakUUID(buf, sizeof buf);
    const std::string tekst(buf, 36);
    EXPECT_TRUE(std::regex_match(tekst, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << tekst;
    EXPECT_EQ(buf[36], '#');

    char tweede[36];
    gen.maakUUID(tweede, sizeof tweede);
    EXPECT_NE(std::string(tweede, 36), tekst);

    char kort[10];
    std::memset(kort, '#', sizeof kort);
    // A size of 8 cuts the text short: eight bytes are filled, the two behind them stay.
    gen.maakUUID(kort, 8);
    EXPECT_EQ(kort[8], '#');
    EXPECT_EQ(kort[9], '#');
    EXPECT_EQ(std::string(kort, 8).find('#'), std::string::npos);
}
