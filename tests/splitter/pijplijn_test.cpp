// The two-thread chunk pipeline of the file splitter: order, reuse of the
// chunks, and a failing or throwing consumer. Also built alone under
// ThreadSanitizer (tests/tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "desktop/support/stukPijplijn.h"

namespace {

struct Stuk {
    std::vector<int> waarden;
};

std::vector<std::unique_ptr<Stuk>> stukken(size_t aantal) {
    std::vector<std::unique_ptr<Stuk>> v;
    for (size_t i = 0; i < aantal; ++i) v.emplace_back(new Stuk);
    return v;
}

// Hands out `aantal` chunks of three numbers each; stops when neem gives null.
int vul(StukPijplijn<Stuk>& pijp, int aantal) {
    int gegeven = 0;
    for (; gegeven < aantal; ++gegeven) {
        Stuk* s = pijp.neem();
        if (!s) break;
        s->waarden = {3 * gegeven, 3 * gegeven + 1, 3 * gegeven + 2};
        pijp.geefDoor(s);
    }
    return gegeven;
}

TEST(StukPijplijn, ConsumesEveryChunkInOrderWithFewBuffers) {
    // Slow and fast consumers, one and several chunks in circulation.
    for (size_t buffers : {size_t(1), size_t(2), size_t(4)}) {
        for (bool traag : {false, true}) {
            SCOPED_TRACE(testing::Message() << buffers << " buffers, slow " << traag);
            std::vector<int> gezien;
            StukPijplijn<Stuk> pijp(stukken(buffers), [&](Stuk& s) {
                if (traag) std::this_thread::sleep_for(std::chrono::microseconds(200));
                gezien.insert(gezien.end(), s.waarden.begin(), s.waarden.end());
                return true;
            });
            ASSERT_EQ(vul(pijp, 200), 200);
            ASSERT_TRUE(pijp.sluit());
            ASSERT_EQ(gezien.size(), 600u);
            for (int i = 0; i < 600; ++i) ASSERT_EQ(gezien[size_t(i)], i);
        }
    }
}

TEST(StukPijplijn, AFailureStopsTheWorkAndIsReported) {
    std::atomic<int> verwerkt{0};
    StukPijplijn<Stuk> pijp(stukken(2), [&](Stuk& s) {
        ++verwerkt;
        return s.waarden[0] != 3 * 5;  // the sixth chunk fails
    });
    const int gegeven = vul(pijp, 1000);
    EXPECT_FALSE(pijp.sluit());
    EXPECT_EQ(verwerkt.load(), 6);  // nothing after the failure
    EXPECT_LT(gegeven, 1000);       // the caller was told to stop
}

TEST(StukPijplijn, AnExceptionOfTheWorkComesBackFromSluit) {
    StukPijplijn<Stuk> pijp(stukken(2), [](Stuk& s) -> bool {
        if (s.waarden[0] == 3) throw std::runtime_error("schijf vol");
        return true;
    });
    vul(pijp, 50);
    EXPECT_THROW(pijp.sluit(), std::runtime_error);
    EXPECT_FALSE(pijp.sluit());  // told once; the failure stays
}

TEST(StukPijplijn, EndsTheWorkerWhenTheCallerLeavesEarly) {
    std::atomic<int> verwerkt{0};
    {
        StukPijplijn<Stuk> pijp(stukken(3), [&](Stuk&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++verwerkt;
            return true;
        });
        vul(pijp, 5);
        // One chunk taken and never handed on, as on a read error.
        ASSERT_NE(pijp.neem(), nullptr);
    }
    EXPECT_EQ(verwerkt.load(), 5);  // what was handed on was done first
}

}  // namespace
