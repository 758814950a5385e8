// The main window's accounts list: refilling it with 10,000 and 100,000
// accounts, and one search keystroke at those sizes (the count query and the
// refill that follow each change of the search text). Needs a display: run
// it under xvfb-run. Every run works in a private temporary configuration
// and memory database; the user's own settings are never read.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

void maakOmgeving() {
    char sjabloon[] = "/tmp/sorvek-bench-venster-XXXXXX";
    const std::string map = mkdtemp(sjabloon);
    for (const char* sub : {"/config", "/system", "/home", "/runtime"})
        std::filesystem::create_directories(map + sub);
    setenv("XDG_CONFIG_HOME", (map + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (map + "/system").c_str(), 1);
    setenv("HOME", (map + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (map + "/runtime").c_str(), 1);
}

// An unlocked memory database with n accounts in stored form and the main
// window on it.
struct Venster {
    explicit Venster(int aantal) : vorige(wxApp::GetInstance()), app(std::make_unique<Sorvek>()) {
        app->zetSecretStoreToegestaan(false);
        app->openGeconfigureerdeDB(wxEmptyString);
        app->startDatabase();
        app->geefBotan().zetWachtwoord("bench wachtwoord");
        vul(aantal);
        venster = new BenchVenster;
        venster->start();
    }
    ~Venster() {
        delete venster;
        app.reset();
        wxApp::SetInstance(vorige);
    }
    void vul(int aantal) {
        app->startTransaktie();
        wxSQLite3Statement s = app->PrepareStatement(
            "insert into Accounts (verzameling,label,login,pwd,sleutelveld2,url,commentaar,datum) "
            "values (1,?,?,?,?,?,?,'2020-01-01')");
        for (int i = 0; i < aantal; ++i) {
            const wxString n = wxString::Format("%06d", i);
            s.Bind(1, "label " + n);
            s.Bind(2, "user" + n + "@example.org");
            s.Bind(3, "Threefish-512\n" + n + "\n");  // stand-ins for encrypted blocks
            s.Bind(4, "Threefish-512\n2-" + n + "\n");
            s.Bind(5, "https://site" + n + ".example");
            s.Bind(6, "remark " + n);
            s.ExecuteUpdate();
            s.Reset();
        }
        app->commitTransaktie();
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
    maakOmgeving();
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
