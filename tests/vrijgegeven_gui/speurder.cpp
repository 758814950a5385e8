#include "speurder.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SPEUR_MET_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPEUR_MET_SANITIZER 1
#endif
#endif

#ifdef SPEUR_MET_SANITIZER
// The allocator interface of the sanitizer runtime (not every compiler
// ships its header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                  std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
void __sanitizer_print_stack_trace();
std::size_t __asan_get_alloc_stack(void* addr, void** trace, std::size_t size, int* thread_id);
}
#endif

namespace vrijtest {
namespace {

// The secret in its three forms, with the offset of every character in
// each, in static storage: the hook reads them without allocating.
constexpr std::size_t maxTekens = 64;
constexpr int aantalVormen = 3;
const char* const vormNamen[aantalVormen] = {"UTF-8", "UTF-16", "UTF-32"};
struct Zoekbeeld {
    unsigned char bytes[aantalVormen][maxTekens * 4];
    std::size_t begin[aantalVormen][maxTekens + 1];
    std::size_t tekens = 0;
    std::size_t venster = 0;
    std::size_t kleinste = 0;  // the shortest window in bytes
};
Zoekbeeld beeld;

constexpr int maxBewaard = 256;
constexpr int stapelDiepte = 12;
constexpr int vrijDiepte = 24;
struct Bewaard {
    std::size_t grootte;
    int vorm;
    void* stapel[stapelDiepte];  // where it was allocated (sanitizer build)
    std::size_t diepte;
    void* vrij[vrijDiepte];  // where it was freed
    int vrijAantal;
    void* terug;  // the return address of the hook's entry point
};
Bewaard bewaard[maxBewaard];
std::atomic<int> aantalTreffers{0};
std::atomic<bool> kijkt{false};
bool toonStapel = false;
thread_local bool inHaak = false;

std::vector<char32_t> tekensVan(const std::string& s);

// The vorm in which the block holds a window of the secret, or -1.
int zoek(const void* data, std::size_t grootte) {
    if (grootte < beeld.kleinste) return -1;
    for (int v = 0; v < aantalVormen; ++v) {
        for (std::size_t i = 0; i + beeld.venster <= beeld.tekens; ++i) {
            const std::size_t van = beeld.begin[v][i];
            const std::size_t lengte = beeld.begin[v][i + beeld.venster] - van;
            if (memmem(data, grootte, beeld.bytes[v] + van, lengte)) return v;
        }
    }
    return -1;
}

// The stack of the free. backtrace() is called once before the watch
// begins, so its unwinder is loaded and it allocates nothing here.
__attribute__((noinline)) int neemStapel(void** doel, int diepte) {
    return backtrace(doel, diepte);
}

__attribute__((noinline)) void bekijk(const volatile void* p, std::size_t grootte, void* terug) {
    if (!p || inHaak || !kijkt.load(std::memory_order_acquire)) return;
    inHaak = true;
    const int vorm = zoek(const_cast<const void*>(p), grootte);
    if (vorm >= 0) {
        const int n = aantalTreffers.fetch_add(1);
        if (n < maxBewaard) {
            Bewaard& b = bewaard[n];
            b.grootte = grootte;
            b.vorm = vorm;
            b.diepte = 0;
#ifdef SPEUR_MET_SANITIZER
            int draad = 0;
            b.diepte = __asan_get_alloc_stack(const_cast<void*>(p), b.stapel, stapelDiepte, &draad);
            if (b.diepte > stapelDiepte) b.diepte = stapelDiepte;
#endif
            b.vrijAantal = neemStapel(b.vrij, vrijDiepte);
            b.terug = terug;
        }
#ifdef SPEUR_MET_SANITIZER
        if (toonStapel) {
            std::fprintf(stderr, "== freed block of %zu bytes holds the secret (%s), freed at:\n",
                         grootte, vormNamen[vorm]);
            __sanitizer_print_stack_trace();
        }
#endif
    }
    inHaak = false;
}

#ifdef SPEUR_MET_SANITIZER
void bijAllocatie(const volatile void*, std::size_t) {}
__attribute__((noinline)) void bijVrijgave(const volatile void* p) {
    if (!kijkt.load(std::memory_order_acquire) || inHaak) return;
    bekijk(p, __sanitizer_get_allocated_size(p), __builtin_return_address(0));
}
#endif

// The first frame of a free's stack below the hook: the one its entry
// point returns to.
int eersteFrame(const Bewaard& b) {
    for (int i = 0; i < b.vrijAantal; ++i)
        if (b.vrij[i] == b.terug) return i;
    return 0;
}

const char* moduleVan(const void* pc, const char** functie = nullptr) {
    Dl_info info;
    if (!dladdr(pc, &info) || !info.dli_fname) return "";
    if (functie) *functie = info.dli_sname;
    return info.dli_fname;
}

bool bevat(const char* tekst, const char* deel) { return std::strstr(tekst, deel) != nullptr; }

// The runtime and the toolkit's base library work on the caller's behalf
// (string growth, conversions, text streams): a block they free belongs to
// whoever called them.
bool isNamensBeller(const char* module) {
    static const char* const namen[] = {"libasan", "libubsan", "libclang_rt", "libstdc++",
                                        "libc.so", "libgcc_s", "libwx_baseu-"};
    for (const char* naam : namen)
        if (bevat(module, naam)) return true;
    return false;
}

// Whether a hit was freed by the toolkit's GUI code or its C libraries
// (the clipboard's transfer buffers, the grid measuring and drawing its
// cells, GLib and GTK) rather than by our program: the first frame of the
// free that is neither the hook nor the runtime nor the base library.
bool isToolkitKopie(const Bewaard& b) {
    static const char* const eigen = moduleVan(reinterpret_cast<const void*>(&tekensVan));
    for (int i = eersteFrame(b); i < b.vrijAantal; ++i) {
        const char* module = moduleVan(b.vrij[i]);
        if (isNamensBeller(module)) continue;
        return std::strcmp(module, eigen) != 0;
    }
    return false;
}

// Code points of UTF-8 text (the test's own, valid input).
std::vector<char32_t> tekensVan(const std::string& s) {
    std::vector<char32_t> uit;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t waarde = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            waarde = (waarde << 6) |
                     (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        uit.push_back(waarde);
        i += static_cast<std::size_t>(n);
    }
    return uit;
}

void voegToe(int vorm, std::size_t& lengte, std::uint32_t eenheid, int breedte) {
    for (int b = 0; b < breedte; ++b)
        beeld.bytes[vorm][lengte++] = static_cast<unsigned char>(eenheid >> (8 * b));
}

}  // namespace

Speurder::Speurder(const std::string& geheimUtf8, std::size_t venster_)
    : geheim(geheimUtf8), venster(venster_) {}

Speurder::~Speurder() {
    if (actief) stop();
}

void Speurder::start() {
    // The code points go before the watch begins (their vector holds the
    // secret too).
    std::vector<char32_t> tekens = tekensVan(geheim);
    if (tekens.empty() || tekens.size() > maxTekens) std::abort();
    beeld.tekens = tekens.size();
    beeld.venster = venster < tekens.size() ? venster : tekens.size();
    std::size_t lengte[aantalVormen] = {};
    for (std::size_t i = 0; i < tekens.size(); ++i) {
        for (int v = 0; v < aantalVormen; ++v) beeld.begin[v][i] = lengte[v];
        const char32_t c = tekens[i];
        // UTF-8
        if (c < 0x80) {
            voegToe(0, lengte[0], c, 1);
        } else if (c < 0x800) {
            voegToe(0, lengte[0], 0xC0 | (c >> 6), 1);
            voegToe(0, lengte[0], 0x80 | (c & 0x3F), 1);
        } else if (c < 0x10000) {
            voegToe(0, lengte[0], 0xE0 | (c >> 12), 1);
            voegToe(0, lengte[0], 0x80 | ((c >> 6) & 0x3F), 1);
            voegToe(0, lengte[0], 0x80 | (c & 0x3F), 1);
        } else {
            voegToe(0, lengte[0], 0xF0 | (c >> 18), 1);
            voegToe(0, lengte[0], 0x80 | ((c >> 12) & 0x3F), 1);
            voegToe(0, lengte[0], 0x80 | ((c >> 6) & 0x3F), 1);
            voegToe(0, lengte[0], 0x80 | (c & 0x3F), 1);
        }
        // UTF-16 and UTF-32, little-endian as the machine holds them
        if (c < 0x10000) {
            voegToe(1, lengte[1], c, 2);
        } else {
            voegToe(1, lengte[1], 0xD800 + ((c - 0x10000) >> 10), 2);
            voegToe(1, lengte[1], 0xDC00 + ((c - 0x10000) & 0x3FF), 2);
        }
        voegToe(2, lengte[2], c, 4);
    }
    for (int v = 0; v < aantalVormen; ++v) beeld.begin[v][tekens.size()] = lengte[v];
    std::fill(tekens.begin(), tekens.end(), U'\0');
    std::vector<char32_t>().swap(tekens);
    beeld.kleinste = beeld.begin[0][beeld.venster] - beeld.begin[0][0];
    for (int v = 0; v < aantalVormen; ++v)
        for (std::size_t i = 0; i + beeld.venster <= beeld.tekens; ++i)
            if (beeld.begin[v][i + beeld.venster] - beeld.begin[v][i] < beeld.kleinste)
                beeld.kleinste = beeld.begin[v][i + beeld.venster] - beeld.begin[v][i];

#ifdef SPEUR_MET_SANITIZER
    static const bool geinstalleerd =
        __sanitizer_install_malloc_and_free_hooks(bijAllocatie, bijVrijgave) != 0;
    if (!geinstalleerd) std::abort();
#endif
    toonStapel = std::getenv("SORVEK_SPEUR_STAPEL") != nullptr;
    void* proef[4];
    neemStapel(proef, 4);
    aantalTreffers = 0;
    actief = true;
    kijkt.store(true, std::memory_order_release);
}

std::vector<Treffer> Speurder::stop() {
    kijkt.store(false, std::memory_order_release);
    actief = false;
    bibliotheek = 0;
    std::vector<Treffer> uit;
    const int n = aantalTreffers.load();
    for (int i = 0; i < n; ++i) {
        Treffer t;
        if (i >= maxBewaard) {
            t.bron = " (not kept)";
            uit.push_back(t);
            continue;
        }
        const Bewaard& b = bewaard[i];
        if (isToolkitKopie(b)) {
            ++bibliotheek;
            continue;
        }
        t.grootte = b.grootte;
        t.vorm = vormNamen[b.vorm];
        // The first frames of our program that freed it (symbolized where
        // the module exports names; SORVEK_SPEUR_STAPEL prints whole stacks).
        int getoond = 0;
        for (int k = eersteFrame(b); k < b.vrijAantal && getoond < 4; ++k) {
            const char* functie = nullptr;
            const char* module = moduleVan(b.vrij[k], &functie);
            if (bevat(module, "libasan")) continue;
            Dl_info info;
            dladdr(b.vrij[k], &info);
            char regel[300];
            const char* kort = std::strrchr(module, '/');
            std::snprintf(
                regel, sizeof regel, " <- %s+%#lx%s%s", kort ? kort + 1 : module,
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(b.vrij[k]) -
                                           reinterpret_cast<std::uintptr_t>(info.dli_fbase)),
                functie ? " " : "", functie ? functie : "");
            t.bron += regel;
            ++getoond;
        }
        uit.push_back(t);
    }
    return uit;
}

