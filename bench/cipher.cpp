// One encryption and one decryption of a short field per method. The three
// key derivations of every block (8192 or 16384 PBKDF2 iterations each)
// dominate; the text length hardly matters.
#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>

#include "desktop/h/desktopBotan.h"

namespace {

void zorgVoorToolkit() {
    static wxInitializer init;
}

void Encrypt(benchmark::State& state) {
    zorgVoorToolkit();
    wxLogNull stil;
    DesktopBotan botan(nullptr, int(state.range(0)));
    botan.zetWachtwoord("een redelijk lang hoofdwachtwoord");
    for (auto _ : state) benchmark::DoNotOptimize(botan.Encrypt("mijn wachtwoord 123"));
}

void Decrypt(benchmark::State& state) {
    zorgVoorToolkit();
    wxLogNull stil;  // the first method's old-method warning
    DesktopBotan botan(nullptr, int(state.range(0)));
    botan.zetWachtwoord("een redelijk lang hoofdwachtwoord");
    const wxString blok = botan.Encrypt("mijn wachtwoord 123");
    for (auto _ : state) benchmark::DoNotOptimize(botan.Decrypt(blok));
}

}  // namespace

// Argument: version index (0 "EV-1" AES-256, 1 "EV-2" Threefish-512, 2 "EV-3" Camellia-256).
BENCHMARK(Encrypt)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Decrypt)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
