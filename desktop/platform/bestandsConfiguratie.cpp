#include "desktop/platform/bestandsConfiguratie.h"

#include "desktop/platform/privaatBestandSchrijver.h"
#include "desktop/platform/xdgMappen.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "desktop/platform/volledigSchrijven.h"

namespace {

wxString relatiefPad(const wxString& applicatie, const wxString& leverancier) {
    wxString pad = leverancier.empty() ? wxString() : leverancier + "/";
    return pad + applicatie + ".conf";
}

wxString kiesGebruikersBestand(const wxString& lokaleNaam, const wxString& applicatie,
                               const wxString& leverancier) {
    if (lokaleNaam.StartsWith("/")) return lokaleNaam;
    return BestandsConfiguratie::gebruikersBestandVoor(applicatie, leverancier);
}

wxString kiesSysteemBestand(const wxString& globaleNaam, const wxString& applicatie,
                            const wxString& leverancier, long stijl) {
    if (!(stijl & wxCONFIG_USE_GLOBAL_FILE)) return wxString();
    if (globaleNaam.StartsWith("/")) return globaleNaam;
    return BestandsConfiguratie::systeemBestandVoor(applicatie, leverancier);
}

wxString tussenAanhalingstekens(const wxString& tekst) { return " \"" + tekst + "\" "; }

// A name as the parser reads it: a backslash takes the next character as it
// stands.
wxString ontsnapNaam(const wxString& tekst) {
    wxString uit;
    for (size_t i = 0; i < tekst.length(); ++i) {
        if (tekst[i] == '\\' && ++i == tekst.length()) break;
        uit += tekst[i];
    }
    return uit;
}

// The group a header names, in the form by which the parser finds it: the
// path split at "/" (empty parts and "." dropped, ".." going up), and
// without regard to case. Empty for the root.
wxString groepsSleutel(const wxString& kop) {
    wxArrayString delen;
    {
        wxLogNull stil;  // the parser says it again about an extra ".."
        wxSplitPath(delen, "/" + ontsnapNaam(kop));
    }
    wxString sleutel;
    for (const wxString& deel : delen) sleutel << "/" << deel.Lower();
    return sleutel;
}

struct Regel {
    wxString tekst;
    bool weg = false;
};

struct Groep {
    std::vector<Regel> regels;
    std::map<wxString, size_t> sleutels;  // key (lower case) -> its line
};

// The lines of a file as text: valid UTF-8 as such, any other line (bytes
// of another encoding, random bytes) byte by byte as ISO 8859-1, so that
// what it holds stays readable. A line with a NUL byte is no setting: the
// parser would cut it there.
std::vector<wxString> leesRegels(const std::string& bytes, bool& omgezet, int& genegeerd) {
    std::vector<wxString> regels;
    size_t begin = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (begin < bytes.size()) {
        size_t einde = bytes.find_first_of("\r\n", begin);
        if (einde == std::string::npos) einde = bytes.size();
        const std::string regel = bytes.substr(begin, einde - begin);
        begin = einde + (bytes.compare(einde, 2, "\r\n") == 0 ? 2 : 1);
        if (regel.find('\0') != std::string::npos) {
            ++genegeerd;
            continue;
        }
        wxString tekst = wxString::FromUTF8(regel.data(), regel.size());
        if (tekst.empty() && !regel.empty()) {
            tekst = wxString(regel.data(), wxConvISO8859_1, regel.size());
            omgezet = true;
        }
        regels.push_back(tekst);
    }
    return regels;
}

// The lines of a configuration text that the toolkit's parser reads without
// tripping: every group once (the entries of a repeated header join the
// first one), every key once (the last value wins, as when the parser reads
// it), no line without a key or "=", no unfinished header. Counts the lines
// left out.
wxString leesbaarDeel(const std::vector<wxString>& regels, int& genegeerd) {
    std::vector<Groep> groepen(1);  // the root first
    std::map<wxString, size_t> groepIndex;
    size_t huidige = 0;
    for (const wxString& regel : regels) {
        size_t i = 0;
        while (i < regel.length() && wxIsspace(regel[i])) ++i;
        if (i == regel.length() || regel[i] == ';' || regel[i] == '#') {
            groepen[huidige].regels.push_back({regel});
            continue;
        }
        if (regel[i] == '[') {
            const size_t sluit = regel.find(']', i + 1);
            if (sluit == wxString::npos) {
                ++genegeerd;
                continue;
            }
            const wxString naam = regel.substr(i + 1, sluit - i - 1);
            // Only blanks or a comment may follow a header.
            const wxString rest = regel.substr(sluit + 1).Strip(wxString::both);
            if (!rest.empty() && rest[0] != '#' && rest[0] != ';') ++genegeerd;
            const wxString sleutel = groepsSleutel(naam);
            if (sleutel.empty()) {
                huidige = 0;
                continue;
            }
            const auto gevonden = groepIndex.find(sleutel);
            if (gevonden != groepIndex.end()) {
                ++genegeerd;  // the header itself; its entries are kept
                huidige = gevonden->second;
                continue;
            }
            groepIndex[sleutel] = groepen.size();
            huidige = groepen.size();
            groepen.emplace_back();
            groepen[huidige].regels.push_back({"[" + naam + "]"});
            continue;
        }
        size_t j = i;
        while (j < regel.length() && regel[j] != '=') {
            if (regel[j] == '\\' && ++j == regel.length()) break;
            ++j;
        }
        const wxString sleutel =
            ontsnapNaam(regel.substr(i, j - i).Strip(wxString::trailing)).Lower();
        if (j >= regel.length() || sleutel.empty()) {
            ++genegeerd;
            continue;
        }
        Groep& groep = groepen[huidige];
        const auto eerder = groep.sleutels.find(sleutel);
        if (eerder != groep.sleutels.end()) {
            groep.regels[eerder->second].weg = true;
            ++genegeerd;
        }
        groep.sleutels[sleutel] = groep.regels.size();
        groep.regels.push_back({regel});
    }
    wxString tekst;
    for (const Groep& groep : groepen)
        for (const Regel& regel : groep.regels)
            if (!regel.weg) tekst << regel.tekst << "\n";
    return tekst;
}

}  // namespace

