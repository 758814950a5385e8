// Bulk secret work of 100 accounts on every core against the single-thread
// limit: the bare Botan derivations the operation cannot do without (three
// PBKDF2 derivations per encrypted block, read or written, with the real
// iteration counts, and the bcrypt runs it needs), timed one after the other
// on one thread in the same run. Per operation it prints
//   sorvek_ms   the operation as the program runs it (workers and database),
//   limiet_ms   the bare derivations on one thread,
//   kernen      the cores the workers use,
//   benutting   limiet_ms / (kernen x sorvek_ms): 1 is a perfect spread
//               over every core; the goal is at least 0.8,
//   kaal_parallel_ms  the same bare derivations spread over the cores by
//               plain threads: the best this machine gives,
//   benutting_kaal  limiet_ms / (kernen x kaal_parallel_ms): the machine's
//               own spread (below 1 when the cores share a clock or a host),
//   verhouding_kaal  sorvek_ms / kaal_parallel_ms: the pool's cost above it,
//   sorvek_cpu_ms  the processor time of the whole process during the
//               operation (all threads): near limiet_ms when the work is the
//               derivations alone, whatever else loads the machine.
// The clean-up and the CSV import belong to the main window; their store
// calls are run here in the window's order, without the dialogs and the
// list. Every run works in a private temporary configuration and memory
// databases; the user's own settings are never read.
#include <benchmark/benchmark.h>
#include <botan/auto_rng.h>
#include <botan/bcrypt.h>
#include <botan/block_cipher.h>
#include <botan/pwdhash.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_omgeving.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"

