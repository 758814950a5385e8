#include "desktop/platform/bestandsConfiguratie.h"

#include "desktop/platform/privaatBestandSchrijver.h"
#include "desktop/platform/xdgMappen.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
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
    size_t nummer = 0;                 // in the file, from 1
    size_t isGelijk = wxString::npos;  // of an entry: where its "=" is
    bool weg = false;
};

struct Groep {
    std::vector<Regel> regels;
    std::map<wxString, size_t> sleutels;  // key (lower case) -> its line
};

// The text after the "=" of an entry line, as the parser takes the value
// (blanks around it dropped).
wxString waardeVan(const wxString& regel, size_t isGelijk) {
    return regel.substr(isGelijk + 1).Strip(wxString::both);
}

void voegUTF8Toe(std::string& uit, uint32_t teken) {
    if (teken < 0x80) {
        uit += static_cast<char>(teken);
    } else if (teken < 0x800) {
        uit += static_cast<char>(0xC0 | (teken >> 6));
        uit += static_cast<char>(0x80 | (teken & 0x3F));
    } else if (teken < 0x10000) {
        uit += static_cast<char>(0xE0 | (teken >> 12));
        uit += static_cast<char>(0x80 | ((teken >> 6) & 0x3F));
        uit += static_cast<char>(0x80 | (teken & 0x3F));
    } else {
        uit += static_cast<char>(0xF0 | (teken >> 18));
        uit += static_cast<char>(0x80 | ((teken >> 12) & 0x3F));
        uit += static_cast<char>(0x80 | ((teken >> 6) & 0x3F));
        uit += static_cast<char>(0x80 | (teken & 0x3F));
    }
}

// A file that begins with the byte-order mark of UTF-32 or UTF-16 (as some
// editors save text) as UTF-8; false for any other file, whose lines are
// looked at one by one. A code unit that is no character becomes a NUL
// byte, so that its line is left out like any line with a NUL.
bool vanByteVolgorde(const std::string& bytes, std::string& uit) {
    struct Vorm {
        const char* teken;
        size_t lengte;
        size_t breedte;
        bool grootEerst;
    };
    static const Vorm vormen[] = {{"\xFF\xFE\0\0", 4, 4, false},
                                  {"\0\0\xFE\xFF", 4, 4, true},
                                  {"\xFF\xFE", 2, 2, false},
                                  {"\xFE\xFF", 2, 2, true}};
    const Vorm* vorm = nullptr;
    for (const Vorm& v : vormen)
        if (bytes.size() >= v.lengte && bytes.compare(0, v.lengte, v.teken, v.lengte) == 0) {
            vorm = &v;
            break;
        }
    if (!vorm) return false;
    auto eenheid = [&](size_t i) {
        uint32_t waarde = 0;
        for (size_t k = 0; k < vorm->breedte; ++k) {
            const size_t plaats = vorm->grootEerst ? i + k : i + vorm->breedte - 1 - k;
            waarde = (waarde << 8) | static_cast<unsigned char>(bytes[plaats]);
        }
        return waarde;
    };
    uit.clear();
    size_t i = vorm->lengte;
    for (; i + vorm->breedte <= bytes.size(); i += vorm->breedte) {
        uint32_t teken = eenheid(i);
        if (vorm->breedte == 2 && teken >= 0xD800 && teken < 0xDC00 && i + 4 <= bytes.size()) {
            const uint32_t laag = eenheid(i + 2);
            if (laag >= 0xDC00 && laag < 0xE000) {
                teken = 0x10000 + ((teken - 0xD800) << 10) + (laag - 0xDC00);
                i += 2;
            }
        }
        if ((teken >= 0xD800 && teken < 0xE000) || teken > 0x10FFFF)
            uit += '\0';
        else
            voegUTF8Toe(uit, teken);
    }
    if (i < bytes.size()) uit += '\0';  // a last code unit cut short
    return true;
}

