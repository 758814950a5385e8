// The dump reader (uitwisseling::leesDumpBytes) on any bytes: sizes are
// never negative, and an entry that the export may write reads back as the
// same entry (written, read and written again gives the same text).
#include "fuzz_hulp.h"
#include "toepassing/accountUitwisseling.h"

namespace {

const wxDateTime datum(1, wxDateTime::Jan, 2020);

AccountRecord alsAccount(const wxArrayString& v) {
    AccountRecord account(v[0], v[1], v[2], v[3], v[4], v[5], v[6], false, datum);
    return account;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t lengte) {
    fuzzhulp::start();
    const std::vector<uitwisseling::DumpOnderdeel> delen = uitwisseling::leesDumpBytes(data, lengte);
    for (const auto& deel : delen) {
        if (deel.soort == uitwisseling::DumpOnderdeel::Grootte) FUZZ_EIS(deel.grootte >= 0, "negative size");
        if (deel.soort != uitwisseling::DumpOnderdeel::Ingave || !deel.isVolledig()) continue;
        const AccountRecord account = alsAccount(deel.velden);
        if (!uitwisseling::isDumpbaar(account)) continue;
        wxString ingave;
        uitwisseling::maakDumpIngave(account, account.verzameling, 1, datum, ingave);
        const std::vector<uitwisseling::DumpOnderdeel> terug = uitwisseling::leesDump(ingave);
        FUZZ_EIS(terug.size() == 1 && terug[0].isVolledig(), "a written entry does not read back whole");
        wxString opnieuw;
        uitwisseling::maakDumpIngave(alsAccount(terug[0].velden), terug[0].velden[0], 1, datum,
                                     opnieuw);
        FUZZ_EIS(opnieuw == ingave, "an entry reads back differently");
    }
    return 0;
}
