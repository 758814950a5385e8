// Reading a CSV file into the grid: the file's bytes in blocks, each step of
// the reading reported in its share of one progress bar, and the filling of
// the grid once the cells in view are measured.
#include "desktop/h/desktopGrid.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/geheimeGridTabel.h"
#include "desktop/h/gridMaten.h"
#include "desktop/platform/eigenDatabase.h"

using namespace GridMaten;

namespace {

// The steps of reading a file into the grid, each with its share of one
// progress bar over 10 × the file's bytes; a report never reaches the end.
class StapMelder {
public:
    enum Stap { lezen, voorbereiden, ontleden, meten, vullen };

    StapMelder(DesktopGrid::VoortgangMelder melder_, size_t bytes)
        : melder(std::move(melder_)), eenheid(std::max<size_t>(bytes, 1)) {}

    bool meldt() const { return static_cast<bool>(melder); }
    // `gedaan` (of `totaal`) in the step's own units: the file's bytes.
    size_t deelVan(size_t gedaan, size_t totaal) const {
        return totaal == 0
                   ? 0
                   : static_cast<size_t>(static_cast<double>(gedaan) / static_cast<double>(totaal) *
                                         static_cast<double>(eenheid));
    }
    // True to go on; false when the user stopped.
    bool meld(Stap stap, size_t gedaan) const {
        if (!melder) return true;
        static const size_t begin[] = {0, 1, 2, 8, 9};
        static const size_t gewicht[] = {1, 1, 6, 1, 1};
        const size_t totaal = 10 * eenheid;
        // A step never reports the start of the next one.
        const size_t waarde = begin[stap] * eenheid + std::min(gedaan, eenheid - 1) * gewicht[stap];
        return melder(std::min(waarde, totaal - 1), totaal);
    }

private:
    DesktopGrid::VoortgangMelder melder;
    size_t eenheid;
};

// Reads the file in blocks into `doel`, reporting the bytes read before the
// first block and after every progress step. 0 read; 1 stopped by `melder`;
// 2 the file cannot be read; 3 it grew beyond the file limit while read.
int leesInStukken(const char* pad, GeheimeBytes& doel, const std::function<bool(size_t)>& melder) {
    doel.wis();
    const int fd = ::open(pad, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 2;
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<size_t>(info.st_size) <= DesktopGrid::geefGrenzen().bestandBytes)
        doel.bytes().reserve(static_cast<size_t>(info.st_size));
    const size_t stap = std::max<size_t>(DesktopGrid::geefGrenzen().voortgangStap, 1);
    char blok[65536];
    int uitkomst = 0;
    size_t volgendeMelding = 0;
    for (;;) {
        const size_t gedaan = doel.bytes().size();
        if (gedaan >= volgendeMelding) {
            if (!melder(gedaan)) {
                uitkomst = 1;
                break;
            }
            volgendeMelding = gedaan + stap;
        }
        const ssize_t n = ::read(fd, blok, std::min(sizeof blok, volgendeMelding - gedaan));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            uitkomst = n == 0 ? 0 : 2;
            break;
        }
        if (gedaan + static_cast<size_t>(n) > DesktopGrid::geefGrenzen().bestandBytes) {
            uitkomst = 3;
            break;
        }
        doel.voegToe(blok, static_cast<size_t>(n));
    }
    Geheim::wisBytes(blok, sizeof blok);
    ::close(fd);
    if (uitkomst != 0) doel.wis();
    return uitkomst;
}

}  // namespace

