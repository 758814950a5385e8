// The log book viewer on a log book of 200,000 entries (years of use, or an
// import): opening it (the listing read, the choices filled, the lines in
// view built and painted) and one search key (the text changed, the pause
// over, the list refilled and painted), each against the plain query that
// gives the same rows, read to its end with every column as text (what a
// command-line client does); and opening it on a store of 5,000 accounts
// against opening it on one of 50. Both sides run in the same iterations;
// "verhouding" is Sorvek's time over the reference's. Needs a display: run
// it under xvfb-run. Every run works in a private temporary configuration
// and memory database; the user's own settings are never read.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/srchctrl.h>

#include <memory>

#include "bench/bench_omgeving.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/logboekLijst.h"
#include "toepassing/vensters/logboekWeergaveDialoog.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A memory database with 1,000 accounts (or as many as asked) and a log book
// of n entries: three in four about an account (collection, label and login
// shown), the rest plain; every fifth a change.
struct Logboek {
    explicit Logboek(int aantal, int accounts = 1000)
        : vorige(wxApp::GetInstance()), app(std::make_unique<Sorvek>()) {
        app->zetSecretStoreToegestaan(false);
        app->openGeconfigureerdeDB(wxEmptyString);
        app->startDatabase();
        benchomgeving::vulAccounts(*app, 1, accounts);
        app->startTransaktie();
        app->executeUpdate(wxString::Format(
            "with recursive r(i) as (select 1 union all select i+1 from r where i<%d) "
            "insert into LogBoekMeldingen (datumtijd,gebruiker,melding,verzameling,item) "
            "select datetime(1500000000+i*600,'unixepoch'),'user'||(i%%3),"
            "case when i%%5==0 then 'This account had the following fields changed: label, "
            "login, URL '||i else 'This account entry was created and added to the "
            "collection:[ The default collection,label '||i||',user]'||i end,"
            "case when i%%4==0 then -1 else 1 end,case when i%%4==0 then -1 else 1+i%%1000 end "
            "from r",
            aantal));
        app->commitTransaktie();
    }
    ~Logboek() {
        app.reset();
        wxApp::SetInstance(vorige);
    }
    wxAppConsole* vorige;
    wxLogNull stil;
    std::unique_ptr<Sorvek> app;
};

// The reference: the query read to its end, every column as text.
long leesGewoon(Sorvek& app, const wxString& sql) {
    wxSQLite3ResultSet rijen = app.ExecuteQuery(sql);
    long aantal = 0;
    while (rijen.NextRow()) {
        for (int k = 0; k < rijen.GetColumnCount(); ++k)
            benchmark::DoNotOptimize(rijen.GetString(k));
        ++aantal;
    }
    return aantal;
}

wxString zoekQuery(const wxString& tekst) {
    const wxString c = " like '%" + tekst + "%' escape '\\'";
    return "select distinct * from LogBoekZicht where verzameling" + c + " or gebruiker" + c +
           " or label" + c + " or login" + c + " or melding" + c + " order by datumtijd asc";
}

void toonLijst(LogboekWeergaveDialoog& dialoog) {
    wxWindow* lijst = wxWindow::FindWindowById(LogboekWeergaveDialoog::ID_LOGLIJST, &dialoog);
    lijst->Refresh();
    lijst->Update();
}

void OpenLogboek(benchmark::State& state) {
    Logboek lb(int(state.range(0)));
    benchomgeving::Verhouding verhouding;
    long gewoon = 0, getoond = 0;
    for (auto _ : state) {
        verhouding.meetReferentie([&] {
            gewoon =
                leesGewoon(*lb.app, "select distinct * from LogBoekZicht order by datumtijd asc");
        });
        verhouding.meetSorvek([&] {
            LogboekWeergaveDialoog dialoog(nullptr, lb.app.get());
            dialoog.SetSize(1000, 700);
            dialoog.Show();
            toonLijst(dialoog);
            getoond = dynamic_cast<LogboekLijst*>(
                          wxWindow::FindWindowById(LogboekWeergaveDialoog::ID_LOGLIJST, &dialoog))
                          ->GetItemCount();
        });
    }
    verhouding.meld(state);
    state.counters["rijen"] = double(getoond);
    state.counters["gewoon_rijen"] = double(gewoon);
}

// Opening the viewer on a store of many accounts (a label each, so the
// label filter offers them all) against the same viewer on a store of 50:
// both log books hold 1,000 entries. "verhouding" is the cost of the many
// accounts over that of the few; the filters' fill and first showing must
// not grow with the square of the accounts.
void OpenVeleAccounts(benchmark::State& state) {
    Logboek weinig(1000, 50);
    Logboek veel(1000, int(state.range(0)));
    benchomgeving::Verhouding verhouding;
    auto open = [](Sorvek& app) {
        LogboekWeergaveDialoog dialoog(nullptr, &app);
        dialoog.SetSize(1000, 700);
        dialoog.Show();
        dialoog.Update();
        toonLijst(dialoog);
    };
    for (auto _ : state) {
        verhouding.meetReferentie([&] { open(*weinig.app); });
        verhouding.meetSorvek([&] { open(*veel.app); });
    }
    verhouding.meld(state);
}

// One key in the search field, then the pause: the key starts the pause,
// its end refills the list. Two texts take turns, so every key changes it.
void ZoekToets(benchmark::State& state) {
    Logboek lb(int(state.range(0)));
    LogboekWeergaveDialoog dialoog(nullptr, lb.app.get());
    dialoog.SetSize(1000, 700);
    dialoog.Show();
    auto* veld = dynamic_cast<wxSearchCtrl*>(
        wxWindow::FindWindowById(LogboekWeergaveDialoog::ID_ZOEKVELD, &dialoog));
    auto* lijst = dynamic_cast<LogboekLijst*>(
        wxWindow::FindWindowById(LogboekWeergaveDialoog::ID_LOGLIJST, &dialoog));
    const wxString teksten[] = {"url 1", "url 12"};
    benchomgeving::Verhouding verhouding;
    long gewoon = 0, getoond = 0;
    int beurt = 0;
    wxTimer klok;
    for (auto _ : state) {
        const wxString tekst = teksten[beurt++ % 2];
        verhouding.meetReferentie([&] { gewoon = leesGewoon(*lb.app, zoekQuery(tekst)); });
        verhouding.meetSorvek([&] {
            veld->SetValue(tekst);  // the key: only the pause starts
            wxTimerEvent pauzeOver(klok);
            dialoog.OnZoekPauze(pauzeOver);
            toonLijst(dialoog);
            getoond = lijst->GetItemCount();
        });
    }
    verhouding.meld(state);
    state.counters["rijen"] = double(getoond);
    state.counters["gewoon_rijen"] = double(gewoon);
}

}  // namespace

BENCHMARK(OpenLogboek)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ZoekToets)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(OpenVeleAccounts)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    benchomgeving::maakPriveOmgeving("/tmp/sorvek-bench-logboek-XXXXXX");
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) return 3;
    if (!wxTheApp->CallOnInit()) return 3;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
