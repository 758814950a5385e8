// The file splitter's restore in all three modes (plain, zlib, zip) through
// its public API on any file, and the round trip: a protected file restores
// to exactly the input.
//
// First byte: mode = byte % 3; bit 7 set: protect the rest, then restore it;
// otherwise restore the rest as it is.
#include <wx/filename.h>

#include "desktop/h/desktopVersnipperaar.h"
#include "fuzz_hulp.h"

namespace {

class StilleVersnipperaar : public DesktopVersnipperaar {
public:
    StilleVersnipperaar() : DesktopVersnipperaar(nullptr, "fuzz-meester") {}

protected:
    bool vraagOpslaanOndanksCRCFout() override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t lengte) {
    fuzzhulp::start();
    if (lengte < 1) return 0;
    static StilleVersnipperaar* versnipperaar = new StilleVersnipperaar;
    const int modus = data[0] % 3;
    const bool rondreis = (data[0] & 0x80) != 0;
    const wxFileName invoer(wxString::FromUTF8(fuzzhulp::map() + "/invoer"));
    const wxFileName beschermd(wxString::FromUTF8(fuzzhulp::map() + "/beschermd"));
    const wxFileName hersteld(wxString::FromUTF8(fuzzhulp::map() + "/hersteld"));
    const wxFileName geenCrc;
    wxRemoveFile(beschermd.GetFullPath());
    wxRemoveFile(hersteld.GetFullPath());
    if (!fuzzhulp::schrijf(invoer.GetFullPath(), data + 1, lengte - 1)) return 0;

    if (!rondreis) {
        const int uitkomst = versnipperaar->plakSamen(invoer, geenCrc, hersteld, modus);
        // Arbitrary bytes are not the output of this splitter: only a
        // checked restore may leave a file.
        if (uitkomst != 0) FUZZ_EIS(!hersteld.FileExists(), "a failed restore left its output");
        return 0;
    }
    const int beschermen = versnipperaar->versnipper(invoer, beschermd, geenCrc, modus);
    if (lengte - 1 == 0) {
        FUZZ_EIS(beschermen == 5, "an empty input was protected");
        return 0;
    }
    FUZZ_EIS(beschermen == 0, "protecting failed");
    FUZZ_EIS(versnipperaar->plakSamen(beschermd, geenCrc, hersteld, modus) == 0, "own output not restored");
    FUZZ_EIS(sorvektest::leesHeelBestand(hersteld.GetFullPath().ToStdString(wxConvFile)) == std::string(reinterpret_cast<const char*>(data + 1), lengte - 1),
             "restored file differs from the input");
    return 0;
}
