// The CSV reader (DesktopGrid::leesCSVBytes) on any bytes; the first byte
// picks the separator. Every reported unclosed row exists, every row has a
// field, and the rows read back unchanged when they are written the way the
// CSV export writes values (quoted, inner quotes doubled, ";" between).
#include "desktop/h/desktopGrid.h"
#include "fuzz_hulp.h"
#include "toepassing/accountUitwisseling.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t lengte) {
    if (lengte < 1) return 0;
    fuzzhulp::start();
    const DesktopGrid::CSVInhoud inhoud = DesktopGrid::leesCSVBytes(data + 1, lengte - 1, data[0] % 6);
    for (size_t rij : inhoud.onafgeslotenRijen)
        FUZZ_EIS(rij < inhoud.aantalRijen(), "unclosed row beyond the rows");
    const std::vector<std::vector<wxString>> rijen = inhoud.alsTeksten();
    wxString geschreven;
    for (const auto& rij : rijen) {
        FUZZ_EIS(!rij.empty(), "a row without a field");
        for (size_t i = 0; i < rij.size(); ++i) {
            if (i > 0) geschreven += ";";
            geschreven += uitwisseling::csvAanhalen(rij[i]);
        }
        geschreven += "\n";
    }
    const DesktopGrid::CSVInhoud terug = DesktopGrid::leesCSV(geschreven, ';');
    FUZZ_EIS(terug.onafgeslotenRijen.empty(), "written values left a quote open");
    FUZZ_EIS(terug.alsTeksten() == rijen,
             "rows written as the export writes them read back differently");
    return 0;
}
