/*
 * Takes an flock on one file and remembers success in slotGenomen, so later questions need no
 * system call. Create comes first; without its descriptor the questions answer false and the
 * takeover does nothing. While the lock is busy, neemOverNaVertrek can start a thread that polls
 * for it, and stopWachten must end that thread before the descriptor is closed.
 */
#include "desktop/platform/enkeleInstantie.h"

#include "desktop/platform/xdgMappen.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

EnkeleInstantieControle::~EnkeleInstantieControle() {
    stopWachten();
    if (bestand >= 0) ::close(bestand);  // releases the lock
}

bool EnkeleInstantieControle::Create(const wxString& naam, const wxString& map) {
    stopWachten();
    if (bestand >= 0) {
        ::close(bestand);
        bestand = -1;
        slotGenomen = false;
    }
    wxString veiligeNaam = naam;
    veiligeNaam.Replace("/", "_");
    const wxString folder = map.empty() ? SorvekPlatform::runtimeMap() : map;
    pad = folder + "/" + veiligeNaam;
    bestand = ::open(pad.fn_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (bestand < 0) return false;
    probeerSlot();
    return true;
}

bool EnkeleInstantieControle::probeerSlot() const {
    if (bestand < 0) return false;
    if (slotGenomen) return true;
    int rc;
    do {
        rc = ::flock(bestand, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) slotGenomen = true;
    return rc == 0;
}

bool EnkeleInstantieControle::IsAnotherRunning() const {
    if (bestand < 0) return false;  // no lock file: nobody counts as running
    return !probeerSlot();
}

void EnkeleInstantieControle::neemOverNaVertrek() {
    if (bestand < 0 || slotGenomen || wachter.joinable()) return;
    {
        std::lock_guard<std::mutex> slot(wachtSlot);
        stoppen = false;
    }
    wachter = std::thread([this] {
        std::unique_lock<std::mutex> slot(wachtSlot);
        // Tries about ten times a second; the wait gives up the mutex, so stopWachten can set
        // stoppen and cut the pause short.
        while (!stoppen && !probeerSlot())
            wachtSein.wait_for(slot, std::chrono::milliseconds(100));
    });
}

void EnkeleInstantieControle::stopWachten() {
    if (!wachter.joinable()) return;
    {
        // Set under the mutex, stoppen cannot change between the thread's test and its wait, where
        // the notification would be lost.
        std::lock_guard<std::mutex> slot(wachtSlot);
        stoppen = true;
    }
    wachtSein.notify_all();
    wachter.join();
}
