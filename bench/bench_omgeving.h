// Shared by the benchmarks of the store and of the main window: a private
// temporary configuration, home and runtime folder (the user's own settings
// are never read), dialogs that answer at once, a started memory database,
// and a fast fill of the accounts table in stored form.
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"

namespace benchomgeving {

// Makes a fresh folder from sjabloon (ending in "XXXXXX") and points the
// XDG configuration folders, HOME and XDG_RUNTIME_DIR into it.
inline void maakPriveOmgeving(const char* sjabloon) {
    std::string naam = sjabloon;
    const std::string map = mkdtemp(naam.data());
    for (const char* sub : {"/config", "/system", "/home", "/runtime"})
        std::filesystem::create_directories(map + sub);
    setenv("XDG_CONFIG_HOME", (map + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (map + "/system").c_str(), 1);
    setenv("HOME", (map + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (map + "/runtime").c_str(), 1);
}

// The store's dialogs answered at once: progress bars that never stop, the
// collection "Work" for every choice, and the password question with
// `wachtwoord` (cancelled while it is empty).
class StilleDialogen : public SorvekDialogen {
    struct Niets : Voortgang {
        bool werkBij(int, const wxString&) override { return true; }
    };

public:
    explicit StilleDialogen(const wxString& wachtwoord_ = wxString()) : wachtwoord(wachtwoord_) {}
    int wachtwoordInvoer(wxWindow*, const wxString&, const wxString&, wxString& antwoord) override {
        if (wachtwoord.empty()) return wxID_CANCEL;
        antwoord = wachtwoord;
        return wxID_OK;
    }
    std::unique_ptr<Voortgang> voortgang(wxWindow*, const wxString&, const wxString&, int,
                                         int) override {
        return std::make_unique<Niets>();
    }
    int enkeleKeuze(wxWindow*, const wxString&, const wxString&, const wxArrayString& keuzes,
                    int& gekozen) override {
        gekozen = keuzes.Index("Work");
        return wxID_OK;
    }
    int meervoudigeKeuze(wxWindow*, const wxString&, const wxString&, const wxArrayString& keuzes,
                         wxArrayInt& gekozen) override {
        gekozen.assign(1, keuzes.Index("Work"));
        return wxID_OK;
    }

private:
    wxString wachtwoord;
};

// Once per program: the private folders, the toolkit without a display and,
// when given, the dialogs.
inline void zorgVoorOmgeving(SorvekDialogen* dialogen = nullptr) {
    static const bool klaar = [dialogen] {
        maakPriveOmgeving("/tmp/sorvek-bench-XXXXXX");
        static wxInitializer init;
        if (dialogen != nullptr) SorvekDialogen::installeer(dialogen);
        return init.IsOk();
    }();
    (void)klaar;
}

// A started memory database holding the collection "Work" (committed), with
// a fresh hash of meesterWachtwoord when one is given. The toolkit's
// application object is given back when it goes.
struct Winkel {
    explicit Winkel(const char* meesterWachtwoord = nullptr)
        : vorige(wxApp::GetInstance()), app(std::make_unique<Sorvek>()) {
        app->openGeconfigureerdeDB(wxEmptyString);
        app->startDatabase();
        if (meesterWachtwoord != nullptr) app->zetEersteMasterPassword(meesterWachtwoord);
        app->voegToe(CollectionRecord("Work", "w"), true);
        app->commitTransaktie();
    }
    ~Winkel() {
        app.reset();
        wxApp::SetInstance(vorige);
    }
    Winkel(const Winkel&) = delete;
    Winkel& operator=(const Winkel&) = delete;

    wxAppConsole* vorige;
    wxLogNull stil;
    std::unique_ptr<Sorvek> app;
};

// Inserts aantal accounts ("label 000000", ...) into the collection with the
// given id in one transaction, straight into the table: stand-ins for the
// encrypted blocks, no log book entries.
inline void vulAccounts(Sorvek& app, int verzamelingId, int aantal) {
    app.startTransaktie();
    wxSQLite3Statement s = app.PrepareStatement(
        "insert into Accounts (verzameling,label,login,pwd,sleutelveld2,url,commentaar,datum) "
        "values (?,?,?,?,?,?,?,'2020-01-01')");
    for (int i = 0; i < aantal; ++i) {
        const wxString n = wxString::Format("%06d", i);
        s.Bind(1, verzamelingId);
        s.Bind(2, "label " + n);
        s.Bind(3, "user" + n + "@example.org");
        s.Bind(4, "Threefish-512\n" + n + "\n");
        s.Bind(5, "Threefish-512\n2-" + n + "\n");
        s.Bind(6, "https://site" + n + ".example");
        s.Bind(7, "remark " + n);
        s.ExecuteUpdate();
        s.Reset();
    }
    app.commitTransaktie();
}

}  // namespace benchomgeving

#include <benchmark/benchmark.h>
#include <chrono>

namespace benchomgeving {

// Two sides of one figure measured in the same iterations: the Sorvek side
// and its reference (the bare library work it cannot do without). The
// counters show both in milliseconds per iteration and their ratio.
class Verhouding {
public:
    template <class F>
    void meetSorvek(F&& werk) { sorvek += meet(werk); }
    template <class F>
    void meetReferentie(F&& werk) { referentie += meet(werk); }
    void meld(benchmark::State& state) const {
        const double n = double(state.iterations());
        state.counters["sorvek_ms"] = sorvek / n * 1e3;
        state.counters["referentie_ms"] = referentie / n * 1e3;
        state.counters["verhouding"] = referentie > 0 ? sorvek / referentie : 0;
    }

private:
    template <class F>
    static double meet(F&& werk) {
        const auto begin = std::chrono::steady_clock::now();
        werk();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    double sorvek = 0, referentie = 0;
};

}  // namespace benchomgeving
