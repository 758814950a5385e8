// The file splitter: file handling, containers and messages around the block
// engine of desktopVeiligheid.
#include "desktop/h/desktopVersnipperaar.h"

#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/privaatBestandSchrijver.h"
#include "desktop/support/tekstBuffer.h"

namespace {

const uint64_t blok = Versnipperaar::blokGrootte;
const uint64_t extraBytes = uint64_t(Versnipperaar::extraBlokken) * blok;
const size_t leesStuk = 256 * 1024;

void meldFout(const wxString& tekst) { wxLogError("%s", tekst); }
void meldNotitie(const wxString& tekst) { wxLogMessage("%s", tekst); }

std::string padVan(const wxFileName& naam) { return std::string(naam.GetFullPath().fn_str()); }

// A growable byte store for whole files. Unlike a vector it does not fill
// new room with zeros and grows in place where the allocator can, so a
// large file's pages are touched only once, by the data itself.
class RuweBytes {
public:
    RuweBytes() = default;
    ~RuweBytes() { std::free(p); }
    RuweBytes(const RuweBytes&) = delete;
    RuweBytes& operator=(const RuweBytes&) = delete;

    unsigned char* data() { return p; }
    const unsigned char* data() const { return p; }
    size_t size() const { return n; }
    bool empty() const { return n == 0; }
    // New bytes are undefined.
    void resize(size_t nieuw) {
        if (nieuw == 0) {
            clear();
            return;
        }
        void* q = std::realloc(p, nieuw);
        if (!q) throw std::bad_alloc();
        p = static_cast<unsigned char*>(q);
        n = nieuw;
    }
    void clear() {
        std::free(p);
        p = nullptr;
        n = 0;
    }

private:
    unsigned char* p = nullptr;
    size_t n = 0;
};

// A view of bytes held elsewhere, as the engine's buffer type.
TekstBuffer zicht(RuweBytes& bytes, uint64_t start, uint64_t aantal) {
    return TekstBuffer(reinterpret_cast<char*>(bytes.data() + start), aantal, '\0', false);
}

enum class Lezen { gelukt, nietGeopend, mislukt, teGroot };

// Reads up to `maximum` bytes of an open file from its current position.
bool leesVolledig(wxFile& bestand, unsigned char* doel, uint64_t aantal) {
    while (aantal > 0) {
        const size_t stuk = size_t(std::min<uint64_t>(aantal, 64u * 1024 * 1024));
        const ssize_t gelezen = bestand.Read(doel, stuk);
        if (gelezen == wxInvalidOffset || gelezen <= 0) return false;
        doel += gelezen;
        aantal -= uint64_t(gelezen);
    }
    return true;
}

// The whole file. The toolkit logs why a file cannot be opened.
Lezen leesBestand(const wxFileName& naam, RuweBytes& uit) {
    wxFile bestand;
    if (!bestand.Open(naam.GetFullPath())) return Lezen::nietGeopend;
    const wxFileOffset lengte = bestand.Length();
    if (lengte == wxInvalidOffset) return Lezen::mislukt;
    uit.resize(size_t(lengte));
    if (!leesVolledig(bestand, uit.data(), uint64_t(lengte))) return Lezen::mislukt;
    // Nothing may follow: the file was not growing while it was read.
    unsigned char extra;
    return bestand.Read(&extra, 1) == 0 ? Lezen::gelukt : Lezen::mislukt;
}

// Decompresses one zlib or gzip stream, which must fill the whole file, and
// refuses to let it grow beyond the bound for the file's size.
Lezen pakBestandUit(const wxFileName& naam, RuweBytes& uit) {
    uit.clear();
    wxFile bestand;
    if (!bestand.Open(naam.GetFullPath())) return Lezen::nietGeopend;
    const wxFileOffset lengte = bestand.Length();
    if (lengte == wxInvalidOffset) return Lezen::mislukt;
    // Room for one byte more than the bound, so that reaching it shows the overflow.
    const uint64_t grens = DesktopVersnipperaar::geefUitpakGrens(uint64_t(lengte));
    const uint64_t plafond = grens == UINT64_MAX ? grens : grens + 1;

    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, 15 + 32) != Z_OK) return Lezen::mislukt;  // 32: zlib or gzip header
    std::vector<unsigned char> invoer(leesStuk);
    uint64_t gebruikt = 0;
    uit.resize(size_t(std::min<uint64_t>(plafond, std::max<uint64_t>(leesStuk, 2 * uint64_t(lengte)))));
    Lezen uitkomst = Lezen::mislukt;
    bool bestandOp = false;
    for (;;) {
        if (z.avail_in == 0 && !bestandOp) {
            const ssize_t gelezen = bestand.Read(invoer.data(), invoer.size());
            if (gelezen < 0) break;
            bestandOp = gelezen == 0;
            z.next_in = invoer.data();
            z.avail_in = uInt(gelezen);
        }
        if (gebruikt == uit.size()) {
            if (uit.size() >= plafond) {
                uitkomst = Lezen::teGroot;
                break;
            }
            uit.resize(size_t(std::min<uint64_t>(plafond, 2 * uint64_t(uit.size()))));
        }
        const uint64_t ruimte = std::min<uint64_t>(uit.size() - gebruikt, 1u << 30);
        z.next_out = uit.data() + gebruikt;
        z.avail_out = uInt(ruimte);
        const int rc = inflate(&z, Z_NO_FLUSH);
        gebruikt += ruimte - z.avail_out;
        if (rc == Z_STREAM_END) {
            // One stream and nothing after it.
            unsigned char extra;
            if (z.avail_in == 0 && bestand.Read(&extra, 1) == 0) uitkomst = Lezen::gelukt;
            break;
        }
        if (rc == Z_BUF_ERROR && !(bestandOp && z.avail_in == 0)) continue;  // needs more room or input
        if (rc != Z_OK) break;  // corrupt, or the file ended before the stream
    }
    inflateEnd(&z);
    if (uitkomst != Lezen::gelukt) {
        uit.clear();
        return uitkomst;
    }
    uit.resize(size_t(gebruikt));
    return Lezen::gelukt;
}

