// The worker pool: results in input order whatever thread ran a piece, the
// progress callback on the calling thread, a stop that starts no further
// piece, and an exception of a piece brought back to the caller. Each worker
// uses Botan objects of its own, as the store's secret work does. This file
// is also built alone with ThreadSanitizer (tests/tsan).
#include <gtest/gtest.h>

#include <botan/auto_rng.h>
#include <botan/bcrypt.h>
#include <botan/pbkdf.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "desktop/support/draadPool.h"

namespace {

std::vector<uint8_t> leidAf(Botan::PBKDF& pbkdf, const std::string& wachtwoord) {
    static const uint8_t zout[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<uint8_t> sleutel(32);
    pbkdf.pbkdf_iterations(sleutel.data(), sleutel.size(), wachtwoord, zout, sizeof zout, 500);
    return sleutel;
}

// Derives a key of every password on the pool, each worker with a PBKDF of
// its own; the keys stand in input order.
bool leidAlleAf(DraadPool& pool, const std::vector<std::string>& wachtwoorden,
                std::vector<std::vector<uint8_t>>& sleutels, const std::function<bool(size_t)>& voortgang = {}) {
    std::vector<std::unique_ptr<Botan::PBKDF>> eigen;
    for (unsigned d = 0; d < pool.geefAantalDraden(); ++d)
        eigen.push_back(Botan::PBKDF::create_or_throw("PBKDF2(SHA-256)"));
    sleutels.assign(wachtwoorden.size(), {});
    return pool.voerUit(
        wachtwoorden.size(),
        [&](size_t i, unsigned draad) { sleutels[i] = leidAf(*eigen[draad], wachtwoorden[i]); }, voortgang);
}

}  // namespace

TEST(DraadPool, ResultsAreTheSerialOnesInInputOrder) {
    std::vector<std::string> wachtwoorden;
    for (int i = 0; i < 64; ++i) wachtwoorden.push_back("wachtwoord " + std::to_string(i));

    std::unique_ptr<Botan::PBKDF> enkel = Botan::PBKDF::create_or_throw("PBKDF2(SHA-256)");
    std::vector<std::vector<uint8_t>> serieel;
    for (const std::string& w : wachtwoorden) serieel.push_back(leidAf(*enkel, w));

    for (unsigned draden : {1u, 3u, 8u}) {
        DraadPool pool(draden);
        const std::thread::id hoofd = std::this_thread::get_id();
        size_t laatsteMelding = 0;
        bool altijdHier = true;
        std::vector<std::vector<uint8_t>> parallel;
        const bool klaar = leidAlleAf(pool, wachtwoorden, parallel, [&](size_t gedaan) {
                altijdHier = altijdHier && std::this_thread::get_id() == hoofd;
                EXPECT_GE(gedaan, laatsteMelding);
                laatsteMelding = gedaan;
                return true;
            });
        EXPECT_TRUE(klaar) << draden;
        EXPECT_EQ(parallel, serieel) << draden;
        EXPECT_TRUE(altijdHier);
        EXPECT_EQ(laatsteMelding, wachtwoorden.size()) << "the last report counts every piece";
    }
}

// The master-password change makes the bcrypt hash of the new password on
// a thread of its own while the pool derives the accounts' keys.
TEST(DraadPool, ABcryptThreadBesideThePoolDisturbsNeither) {
    std::vector<std::string> wachtwoorden;
    for (int i = 0; i < 16; ++i) wachtwoorden.push_back("wachtwoord " + std::to_string(i));
    std::unique_ptr<Botan::PBKDF> enkel = Botan::PBKDF::create_or_throw("PBKDF2(SHA-256)");
    std::vector<std::vector<uint8_t>> serieel;
    for (const std::string& w : wachtwoorden) serieel.push_back(leidAf(*enkel, w));

    std::string hash;
    std::future<void> bcrypt = std::async(std::launch::async, [&hash] {
        Botan::AutoSeeded_RNG rng;
        hash = Botan::generate_bcrypt("nieuw wachtwoord", rng, 6, 'a');
    });
    DraadPool pool(3);
    std::vector<std::vector<uint8_t>> parallel;
    EXPECT_TRUE(leidAlleAf(pool, wachtwoorden, parallel));
    bcrypt.get();
    EXPECT_EQ(parallel, serieel);
    EXPECT_TRUE(Botan::check_bcrypt("nieuw wachtwoord", hash));
}

namespace {

// The state letter of a thread of this process ('R' running, 'S' asleep in
// a wait, ...), as the kernel reports it; '?' when it cannot be read.
char draadToestand(long tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string regel;
    if (!std::getline(stat, regel)) return '?';
    const size_t haak = regel.rfind(')');
    return haak != std::string::npos && haak + 2 < regel.size() ? regel[haak + 2] : '?';
}

}  // namespace

TEST(DraadPool, AStopStartsNoFurtherPiece) {
    // Every worker holds a piece while the progress callback decides to
    // stop. The pieces are let go only once the calling thread, after that
    // decision, sleeps in its wait for the workers: it takes the stop in
    // before it sleeps there, and sleeps nowhere else on the way (no worker
    // holds the pool's lock then). So every piece that starts after they
    // were let go was handed out after the pool had seen the stop; nothing
    // is left to the scheduler.
    constexpr unsigned draden = 4;
    DraadPool pool(draden);
    std::mutex slot;
    std::condition_variable gewekt;
    unsigned onderweg = 0;
    bool losgelaten = false;
    std::atomic<long> roeper{0};
    std::atomic<bool> beslist{false};
    std::atomic<int> naStop{0};
    std::thread loslater([&] {
        while (!beslist || draadToestand(roeper) != 'S')
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard<std::mutex> slotje(slot);
        losgelaten = true;
        gewekt.notify_all();
    });
    const bool klaar = pool.voerUit(
        10000,
        [&](size_t, unsigned) {
            std::unique_lock<std::mutex> slotje(slot);
            if (losgelaten) {
                ++naStop;
                return;
            }
            ++onderweg;
            gewekt.notify_all();
            gewekt.wait(slotje, [&] { return losgelaten; });
        },
        [&](size_t) {
            // Every worker is in a piece before the stop.
            std::unique_lock<std::mutex> slotje(slot);
            gewekt.wait(slotje, [&] { return onderweg == draden; });
            roeper = static_cast<long>(syscall(SYS_gettid));
            beslist = true;
            return false;
        },
        1);
    loslater.join();
    EXPECT_FALSE(klaar);
    EXPECT_EQ(onderweg, draden);
    EXPECT_EQ(naStop.load(), 0) << "pieces started after the pool had seen the stop";
}

namespace {

// Says so when the thread that made it ends.
struct DraadEinde {
    std::function<void()> gedaan;
    ~DraadEinde() {
        if (gedaan) gedaan();
    }
};

}  // namespace

TEST(DraadPool, AnExceptionOfAPieceReachesTheCaller) {
    // Piece 0 throws once pieces 1 and 2 are under way on the other two
    // workers; those hold their pieces until the thrower's worker has
    // ended, and by then the pool has seen the error. Nothing is left to
    // the scheduler: every piece after 2 that starts was handed out after
    // the error.
    DraadPool pool(3);
    std::mutex slot;
    std::condition_variable gewekt;
    int onderweg = 0;  // pieces 1 and 2 under way
    bool werperGeeindigd = false;
    std::atomic<int> gedaan{0};
    std::atomic<int> naFout{0};
    const auto zeg = [&](const std::function<void()>& wijziging) {
        std::lock_guard<std::mutex> slotje(slot);
        wijziging();
        gewekt.notify_all();
    };
    const auto wachtTot = [&](const std::function<bool()>& voorwaarde) {
        std::unique_lock<std::mutex> slotje(slot);
        gewekt.wait(slotje, voorwaarde);
    };
    try {
        pool.voerUit(500, [&](size_t i, unsigned) {
            if (i == 0) {
                thread_local DraadEinde einde;
                einde.gedaan = [&] { zeg([&] { werperGeeindigd = true; }); };
                wachtTot([&] { return onderweg == 2; });
                throw std::runtime_error("stuk");
            }
            if (i > 2) {
                ++naFout;
                return;
            }
            zeg([&] { ++onderweg; });
            wachtTot([&] { return werperGeeindigd; });
            ++gedaan;
        });
        ADD_FAILURE() << "the exception did not reach the caller";
    } catch (const std::runtime_error& fout) {
        EXPECT_STREQ(fout.what(), "stuk");
    }
    EXPECT_EQ(naFout.load(), 0) << "pieces started after the pool had seen the error";
    EXPECT_EQ(gedaan.load(), 2) << "the pieces under way finish";

    // Nothing to do: no thread, no report but the last.
    int meldingen = 0;
    EXPECT_TRUE(pool.voerUit(0, [](size_t, unsigned) { FAIL(); },
                             [&](size_t n) {
                                 EXPECT_EQ(n, 0u);
                                 ++meldingen;
                                 return true;
                             }));
    EXPECT_EQ(meldingen, 1);
}