// The lines of a file as text: valid UTF-8 as such, any other line (bytes
// of another encoding, random bytes) byte by byte as ISO 8859-1, so that
// what it holds stays readable. A line with a NUL byte is no setting: the
// parser would cut it there. Lines are numbered from 1.
std::vector<Regel> leesRegels(const std::string& bytes, std::vector<size_t>& omgezet,
                              std::vector<size_t>& genegeerd) {
    std::vector<Regel> regels;
    size_t begin = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (size_t nummer = 1; begin < bytes.size(); ++nummer) {
        size_t einde = bytes.find_first_of("\r\n", begin);
        if (einde == std::string::npos) einde = bytes.size();
        const std::string regel = bytes.substr(begin, einde - begin);
        begin = einde + (bytes.compare(einde, 2, "\r\n") == 0 ? 2 : 1);
        if (regel.find('\0') != std::string::npos) {
            genegeerd.push_back(nummer);
            continue;
        }
        wxString tekst = wxString::FromUTF8(regel.data(), regel.size());
        if (tekst.empty() && !regel.empty()) {
            tekst = wxString(regel.data(), wxConvISO8859_1, regel.size());
            omgezet.push_back(nummer);
        }
        regels.push_back({tekst, nummer});
    }
    return regels;
}

// The lines of a configuration text that the toolkit's parser reads without
// tripping: every group once (the entries of a repeated header join the
// first one), every key once (the last value wins, as when the parser reads
// it), no line without a key or "=", no unfinished header. Notes the lines
// whose content is not used: a line left out, the text after a header, an
// earlier value of a key that a later line changes. A repeated header and a
// key repeated with the same value lose nothing. Counts the headers and
// entries read.
wxString leesbaarDeel(const std::vector<Regel>& regels, std::vector<size_t>& genegeerd,
                      size_t& instellingen) {
    std::vector<Groep> groepen(1);  // the root first
    std::map<wxString, size_t> groepIndex;
    size_t huidige = 0;
    for (const Regel& bron : regels) {
        const wxString& regel = bron.tekst;
        size_t i = 0;
        while (i < regel.length() && wxIsspace(regel[i])) ++i;
        if (i == regel.length() || regel[i] == ';' || regel[i] == '#') {
            groepen[huidige].regels.push_back(bron);
            continue;
        }
        if (regel[i] == '[') {
            const size_t sluit = regel.find(']', i + 1);
            if (sluit == wxString::npos) {
                genegeerd.push_back(bron.nummer);
                continue;
            }
            const wxString naam = regel.substr(i + 1, sluit - i - 1);
            ++instellingen;
            // Only blanks or a comment may follow a header.
            const wxString rest = regel.substr(sluit + 1).Strip(wxString::both);
            if (!rest.empty() && rest[0] != '#' && rest[0] != ';') genegeerd.push_back(bron.nummer);
            const wxString sleutel = groepsSleutel(naam);
            if (sleutel.empty()) {
                huidige = 0;
                continue;
            }
            const auto gevonden = groepIndex.find(sleutel);
            if (gevonden != groepIndex.end()) {
                huidige = gevonden->second;  // its entries join the first header's
                continue;
            }
            groepIndex[sleutel] = groepen.size();
            huidige = groepen.size();
            groepen.emplace_back();
            groepen[huidige].regels.push_back({"[" + naam + "]", bron.nummer});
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
            genegeerd.push_back(bron.nummer);
            continue;
        }
        ++instellingen;
        Groep& groep = groepen[huidige];
        const auto eerder = groep.sleutels.find(sleutel);
        if (eerder != groep.sleutels.end()) {
            Regel& vorige = groep.regels[eerder->second];
            vorige.weg = true;
            if (waardeVan(vorige.tekst, vorige.isGelijk) != waardeVan(regel, j))
                genegeerd.push_back(vorige.nummer);
        }
        groep.sleutels[sleutel] = groep.regels.size();
        groep.regels.push_back(bron);
        groep.regels.back().isGelijk = j;
    }
    std::sort(genegeerd.begin(), genegeerd.end());
    wxString tekst;
    for (const Groep& groep : groepen)
        for (const Regel& regel : groep.regels)
            if (!regel.weg) tekst << regel.tekst << "\n";
    return tekst;
}