struct Deel {
    const unsigned char* data;
    uint64_t lengte;
};

// Writes the parts as one zlib stream (zlib header, level 9).
bool schrijfIngepakt(PrivaatBestandSchrijver& schrijver, const std::vector<Deel>& delen, uint64_t& ingepakt) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit(&z, 9) != Z_OK) return false;
    std::vector<unsigned char> uit(leesStuk);
    ingepakt = 0;
    bool goed = true;
    for (size_t d = 0; d < delen.size() && goed; ++d) {
        const unsigned char* p = delen[d].data;
        uint64_t rest = delen[d].lengte;
        const bool laatste = d + 1 == delen.size();
        do {
            const uint64_t stuk = std::min<uint64_t>(rest, 1u << 30);
            z.next_in = const_cast<unsigned char*>(p);
            z.avail_in = uInt(stuk);
            p += stuk;
            rest -= stuk;
            const int spoel = (laatste && rest == 0) ? Z_FINISH : Z_NO_FLUSH;
            int rc;
            do {
                z.next_out = uit.data();
                z.avail_out = uInt(uit.size());
                rc = deflate(&z, spoel);
                if (rc == Z_STREAM_ERROR) {
                    goed = false;
                    break;
                }
                const size_t klaar = uit.size() - z.avail_out;
                if (klaar > 0 && !schrijver.schrijf(uit.data(), klaar)) {
                    goed = false;
                    break;
                }
                ingepakt += klaar;
            } while (z.avail_out == 0 || (spoel == Z_FINISH && rc != Z_STREAM_END));
        } while (goed && rest > 0);
    }
    if (delen.empty()) goed = false;
    deflateEnd(&z);
    return goed;
}

