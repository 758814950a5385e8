// Cost of one generated password in each mode, with the options the
// account dialog offers (all classes, lengths up to 20).
#include <benchmark/benchmark.h>

#include "passwordgenerator/wachtwoordGenerator.h"

namespace wg = WachtwoordGenerator;

static void BM_WillekeurigWachtwoord(benchmark::State& state) {
    wg::zetVastZaad(1);
    char buffer[21];
    const int klassen = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(wg::maakWillekeurigWachtwoord(buffer, 20, 20, klassen));
    }
}
BENCHMARK(BM_WillekeurigWachtwoord)->Arg(8)->Arg(15);

static void BM_UitspreekbaarWachtwoord(benchmark::State& state) {
    wg::zetVastZaad(1);
    char woord[21];
    char afgebroken[18 * 20];
    const int klassen = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(wg::maakUitspreekbaarWachtwoord(woord, afgebroken, 20, 20, klassen));
    }
}
BENCHMARK(BM_UitspreekbaarWachtwoord)->Arg(8)->Arg(15);

static void BM_Zaaien(benchmark::State& state) {
    for (auto _ : state) wg::zetZaad(1700000000u);
}
BENCHMARK(BM_Zaaien);
