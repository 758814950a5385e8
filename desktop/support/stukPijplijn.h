// Two threads over one stream of chunks: the calling thread fills chunks and
// hands them on, one worker thread consumes them (writes, compresses) in the
// same order, and the chunks come back to be filled again. A fixed set of
// chunks circulates, so memory stays at that set whatever the stream's
// length, and the caller waits only while every chunk is on its way.
//
// The worker touches a chunk only between geefDoor and its return to the
// free set; the caller only between neem and geefDoor. The first consumer
// that fails (returns false or throws) stops the worker: later chunks are
// dropped, neem gives null, and sluit reports the failure (and rethrows the
// exception).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

template <class Stuk>
class StukPijplijn {
public:
    // The chunks in circulation (at least one) and the work on each, run on
    // the worker thread.
    StukPijplijn(std::vector<std::unique_ptr<Stuk>> stukken, std::function<bool(Stuk&)> verwerk)
        : alle(std::move(stukken)), werk(std::move(verwerk)) {
        for (auto& s : alle) vrij.push_back(s.get());
        draad = std::thread([this] { werkLus(); });
    }
    // Ends the worker after the chunks already handed on (an early return of
    // the caller: what the worker uses must outlive this object).
    ~StukPijplijn() { stop(); }
    StukPijplijn(const StukPijplijn&) = delete;
    StukPijplijn& operator=(const StukPijplijn&) = delete;

    // A chunk to fill; waits while none is free. Null once the worker failed.
    Stuk* neem() {
        std::unique_lock<std::mutex> slot(mutex);
        terug.wait(slot, [this] { return mislukt || !vrij.empty(); });
        if (mislukt) return nullptr;
        Stuk* s = vrij.back();
        vrij.pop_back();
        return s;
    }
    // Hands a filled chunk (from neem) to the worker.
    void geefDoor(Stuk* s) {
        {
            std::lock_guard<std::mutex> slot(mutex);
            wachtend.push_back(s);
        }
        heen.notify_one();
    }
    // Waits until every chunk handed on is done and ends the worker. True
    // when the work on every chunk succeeded; an exception of the work is
    // rethrown here (once).
    bool sluit() {
        stop();
        if (fout) std::rethrow_exception(std::exchange(fout, nullptr));
        return !mislukt;
    }

private:
    void stop() {
        {
            std::lock_guard<std::mutex> slot(mutex);
            klaar = true;
        }
        heen.notify_one();
        if (draad.joinable()) draad.join();
    }

    void werkLus() {
        for (;;) {
            Stuk* s = nullptr;
            {
                std::unique_lock<std::mutex> slot(mutex);
                heen.wait(slot, [this] { return klaar || !wachtend.empty(); });
                if (wachtend.empty()) return;  // klaar and nothing left
                s = wachtend.front();
                wachtend.pop_front();
                if (mislukt) {
                    vrij.push_back(s);
                    continue;
                }
            }
            bool gelukt = false;
            try {
                gelukt = werk(*s);
            } catch (...) {
                std::lock_guard<std::mutex> slot(mutex);
                fout = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> slot(mutex);
                if (!gelukt) mislukt = true;
                vrij.push_back(s);
            }
            terug.notify_one();
        }
    }

    std::vector<std::unique_ptr<Stuk>> alle;
    std::function<bool(Stuk&)> werk;
    std::mutex mutex;
    std::condition_variable heen;   // a chunk for the worker, or the end
    std::condition_variable terug;  // a chunk free again, or a failure
    std::vector<Stuk*> vrij;
    std::deque<Stuk*> wachtend;
    bool klaar = false;
    bool mislukt = false;
    std::exception_ptr fout;
    std::thread draad;
};
