#include "desktop/h/desktopGrid.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/tekstDecodering.h"
#include "desktop/support/geheim.h"

namespace {

// Appends a copy of the field, growing the row without leaving copies.
void voegVeldToe(std::vector<wxString>& rij, const wxString& veld) {
    if (rij.size() == rij.capacity()) Geheim::maakRuimte(rij, 2 * rij.size() + 8);
    rij.push_back(veld);
}

// The scanner's state for the field being read.
class CSVLezer {
public:
    CSVLezer(const wxString& tekst_, wchar_t scheiding_)
        : tekst(tekst_), scheiding(scheiding_), metAanhaling(scheiding_ != L'"') {
        // Room for the longest possible value: the buffers never move, so
        // their one storage is wiped at the end.
        veld.reserve(tekst.length());
        sectie.reserve(tekst.length());
    }
    ~CSVLezer() {
        Geheim::wisTekst(veld);
        Geheim::wisTekst(sectie);
        Geheim::wisTeksten(rij);
    }
    CSVLezer(const CSVLezer&) = delete;
    CSVLezer& operator=(const CSVLezer&) = delete;

    DesktopGrid::CSVInhoud lees() {
        const size_t n = tekst.length();
        for (size_t i = 0; i < n; ++i) {
            const wchar_t c = tekst[i];
            const bool crlf = c == L'\r' && i + 1 < n && tekst[i + 1] == L'\n';
            if (inAanhaling) {
                if (c == L'"') {
                    if (i + 1 < n && tekst[i + 1] == L'"') {
                        sectie += L'"';
                        ++i;
                    } else {
                        sluitSectie();
                    }
                } else if (c == L'\r' || c == L'\n') {
                    sectie += L'\n';
                    sectieMetScheiding = true;
                    if (crlf) ++i;
                } else {
                    if (c == scheiding) sectieMetScheiding = true;
                    sectie += c;
                }
                continue;
            }
            if (metAanhaling && c == L'"') {
                inAanhaling = true;
                veldMetAanhaling = true;
                sectie.clear();
                sectieMetScheiding = false;
                sectieBeginRij = inhoud.rijen.size();
            } else if (c == scheiding) {
                eindigVeld();
            } else if (c == L'\r' || c == L'\n') {
                if (crlf) ++i;
                eindigRegel();
            } else if (!veldVast) {
                veld += c;
            }
        }
        if (inAanhaling) {
            // Never closed: the value ends with the file, without the file's
            // last line end.
            if (n > 0 && (tekst[n - 1] == L'\n' || tekst[n - 1] == L'\r') && !sectie.empty() &&
                sectie.Last() == L'\n')
                sectie.RemoveLast();
            sluitSectie();
            inhoud.onafgeslotenRijen.push_back(sectieBeginRij);
            eindigRegel();
        } else if (!rij.empty() || !veld.empty() || veldMetAanhaling) {
            // Something was read after the last line end: a separator, a
            // character or a quoted value leaves one of these behind.
            eindigRegel();
        }
        return std::move(inhoud);
    }

private:
    void sluitSectie() {
        inAanhaling = false;
        if (sectieMetScheiding) {
            veld = sectie;
            veldVast = true;
        } else if (!veldVast) {
            veld += sectie;
        }
    }

    void eindigVeld() {
        voegVeldToe(rij, veld);
        veld.clear();
        veldVast = false;
        veldMetAanhaling = false;
    }

    void eindigRegel() {
        // A separator at the end of a line opens no further field: after a
        // separator (the row holds fields only then) an empty, unquoted last
        // field is not added.
        if (rij.empty() || !veld.empty() || veldMetAanhaling) eindigVeld();
        inhoud.rijen.push_back(std::move(rij));
        rij.clear();
        veld.clear();
        veldVast = false;
        veldMetAanhaling = false;
    }

    const wxString& tekst;
    const wchar_t scheiding;
    const bool metAanhaling;
    DesktopGrid::CSVInhoud inhoud;
    std::vector<wxString> rij;
    wxString veld;
    wxString sectie;
    bool inAanhaling = false;
    bool sectieMetScheiding = false;
    bool veldVast = false;
    bool veldMetAanhaling = false;
    size_t sectieBeginRij = 0;
};

}  // namespace

wchar_t DesktopGrid::geefScheidingsteken(int index) {
    static const wchar_t tekens[] = {L';', L',', L' ', L'\t', L'"'};
    return index >= 0 && index < 5 ? tekens[index] : L';';
}

DesktopGrid::CSVInhoud::~CSVInhoud() {
    for (auto& rij : rijen)
        Geheim::wisTeksten(rij);
}

DesktopGrid::CSVInhoud DesktopGrid::leesCSV(const wxString& tekst, wchar_t scheiding) {
    return CSVLezer(tekst, scheiding).lees();
}

DesktopGrid::CSVInhoud DesktopGrid::leesCSVBytes(const void* data, size_t aantal,
                                                 int scheidingIndex) {
    GeheimeTekst tekst;
    DesktopFunkties::decodeerTekstBytes(data, aantal, tekst.tekst());
    return leesCSV(tekst.tekst(), geefScheidingsteken(scheidingIndex));
}

int DesktopGrid::importeerCSVBestandInGrid(const wxFileName& bestand, int scheidingIndex,
                                           wxGrid* grid) {
    // The file holds clear passwords: its bytes stay in a wiped holder.
    GeheimeBytes bytes;
    if (!Geheim::leesBestand(bestand.GetFullPath().fn_str().data(), bytes)) {
        wxLogError("%s", _("Unable to open the file on path") + "\n" +
                             DesktopFunkties::tussenAanhalingstekens(bestand.GetFullPath(), true));
        return 2;
    }
    const CSVInhoud inhoud = leesCSVBytes(bytes.bytes().data(), bytes.bytes().size(), scheidingIndex);
    bytes.wis();

    grid->ClearGrid();
    size_t kolommen = 0;
    for (const auto& rij : inhoud.rijen) kolommen = std::max(kolommen, rij.size());
    if (kolommen > static_cast<size_t>(grid->GetNumberCols()))
        grid->AppendCols(static_cast<int>(kolommen) - grid->GetNumberCols());
    if (inhoud.rijen.size() > static_cast<size_t>(grid->GetNumberRows()))
        grid->AppendRows(static_cast<int>(inhoud.rijen.size()) - grid->GetNumberRows());
    for (size_t r = 0; r < inhoud.rijen.size(); ++r)
        for (size_t k = 0; k < inhoud.rijen[r].size(); ++k)
            grid->SetCellValue(static_cast<int>(r), static_cast<int>(k), inhoud.rijen[r][k]);

    for (size_t r : inhoud.onafgeslotenRijen)
        wxLogWarning("%s", wxString::Format(_("A quoted value in row %d is never closed: it runs to "
                                              "the end of the file."),
                                            static_cast<int>(r) + 1) +
                               "\n" + _("Please check that row before importing it."));

    grid->AutoSizeColumns(true);
    grid->AutoSizeRows(true);
    return 0;
}