int DesktopGrid::importeerCSVBestandInGrid(const wxFileName& bestand, int scheidingIndex,
                                           wxGrid* grid, const VoortgangMelder& voortgang,
                                           const std::function<bool()>& vullenBegint) {
    // Reading the open database would close a descriptor of it, and with it
    // SQLite's locks (see eigenDatabase.h).
    if (EigenDatabase::weiger(bestand.GetFullPath())) return 2;
    // The file holds clear passwords: its bytes stay in a wiped holder.
    CSVInhoud inhoud;
    const wxULongLong grootte = bestand.GetSize();
    const bool teGroot =
        grootte != wxInvalidSize && grootte > wxULongLong(geefGrenzen().bestandBytes);
    // A large file reports every step from its start, each in its part of
    // one bar, and never the bar's end: the progress dialog hides itself at
    // its maximum, and with it its Cancel.
    const size_t bestandBytes =
        grootte == wxInvalidSize || teGroot ? 0 : static_cast<size_t>(grootte.GetValue());
    const StapMelder stappen(
        bestandBytes >= geefGrenzen().voortgangStap ? voortgang : VoortgangMelder(), bestandBytes);
    if (teGroot) {
        // Not read at all: the limit bounds the memory of a reading.
        inhoud.weigering = Weigering::bestandTeGroot;
    } else {
        GeheimeBytes bytes;
        const int gelezen =
            leesInStukken(bestand.GetFullPath().fn_str().data(), bytes,
                          [&](size_t gedaan) { return stappen.meld(StapMelder::lezen, gedaan); });
        if (gelezen == 1) return 1;
        if (gelezen == 2) {
            wxLogError("%s",
                       _("Unable to open the file on path") + "\n" +
                           DesktopFunkties::tussenAanhalingstekens(bestand.GetFullPath(), true));
            return 2;
        }
        if (gelezen == 3) {
            inhoud.weigering = Weigering::bestandTeGroot;
        } else {
            const auto deel = [&](StapMelder::Stap stap) {
                return [&stappen, stap](size_t gedaan, size_t totaal) {
                    return stappen.meld(stap, stappen.deelVan(gedaan, totaal));
                };
            };
            inhoud = leesCSVBytes(bytes.bytes().data(), bytes.bytes().size(), scheidingIndex,
                                  deel(StapMelder::ontleden), deel(StapMelder::voorbereiden));
        }
    }
    if (inhoud.weigering == Weigering::afgebroken) return 1;
    if (inhoud.weigering != Weigering::geen) {
        wxLogError("%s", geefWeigeringTekst(inhoud));
        return 1;
    }

    const size_t rijen = inhoud.aantalRijen();
    const int rijenNa = std::max(grid->GetNumberRows(), static_cast<int>(rijen));
    const int kolommenNa = std::max(grid->GetNumberCols(), static_cast<int>(inhoud.meesteVelden()));
    // The cells that will be in view are measured before the grid changes,
    // so that a Cancel in this step, too, leaves the grid as it was. A file
    // that reported its reading reports this step as well.
    auto maten = std::make_unique<Maten>();
    zetBeeld(grid, *maten);
    std::function<bool(int)> melder;
    if (stappen.meldt())
        melder = [&stappen](int gemeten) {
            const auto gedaan = static_cast<size_t>(std::clamp(gemeten, 0, 999));
            return stappen.meld(StapMelder::meten, stappen.deelVan(gedaan, 1000));
        };
    const CelBron bron = [&inhoud](int rij, int kolom, wxString& doel) {
        inhoud.veldBegin(static_cast<size_t>(rij), static_cast<size_t>(kolom), maatBegin, doel);
    };
    if (!meetBeeld(grid, *maten, rijenNa, kolommenNa, bron, melder)) return 1;
    // The last point where a Cancel leaves the grid as it was: from here
    // the grid takes the rows whole (nothing is copied) and is sized.
    if (!stappen.meld(StapMelder::vullen, 0)) return 1;
    // Filling the grid cannot be stopped half-way: the caller takes its
    // Cancel away here, so that no Cancel is pressed in vain.
    if (stappen.meldt() && vullenBegint && !vullenBegint()) return 1;

    const std::vector<size_t> onafgesloten = inhoud.onafgeslotenRijen;
    grid->BeginBatch();
    grid->ClearGrid();
    if (kolommenNa > grid->GetNumberCols()) grid->AppendCols(kolommenNa - grid->GetNumberCols());
    if (rijenNa > grid->GetNumberRows()) grid->AppendRows(rijenNa - grid->GetNumberRows());
    if (auto* tabel = dynamic_cast<GeheimeGridTabel*>(grid->GetTable())) {
        // The table takes the rows as they are: no cell is copied.
        tabel->neemInhoud(std::move(inhoud));
    } else {
        for (size_t r = 0; r < rijen; ++r)
            for (size_t k = 0; k < inhoud.aantalVelden(r); ++k) {
                GeheimeTekst cel(inhoud.veldTekst(r, k));
                grid->SetCellValue(static_cast<int>(r), static_cast<int>(k), cel.tekst());
            }
    }
    grid->EndBatch();

    for (size_t r : onafgesloten)
        wxLogWarning("%s", wxString::Format(_("A quoted value in row %d is never closed: it runs to "
                                              "the end of the file."),
                                            static_cast<int>(r) + 1) +
                               "\n" + _("Please check that row before importing it."));

    pasToe(grid, *maten, true);
    grid->SetClientObject(maten.release());
    return 0;
}
