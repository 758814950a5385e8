// Countdown and back-and-forth counters, and the seed choice.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/support/aftelTeller.h"
#include "desktop/support/heenEnWeerTeller.h"
#include "desktop/support/kiesZaad.h"

namespace {

// Ticks the counters through known sequences and compares each reported expiry and value with
// tables worked out by hand. A Tik keeps the outcome of one tick, and tikken gathers a run of them
// so that a sequence can be checked by index. A counter keeps its state between calls, so within a
// test the expectations hold only for that order of ticks, restarts and count changes.
struct Tik {
    bool verlopen;
    uint32_t waardeNa;
};

// The counter comes in by reference and stays advanced by n ticks. Passing true to tikMetWaarde
// makes waardeNa the value after the tick.
std::vector<Tik> tikken(AftelTeller& t, int n) {
    std::vector<Tik> uit;
    for (int i = 0; i < n; ++i) {
        uint32_t w = 0;
        const bool v = t.tikMetWaarde(w, true);
        uit.push_back({v, w});
    }
    return uit;
}

}  // namespace

// Count 5 starts at 4. The fourth tick reaches 0 and expires; the fifth goes back to 4 without
// expiring, so the next expiry is on tick 9.
TEST(AftelTeller, RepeatingCounterReportsEachLapAndWrapsToTheTop) {
    AftelTeller t(5, true, 0);
    EXPECT_EQ(t.geefMaximum(), 4u);
    EXPECT_EQ(t.geefWaarde(), 4u);
    EXPECT_TRUE(t.isIngeschakeld());
    const auto r = tikken(t, 10);
    const bool verwachtV[] = {false, false, false, true, false, false, false, false, true, false};
    const uint32_t verwachtW[] = {3, 2, 1, 0, 4, 3, 2, 1, 0, 4};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(r[i].verlopen, verwachtV[i]) << "tick " << i + 1;
        EXPECT_EQ(r[i].waardeNa, verwachtW[i]) << "tick " << i + 1;
    }
}

TEST(AftelTeller, CountTenExpiresOnTheNinthTick) {
    AftelTeller t(10, true, 0);
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(t.tik()) << i;
    EXPECT_TRUE(t.tik());
}

TEST(AftelTeller, ZetAantalSetsTopAndRestarts) {
    AftelTeller t(5, true, 0);
    t.tik();
    t.zetAantal(50);
    EXPECT_EQ(t.geefMaximum(), 49u);
    EXPECT_EQ(t.geefWaarde(), 49u);
    for (int i = 1; i <= 48; ++i) ASSERT_FALSE(t.tik()) << i;
    EXPECT_TRUE(t.tik());

    // The top is at least 1; 0 wraps to the largest count.
    const struct { unsigned n; uint32_t maximum; } gevallen[] = {{1, 1}, {2, 1}, {3, 2}, {0, 4294967295u}};
    for (const auto& g : gevallen) {
        t.zetAantal(g.n);
        EXPECT_EQ(t.geefMaximum(), g.maximum) << g.n;
        EXPECT_EQ(t.geefWaarde(), g.maximum) << g.n;
    }
}

// The constructor lets count 1 give a top of 0, where zetAantal(1) raises it to 1. Count 0 wraps
// round in both.
TEST(AftelTeller, ConstructorCountZeroAndOne) {
    EXPECT_EQ(AftelTeller(0, true, 0).geefMaximum(), 4294967295u);
    AftelTeller een(1, true, 0);  // maximum 0: every tick expires
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(een.tik());
    EXPECT_EQ(een.geefWaarde(), 0u);
}

// A holding counter of 3 starts at 2. The first tick brings it to 1; the second, which would reach
// 0, expires and leaves it at 1.
TEST(AftelTeller, HoldingCounterReportsOnceOrEveryTickInReportModeOne) {
    AftelTeller eenmaal(3, false, 0);
    AftelTeller elkeKeer(3, false, 1);
    const auto a = tikken(eenmaal, 5);
    const auto b = tikken(elkeKeer, 5);
    const bool verwachtA[] = {false, true, false, false, false};
    const bool verwachtB[] = {false, true, true, true, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a[i].verlopen, verwachtA[i]) << i;
        EXPECT_EQ(b[i].verlopen, verwachtB[i]) << i;
        EXPECT_EQ(a[i].waardeNa, 1u) << i;
        EXPECT_EQ(b[i].waardeNa, 1u) << i;
    }
    // A restart reports again once.
    eenmaal.herstart();
    EXPECT_EQ(eenmaal.geefWaarde(), 2u);
    const auto c = tikken(eenmaal, 3);
    EXPECT_FALSE(c[0].verlopen);
    EXPECT_TRUE(c[1].verlopen);
    EXPECT_FALSE(c[2].verlopen);
}

TEST(AftelTeller, DisabledCounterNeitherMovesNorReportsButStillGivesItsValue) {
    // With a top of 0 an enabled counter would expire on every tick, so false here comes from the
    // switch alone.
    AftelTeller t(1, true, 0);
    t.schakel(false);
    EXPECT_TRUE(t.isUitgeschakeld());
    EXPECT_FALSE(t.tik());
    // The counter never holds 99, so a 0 shows that w is written even when nothing moves.
    uint32_t w = 99;
    EXPECT_FALSE(t.tikMetWaarde(w, false));
    EXPECT_EQ(w, 0u);
    w = 99;
    EXPECT_FALSE(t.tikMetWaarde(w, true));
    EXPECT_EQ(w, 0u);

    AftelTeller u(5, true, 0);
    u.tik();
    u.tik();
    // Restarting and setting a count still work while disabled (2 to 4, then 6) but do not switch
    // the counter on.
    u.schakel(false);
    u.herstart();
    EXPECT_EQ(u.geefWaarde(), 4u);
    EXPECT_TRUE(u.isUitgeschakeld());
    u.zetAantal(7);
    EXPECT_TRUE(u.isUitgeschakeld());
    u.schakel(true);
    EXPECT_EQ(u.geefWaarde(), 6u);
    EXPECT_FALSE(u.tik());
    EXPECT_EQ(u.geefWaarde(), 5u);
}

TEST(AftelTeller, TikMetWaardeGivesTheValueBeforeOrAfter) {
    AftelTeller t(5, true, 0);
    uint32_t w = 0;
    t.tikMetWaarde(w, false);
    EXPECT_EQ(w, 4u);
    t.tikMetWaarde(w, true);
    EXPECT_EQ(w, 2u);
}

TEST(HeenEnWeerTeller, WalksUpAndDown) {
    const struct { int32_t maximum; std::vector<int32_t> reeks; } gevallen[] = {
        {3, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
        {1, {0, 1, 0, 1, 0}},
        {0, {0, 0, 0}},
    };
    // Each end is given once per turn, so a full swing for maximum 3 takes six calls.
    for (const auto& g : gevallen) {
        HeenEnWeerTeller t(g.maximum);
        for (size_t i = 0; i < g.reeks.size(); ++i) EXPECT_EQ(t.volgende(), g.reeks[i]) << g.maximum << " call " << i;
    }
}

TEST(KiesZaad, KeepsANonZeroSeedAndDrawsForZero) {
    EXPECT_EQ(kiesZaad(7), 7u);
    EXPECT_EQ(kiesZaad(0xFFFFFFFFu), 0xFFFFFFFFu);
    // The draw is not predictable, so only its upper bound is checked.
    const uint32_t getrokken = kiesZaad(0);
    EXPECT_LE(getrokken, static_cast<uint32_t>(RAND_MAX));
}
