// Reading a CSV file of 1,000,000 rows into the import dialog (the file
// read, decoded and parsed, the grid filled, the columns and the rows in
// view sized, the visible part painted) against a plain RFC 4180 splitter
// over the same file (read into memory, split into rows of std::string).
// Both sides run in the same iterations, each replacing what the previous
// iteration read; "verhouding" is Sorvek's time over the reference's.
// Needs a display: run it under xvfb-run. Every run works in a private
// temporary folder; the user's own settings are never read.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/filepicker.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_omgeving.h"
#include "desktop/h/desktopGrid.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A file as an export writes one: seven columns, text quoted with inner
// quotes doubled, a doubled quote in every tenth password.
std::string maakBestand(int rijen) {
    const std::string pad = std::string(std::getenv("HOME")) + "/import.csv";
    std::ofstream uit(pad, std::ios::binary);
    uit << "Label;Login;Primary password;Secondary password;URL;Remarks;Last modification date\n";
    for (int r = 1; r < rijen; ++r) {
        const std::string n = std::to_string(r);
        uit << "\"Account " << n << "\";\"user" << n << "@mail.test\";\"pw"
            << (r % 10 ? "-" : "\"\"") << n << "x!Q\";\"No data entered\";\"https://site" << n
            << ".test/login\";\"remark " << n << "\";2024-05-06\n";
    }
    return pad;
}

// The reference: the whole file into memory, then split by RFC 4180.
std::vector<std::vector<std::string>> leesGewoon(const std::string& pad) {
    std::string bytes;
    if (FILE* f = std::fopen(pad.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        const size_t gelezen = std::fread(&bytes[0], 1, bytes.size(), f);
        bytes.resize(gelezen);
        std::fclose(f);
    }
    std::vector<std::vector<std::string>> rijen;
    std::vector<std::string> rij;
    std::string veld;
    bool binnen = false;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (binnen) {
            if (c != '"') {
                veld += c;
            } else if (i + 1 < n && bytes[i + 1] == '"') {
                veld += '"';
                ++i;
            } else {
                binnen = false;
            }
        } else if (c == '"') {
            binnen = true;
        } else if (c == ';') {
            rij.push_back(std::move(veld));
            veld.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
            rij.push_back(std::move(veld));
            veld.clear();
            rijen.push_back(std::move(rij));
            rij.clear();
        } else {
            veld += c;
        }
    }
    if (!veld.empty() || !rij.empty()) {
        rij.push_back(std::move(veld));
        rijen.push_back(std::move(rij));
    }
    return rijen;
}

// 10 rows of 1,000 cells, each of 500 short lines or of the same bytes on
// one line: about 10 MB within every limit.
std::string maakLangeCellen(const std::string& pad, bool regels) {
    std::string cel = "\"";
    for (int i = 0; i < 500; ++i) cel += regels ? "a\n" : "a ";
    cel += "\"";
    std::string rij;
    for (int k = 0; k < 1000; ++k) rij += cel + (k < 999 ? ";" : "\n");
    std::ofstream uit(pad, std::ios::binary);
    for (int r = 0; r < 10; ++r) uit << rij;
    return pad;
}

// Reads the file through the import dialog (read, measure what is in view,
// paint) against the plain splitter over the same file, in the same run.
void leesDoorDialoog(benchmark::State& state, const std::string& pad) {
    auto* dialoog = new ImporteerCSVBestand(nullptr, nullptr, wxEmptyString);
    dialoog->SetSize(900, 600);
    dialoog->Show();
    dialoog->geefBestandKiezer()->SetPath(wxString::FromUTF8(pad));
    std::vector<std::vector<std::string>> gewoon;
    benchomgeving::Verhouding verhouding;
    for (auto _ : state) {
        verhouding.meetReferentie([&] {
            gewoon = leesGewoon(pad);
            benchmark::DoNotOptimize(gewoon.data());
        });
        verhouding.meetSorvek([&] {
            dialoog->leesCSVInGrid();
            dialoog->geefGrid()->Refresh();
            dialoog->geefGrid()->Update();
        });
    }
    verhouding.meld(state);
    state.counters["rijen"] = double(dialoog->geefGrid()->GetNumberRows());
    state.counters["gewoon_rijen"] = double(gewoon.size());
    dialoog->Destroy();
    std::remove(pad.c_str());
}

void LeesCSVInGrid(benchmark::State& state) {
    leesDoorDialoog(state, maakBestand(int(state.range(0))));
}

// A file within every limit whose cells are long: 10 rows of 1,000 cells,
// each of 500 short lines (0) or of the same bytes on one line (1), about
// 10 MB, through the dialog (read, measure what is in view, paint) against
// the plain splitter over the same file.
void LeesLangeCellen(benchmark::State& state) {
    const std::string pad =
        maakLangeCellen(std::string(std::getenv("HOME")) + "/lange_cellen.csv", state.range(0) == 0);
    leesDoorDialoog(state, pad);
}