// Reads one entry of a zip archive, within the expansion bound.
bool leesZipItem(wxZipInputStream& zip, uint64_t grens, RuweBytes& uit) {
    uit.clear();
    const uint64_t plafond = grens == UINT64_MAX ? grens : grens + 1;
    size_t gebruikt = 0;
    for (;;) {
        if (gebruikt == uit.size()) {
            if (uit.size() >= plafond) return false;
            uit.resize(size_t(std::min<uint64_t>(plafond, std::max<uint64_t>(leesStuk, 2 * uint64_t(uit.size())))));
        }
        zip.Read(uit.data() + gebruikt, uit.size() - gebruikt);
        const size_t gelezen = zip.LastRead();
        if (gelezen == 0) break;
        gebruikt += gelezen;
    }
    uit.resize(gebruikt);
    // The toolkit checks the entry's CRC at its end: anything but a clean
    // end of the entry is corruption.
    return zip.GetLastError() == wxSTREAM_EOF;
}

// Finds the data and CRC entries of an archive by name and reads both.
bool leesZipArchief(const wxFileName& archief, const wxString& dataNaam, const wxArrayString& crcNamen,
                    RuweBytes& data, RuweBytes& crc) {
    wxFile controle;
    if (!controle.Open(archief.GetFullPath())) return false;
    const wxFileOffset lengte = controle.Length();
    controle.Close();
    if (lengte == wxInvalidOffset) return false;
    const uint64_t grens = DesktopVersnipperaar::geefUitpakGrens(uint64_t(lengte));

    wxFFileInputStream bestand(archief.GetFullPath());
    if (!bestand.IsOk()) return false;
    wxZipInputStream zip(bestand, wxConvUTF8);
    bool dataGevonden = false, crcGevonden = false;
    for (;;) {
        std::unique_ptr<wxZipEntry> item(zip.GetNextEntry());
        if (!item) break;
        const wxString naam = item->GetName(wxPATH_UNIX);
        if (!dataGevonden && naam == dataNaam) {
            if (!leesZipItem(zip, grens, data)) return false;
            dataGevonden = true;
        } else if (!crcGevonden && crcNamen.Index(naam) != wxNOT_FOUND) {
            if (!leesZipItem(zip, grens, crc)) return false;
            crcGevonden = true;
        }
        if (dataGevonden && crcGevonden) break;
    }
    return dataGevonden && crcGevonden;
}

bool isNul(const unsigned char* p, uint64_t aantal) {
    for (uint64_t i = 0; i < aantal; ++i)
        if (p[i] != 0) return false;
    return true;
}

}  // namespace

uint64_t DesktopVersnipperaar::geefUitpakGrens(uint64_t ingepakteGrootte) {
    const uint64_t vloer = uint64_t(64) * 1024 * 1024;
    const uint64_t factor = 100;
    const uint64_t relatief =
        ingepakteGrootte > UINT64_MAX / factor ? UINT64_MAX : ingepakteGrootte * factor;
    return std::max(vloer, relatief);
}

DesktopVersnipperaar::DesktopVersnipperaar(wxWindow* eigenaarVenster, const wxString& meesterWachtwoord)
    : eigenaar(eigenaarVenster) {
    try {
        motor.reset(new Versnipperaar(VersnipperaarInstellingen(meesterWachtwoord)));
    } catch (const std::exception& e) {
        DesktopFunkties::wxErrorVeilig(
            wxString(_("The parameters of the file splitter could not be derived from the master password.")) +
            DesktopFunkties::tussenAanhalingstekens(wxString::FromUTF8(e.what()), true));
    }
}

DesktopVersnipperaar::~DesktopVersnipperaar() = default;

int DesktopVersnipperaar::versnipper(const wxFileName& invoer, const wxFileName& uitvoer,
                                     const wxFileName& crcBestand, int modus) {
    try {
        return versnipperIntern(invoer, uitvoer, crcBestand, modus);
    } catch (const std::bad_alloc&) {
        meldFout(_("There is not enough memory to process this file."));
        return 2;
    }
}

