// Detects a second running copy of the program for one user: a lock file
// in the user's runtime folder, held with flock() by the running copy for as
// long as it lives. The lock is tied to the open file, so it disappears with
// a crashed process and is never inherited by a started child.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class EnkeleInstantieControle {
public:
    EnkeleInstantieControle() = default;
    ~EnkeleInstantieControle();
    EnkeleInstantieControle(const EnkeleInstantieControle&) = delete;
    EnkeleInstantieControle& operator=(const EnkeleInstantieControle&) = delete;

    // Opens the lock file <folder>/<name> (folder empty: the runtime folder)
    // and tries to take the lock. False when the file cannot be opened.
    bool Create(const wxString& naam, const wxString& map = wxString());
    bool isGemaakt() const { return bestand >= 0; }

    // True when another process holds the lock. Takes the lock when it is
    // free, so the first copy to ask becomes the running instance.
    bool IsAnotherRunning() const;

    // Whether this process holds the lock.
    bool heeftSlot() const { return slotGenomen.load(); }

    // Takes the lock over as soon as its holder lets go (the copy that
    // restarted this one ends shortly after starting it). Waits in the
    // background; returns at once.
    void neemOverNaVertrek();

    const wxString& geefPad() const { return pad; }

private:
    bool probeerSlot() const;
    void stopWachten();

    wxString pad;
    int bestand = -1;
    mutable std::atomic<bool> slotGenomen{false};
    std::thread wachter;
    std::mutex wachtSlot;
    std::condition_variable wachtSein;
    bool stoppen = false;
};