BestandsConfiguratie::Bron::Bron(const wxString& pad_) : pad(pad_) {
    if (pad.empty() || !wxFileName::FileExists(pad)) return;
    bestaat = true;
    std::ifstream in(pad.fn_str(), std::ios::binary);
    std::ostringstream inhoud;
    if (!in || !(inhoud << in.rdbuf())) {
        onleesbaar = true;
        return;
    }
    bool omgezet = false;
    const wxString leesbaar = leesbaarDeel(leesRegels(inhoud.str(), omgezet, genegeerd), genegeerd);
    if (genegeerd == 0 && !omgezet) return;
    // The parser reads only files: the readable part is handed to it as a
    // file in memory, never written anywhere.
    geheugen = memfd_create("sorvek-configuratie", MFD_CLOEXEC);
    const wxScopedCharBuffer utf8 = leesbaar.utf8_str();
    if (geheugen < 0 || !VolledigSchrijven::schrijf(geheugen, utf8.data(), utf8.length())) {
        onleesbaar = true;
        if (geheugen >= 0) ::close(geheugen);
        geheugen = -1;
    }
}

BestandsConfiguratie::Bron::~Bron() {
    if (geheugen >= 0) ::close(geheugen);
}

wxString BestandsConfiguratie::Bron::leesPad() const {
    // An empty name would make the parser read a file of its own choosing
    // (~/.Sorvek, /etc/Sorvek.conf): a file that cannot be read gives
    // nothing at all.
    if (onleesbaar) return "/dev/null";
    if (geheugen >= 0) return wxString::Format("/proc/self/fd/%d", geheugen);
    return pad;
}

wxString BestandsConfiguratie::gebruikersBestandVoor(const wxString& applicatie,
                                                     const wxString& leverancier) {
    return SorvekPlatform::gebruikersConfigMap() + "/" + relatiefPad(applicatie, leverancier);
}

wxString BestandsConfiguratie::systeemBestandVoor(const wxString& applicatie,
                                                  const wxString& leverancier) {
    const wxArrayString mappen = SorvekPlatform::systeemConfigMappen();
    const wxString relatief = relatiefPad(applicatie, leverancier);
    for (const wxString& map : mappen)
        if (wxFileName::FileExists(map + "/" + relatief)) return map + "/" + relatief;
    return mappen[0] + "/" + relatief;
}

