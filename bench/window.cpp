// The main window's accounts list: refilling it with 10,000 and 100,000
// accounts, and one search keystroke at those sizes (the count query and the
// refill that follow each change of the search text). Needs a display: run
// it under xvfb-run. Every run works in a private temporary configuration
// and memory database; the user's own settings are never read.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <memory>

#include "bench/bench_omgeving.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/sorvekVenster.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The window with its search text open to the benchmark.
struct BenchVenster : SorvekVenster {
    BenchVenster() : SorvekVenster(nullptr) {}
    using SorvekVenster::zoekTekst;
};

// An unlocked memory database with n accounts in stored form and the main
// window on it.
struct Venster {
    explicit Venster(int aantal) : vorige(wxApp::GetInstance()), app(std::make_unique<Sorvek>()) {
        app->zetSecretStoreToegestaan(false);
        app->openGeconfigureerdeDB(wxEmptyString);
        app->startDatabase();
        app->geefBotan().zetWachtwoord("bench wachtwoord");
        benchomgeving::vulAccounts(*app, 1, aantal);  // 1: the default collection
        venster = new BenchVenster;
        venster->start();
    }
    ~Venster() {
        delete venster;
        app.reset();
        wxApp::SetInstance(vorige);
    }
    wxAppConsole* vorige;
    wxLogNull stil;
    std::unique_ptr<Sorvek> app;
    BenchVenster* venster = nullptr;
};

void VulLijst(benchmark::State& state) {
    Venster v(int(state.range(0)));
    long rijen = 0;
    for (auto _ : state) rijen = v.venster->verversLijst();
    state.counters["rijen"] = double(rijen);
}

// One keystroke in the search box: does the text find anything, then the
// refill with the matching accounts ("label 0099" finds 100 of them).
void ZoekToets(benchmark::State& state) {
    Venster v(int(state.range(0)));
    const wxString tekst = "label 0099";
    long rijen = 0;
    for (auto _ : state) {
        if (v.app->heeftZoekResultaten(0, wxEmptyString, tekst, false)) {
            v.venster->zoekTekst = tekst;
            rijen = v.venster->verversLijst();
        }
    }
    state.counters["rijen"] = double(rijen);
}

}  // namespace

BENCHMARK(VulLijst)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoekToets)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchomgeving::maakPriveOmgeving("/tmp/sorvek-bench-venster-XXXXXX");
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
