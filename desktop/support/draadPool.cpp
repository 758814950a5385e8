/*
 * Spreads numbered pieces of work over threads that live for one voerUit call and claim indexes
 * from a shared atomic counter. Meanwhile the calling thread sleeps on a condition variable,
 * reports progress, and finally joins the threads and rethrows the first exception. The mutex slot
 * guards the counts and that exception while workers run; stop ends the claiming.
 */
#include "desktop/support/draadPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

DraadPool::DraadPool(unsigned aantal)
    : aantalDraden(aantal != 0 ? aantal : std::max(1u, std::thread::hardware_concurrency())) {}

bool DraadPool::voerUit(size_t aantal, const std::function<void(size_t, unsigned)>& werk,
                        const std::function<bool(size_t)>& voortgang, int interval) {
    std::atomic<size_t> volgende{0};
    std::atomic<bool> stop{false};
    std::mutex slot;
    std::condition_variable gewekt;
    size_t klaar = 0;  // under slot
    unsigned actief = 0;
    std::exception_ptr fout;

    // Eight workers and three pieces start three threads; zero pieces start none.
    const unsigned n = static_cast<unsigned>(std::min<size_t>(aantalDraden, aantal));
    std::vector<std::thread> draden;
    draden.reserve(n);
    auto werker = [&](unsigned draad) {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) break;
            // Each fetch_add hands out a different index, so no piece runs twice.
            const size_t i = volgende.fetch_add(1, std::memory_order_relaxed);
            if (i >= aantal) break;
            try {
                werk(i, draad);
            } catch (...) {
                std::lock_guard<std::mutex> slotje(slot);
                if (!fout) fout = std::current_exception();
                stop = true;
            }
            std::lock_guard<std::mutex> slotje(slot);
            ++klaar;
            gewekt.notify_one();
        }
        std::lock_guard<std::mutex> slotje(slot);
        --actief;
        gewekt.notify_one();
    };
    // Set before the first thread starts, because a quick worker may count itself off while others
    // are still being created.
    actief = n;
    try {
        for (unsigned d = 0; d < n; ++d) draden.emplace_back(werker, d);
    } catch (...) {
        // No further thread could start: the ones running do all the work.
        // Those may already have ended and counted themselves off, so only
        // the workers that never started come off the count.
        std::lock_guard<std::mutex> slotje(slot);
        actief -= n - static_cast<unsigned>(draden.size());
        if (draden.empty()) {
            for (size_t i = 0; i < aantal; ++i) {
                werk(i, 0);
                ++klaar;
            }
        }
    }

    bool doorgegaan = true;
    {
        std::unique_lock<std::mutex> slotje(slot);
        for (;;) {
            // No predicate is needed: a timeout or spurious wake-up just leads to another report,
            // and a missed notification costs at most one interval.
            gewekt.wait_for(slotje, std::chrono::milliseconds(interval));
            const bool gedaan = actief == 0;
            const size_t gemeld = klaar;
            if (voortgang && doorgegaan && !stop) {
                // Released during the callback so that workers can record finished pieces and end.
                slotje.unlock();
                const bool verder = voortgang(gemeld);
                slotje.lock();
                if (!verder) {
                    doorgegaan = false;
                    stop = true;
                }
            }
            if (gedaan) break;
        }
    }
    for (std::thread& d : draden) d.join();
    if (fout) std::rethrow_exception(fout);
    return doorgegaan && klaar == aantal;
}
