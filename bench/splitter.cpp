// Protecting and restoring a 64 MiB file with the file splitter, in each
// container (0 plain, 1 zlib, 2 zip archive). The figures include reading
// the input and writing the output to disk.
//
// The input is text-like: words, numbers and punctuation from a fixed
// pseudo-random sequence, so it compresses about as well as ordinary
// documents do. SORVEK_BENCH_INVOER may name a file: an existing one is
// measured instead (it is only read); a missing one receives the generated
// input and is kept, for comparing with other tools on the same bytes.
#include <benchmark/benchmark.h>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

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

class Omgeving {
public:
    Omgeving() {
        char sjabloon[] = "/tmp/sorvek-bench-XXXXXX";
        map = mkdtemp(sjabloon);
        const char* eigen = std::getenv("SORVEK_BENCH_INVOER");
        invoer = eigen && *eigen ? eigen : map + "/invoer.txt";
        if (access(invoer.c_str(), F_OK) != 0) maakInvoer();
        versnipperaar.reset(new BenchVersnipperaar(nullptr, "benchmark master password"));
    }
    ~Omgeving() {
        versnipperaar.reset();
        std::string opruimen = "rm -rf '" + map + "'";
        if (std::system(opruimen.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", map.c_str());
    }
    wxFileName pad(const std::string& naam) const { return wxFileName(wxString::FromUTF8(map + "/" + naam)); }
    wxFileName invoerPad() const { return wxFileName(wxString::FromUTF8(invoer)); }
    DesktopVersnipperaar& splitter() { return *versnipperaar; }
    uint64_t grootte() const {
        std::ifstream in(invoer, std::ios::binary | std::ios::ate);
        return uint64_t(in.tellg());
    }

private:
    void maakInvoer() {
        static const char* const woorden[] = {"account", "password", "the", "of", "and", "database", "collection",
                                              "login", "remarks", "https://example.org/", "secret", "label", "a",
                                              "to", "in", "is", "file", "backup", "Sorvek", "user", "date", "with"};
        std::mt19937 gen(20240607);
        std::string tekst;
        tekst.reserve(invoerGrootte + 64);
        while (tekst.size() < invoerGrootte) {
            const unsigned keuze = gen() % 40;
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
        tekst.resize(invoerGrootte);
        std::ofstream uit(invoer, std::ios::binary);
        uit.write(tekst.data(), std::streamsize(tekst.size()));
    }

    wxInitializer wx;
    std::string map;
    std::string invoer;
    std::unique_ptr<DesktopVersnipperaar> versnipperaar;
};

Omgeving& omgeving() {
    static Omgeving o;
    return o;
}

const char* uitvoerNaam(int modus) { return modus == 2 ? "beschermd.zip" : "beschermd.bin"; }

void BM_Beschermen(benchmark::State& state) {
    Omgeving& o = omgeving();
    const int modus = int(state.range(0));
    wxLogNull stil;
    for (auto _ : state) {
        if (o.splitter().versnipper(o.invoerPad(), o.pad("beschermd.bin"), wxFileName(), modus) != 0) {
            state.SkipWithError("protecting failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(o.grootte()));
    std::ifstream uit(o.pad(uitvoerNaam(modus)).GetFullPath().ToStdString(), std::ios::binary | std::ios::ate);
    state.counters["output_MiB"] = double(uit.tellg()) / (1 << 20);
}

void BM_Herstellen(benchmark::State& state) {
    Omgeving& o = omgeving();
    const int modus = int(state.range(0));
    wxLogNull stil;
    if (o.splitter().versnipper(o.invoerPad(), o.pad("beschermd.bin"), wxFileName(), modus) != 0) {
        state.SkipWithError("protecting failed");
        return;
    }
    for (auto _ : state) {
        if (o.splitter().plakSamen(o.pad("beschermd.bin"), wxFileName(), o.pad("hersteld.bin"), modus) != 0) {
            state.SkipWithError("restoring failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(o.grootte()));
}

}  // namespace

BENCHMARK(BM_Beschermen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Herstellen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
