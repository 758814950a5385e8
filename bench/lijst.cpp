// Reading a whole collection into account records against the same SQL
// through plain sqlite3 calls on the same connection (every column of every
// row read as text). Both sides run in the same iterations; "verhouding" is
// Sorvek's time over the reference's.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <memory>

#include "bench/bench_omgeving.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekSchema.h"

// After the wrapper, whose enumerations reuse names the C header defines.
#include <sqlite3.h>

namespace {

// The store with its connection's handle in reach of the reference.
class Winkel : public Sorvek {
public:
    sqlite3* handvat() { return static_cast<sqlite3*>(GetDatabaseHandle()); }
};

// The reference: the query the store asks for a whole collection, every
// column's text looked at.
size_t leesRuw(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    sqlite3_bind_text(s, 1, "Work", -1, SQLITE_STATIC);
    size_t bytes = 0;
    const int kolommen = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int k = 0; k < kolommen; ++k) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, k));
            bytes += size_t(sqlite3_column_bytes(s, k));
        }
    sqlite3_finalize(s);
    return bytes;
}

// Arguments: number of accounts in the collection; 0 to read into the array
// of the previous read (the window's refill), 1 into an empty array.
void LeesCollectie(benchmark::State& state) {
    benchomgeving::zorgVoorOmgeving();
    wxAppConsole* vorige = wxApp::GetInstance();
    {
        wxLogNull stil;
        auto app = std::make_unique<Winkel>();
        app->openGeconfigureerdeDB(wxEmptyString);
        app->startDatabase();
        app->voegToe(CollectionRecord("Work", "w"), true);
        benchomgeving::vulAccounts(*app, 2, int(state.range(0)));  // 2: "Work"
        sqlite3* db = app->handvat();
        const std::string sql =
            ("select * from " + zichtAccounts + " where verzameling==?").utf8_string();

        benchomgeving::Verhouding verhouding;
        const bool leeg = state.range(1) != 0;
        AccountRecordArray gevonden;
        size_t aantal = 0;
        for (auto _ : state) {
            verhouding.meetReferentie([&] { benchmark::DoNotOptimize(leesRuw(db, sql)); });
            if (leeg) {
                // A first read: the array holds nothing yet. Dropping the
                // records is the work of whoever replaces the list later.
                AccountRecordArray nieuw;
                verhouding.meetSorvek([&] {
                    app->zoekAccounts(0, "Work", "", false, 0, "", nieuw);
                    benchmark::DoNotOptimize(nieuw.GetCount());
                });
                aantal = nieuw.GetCount();
            } else {
                // A refill of the list already held, as the window's list
                // does after every change.
                verhouding.meetSorvek([&] {
                    app->zoekAccounts(0, "Work", "", false, 0, "", gevonden);
                    benchmark::DoNotOptimize(gevonden.GetCount());
                });
                aantal = gevonden.GetCount();
            }
        }
        verhouding.meld(state);
        state.counters["accounts"] = double(aantal);
    }
    wxApp::SetInstance(vorige);
}

}  // namespace

BENCHMARK(LeesCollectie)
    ->ArgNames({"accounts", "leeg"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);
