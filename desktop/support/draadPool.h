// A small pool of worker threads for independent pieces of work, such as the
// key derivations of many accounts. The calling thread hands out the pieces,
// keeps a progress callback running while the workers compute, and gets
// every result back in input order, so the outcome does not depend on how
// the pieces were spread over the threads.
#pragma once

#include <cstddef>
#include <functional>

class DraadPool {
public:
    // aantalDraden 0: one worker per core the system reports (at least 1).
    explicit DraadPool(unsigned aantalDraden = 0);

    unsigned geefAantalDraden() const { return aantalDraden; }

    // Runs werk(index, draad) for every index in [0, aantal), draad being the
    // number (0 .. geefAantalDraden() - 1) of the worker running it, so a
    // caller can keep one set of objects per worker. Meanwhile the calling
    // thread calls voortgang(klaar) with the number of finished pieces, at
    // least every interval milliseconds and once at the end; when it returns
    // false no further piece starts (running pieces finish). An exception of
    // a piece stops the handing out too and is rethrown here once every
    // worker has ended. True when every piece ran.
    bool voerUit(size_t aantal, const std::function<void(size_t index, unsigned draad)>& werk,
                 const std::function<bool(size_t klaar)>& voortgang = {}, int interval = 50);

private:
    unsigned aantalDraden;
};
