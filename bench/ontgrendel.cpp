// The unlock of an open database against one bare bcrypt check of the same
// hash. The Sorvek side is what the main window's unlock runs of the store
// and below it: the typed password checked against the configuration's
// hash, the pass phrase set, the file splitter made from it and the
// database's hash compared with the pass phrase. The reference is
// Botan::check_bcrypt of the same password and hash text. Printed:
// sorvek_ms, referentie_ms and verhouding (their ratio; the goal is at most
// 1.1). A private temporary configuration and a file database; the user's
// own settings are never read.
#include <benchmark/benchmark.h>
#include <botan/bcrypt.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_omgeving.h"
#include "desktop/h/toolkitVersnipperaar.h"
#include "toepassing/sorvek.h"

namespace {

const char* const meesterWachtwoord = "bench master password";

void Ontgrendel(benchmark::State& state) {
    benchomgeving::maakPriveOmgeving("/tmp/sorvek-bench-XXXXXX");
    wxInitializer init;
    wxLogNull stil;
    wxAppConsole* vorige = wxApp::GetInstance();
    {
        auto app = std::make_unique<Sorvek>();
        // A database file of its own, its hash in the configuration and in
        // the database, as after the first use.
        const wxFileName bestand(wxString::FromUTF8(std::getenv("HOME")), "kluis.dbso");
        app->openGeconfigureerdeDB(wxEmptyString);
        if (app->startDatabase() != 0 || app->zetEersteMasterPassword(meesterWachtwoord) != 0) std::abort();
        app->commitTransaktie();
        if (app->backupDB(bestand) != 0) std::abort();
        app->sluitDB();
        if (app->openNieuwPad(bestand, false, wxEmptyString) != 0 || app->startDatabase() != 0) std::abort();
        DesktopBotan& botan = app->geefBotan();
        const std::string hash = botan.geefWachtwoordHash().ToStdString();

        benchomgeving::Verhouding verhouding;
        for (auto _ : state) {
            botan.wisWachtwoord();
            verhouding.meetSorvek([&] {
                if (botan.controleerWachtwoord(meesterWachtwoord) != 0) std::abort();
                botan.zetWachtwoord(meesterWachtwoord);
                ToolkitVersnipperaar versnipperaar(nullptr, meesterWachtwoord);
                if (app->controleerSleutelHash() != 0) std::abort();
                benchmark::DoNotOptimize(&versnipperaar);
            });
            verhouding.meetReferentie([&] {
                if (!Botan::check_bcrypt(meesterWachtwoord, hash)) std::abort();
            });
        }
        verhouding.meld(state);
        app.reset();
    }
    wxApp::SetInstance(vorige);
}

}  // namespace

BENCHMARK(Ontgrendel)->Unit(benchmark::kMillisecond)->Iterations(10);