// Line numbers as a list, "3, 7, 12", the first ten only.
wxString regelLijst(const std::vector<size_t>& nummers) {
    wxString lijst;
    for (size_t i = 0; i < nummers.size() && i < 10; ++i) lijst << (i ? ", " : "") << nummers[i];
    if (nummers.size() > 10) lijst << ", ...";
    return lijst;
}

// The first free name beside the file for its old bytes.
wxString vrijeKopieNaam(const wxString& pad) {
    const wxString basis = pad + ".damaged";
    wxString naam = basis;
    for (int n = 2; n < 1000 && wxFileName::Exists(naam, wxFILE_EXISTS_ANY); ++n)
        naam = wxString::Format("%s-%d", basis, n);
    return naam;
}

}  // namespace

namespace {

// The whole file, or false with the system's reason.
bool leesBestand(const wxString& pad, std::string& bytes, wxString& reden) {
    const int fd = ::open(pad.fn_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    bool gelukt = fd >= 0;
    char buffer[65536];
    for (ssize_t n = 1; gelukt && n != 0;) {
        n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) bytes.append(buffer, static_cast<size_t>(n));
        gelukt = n >= 0 || errno == EINTR;
    }
    if (!gelukt) reden = wxString(std::strerror(errno), wxConvLibc);
    if (fd >= 0) ::close(fd);
    return gelukt;
}

// One way of reading a file's bytes.
struct Lezing {
    std::vector<Regel> regels;
    std::vector<size_t> genegeerd;
    std::vector<size_t> omgezet;
    size_t instellingen = 0;  // headers and entries read
    wxString leesbaar;
};

Lezing lees(const std::string& bytes) {
    Lezing lezing;
    lezing.regels = leesRegels(bytes, lezing.omgezet, lezing.genegeerd);
    lezing.leesbaar = leesbaarDeel(lezing.regels, lezing.genegeerd, lezing.instellingen);
    return lezing;
}

}  // namespace