// Repainting the view of the file of long cells (10 rows of 1,000 cells,
// each of 500 short lines) once it is read: every cell in view drawn by the
// grid's renderer, as a repaint draws it, against drawing the same visible
// text (each cell's measured beginning, line by line) plainly on the same
// window.
void HertekenLangeCellen(benchmark::State& state) {
    const std::string pad =
        maakLangeCellen(std::string(std::getenv("HOME")) + "/herteken.csv", true);
    auto* dialoog = new ImporteerCSVBestand(nullptr, nullptr, wxEmptyString);
    dialoog->SetSize(900, 600);
    dialoog->Show();
    dialoog->geefBestandKiezer()->SetPath(wxString::FromUTF8(pad));
    dialoog->leesCSVInGrid();
    wxGrid* grid = dialoog->geefGrid();
    // Every cell in view, with its place in the window.
    auto inBeeld = [grid](const std::function<void(int, int, const wxRect&)>& doe) {
        const wxSize venster = grid->GetGridWindow()->GetClientSize();
        int x0 = 0, y0 = 0;
        grid->CalcUnscrolledPosition(0, 0, &x0, &y0);
        for (int r = std::max(grid->YToRow(y0, true), 0); r < grid->GetNumberRows(); ++r) {
            if (grid->CellToRect(r, 0).GetTop() - y0 >= venster.y) break;
            for (int k = std::max(grid->XToCol(x0, true), 0); k < grid->GetNumberCols(); ++k) {
                wxRect vak = grid->CellToRect(r, k);
                vak.Offset(-x0, -y0);
                if (vak.GetLeft() >= venster.x) break;
                doe(r, k, vak);
            }
        }
    };
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetDefaultCellFont());
    benchomgeving::Verhouding verhouding;
    wxString begin;
    int cellen = 0;
    for (auto _ : state) {
        verhouding.meetReferentie([&] {
            inBeeld([&](int r, int k, const wxRect& vak) {
                DesktopGrid::geefCelBegin(*grid, r, k, begin);
                int y = vak.GetTop();
                for (const wxString& regel : wxSplit(begin, '\n', '\0')) {
                    dc.DrawText(regel, vak.GetLeft(), y);
                    y += dc.GetCharHeight();
                }
            });
        });
        verhouding.meetSorvek([&] {
            cellen = 0;
            inBeeld([&](int r, int k, const wxRect& vak) {
                wxGridCellAttr* attr = grid->GetOrCreateCellAttr(r, k);
                wxGridCellRenderer* weergave = grid->GetCellRenderer(r, k);
                weergave->Draw(*grid, *attr, dc, vak, r, k, false);
                weergave->DecRef();
                attr->DecRef();
                ++cellen;
            });
        });
    }
    verhouding.meld(state);
    state.counters["cellen"] = double(cellen);
    dialoog->Destroy();
    std::remove(pad.c_str());
}

// Hostile files through the dialog: 0 one value of 64 MiB, 1 one line of
// 500,000 fields (both refused), 2 1,000,000 empty lines, 3 1,000 rows of
// 1,000 fields (both read).
void LeesVijandigBestand(benchmark::State& state) {
    const std::string pad = std::string(std::getenv("HOME")) + "/vijandig.csv";
    {
        std::ofstream uit(pad, std::ios::binary);
        if (state.range(0) == 0) uit << "a;\"" << std::string(64u << 20, 'x') << "\"\n";
        if (state.range(0) == 1) uit << std::string(500000, ';') << "\n";
        if (state.range(0) == 2) uit << std::string(1000000, '\n');
        if (state.range(0) == 3)
            for (int r = 0; r < 1000; ++r) {
                for (int k = 0; k < 999; ++k) uit << "value " << k << ';';
                uit << "last\n";
            }
    }
    auto* dialoog = new ImporteerCSVBestand(nullptr, nullptr, wxEmptyString);
    dialoog->SetSize(900, 600);
    dialoog->Show();
    dialoog->geefBestandKiezer()->SetPath(wxString::FromUTF8(pad));
    for (auto _ : state) {
        dialoog->leesCSVInGrid();
        dialoog->geefGrid()->Refresh();
        dialoog->geefGrid()->Update();
    }
    state.counters["rijen"] = double(dialoog->geefGrid()->GetNumberRows());
    dialoog->Destroy();
    std::remove(pad.c_str());
}

}  // namespace

BENCHMARK(LeesCSVInGrid)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(LeesLangeCellen)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(HertekenLangeCellen)->Unit(benchmark::kMillisecond);
BENCHMARK(LeesVijandigBestand)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchomgeving::maakPriveOmgeving("/tmp/sorvek-bench-csv-XXXXXX");
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) return 3;
    if (!wxTheApp->CallOnInit()) return 3;
    static benchomgeving::StilleDialogen dialogen;
    SorvekDialogen::installeer(&dialogen);
    wxLog::EnableLogging(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SorvekDialogen::installeer(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