int DesktopVersnipperaar::plakSamen(const wxFileName& invoer, const wxFileName& crcBestand,
                                    const wxFileName& uitvoer, int modus) {
    try {
        return plakSamenIntern(invoer, crcBestand, uitvoer, modus);
    } catch (const std::bad_alloc&) {
        meldFout(_("There is not enough memory to process this file."));
        return 2;
    }
}

int DesktopVersnipperaar::versnipperIntern(const wxFileName& invoer, const wxFileName& uitvoer,
                                           const wxFileName& crcBestand, int modus) {
    if (!motor) {
        meldFout(_("The parameters of the file splitter could not be derived from the master password."));
        return 2;
    }
    if (modus < modusPlat || modus > modusZip) {
        meldFout(_("Saving the fragmented data wasn't possible."));
        return 2;
    }

    RuweBytes inhoud;
    switch (leesBestand(invoer, inhoud)) {
    case Lezen::gelukt:
        break;
    case Lezen::nietGeopend:
        return 2;
    default:
        meldFout(_("Loading the presented file wasn't possible."));
        return 2;
    }
    TekstBuffer invoerBuffer = inhoud.empty() ? TekstBuffer(0, 1) : zicht(inhoud, 0, inhoud.size());
    const uint64_t n = motor->geefAantalBlokken(invoerBuffer);

    // The CRC data is always made: it is what lets the restore find the
    // exact length and refuse anything that is not the original.
    TekstBuffer crc(n, 4);
    if (n > 0 && motor->berekenCRC(invoerBuffer, crc) != 0) {
        meldFout(_("An error occurred when calculating the CRC block values."));
        return 2;
    }

    TekstBuffer versnipperd(motor->geefVersnipperdeGrootte(invoerBuffer), 1);
    const int rc = motor->versnipperBlokken(invoerBuffer, versnipperd);
    if (rc != 0) {
        meldFout(_("Fragmentation of the loaded file wasn't possible."));
        return rc;
    }
    // The input is no longer needed.
    inhoud.clear();

    const Deel fragment{reinterpret_cast<const unsigned char*>(versnipperd.geefData()), versnipperd.geefCapaciteit()};
    const Deel crcDeel{reinterpret_cast<const unsigned char*>(crc.geefData()), crc.geefCapaciteit()};
    const bool crcApart = crcBestand.IsOk() && modus != modusZip;
    const wxString opslagFout = _("Saving the fragmented data wasn't possible.");
    // A compressed output that the restore would refuse as a decompression
    // bomb is not written.
    const wxString teGoedIngepakt =
        opslagFout + "\n" +
        _("The data compresses so well that it could not be restored safely; protect it without compression.");

    // A separate CRC file is prepared first and takes its name together
    // with the output, so neither appears without the other.
    PrivaatBestandSchrijver crcSchrijver(padVan(crcBestand));
    if (crcApart) {
        if (!crcSchrijver.open()) {
            meldFout(wxString(_("Creating the file for writing the CRC data wasn't possible.")) + "\n" +
                     _("Is the path existant and writable by the current user?"));
            return 2;
        }
        bool goed;
        if (modus == modusPlat) {
            goed = crcSchrijver.schrijf(crcDeel.data, crcDeel.lengte);
        } else {
            uint64_t ingepakt = 0;
            goed = schrijfIngepakt(crcSchrijver, {crcDeel}, ingepakt);
            if (goed && crcDeel.lengte > geefUitpakGrens(ingepakt)) {
                meldFout(teGoedIngepakt);
                return 2;
            }
        }
        if (!goed) {
            meldFout(_("Saving the CRC data wasn't possible."));
            return 2;
        }
    }

    wxFileName doel = uitvoer;
    if (modus == modusZip) doel.SetExt("zip");
    PrivaatBestandSchrijver schrijver(padVan(doel));
    if (!schrijver.open()) {
        meldFout(_("Opening the file for writing the fragmented data wasn't possible."));
        return 2;
    }

    bool goed = false;
    if (modus == modusPlat) {
        goed = schrijver.schrijf(fragment.data, fragment.lengte) &&
               (crcApart || schrijver.schrijf(crcDeel.data, crcDeel.lengte));
    } else if (modus == modusZlib) {
        std::vector<Deel> delen{fragment};
        if (!crcApart) delen.push_back(crcDeel);
        uint64_t ingepakt = 0;
        goed = schrijfIngepakt(schrijver, delen, ingepakt);
        uint64_t uitgepakt = 0;
        for (const Deel& d : delen) uitgepakt += d.lengte;
        if (goed && uitgepakt > geefUitpakGrens(ingepakt)) {
            meldFout(teGoedIngepakt);
            return 2;
        }
    } else {
        wxMemoryOutputStream geheugen;
        {
            wxZipOutputStream zip(geheugen, -1, wxConvUTF8);
            goed = zip.PutNextEntry(uitvoer.GetFullName());
            if (goed) {
                zip.Write(fragment.data, size_t(fragment.lengte));
                goed = zip.IsOk() && zip.LastWrite() == fragment.lengte;
            }
            if (goed) goed = zip.PutNextEntry(uitvoer.GetName() + "_CRC." + uitvoer.GetExt());
            if (goed && crcDeel.lengte > 0) {
                zip.Write(crcDeel.data, size_t(crcDeel.lengte));
                goed = zip.IsOk() && zip.LastWrite() == crcDeel.lengte;
            }
            goed = zip.Close() && goed;
        }
        if (goed && fragment.lengte > geefUitpakGrens(uint64_t(geheugen.GetSize()))) {
            meldFout(teGoedIngepakt);
            return 2;
        }
        const wxStreamBuffer* buffer = geheugen.GetOutputStreamBuffer();
        goed = goed && geheugen.IsOk() &&
               schrijver.schrijf(buffer->GetBufferStart(), size_t(geheugen.GetSize()));
    }
    if (!goed) {
        meldFout(opslagFout);
        return 2;
    }
    if (crcApart && !crcSchrijver.voltooi()) {
        meldFout(_("Saving the CRC data wasn't possible."));
        return 2;
    }
    if (!schrijver.voltooi()) {
        meldFout(opslagFout);
        return 2;
    }
    meldNotitie(_("The file was fragmented and saved successfully."));
    return 0;
}