BestandsConfiguratie::Bron::Bron(const wxString& pad_) : pad(pad_) {
    if (pad.empty()) return;
    struct stat info;
    if (::stat(pad.fn_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;
        // There may be a file, but the folder does not let it be seen.
        bestaat = true;
        onleesbaar = true;
        reden = wxString(std::strerror(errno), wxConvLibc);
        return;
    }
    if (!S_ISREG(info.st_mode)) return;
    bestaat = true;
    std::string inhoud;
    if (!leesBestand(pad, inhoud, reden)) {
        onleesbaar = true;
        return;
    }
    Lezing lezing = lees(inhoud);
    // A file that begins with the mark of UTF-16 or UTF-32 is read as such,
    // unless its bytes as they stand give more settings (random bytes that
    // happen to begin like the mark).
    std::string tekst;
    bool gedecodeerd = false;
    if (vanByteVolgorde(inhoud, tekst)) {
        Lezing alsTekst = lees(tekst);
        gedecodeerd = alsTekst.instellingen >= lezing.instellingen;
        if (gedecodeerd) lezing = std::move(alsTekst);
    }
    genegeerd = lezing.genegeerd;
    omgezet = lezing.omgezet;
    const wxString& leesbaar = lezing.leesbaar;
    if (!geheel()) bytes = inhoud;
    wxString zoAlsHetStaat;
    for (const Regel& regel : lezing.regels) zoAlsHetStaat << regel.tekst << "\n";
    if (!gedecodeerd && geheel() && leesbaar == zoAlsHetStaat) return;
    // The parser reads only files: the readable part is handed to it as a
    // file in memory, never written anywhere.
    geheugen = memfd_create("sorvek-configuratie", MFD_CLOEXEC);
    const wxScopedCharBuffer utf8 = leesbaar.utf8_str();
    if (geheugen < 0 || !VolledigSchrijven::schrijf(geheugen, utf8.data(), utf8.length())) {
        onleesbaar = true;
        reden = wxString(std::strerror(errno), wxConvLibc);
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
    // A user file not read whole keeps its bytes for a copy beside it.
    if (!gebruiker.onleesbaar && !gebruiker.geheel()) {
        oudeBytes = gebruiker.bytes;
        bewaardeKopie = vrijeKopieNaam(gebruikersBestand);
    }
    for (const Bron* bron : {&gebruiker, &systeem}) {
        const wxString bestand = _("The configuration file") + tussenAanhalingstekens(bron->pad);
        if (bron->onleesbaar) {
            wxLogError("%s", bestand + _("could not be read") + " (" + bron->reden + "). " +
                                 _("None of its settings are used: the program runs with its "
                                   "default settings and does not change the file."));
            continue;
        }
        if (bron->geheel()) continue;
        wxString melding = bestand + _("is damaged.");
        if (!bron->genegeerd.empty())
            melding << " "
                    << wxString::Format(_("Line(s) %s could not be read and were ignored."),
                                        regelLijst(bron->genegeerd));
        if (!bron->omgezet.empty())
            melding << " "
                    << wxString::Format(
                           _("Line(s) %s are no UTF-8 text and were read as ISO 8859-1."),
                           regelLijst(bron->omgezet));
        melding << " " << _("The rest of its settings is used.");
        if (bron == &gebruiker)
            melding << " " << _("Its present contents are kept in")
                    << tussenAanhalingstekens(bewaardeKopie)
                    << _("before the settings are saved over it.");
        wxLogWarning("%s", melding);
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
    if (!bewaarOudeBytes()) return false;
    // All or nothing: a private temporary file beside the user file, flushed
    // to disk and renamed over it. The old file stays until the rename. It
    // holds the master password's hash, so it is listed like every other
    // output on its way and removed at the next start when a kill leaves it.
    PrivaatBestandSchrijver schrijver(std::string(gebruikersBestand.fn_str()));
    if (!schrijver.open() || !schrijver.schrijf(inhoud.data(), inhoud.size()) ||
        !schrijver.voltooi()) {
        meldFout(_("The settings could not be saved in") +
                 tussenAanhalingstekens(gebruikersBestand) + "(" +
                 wxString(schrijver.geefFout().c_str(), wxConvLibc) + ").");
        return false;
    }
    gemeldeFout.clear();
    opSchijf = inhoud;
    return true;
}

bool BestandsConfiguratie::bewaarOudeBytes() {
    if (bewaardeKopie.empty() || oudeBytes.empty()) return true;
    // All or nothing, as every output: the bytes go to a listed temporary
    // file that takes the kept copy's name only when complete and on disk,
    // so a kill never leaves an empty or partial copy under that name (which
    // would send the next kept copy to another name for good). It never
    // replaces a file of that name, and is on disk before the settings take
    // the old file's place.
    PrivaatBestandSchrijver schrijver(std::string(bewaardeKopie.fn_str()));
    if (!schrijver.open() || !schrijver.schrijf(oudeBytes.data(), oudeBytes.size()) ||
        !schrijver.voltooi(PrivaatBestandSchrijver::Plaatsing::alleenNieuw)) {
        meldFout(_("The settings could not be saved in") +
                 tussenAanhalingstekens(gebruikersBestand) + "(" +
                 _("its present contents could not be kept in") +
                 tussenAanhalingstekens(bewaardeKopie) + "(" +
                 wxString(schrijver.geefFout().c_str(), wxConvLibc) + ")).");
        return false;
    }
    std::string().swap(oudeBytes);
    return true;
}

void BestandsConfiguratie::meldFout(const wxString& melding) {
    if (melding == gemeldeFout) return;
    gemeldeFout = melding;
    wxLogError("%s", melding);
}