namespace {

const int aantalAccounts = 100;
const char* const meesterWachtwoord = "bench master password";

std::string map;

// Every dialog answers at once: the master password, the collection "Work",
// progress bars that never stop.
void zorgVoorOmgeving() {
    static benchomgeving::StilleDialogen dialogen(meesterWachtwoord);
    benchomgeving::zorgVoorOmgeving(&dialogen);
    map = std::getenv("HOME");
}

AccountRecord helder(int i) {
    const wxString n = wxString::Format("%03d", i);
    return AccountRecord("Work", "label " + n, "user" + n + "@example.org", "secret " + n,
                         "second " + n, "https://site" + n + ".example", "remark " + n, false,
                         wxDateTime(1, wxDateTime::Jan, 2020));
}

// A memory database unlocked with the master password, a fresh hash of it
// in the configuration and the database each time (a master-password
// change before left the configuration with another one).
struct Winkel : benchomgeving::Winkel {
    Winkel() : benchomgeving::Winkel(meesterWachtwoord) {}
    // The 100 accounts, encrypted once per run.
    void vul() {
        static const std::vector<AccountRecord> opgeslagen = [this] {
            std::vector<AccountRecord> a;
            for (int i = 0; i < aantalAccounts; ++i) a.push_back(helder(i));
            std::vector<int> uitkomsten;
            app->bewerkGeheimen(a, uitkomsten, Sorvek::versleutelStil, {});
            return a;
        }();
        app->startTransaktie();
        for (const AccountRecord& a : opgeslagen) app->voegToe(a, false);
        app->commitTransaktie();
    }
};

// The bare derivations of one encrypted block of the program's method
// ("Threefish-512", "EV-2"): cipher key, IV and MAC key, each by
// PBKDF2(SHA-256) over 16384 iterations of a label and the pass phrase.
void leidBlokAf(const std::string& wachtwoord) {
    // One set per thread: a derivation object keeps its MAC state.
    thread_local const auto cipher = Botan::BlockCipher::create_or_throw("Threefish-512");
    thread_local const auto familie = Botan::PasswordHashFamily::create_or_throw("PBKDF2(SHA-256)");
    thread_local const auto pbkdf = familie->from_iterations(16384);
    Botan::AutoSeeded_RNG rng;
    const auto zout = rng.random_vec(16);
    for (const auto& [label, lengte] : {std::pair<const char*, size_t>{"BLK", cipher->maximum_keylength()},
                                        {"IVL", cipher->block_size()},
                                        {"MAC", 16}}) {
        const std::string invoer = label + wachtwoord;
        std::vector<uint8_t> uit(lengte);
        pbkdf->derive_key(uit.data(), uit.size(), invoer.data(), invoer.size(), zout.data(),
                          zout.size());
        benchmark::DoNotOptimize(uit.data());
    }
}

// What an operation cannot do without, one derivation after the other.
struct Limiet {
    int blokken;         // blocks decrypted or encrypted
    int bcryptMaken;     // new master-password hashes
    int bcryptControle;  // master-password checks
};

// The hash the bare master-password checks check, made once before any
// timing.
const std::string& referentieHash() {
    static const std::string hash = [] {
        Botan::AutoSeeded_RNG rng;
        return Botan::generate_bcrypt(meesterWachtwoord, rng, 12, 'a');
    }();
    return hash;
}

double meetLimiet(const Limiet& limiet) {
    const std::string& hash = referentieHash();
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < limiet.blokken; ++i) leidBlokAf(meesterWachtwoord);
    Botan::AutoSeeded_RNG rng;
    for (int i = 0; i < limiet.bcryptMaken; ++i)
        benchmark::DoNotOptimize(Botan::generate_bcrypt(meesterWachtwoord, rng, 12, 'a'));
    for (int i = 0; i < limiet.bcryptControle; ++i)
        benchmark::DoNotOptimize(Botan::check_bcrypt(meesterWachtwoord, hash));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The same derivations spread by bare threads over the cores, one job
// (a block or a bcrypt run) at a time from a shared counter: what this
// machine gives at best in parallel, whatever the pool does.
double meetKaalParallel(const Limiet& limiet, unsigned kernen) {
    const std::string& hash = referentieHash();
    const int totaal = limiet.blokken + limiet.bcryptMaken + limiet.bcryptControle;
    std::atomic<int> volgende{0};
    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> draden;
    for (unsigned d = 0; d < kernen; ++d)
        draden.emplace_back([&] {
            Botan::AutoSeeded_RNG rng;
            for (int taak = volgende++; taak < totaal; taak = volgende++) {
                if (taak < limiet.blokken)
                    leidBlokAf(meesterWachtwoord);
                else if (taak < limiet.blokken + limiet.bcryptMaken)
                    benchmark::DoNotOptimize(Botan::generate_bcrypt(meesterWachtwoord, rng, 12, 'a'));
                else
                    benchmark::DoNotOptimize(Botan::check_bcrypt(meesterWachtwoord, hash));
            }
        });
    for (auto& d : draden) d.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Processor time of every thread of the process, in seconds.
double procesTijd() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the operation (after its untimed preparation) and its limit in every
// iteration and reports both.
template <class Voorbereid, class Werk>
void meet(benchmark::State& state, const Limiet& limiet, Voorbereid&& voorbereid, Werk&& werk) {
    zorgVoorOmgeving();
    const unsigned kernen = std::max(1u, std::thread::hardware_concurrency());
    double sorvek = 0, referentie = 0, kaalParallel = 0, cpu = 0;
    for (auto _ : state) {
        Winkel winkel;
        voorbereid(winkel);
        const double cpuBegin = procesTijd();
        const auto begin = std::chrono::steady_clock::now();
        werk(*winkel.app);
        cpu += procesTijd() - cpuBegin;
        const double tijd = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        sorvek += tijd;
        referentie += meetLimiet(limiet);
        kaalParallel += meetKaalParallel(limiet, kernen);
        state.SetIterationTime(tijd);
    }
    const double n = double(state.iterations());
    state.counters["sorvek_ms"] = sorvek / n * 1e3;
    state.counters["limiet_ms"] = referentie / n * 1e3;
    state.counters["kernen"] = kernen;
    state.counters["sorvek_cpu_ms"] = cpu / n * 1e3;
    state.counters["benutting"] = sorvek > 0 ? referentie / (kernen * sorvek) : 0;
    state.counters["kaal_parallel_ms"] = kaalParallel / n * 1e3;
    state.counters["benutting_kaal"] = kaalParallel > 0 ? referentie / (kernen * kaalParallel) : 0;
    state.counters["verhouding_kaal"] = kaalParallel > 0 ? sorvek / kaalParallel : 0;
}

void vul(Winkel& w) { w.vul(); }

wxFileName bestand(const char* naam) { return wxFileName(wxString::FromUTF8(map), naam); }

void VeranderMasterPassword(benchmark::State& state) {
    // Each account: its two blocks decrypted and encrypted again; one new hash.
    meet(state, {4 * aantalAccounts, 1, 0}, vul, [](Sorvek& app) {
        if (app.veranderMasterPassword("new bench master password") != 0) std::abort();
    });
}

void SchoonOp(benchmark::State& state) {
    // The clean-up's store work in the window's order: read, compact,
    // re-encrypt, replace as one change, log.
    meet(state, {4 * aantalAccounts, 0, 0}, vul, [](Sorvek& app) {
        AccountRecordArray alle = app.geefAlleAccounts();
        app.schoonDB();
        std::vector<AccountRecord> omgezet;
        for (size_t i = 0; i < alle.GetCount(); ++i) omgezet.push_back(alle[i]);
        std::vector<int> uitkomsten;
        app.herversleutelAlle(app.geefBotan(), app.geefBotan(), omgezet, uitkomsten, {});
        AccountRecordArray nieuw;
        for (const AccountRecord& a : omgezet) nieuw.Add(a);
        if (app.vervangAlle(alle, nieuw, true) != 0) std::abort();
        app.doeLogMelding("The current database has been cleaned up.", false);
    });
}

void ExporteerCSV(benchmark::State& state) {
    // The master password checked once; each account's two blocks decrypted.
    meet(state, {2 * aantalAccounts, 0, 1}, vul, [](Sorvek& app) {
        if (app.exporteerCSV(bestand("bulk.csv")) != 0) std::abort();
    });
}

void ExporteerDump(benchmark::State& state) {
    meet(state, {2 * aantalAccounts, 0, 1}, vul, [](Sorvek& app) {
        if (app.exporteerDump(bestand("bulk.dbsod")) != 0) std::abort();
    });
}

void ImporteerDump(benchmark::State& state) {
    // Each entry's two fields encrypted.
    meet(
        state, {2 * aantalAccounts, 0, 0},
        [](Winkel& w) {
            w.vul();
            if (w.app->exporteerDump(bestand("bron.dbsod")) != 0) std::abort();
        },
        [](Sorvek& app) {
            if (app.importeerDump(bestand("bron.dbsod")) != 0) std::abort();
            app.commitTransaktie();
        });
}

void ImporteerCSV(benchmark::State& state) {
    // The import dialog's last step: every accepted row encrypted on the
    // workers, then stored one by one in list order.
    meet(state, {2 * aantalAccounts, 0, 0}, [](Winkel&) {}, [](Sorvek& app) {
        std::vector<AccountRecord> accounts;
        for (int i = 0; i < aantalAccounts; ++i) accounts.push_back(helder(i));
        std::vector<int> uitkomsten;
        app.startTransaktie();
        app.bewerkGeheimen(accounts, uitkomsten, Sorvek::versleutelStil, {});
        for (const AccountRecord& a : accounts)
            if (app.voegToe(a, false) != 0) std::abort();
        app.commitTransaktie();
    });
}

}  // namespace

BENCHMARK(VeranderMasterPassword)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(SchoonOp)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ExporteerCSV)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ExporteerDump)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ImporteerDump)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ImporteerCSV)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
