// The file splitter against the tools it should keep up with, both sides in
// the same run on the same 64 MiB file:
//   plain protect and restore  against copying the file (read and write,
//                              1 MiB at a time, like cat), once without and
//                              once with the flush to disk that every
//                              Sorvek output gets;
//   zlib protect               against `gzip -9` of the same file;
//   zlib restore               against `gunzip` of that gzip file;
//   zip protect and restore    Sorvek only.
// Each benchmark's time is the Sorvek side; the counters give the reference
// side (ref_ms, ref_sync_ms) and the ratios (ratio = Sorvek / reference).
// The second argument picks the data: 0 text-like (compresses about as well
// as ordinary documents), 1 pseudo-random bytes (barely compresses).
// max_rss_MiB is the process's peak resident memory so far: it stays far
// below the file size because the splitter streams.
//
// The files live in a fresh folder under $SORVEK_BENCH_MAP (default /tmp);
// on a tmpfs such as /dev/shm the figures leave the disk out and compare
// the work itself.
//
// The splitter's parameters are derived once, before any timing: the
// derivation is slow on purpose and not part of the file work.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "desktop/h/desktopVersnipperaar.h"

namespace {

// Restores are measured on intact files: the CRC mismatch question never
// comes up and would be answered No.
class BenchVersnipperaar : public DesktopVersnipperaar {
public:
    using DesktopVersnipperaar::DesktopVersnipperaar;

protected:
    bool vraagOpslaanOndanksCRCFout() override { return false; }
};

const size_t invoerGrootte = size_t(64) << 20;

double nu() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double maxRssMiB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

class Omgeving {
public:
    Omgeving() {
        const char* basis = std::getenv("SORVEK_BENCH_MAP");
        std::string sjabloon = std::string(basis && *basis ? basis : "/tmp") + "/sorvek-bench-XXXXXX";
        map = mkdtemp(sjabloon.data());
        maakTekst(map + "/tekst.dat");
        maakWillekeurig(map + "/willekeurig.dat");
        const VersnipperaarInstellingen instellingen("benchmark master password");
        versnipperaar.reset(new BenchVersnipperaar(nullptr, instellingen));
    }
    ~Omgeving() {
        versnipperaar.reset();
        std::string opruimen = "rm -rf '" + map + "'";
        if (std::system(opruimen.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", map.c_str());
    }
    std::string pad(const std::string& naam) const { return map + "/" + naam; }
    wxFileName bestand(const std::string& naam) const { return wxFileName(wxString::FromUTF8(pad(naam))); }
    static const char* invoerNaam(int soort) { return soort == 0 ? "tekst.dat" : "willekeurig.dat"; }
    DesktopVersnipperaar& splitter() { return *versnipperaar; }
    // The input gzip'ed beside it (the reference of a zlib restore), made at
    // its first use only.
    std::string gezipt(const std::string& invoer) {
        const std::string uit = invoer + ".gz";
        if (std::ifstream(uit).good()) return uit;
        const std::string opdracht = "gzip -9 -c '" + invoer + "' > '" + uit + "'";
        if (std::system(opdracht.c_str()) != 0) std::fprintf(stderr, "gzip failed\n");
        return uit;
    }

private:
    static void maakTekst(const std::string& pad) {
        static const char* const woorden[] = {"account", "password", "the", "of", "and", "database", "collection",
                                              "login", "remarks", "https://example.org/", "secret", "label", "a",
                                              "to", "in", "is", "file", "backup", "Sorvek", "user", "date", "with"};
        std::mt19937 gen(20240607);
        std::ofstream uit(pad, std::ios::binary);
        std::string tekst;
        size_t geschreven = 0;
        while (geschreven < invoerGrootte) {
            tekst.clear();
            while (tekst.size() < (1u << 20)) {
                const auto keuze = static_cast<unsigned>(gen() % 40);
                if (keuze < 22) {
                    tekst += woorden[keuze];
                } else if (keuze < 30) {
                    tekst += std::to_string(gen() % 100000);
                } else if (keuze < 34) {
                    tekst += static_cast<char>('A' + gen() % 26);
                    tekst += static_cast<char>('a' + gen() % 26);
                } else {
                    tekst += ".,;:\n-"[keuze - 34];
                }
                tekst += ' ';
            }
            const size_t stuk = std::min(tekst.size(), invoerGrootte - geschreven);
            uit.write(tekst.data(), std::streamsize(stuk));
            geschreven += stuk;
        }
    }
    static void maakWillekeurig(const std::string& pad) {
        std::mt19937_64 gen(7);
        std::ofstream uit(pad, std::ios::binary);
        std::vector<uint64_t> stuk((1u << 20) / 8);
        for (size_t geschreven = 0; geschreven < invoerGrootte; geschreven += stuk.size() * 8) {
            for (auto& w : stuk) w = gen();
            uit.write(reinterpret_cast<const char*>(stuk.data()), std::streamsize(stuk.size() * 8));
        }
    }

    wxInitializer wx;
    std::string map;
    std::unique_ptr<DesktopVersnipperaar> versnipperaar;
};

Omgeving& omgeving() {
    static Omgeving o;
    return o;
}

// Copies a file 1 MiB at a time, as cat does; with `opSchijf` the copy is
// flushed to disk before it is closed, as every Sorvek output is.
double kopieer(const std::string& van, const std::string& naar, bool opSchijf) {
    const double begin = nu();
    const int in = open(van.c_str(), O_RDONLY);
    const int uit = open(naar.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char> buffer(1 << 20);
    ssize_t gelezen;
    bool goed = in >= 0 && uit >= 0;
    while (goed && (gelezen = read(in, buffer.data(), buffer.size())) > 0)
        goed = write(uit, buffer.data(), size_t(gelezen)) == gelezen;
    if (opSchijf && goed) goed = fsync(uit) == 0;
    if (in >= 0) close(in);
    if (uit >= 0) close(uit);
    if (!goed) std::fprintf(stderr, "copy failed\n");
    return nu() - begin;
}

double opdracht(const std::string& tekst) {
    const double begin = nu();
    if (std::system(tekst.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", tekst.c_str());
    return nu() - begin;
}

const char* uitvoerNaam(int modus) { return modus == 2 ? "beschermd.zip" : "beschermd.bin"; }

void rapporteer(benchmark::State& state, double sorvek, double referentie, double referentieSync) {
    const double keer = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(invoerGrootte));
    if (referentie > 0) {
        state.counters["ref_ms"] = 1000 * referentie / keer;
        state.counters["ratio"] = sorvek / referentie;
    }
    if (referentieSync > 0) {
        state.counters["ref_sync_ms"] = 1000 * referentieSync / keer;
        state.counters["ratio_sync"] = sorvek / referentieSync;
    }
    state.counters["max_rss_MiB"] = maxRssMiB();
}

void BM_Beschermen(benchmark::State& state) {
    Omgeving& o = omgeving();
    const int modus = int(state.range(0));
    const std::string invoer = o.pad(Omgeving::invoerNaam(int(state.range(1))));
    wxLogNull stil;
    double sorvek = 0, referentie = 0, referentieSync = 0;
    for (auto _ : state) {
        const double begin = nu();
        if (o.splitter().versnipper(wxFileName(wxString::FromUTF8(invoer)), o.bestand("beschermd.bin"),
                                    wxFileName(), modus) != 0) {
            state.SkipWithError("protecting failed");
            break;
        }
        const double tijd = nu() - begin;
        state.SetIterationTime(tijd);
        sorvek += tijd;
        if (modus == 0) {
            referentie += kopieer(invoer, o.pad("kopie.dat"), false);
            referentieSync += kopieer(invoer, o.pad("kopie.dat"), true);
        } else if (modus == 1) {
            referentie += opdracht("gzip -9 -c '" + invoer + "' > '" + o.pad("kopie.gz") + "'");
        }
    }
    rapporteer(state, sorvek, referentie, referentieSync);
    std::ifstream uit(o.pad(uitvoerNaam(modus)), std::ios::binary | std::ios::ate);
    state.counters["output_MiB"] = double(uit.tellg()) / (1 << 20);
}

void BM_Herstellen(benchmark::State& state) {
    Omgeving& o = omgeving();
    const int modus = int(state.range(0));
    const std::string invoer = o.pad(Omgeving::invoerNaam(int(state.range(1))));
    wxLogNull stil;
    if (o.splitter().versnipper(wxFileName(wxString::FromUTF8(invoer)), o.bestand("beschermd.bin"), wxFileName(),
                                modus) != 0) {
        state.SkipWithError("protecting failed");
        return;
    }
    const std::string gezipt = modus == 1 ? o.gezipt(invoer) : std::string();
    double sorvek = 0, referentie = 0, referentieSync = 0;
    for (auto _ : state) {
        const double begin = nu();
        if (o.splitter().plakSamen(o.bestand("beschermd.bin"), wxFileName(), o.bestand("hersteld.dat"), modus) != 0) {
            state.SkipWithError("restoring failed");
            break;
        }
        const double tijd = nu() - begin;
        state.SetIterationTime(tijd);
        sorvek += tijd;
        if (modus == 0) {
            referentie += kopieer(invoer, o.pad("kopie.dat"), false);
            referentieSync += kopieer(invoer, o.pad("kopie.dat"), true);
        } else if (modus == 1) {
            referentie += opdracht("gunzip -c '" + gezipt + "' > '" + o.pad("kopie.dat") + "'");
        }
    }
    rapporteer(state, sorvek, referentie, referentieSync);
}

}  // namespace

BENCHMARK(BM_Beschermen)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"mode", "random"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Herstellen)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"mode", "random"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