const char* Speurder::bereik() {
#ifdef SPEUR_MET_SANITIZER
    return "every free (sanitizer hook)";
#else
    return "C++ deletes only (no sanitizer)";
#endif
}

std::string beschrijf(const std::vector<Treffer>& treffers) {
    std::string uit;
    for (const Treffer& t : treffers) {
        char regel[96];
        std::snprintf(regel, sizeof regel, "freed block of %zu bytes holds it (%s), freed",
                      t.grootte, t.vorm);
        uit += regel + t.bron + "\n";
    }
    return uit;
}

}  // namespace vrijtest

#ifndef SPEUR_MET_SANITIZER
namespace {
// Every new C++ block is filled before it is handed out, as the sanitizer's
// allocator does: a block then holds only what was written into it since,
// never the stale tail of an earlier life (a block the test itself freed
// unwiped and the allocator gave to a log message).
void* vulNieuw(void* p) {
    if (p) std::memset(p, 0xbe, malloc_usable_size(p));
    return p;
}
void* neemBlok(std::size_t n) { return vulNieuw(std::malloc(n ? n : 1)); }
void* neemBlok(std::size_t n, std::align_val_t a) {
    void* p = nullptr;
    const std::size_t uitlijning = std::max(static_cast<std::size_t>(a), sizeof(void*));
    if (posix_memalign(&p, uitlijning, n ? n : 1) != 0) return nullptr;
    return vulNieuw(p);
}
template <typename... A>
void* neemOfWerp(std::size_t n, A... a) {
    void* p = neemBlok(n, a...);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return neemOfWerp(n); }
void* operator new[](std::size_t n) { return neemOfWerp(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return neemBlok(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return neemBlok(n); }
void* operator new(std::size_t n, std::align_val_t a) { return neemOfWerp(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return neemOfWerp(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return neemBlok(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return neemBlok(n, a);
}

// Without the sanitizer, every C++ free passes here. The variants that
// take a size or nothrow end up in these in the standard library too, but
// are replaced as well so no path goes around them.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    vrijtest::bekijk(p, p ? malloc_usable_size(p) : 0, __builtin_return_address(0));
    std::free(p);
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    ::operator delete(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    ::operator delete(p);
}
#endif