int DesktopVersnipperaar::plakSamenIntern(const wxFileName& invoer, const wxFileName& crcBestand,
                                          const wxFileName& uitvoer, int modus) {
    if (!motor) {
        meldFout(_("The parameters of the file splitter could not be derived from the master password."));
        return 2;
    }
    const wxString laadFout = _("Loading the presented file wasn't possible.");
    const wxString herstelFout = _("Restoration of the loaded file wasn't possible.");
    const bool crcApart = crcBestand.IsOk() && modus != modusZip;

    // Load the fragmented data and, where it travels with it, the CRC data.
    RuweBytes inhoud;
    RuweBytes crcInhoud;
    Lezen gelezen = Lezen::mislukt;
    switch (modus) {
    case modusPlat:
        gelezen = leesBestand(invoer, inhoud);
        break;
    case modusZlib:
        gelezen = pakBestandUit(invoer, inhoud);
        if (gelezen == Lezen::gelukt && crcApart) {
            gelezen = pakBestandUit(crcBestand, crcInhoud);
            if (gelezen == Lezen::nietGeopend) gelezen = Lezen::mislukt;
        }
        break;
    case modusZip: {
        wxFileName archief = invoer;
        archief.SetExt("zip");
        // The CRC entry carries the name that versnipper gives it, or the
        // name of the CRC file that the caller names.
        wxArrayString crcNamen;
        crcNamen.Add(invoer.GetName() + "_CRC." + invoer.GetExt());
        if (crcBestand.IsOk()) crcNamen.Add(crcBestand.GetFullName());
        gelezen = leesZipArchief(archief, invoer.GetFullName(), crcNamen, inhoud, crcInhoud) ? Lezen::gelukt
                                                                                             : Lezen::mislukt;
        break;
    }
    default:
        break;
    }
    if (gelezen == Lezen::nietGeopend) return 2;  // the toolkit said why
    if (gelezen == Lezen::teGroot) {
        meldFout(laadFout + "\n" + _("Its compressed data expands beyond the safe limit."));
        return 2;
    }
    if (gelezen != Lezen::gelukt) {
        meldFout(laadFout);
        return 2;
    }

    // Where the CRC data follows the fragmented data in one file, the file
    // holds 16 (n + 3) + 4 n bytes for n blocks.
    const bool crcIngebed = !crcApart && modus != modusZip;
    const uint64_t totaal = inhoud.size();
    uint64_t n = 0;
    if (crcIngebed) {
        if (totaal < extraBytes + blok + 4) {
            meldFout(herstelFout);
            return 5;
        }
        if ((totaal - extraBytes) % (blok + 4) != 0) {
            meldFout(herstelFout);
            return 2;
        }
        n = (totaal - extraBytes) / (blok + 4);
    } else {
        if (totaal < extraBytes + blok) {
            meldFout(herstelFout);
            return 5;
        }
        if (totaal % blok != 0) {
            meldFout(herstelFout);
            return 2;
        }
        n = totaal / blok - Versnipperaar::extraBlokken;
    }
    const uint64_t fragmentGrootte = (n + Versnipperaar::extraBlokken) * blok;
    // The blocks after the scrambled ones are zero in every protected file.
    if (!isNul(inhoud.data() + n * blok, extraBytes)) {
        meldFout(herstelFout);
        return 2;
    }

    TekstBuffer versnipperd = zicht(inhoud, 0, fragmentGrootte);
    TekstBuffer hersteld(motor->geefHersteldeGrootte(versnipperd), 1);
    const int rc = motor->voegSamen(versnipperd, hersteld);
    if (rc != 0) {
        meldFout(herstelFout);
        return rc;
    }

    // The CRC data of every block.
    TekstBuffer crc(n, 4);
    unsigned char* crcBytes = reinterpret_cast<unsigned char*>(crc.geefData());
    const wxString crcLeesFout = _("Reading the CRC data wasn't possible. The assembly is aborted.");
    if (crcIngebed) {
        std::memcpy(crcBytes, inhoud.data() + fragmentGrootte, size_t(4 * n));
    } else if (modus == modusPlat) {
        wxFile bestand;
        if (!bestand.Open(crcBestand.GetFullPath())) {
            meldFout(_("Opening the file for reading the CRC data wasn't possible. The assembly is aborted."));
            return 2;
        }
        if (!leesVolledig(bestand, crcBytes, 4 * n)) {
            meldFout(crcLeesFout);
            return 2;
        }
    } else {
        if (crcInhoud.size() < 4 * n) {
            meldFout(crcLeesFout);
            return 2;
        }
        std::memcpy(crcBytes, crcInhoud.data(), size_t(4 * n));
    }

    uint64_t opslagLengte = 0;
    bool crcKlopt = motor->controleerCRC(hersteld, crc) == 0;
    if (crcKlopt) {
        opslagLengte = motor->geefWareGrootte(versnipperd);
    } else {
        if (!vraagOpslaanOndanksCRCFout()) return 1;
        opslagLengte = hersteld.geefCapaciteit();
    }
    // The loaded data is no longer needed.
    crcInhoud.clear();

    PrivaatBestandSchrijver schrijver(padVan(uitvoer));
    if (!schrijver.open()) {
        meldFout(_("Opening the file for the restored data wasn't possible."));
        return 2;
    }
    if (!schrijver.schrijf(hersteld.geefData(), size_t(opslagLengte)) || !schrijver.voltooi()) {
        meldFout(_("Saving the restored data wasn't possible."));
        return 2;
    }
    if (!crcKlopt) {
        meldFout(_("The restored data does not match its CRC data: it was saved anyway and is probably corrupted."));
        return 3;
    }
    meldNotitie(_("The fragmented data file was restored with matching CRC value and saved successfully."));
    return 0;
}
