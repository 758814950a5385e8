// Three-state flag.
#include <gtest/gtest.h>

#include "desktop/support/drieStandVlag.h"

TEST(DrieStandVlag, ConstructionFromNumberOrBool) {
    // The states are 0, 1 and 3; a number of 2 or more is brought to 3, up to the largest unsigned
    // value.
    const struct { unsigned n; int32_t stand; } gevallen[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {7, 3}, {0xFFFFFFFFu, 3}};
    for (const auto& g : gevallen) EXPECT_EQ(DrieStandVlag(g.n).geefStand(), g.stand) << g.n;
    EXPECT_EQ(DrieStandVlag().geefStand(), 0);
    EXPECT_TRUE(DrieStandVlag(true, false).isAan());
    // The second argument inverts the first: true with true gives 0, false with true gives 1.
    EXPECT_EQ(DrieStandVlag(true, true).geefStand(), 0);
    EXPECT_EQ(DrieStandVlag(false, true).geefStand(), 1);
    EXPECT_FALSE(DrieStandVlag(5).vergrendeld);
}

TEST(DrieStandVlag, ZetStandSetsTogglesOrClears) {
    // Here 2 is a command and not a state: it turns 0 into 1, and 1 or 3 into 0. The numbers 0, 1
    // and 3 are set as they are, and the others tried, such as 4, -1 and 99, clear the flag.
    const struct { int van; int n; int32_t na; } gevallen[] = {
        {0, 0, 0}, {0, 1, 1}, {0, 3, 3}, {0, 2, 1}, {1, 2, 0}, {3, 2, 0}, {3, 4, 0}, {1, -1, 0}, {1, 99, 0},
    };
    for (const auto& g : gevallen) {
        DrieStandVlag v(static_cast<unsigned>(g.van));
        EXPECT_EQ(v.zetStand(g.n).geefStand(), g.na) << g.van << " <- " << g.n;
    }
    // The byte overload behaves the same.
    DrieStandVlag b(0);
    EXPECT_EQ(b.zetStand(uint8_t{2}).geefStand(), 1);
    EXPECT_EQ(b.zetStand(uint8_t{3}).geefStand(), 3);
    EXPECT_EQ(b.zetStand(uint8_t{200}).geefStand(), 0);
}

TEST(DrieStandVlag, WisselAanUitEnIsStand) {
    DrieStandVlag v(0);
    // The return value is the state after the toggle.
    EXPECT_EQ(v.wissel(), 1);
    EXPECT_EQ(v.wissel(), 0);
    v.zetAan();
    EXPECT_TRUE(v.isAan());
    EXPECT_TRUE(v.isStand(1));
    v.zetUit();
    EXPECT_TRUE(v.isStand(0));
}

TEST(DrieStandVlag, LockSuspendsEveryChange) {
    DrieStandVlag v(3);
    // While this is set, the changing calls do nothing and report nothing; wissel returns the old
    // state, 3.
    v.vergrendeld = true;
    v.zetAan();
    v.zetUit();
    v.zetStand(1);
    EXPECT_EQ(v.wissel(), 3);
    EXPECT_EQ(v.geefStand(), 3);
}
