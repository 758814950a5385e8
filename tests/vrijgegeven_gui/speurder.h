// Looks for a known secret in the blocks of memory that go back to the heap.
//
// While a Speurder watches, every block that is freed is scanned for the
// secret, or for any `venster` consecutive characters of it (a text that
// grows leaves prefixes behind), as UTF-8 bytes and as UTF-16 and UTF-32
// units (wxString holds wchar_t here). A block that holds it is a hit.
//
// Under AddressSanitizer (the test build) the allocator's free hook sees
// every free, C and C++ alike, before the block goes; without it the global
// operator delete is replaced instead, so only C++ frees (std::string,
// std::wstring, wxString, vectors: the copies our code makes) are seen, and
// operator new fills every new block as the sanitizer's allocator does, so
// a reused block never shows the stale bytes of its earlier life.
//
// A hit counts against our program unless the toolkit's GUI code or its C
// libraries freed the block (the clipboard's transfer buffers, the grid
// measuring its cells, GLib and GTK): the first frame of the free's stack
// that is neither the hook, the C and C++ runtime nor the toolkit's base
// library (string growth and conversions done on the caller's behalf)
// decides. Those toolkit copies are only counted.
//
// The hook allocates nothing and does nothing while no Speurder watches.
// With SORVEK_SPEUR_STAPEL set in the environment each hit also prints the
// stack that freed it (sanitizer build only).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vrijtest {

struct Treffer {
    std::size_t grootte = 0;  // bytes of the freed block
    const char* vorm = "";    // "UTF-8", "UTF-16" or "UTF-32"
    std::string bron;         // the first frames that freed it
};

class Speurder {
public:
    explicit Speurder(const std::string& geheimUtf8, std::size_t venster = 8);
    ~Speurder();
    Speurder(const Speurder&) = delete;
    Speurder& operator=(const Speurder&) = delete;

    // Watches from here on.
    void start();
    // Stops watching; the blocks of our code that held the secret.
    std::vector<Treffer> stop();
    // Blocks the toolkit freed that held it (counted by stop()).
    int bibliotheekKopieen() const { return bibliotheek; }

    // What the hook sees in this build.
    static const char* bereik();

private:
    std::string geheim;
    std::size_t venster;
    int bibliotheek = 0;
    bool actief = false;
};

// Runs `werk` while a Speurder watches for `geheim`; the hits, one line
// each, for a test message (empty when none).
template <typename Werk>
std::string speur(const std::string& geheim, Werk&& werk, int* bibliotheek = nullptr);

std::string beschrijf(const std::vector<Treffer>& treffers);

template <typename Werk>
std::string speur(const std::string& geheim, Werk&& werk, int* bibliotheek) {
    Speurder s(geheim);
    s.start();
    werk();
    const std::vector<Treffer> t = s.stop();
    if (bibliotheek) *bibliotheek = s.bibliotheekKopieen();
    return beschrijf(t);
}

}  // namespace vrijtest
