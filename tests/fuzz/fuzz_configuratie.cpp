// The configuration reader (BestandsConfiguratie) on any user file: every
// group and entry read without harm, and the round trip: what was read,
// written to a new file and read again, is the same.

#include <map>
#include <utility>

#include "desktop/platform/bestandsConfiguratie.h"
#include "fuzz_hulp.h"

namespace {

using Inhoud = std::map<std::pair<wxString, wxString>, wxString>;

void leesAlles(wxConfigBase& cfg, const wxString& groep, Inhoud& inhoud, int diepte) {
    if (diepte > 32) return;
    cfg.SetPath(groep.empty() ? wxString("/") : groep);
    wxString naam;
    long index = 0;
    for (bool meer = cfg.GetFirstEntry(naam, index); meer; meer = cfg.GetNextEntry(naam, index)) {
        wxString waarde;
        cfg.Read(naam, &waarde, wxString());
        inhoud[{cfg.GetPath(), naam}] = waarde;
    }
    std::vector<wxString> groepen;
    index = 0;
    for (bool meer = cfg.GetFirstGroup(naam, index); meer; meer = cfg.GetNextGroup(naam, index))
        groepen.push_back(cfg.GetPath() + "/" + naam);
    for (const wxString& g : groepen) leesAlles(cfg, g, inhoud, diepte + 1);
}

// The file may hold names that no program can write back: an empty name
// ("=x"), one with "/" (taken as a path when written) or one that begins
// with "!" (the toolkit's mark of an entry that cannot be changed: "!!a=1"
// is read as "!a", which a write refuses). The program never writes such
// names; its own saves keep them as they were read (the unit-test table
// ConfiguratieBestand.KeepsEveryEntryItReadsThroughASave).
bool schrijfbaar(const wxString& naam) {
    return !naam.empty() && naam.find('/') == wxString::npos && naam[0] != '!';
}

// Names match without regard to case, so a write of one of two names of a
// group that differ only in case ("c" and "!C", read as "C") finds the
// other: no program writes both into a new file. A save over the file keeps
// both lines (ConfiguratieBestand.KeepsEveryEntryItReadsThroughASave), so
// they leave the round trip; what stays is what a program can write.
void houdSchrijfbareOver(Inhoud& inhoud) {
    std::map<std::pair<wxString, wxString>, int> aantal;
    for (const auto& [sleutel, waarde] : inhoud)
        ++aantal[{sleutel.first.Lower(), sleutel.second.Lower()}];
    for (auto i = inhoud.begin(); i != inhoud.end();) {
        const bool enkel = aantal[{i->first.first.Lower(), i->first.second.Lower()}] == 1;
        i = schrijfbaar(i->first.second) && enkel ? std::next(i) : inhoud.erase(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t lengte) {
    fuzzhulp::start();
    const wxString bron = wxString::FromUTF8(fuzzhulp::map() + "/bron.conf");
    const wxString kopie = wxString::FromUTF8(fuzzhulp::map() + "/kopie.conf");
    if (!fuzzhulp::schrijf(bron, data, lengte)) return 0;
    wxRemoveFile(kopie);

    Inhoud gelezen;
    {
        BestandsConfiguratie cfg("Fuzz", "Velmora", bron, wxString(), wxCONFIG_USE_LOCAL_FILE);
        leesAlles(cfg, wxString(), gelezen, 0);
        cfg.DisableAutoSave();  // the input file stays as it was
    }
    {
        BestandsConfiguratie cfg("Fuzz", "Velmora", kopie, wxString(), wxCONFIG_USE_LOCAL_FILE);
        houdSchrijfbareOver(gelezen);
        for (const auto& [sleutel, waarde] : gelezen) {
            cfg.SetPath(sleutel.first);
            cfg.Write(sleutel.second, waarde);
        }
        FUZZ_EIS(cfg.Flush(), "copy not written");
    }
    Inhoud terug;
    {
        BestandsConfiguratie cfg("Fuzz", "Velmora", kopie, wxString(), wxCONFIG_USE_LOCAL_FILE);
        leesAlles(cfg, wxString(), terug, 0);
        cfg.DisableAutoSave();
    }
    FUZZ_EIS(terug == gelezen, "configuration read back differs");
    return 0;
}