BestandsConfiguratie::BestandsConfiguratie(const wxString& applicatie, const wxString& leverancier,
                                           const wxString& lokaleNaam, const wxString& globaleNaam,
                                           long stijl)
    : BestandsConfiguratie(
          applicatie, leverancier, Bron(kiesGebruikersBestand(lokaleNaam, applicatie, leverancier)),
          Bron(kiesSysteemBestand(globaleNaam, applicatie, leverancier, stijl)), stijl) {}

BestandsConfiguratie::BestandsConfiguratie(const wxString& applicatie, const wxString& leverancier,
                                           const Bron& gebruiker, const Bron& systeem, long stijl)
    : wxFileConfig(applicatie, leverancier, gebruiker.leesPad(), systeem.leesPad(),
                   wxCONFIG_USE_LOCAL_FILE | (systeem.pad.empty() ? 0 : wxCONFIG_USE_GLOBAL_FILE) |
                       (stijl & wxCONFIG_USE_NO_ESCAPE_CHARACTERS)),
      gebruikersBestand(gebruiker.pad),
      systeemBestand(systeem.pad),
      nietSchrijven(gebruiker.onleesbaar) {
    // A stored value comes back exactly as it was written ("$" and "%" in a
    // password hash or a path stay as they are).
    SetExpandEnvVars(false);
    // The text as read: a flush writes only when the program changed it (a
    // file read and left alone keeps its own form, and a damaged one is
    // written clean with the first change).
    geefTekst(opSchijf);
    for (const Bron* bron : {&gebruiker, &systeem}) {
        if (bron->onleesbaar)
            wxLogError(
                "%s", _("The configuration file") + tussenAanhalingstekens(bron->pad) +
                          _("could not be read; its settings are not used and it is not changed."));
        else if (bron->genegeerd > 0)
            wxLogWarning("%s",
                         _("The configuration file") + tussenAanhalingstekens(bron->pad) +
                             wxString::Format(_("is damaged: %d line(s) could not be read and were "
                                                "ignored. The rest of its settings is used."),
                                              bron->genegeerd));
    }
}

BestandsConfiguratie::~BestandsConfiguratie() {
    // The base destructor would write the file its own way (removing it
    // before the new one takes its name): this flush leaves it nothing to do.
    Flush();
}

bool BestandsConfiguratie::geefTekst(std::string& inhoud) {
    // Saving into memory also tells the base class that nothing is left to
    // write, so it never writes the file itself.
    wxMemoryOutputStream geheugen;
    if (!Save(geheugen, wxConvUTF8)) return false;
    inhoud.assign(static_cast<size_t>(geheugen.GetLength()), '\0');
    geheugen.CopyTo(inhoud.data(), inhoud.size());
    return true;
}

bool BestandsConfiguratie::Flush(bool) {
    std::string inhoud;
    // A text that could not be made is never written as an empty file.
    if (!geefTekst(inhoud) || nietSchrijven) return false;
    // A file made earlier with a looser mode is tightened even when nothing
    // is written.
    struct stat info;
    if (::stat(gebruikersBestand.fn_str(), &info) == 0 && (info.st_mode & 077))
        ::chmod(gebruikersBestand.fn_str(), info.st_mode & 0700);
    if (inhoud == opSchijf) return true;

    const wxString map = gebruikersBestand.BeforeLast('/');
    if (!map.empty()) SorvekPlatform::maakMappen(map, 0700);
    // All or nothing: a private temporary file beside the user file, flushed
    // to disk and renamed over it. The old file stays until the rename. It
    // holds the master password's hash, so it is listed like every other
    // output on its way and removed at the next start when a kill leaves it.
    PrivaatBestandSchrijver schrijver(std::string(gebruikersBestand.fn_str()));
    if (!schrijver.open() || !schrijver.schrijf(inhoud.data(), inhoud.size()) ||
        !schrijver.voltooi()) {
        wxLogError("%s", _("The settings could not be saved in") +
                             tussenAanhalingstekens(gebruikersBestand) + "(" +
                             wxString(schrijver.geefFout().c_str(), wxConvLibc) + ").");
        return false;
    }
    opSchijf = inhoud;
    return true;
}
