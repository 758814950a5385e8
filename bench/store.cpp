// The password store: adding accounts one user action at a time, searching
// large account tables in stored form (no decryption), and changing the
// master password of 100 accounts. Every run works in a private temporary
// configuration and memory database; the user's own settings are never read.
#include <benchmark/benchmark.h>

#include "bench/bench_omgeving.h"
#include "toepassing/sorvek.h"

namespace {

using benchomgeving::Winkel;

// No progress dialog: the figures are the store's own work.
void zorgVoorOmgeving() {
    static benchomgeving::StilleDialogen dialogen;
    benchomgeving::zorgVoorOmgeving(&dialogen);
}

AccountRecord account(int i) {
    const wxString n = wxString::Format("%06d", i);
    // Stored-form stand-ins for encrypted blocks: the store copies them as they are.
    return AccountRecord("Work", "label " + n, "user" + n + "@example.org",
                         "Threefish-512\n" + n + "\n", "Threefish-512\n2-" + n + "\n",
                         "https://site" + n + ".example", "remark " + n, false,
                         wxDateTime(1, wxDateTime::Jan, 2020));
}

void VoegToe1000(benchmark::State& state) {
    zorgVoorOmgeving();
    for (auto _ : state) {
        state.PauseTiming();
        Winkel winkel;
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) winkel.app->voegToe(account(i), true);
        winkel.app->commitTransaktie();
    }
}

// Argument: number of accounts. A LIKE search over all four columns that
// finds 1 in 1000 accounts, sorted by label.
void Zoek(benchmark::State& state) {
    zorgVoorOmgeving();
    Winkel winkel;
    benchomgeving::vulAccounts(*winkel.app, 2, int(state.range(0)));  // 2: "Work"
    AccountRecordArray gevonden;
    for (auto _ : state) {
        winkel.app->zoekAccounts(4, "Work", "999", false, 1, "label", gevonden);
        benchmark::DoNotOptimize(gevonden.GetCount());
    }
    state.counters["gevonden"] = double(gevonden.GetCount());
}

// Argument: number of accounts. The whole collection, unsorted (the list's
// first fill).
void ZoekAlles(benchmark::State& state) {
    zorgVoorOmgeving();
    Winkel winkel;
    benchomgeving::vulAccounts(*winkel.app, 2, int(state.range(0)));  // 2: "Work"
    AccountRecordArray gevonden;
    for (auto _ : state) {
        winkel.app->zoekAccounts(0, "Work", "", false, 0, "", gevonden);
        benchmark::DoNotOptimize(gevonden.GetCount());
    }
}

void VeranderMasterPassword100(benchmark::State& state) {
    zorgVoorOmgeving();
    Winkel winkel;
    Sorvek& app = *winkel.app;
    app.geefBotan().zetWachtwoord("oud wachtwoord");
    for (int i = 0; i < 100; ++i) {
        AccountRecord a = account(i);
        a.zetSleutelveld(0, "secret " + a.label);
        a.zetSleutelveld(1, "second " + a.label);
        app.versleutel(a);
        app.voegToe(a, true);
    }
    int ronde = 0;
    for (auto _ : state) {
        app.veranderMasterPassword(wxString::Format("nieuw wachtwoord %d", ++ronde));
        app.commitTransaktie();
    }
}

}  // namespace

BENCHMARK(VoegToe1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Zoek)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoekAlles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(VeranderMasterPassword100)->Unit(benchmark::kMillisecond)->Iterations(1);
