// The file splitter: file handling, containers and messages around the block
// engine of desktopVeiligheid.
//
// Files are streamed in chunks of a few hundred KiB, so memory does not grow
// with the file. Protecting writes the scrambled blocks in their new order
// (reading the source blocks where they lie), the gap with the length
// record, and the CRC data of the same bytes: straight to its place in a
// plain output, through a temporary file into a compressed one. Restoring
// writes the original in its own order, reading the fragmented blocks where
// they lie and checking every block as it goes. A compressed container is
// first unpacked into an unnamed temporary file, which gives that random
// access. In every step one thread reads and transforms (or inflates) while
// a second one writes (or deflates) the chunk before (StukPijplijn).
#include "desktop/h/desktopVersnipperaar.h"
#include "desktop/support/geheim.h"

#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/privaatBestandSchrijver.h"
#include "desktop/platform/volledigSchrijven.h"
#include "desktop/support/berekenCRC32.h"
#include "desktop/support/stukPijplijn.h"
#include "desktop/support/tekstBuffer.h"

namespace {

const uint64_t blok = Versnipperaar::blokGrootte;
const uint64_t extraBytes = Versnipperaar::gatGrootte;
const size_t leesStuk = 256 * 1024;
// Blocks per chunk of streaming work (even, so that neighbouring pairs stay
// together): 512 KiB of data.
const uint64_t stukBlokken = 32768;
// Chunks on their way between the thread that reads and transforms and the
// one that writes (or compresses): enough that neither waits for the other
// while both keep pace.
const size_t stukkenOnderweg = 4;

void meldFout(const wxString& tekst) { wxLogError("%s", tekst); }
void meldNotitie(const wxString& tekst) { wxLogMessage("%s", tekst); }

std::string padVan(const wxFileName& naam) { return std::string(naam.GetFullPath().fn_str()); }

// Why an output could not be begun, on a line of its own (nothing when the
// writer names no reason).
wxString geefReden(const PrivaatBestandSchrijver& schrijver) {
    return schrijver.geefFout().empty() ? wxString()
                                        : "\n" + wxString::FromUTF8(schrijver.geefFout());
}

enum class Lezen { gelukt, nietGeopend, mislukt, teGroot };

// Reads exactly `aantal` bytes from the current position.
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

// Reads exactly `aantal` bytes from `positie` on.
bool leesOp(wxFile& bestand, uint64_t positie, unsigned char* doel, uint64_t aantal) {
    if (aantal == 0) return true;
    if (bestand.Seek(wxFileOffset(positie)) == wxInvalidOffset) return false;
    return leesVolledig(bestand, doel, aantal);
}

// Uninitialised bytes for chunk buffers (a vector would fill them with zeros first).
class RuweBytes {
public:
    explicit RuweBytes(size_t aantal) : p(static_cast<unsigned char*>(std::malloc(aantal ? aantal : 1))) {
        if (!p) throw std::bad_alloc();
    }
    ~RuweBytes() { std::free(p); }
    RuweBytes(const RuweBytes&) = delete;
    RuweBytes& operator=(const RuweBytes&) = delete;
    unsigned char* data() { return p; }

private:
    unsigned char* p;
};

// A chunk of bytes on its way to the writing thread.
struct BytesStuk {
    explicit BytesStuk(size_t capaciteit) : data(capaciteit) {}
    RuweBytes data;
    size_t lengte = 0;
};

template <class Stuk, class... Args>
std::vector<std::unique_ptr<Stuk>> maakStukken(const Args&... args) {
    std::vector<std::unique_ptr<Stuk>> stukken;
    for (size_t i = 0; i < stukkenOnderweg; ++i) stukken.emplace_back(new Stuk(args...));
    return stukken;
}

// An unnamed temporary file, readable by the user only and gone when it is
// closed: unpacked fragmented data or CRC data waits here for random access.
class TijdelijkeOpslag {
public:
    bool maak() {
        std::string sjabloon = padVan(wxFileName(wxFileName::GetTempDir(), "sorvek-XXXXXX"));
        const int fd = mkstemp(sjabloon.data());  // mode 0600
        if (fd < 0) return false;
        unlink(sjabloon.c_str());
        bestand.Attach(fd);
        return true;
    }
    // Plain system calls: the writing thread calls these, and must not log.
    bool schrijf(const unsigned char* p, size_t aantal) {
        grootte += aantal;
        return VolledigSchrijven::schrijf(bestand.fd(), p, aantal);
    }
    // Writes at a position of its own; the position of schrijf stays.
    bool schrijfOp(uint64_t positie, const unsigned char* p, size_t aantal) {
        return VolledigSchrijven::schrijfOp(bestand.fd(), positie, p, aantal);
    }
    wxFile bestand;
    uint64_t grootte = 0;
};

// Decompresses one zlib or gzip stream, which must fill the whole file, into
// the temporary file, and refuses to let it grow beyond the bound for the
// file's size. This thread inflates; a second one writes what came out, so
// the writing costs no time of the inflating.
Lezen pakBestandUit(const wxFileName& naam, TijdelijkeOpslag& uit) {
    wxFile bestand;
    if (!bestand.Open(naam.GetFullPath())) return Lezen::nietGeopend;
    const wxFileOffset lengte = bestand.Length();
    if (lengte == wxInvalidOffset) return Lezen::mislukt;
    const uint64_t grens = DesktopVersnipperaar::geefUitpakGrens(uint64_t(lengte));
    if (!uit.maak()) return Lezen::mislukt;

    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, 15 + 32) != Z_OK) return Lezen::mislukt;  // 32: zlib or gzip header
    // Chunks of 1 MiB, smaller for a small file (its buffers cost more than
    // its work).
    const size_t uitStuk =
        size_t(std::min<uint64_t>(4 * leesStuk, std::max<uint64_t>(64 * 1024, 4 * uint64_t(lengte))));
    RuweBytes invoer(leesStuk);
    uint64_t totaal = 0;
    Lezen uitkomst = Lezen::mislukt;
    {
        StukPijplijn<BytesStuk> schrijven(maakStukken<BytesStuk>(uitStuk),
                                          [&uit](BytesStuk& s) { return uit.schrijf(s.data.data(), s.lengte); });
        bool bestandOp = false;
        BytesStuk* stuk = nullptr;
        for (;;) {
            if (z.avail_in == 0 && !bestandOp) {
                const ssize_t gelezen = bestand.Read(invoer.data(), leesStuk);
                if (gelezen < 0) break;
                bestandOp = gelezen == 0;
                z.next_in = invoer.data();
                z.avail_in = uInt(gelezen);
            }
            if (!stuk) {
                stuk = schrijven.neem();
                if (!stuk) break;  // a write failed
                stuk->lengte = 0;
            }
            z.next_out = stuk->data.data() + stuk->lengte;
            z.avail_out = uInt(uitStuk - stuk->lengte);
            const int rc = inflate(&z, Z_NO_FLUSH);
            const size_t klaar = uitStuk - stuk->lengte - z.avail_out;
            if (totaal + klaar > grens) {
                uitkomst = Lezen::teGroot;
                break;
            }
            totaal += klaar;
            stuk->lengte += klaar;
            // Full chunks go on; so does the last one.
            if (stuk->lengte == uitStuk || (rc == Z_STREAM_END && stuk->lengte > 0)) {
                schrijven.geefDoor(stuk);
                stuk = nullptr;
            }
            if (rc == Z_STREAM_END) {
                // One stream and nothing after it.
                unsigned char extra;
                if (z.avail_in == 0 && bestand.Read(&extra, 1) == 0) uitkomst = Lezen::gelukt;
                break;
            }
            if (rc == Z_BUF_ERROR && !(bestandOp && z.avail_in == 0)) continue;  // needs more room or input
            if (rc != Z_OK) break;  // corrupt, or the file ended before the stream
        }
        if (!schrijven.sluit()) uitkomst = Lezen::mislukt;
    }
    inflateEnd(&z);
    return uitkomst;
}

// Reads one entry of a zip archive into the temporary file, within the
// expansion bound.
bool leesZipItem(wxZipInputStream& zip, uint64_t grens, TijdelijkeOpslag& uit) {
    if (!uit.maak()) return false;
    RuweBytes buffer(4 * leesStuk);
    for (;;) {
        zip.Read(buffer.data(), 4 * leesStuk);
        const size_t gelezen = zip.LastRead();
        if (gelezen == 0) break;
        if (uit.grootte + gelezen > grens || !uit.schrijf(buffer.data(), gelezen)) return false;
    }
    // The toolkit checks the entry's CRC at its end: anything but a clean
    // end of the entry is corruption.
    return zip.GetLastError() == wxSTREAM_EOF;
}

// Finds the data and CRC entries of an archive by name and reads both.
bool leesZipArchief(const wxFileName& archief, const wxString& dataNaam, const wxArrayString& crcNamen,
                    TijdelijkeOpslag& data, TijdelijkeOpslag& crc) {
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

// The toolkit stream that the zip archive writes into: every byte goes on to
// the private output file.
class SchrijverStroom : public wxOutputStream {
public:
    explicit SchrijverStroom(PrivaatBestandSchrijver& s) : schrijver(s) {}
    uint64_t geefGeschreven() const { return geschreven; }

protected:
    size_t OnSysWrite(const void* buffer, size_t aantal) override {
        if (!schrijver.schrijf(buffer, aantal)) {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        geschreven += aantal;
        return aantal;
    }

private:
    PrivaatBestandSchrijver& schrijver;
    uint64_t geschreven = 0;
};

// The first step t of a run whose position p0 + stap * t lies in [a, b), and
// one past its last; an empty range when there is none.
void stappenBinnen(int64_t p0, int64_t stap, uint64_t aantal, uint64_t a, uint64_t b, uint64_t& van,
                   uint64_t& tot) {
    const int64_t lo = int64_t(a), hi = int64_t(b);
    int64_t t0 = 0, t1 = int64_t(aantal);
    if (stap > 0) {
        t0 = std::max<int64_t>(t0, p0 >= lo ? 0 : (lo - p0 + stap - 1) / stap);
        t1 = std::min<int64_t>(t1, p0 >= hi ? 0 : (hi - p0 + stap - 1) / stap);
    } else {
        const int64_t s = -stap;
        // p0 - s t < hi  <=>  t > (p0 - hi) / s;  p0 - s t >= lo  <=>  t <= (p0 - lo) / s.
        t0 = std::max<int64_t>(t0, p0 < hi ? 0 : (p0 - hi) / s + 1);
        t1 = std::min<int64_t>(t1, p0 < lo ? 0 : (p0 - lo) / s + 1);
    }
    van = uint64_t(std::max<int64_t>(t0, 0));
    tot = uint64_t(std::max<int64_t>(t1, int64_t(van)));
}

struct Bereik {
    uint64_t van, tot;  // blocks, tot excluded
};

// The part of one run that a chunk needs: its steps, and the block range of
// the other side that they touch.
struct Deelreeks {
    const Versnipperaar::BlokReeks* reeks;
    uint64_t van, tot;      // steps
    uint64_t laag, hoog;    // blocks of the other side, hoog included
    uint64_t bufferBlok;    // where block `laag` lies in the read buffer
};

// The runs of a chunk [a, b) on the side that is written in order (fragments
// when protecting, source blocks when restoring), with the blocks of the
// other side merged into few ranges to read. Returns the number of runs.
int deelreeksenVan(const Versnipperaar::BlokReeks* reeksen, int aantalReeksen, bool opFragment, uint64_t a,
                   uint64_t b, Deelreeks* delen, Bereik* bereiken, int& aantalBereiken) {
    int aantal = 0;
    for (int r = 0; r < aantalReeksen; ++r) {
        const Versnipperaar::BlokReeks& reeks = reeksen[r];
        uint64_t van = 0, tot = 0;
        if (opFragment)
            stappenBinnen(reeks.fragment, reeks.fragmentStap, reeks.aantal, a, b, van, tot);
        else
            stappenBinnen(reeks.bron, reeks.bronStap, reeks.aantal, a, b, van, tot);
        if (van >= tot) continue;
        const int64_t p0 = opFragment ? reeks.bron : reeks.fragment;
        const int64_t stap = opFragment ? reeks.bronStap : reeks.fragmentStap;
        const uint64_t eerste = uint64_t(p0 + stap * int64_t(van));
        const uint64_t laatste = uint64_t(p0 + stap * int64_t(tot - 1));
        delen[aantal++] = Deelreeks{&reeks, van, tot, std::min(eerste, laatste), std::max(eerste, laatste), 0};
    }
    // Merge overlapping or touching ranges, then place them in the buffer.
    Bereik stukken[Versnipperaar::maxBlokReeksen];
    for (int i = 0; i < aantal; ++i) stukken[i] = Bereik{delen[i].laag, delen[i].hoog + 1};
    std::sort(stukken, stukken + aantal, [](const Bereik& x, const Bereik& y) { return x.van < y.van; });
    aantalBereiken = 0;
    for (int i = 0; i < aantal; ++i) {
        if (aantalBereiken > 0 && stukken[i].van <= bereiken[aantalBereiken - 1].tot)
            bereiken[aantalBereiken - 1].tot = std::max(bereiken[aantalBereiken - 1].tot, stukken[i].tot);
        else
            bereiken[aantalBereiken++] = stukken[i];
    }
    for (int i = 0; i < aantal; ++i) {
        uint64_t plaats = 0;
        for (int k = 0; k < aantalBereiken; ++k) {
            if (delen[i].laag >= bereiken[k].van && delen[i].laag < bereiken[k].tot) {
                delen[i].bufferBlok = plaats + (delen[i].laag - bereiken[k].van);
                break;
            }
            plaats += bereiken[k].tot - bereiken[k].van;
        }
    }
    return aantal;
}

}  // namespace

// Where the streamed bytes go: the private output file itself, a zlib stream
// into it, or an entry of a zip archive.
class VersnipperaarUitvoer {
public:
    virtual ~VersnipperaarUitvoer() = default;
    virtual bool schrijf(const unsigned char* data, size_t aantal) = 0;
};

// Where the scrambled CRC data goes while the fragments stream out, each
// piece at its byte position in the CRC data: straight to its place in a
// plain output (after the gap, or the named CRC file), or into a temporary
// file whose whole is copied into a compressed container afterwards.
class VersnipperaarCRCOpslag {
public:
    virtual ~VersnipperaarCRCOpslag() = default;
    virtual bool schrijfOp(uint64_t positie, const unsigned char* data, size_t aantal) = 0;
};

namespace {

class PlatteUitvoer : public VersnipperaarUitvoer {
public:
    explicit PlatteUitvoer(PrivaatBestandSchrijver& s) : schrijver(s) {}
    bool schrijf(const unsigned char* data, size_t aantal) override { return schrijver.schrijf(data, aantal); }

private:
    PrivaatBestandSchrijver& schrijver;
};

// One zlib stream (zlib header, level 9).
class ZlibUitvoer : public VersnipperaarUitvoer {
public:
    explicit ZlibUitvoer(PrivaatBestandSchrijver& s) : schrijver(s), buffer(leesStuk) {
        std::memset(&z, 0, sizeof z);
        klaar = deflateInit(&z, 9) == Z_OK;
        goed = klaar;
    }
    ~ZlibUitvoer() override {
        if (klaar) deflateEnd(&z);
    }
    bool schrijf(const unsigned char* data, size_t aantal) override {
        uitgepakt += aantal;
        while (goed && aantal > 0) {
            const size_t stuk = std::min<size_t>(aantal, 1u << 30);
            z.next_in = const_cast<unsigned char*>(data);
            z.avail_in = uInt(stuk);
            data += stuk;
            aantal -= stuk;
            pomp(Z_NO_FLUSH);
        }
        return goed;
    }
    bool sluit() {
        z.avail_in = 0;
        if (goed) pomp(Z_FINISH);
        return goed;
    }
    uint64_t geefIngepakt() const { return ingepakt; }
    uint64_t geefUitgepakt() const { return uitgepakt; }

private:
    void pomp(int spoel) {
        int rc;
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(leesStuk);
            rc = deflate(&z, spoel);
            if (rc == Z_STREAM_ERROR) {
                goed = false;
                return;
            }
            const size_t klaarBytes = leesStuk - z.avail_out;
            if (klaarBytes > 0 && !schrijver.schrijf(buffer.data(), klaarBytes)) {
                goed = false;
                return;
            }
            ingepakt += klaarBytes;
        } while (z.avail_out == 0 || (spoel == Z_FINISH && rc != Z_STREAM_END));
    }

    PrivaatBestandSchrijver& schrijver;
    RuweBytes buffer;
    z_stream z;
    bool klaar = false;
    bool goed = false;
    uint64_t ingepakt = 0;
    uint64_t uitgepakt = 0;
};

class CRCInBestand : public VersnipperaarCRCOpslag {
public:
    CRCInBestand(PrivaatBestandSchrijver& s, uint64_t begin) : schrijver(s), crcBegin(begin) {}
    bool schrijfOp(uint64_t positie, const unsigned char* data, size_t aantal) override {
        return schrijver.schrijfOp(crcBegin + positie, data, aantal);
    }

private:
    PrivaatBestandSchrijver& schrijver;
    uint64_t crcBegin;
};

class CRCInTijdelijkBestand : public VersnipperaarCRCOpslag {
public:
    explicit CRCInTijdelijkBestand(TijdelijkeOpslag& t) : opslag(t) {}
    bool schrijfOp(uint64_t positie, const unsigned char* data, size_t aantal) override {
        return opslag.schrijfOp(positie, data, aantal);
    }

private:
    TijdelijkeOpslag& opslag;
};

class ZipUitvoer : public VersnipperaarUitvoer {
public:
    explicit ZipUitvoer(wxZipOutputStream& z) : zip(z) {}
    bool schrijf(const unsigned char* data, size_t aantal) override {
        zip.Write(data, aantal);
        return zip.IsOk() && zip.LastWrite() == aantal;
    }

private:
    wxZipOutputStream& zip;
};

}  // namespace

uint64_t DesktopVersnipperaar::geefUitpakGrens(uint64_t ingepakteGrootte) {
    const uint64_t vloer = uint64_t(64) * 1024 * 1024;
    const uint64_t factor = 100;
    const uint64_t relatief =
        ingepakteGrootte > UINT64_MAX / factor ? UINT64_MAX : ingepakteGrootte * factor;
    return std::max(vloer, relatief);
}

bool DesktopVersnipperaar::isIngepakt(const wxFileName& bestand) {
    // Quietly: a file that cannot be read is no compressed file, and the
    // caller has said why already.
    const int fd = ::open(padVan(bestand).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    std::vector<unsigned char> begin(64 * 1024);
    ssize_t gelezen = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        do {
            gelezen = ::read(fd, begin.data(), begin.size());
        } while (gelezen < 0 && errno == EINTR);
    }
    ::close(fd);
    if (gelezen < 2) return false;

    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, 15 + 32) != Z_OK) return false;  // 32: zlib or gzip header
    z.next_in = begin.data();
    z.avail_in = uInt(gelezen);
    // A megabyte of inflated data without an error is a stream; the header
    // check alone passes about one plain file in two thousand.
    std::vector<unsigned char> uit(256 * 1024);
    uint64_t uitgepakt = 0;
    bool stroom = false;
    for (;;) {
        z.next_out = uit.data();
        z.avail_out = uInt(uit.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        uitgepakt += uit.size() - z.avail_out;
        if (rc == Z_STREAM_END || uitgepakt >= 1024 * 1024 ||
            (rc == Z_BUF_ERROR && z.avail_in == 0) ||
            (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)) {
            stroom = true;
            break;
        }
        if (rc != Z_OK) break;
    }
    inflateEnd(&z);
    return stroom;
}

DesktopVersnipperaar::DesktopVersnipperaar(wxWindow* eigenaarVenster, const wxString& meesterWachtwoord)
    : wachtwoord(meesterWachtwoord), eigenaar(eigenaarVenster) {}

DesktopVersnipperaar::~DesktopVersnipperaar() { wisWachtwoord(); }

void DesktopVersnipperaar::wisWachtwoord() { Geheim::wisTekst(wachtwoord); }

bool DesktopVersnipperaar::leidAf() {
    if (motor) return true;
    const wxString mislukt = _("The parameters of the file splitter could not be derived from the master password.");
    if (afleidingGeprobeerd) {
        meldFout(mislukt);
        return false;
    }
    afleidingGeprobeerd = true;
    try {
        motor.reset(new Versnipperaar(VersnipperaarInstellingen(wachtwoord)));
    } catch (const std::exception& e) {
        meldFout(mislukt + DesktopFunkties::tussenAanhalingstekens(wxString::FromUTF8(e.what()), true));
    }
    // The parameters hold all the engine needs: the password goes.
    wisWachtwoord();
    return motor != nullptr;
}

DesktopVersnipperaar::DesktopVersnipperaar(wxWindow* eigenaarVenster, const VersnipperaarInstellingen& instellingen)
    : motor(new Versnipperaar(instellingen)), eigenaar(eigenaarVenster) {}

int DesktopVersnipperaar::versnipper(const wxFileName& invoer, const wxFileName& uitvoer,
                                     const wxFileName& crcBestand, int modus) {
    try {
        return versnipperIntern(invoer, uitvoer, crcBestand, modus);
    } catch (const std::bad_alloc&) {
        meldFout(_("There is not enough memory to process this file."));
        return 2;
    } catch (const std::system_error&) {  // no second thread for the writing
        meldFout(_("Saving the fragmented data wasn't possible."));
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
    } catch (const std::system_error&) {  // no second thread for the writing
        meldFout(_("Restoration of the loaded file wasn't possible."));
        return 2;
    }
}

// Result codes of the streaming steps.
namespace {
const int stroomGelukt = 0;
const int stroomLeesFout = 1;
const int stroomSchrijfFout = 2;
}  // namespace

namespace {

// The fragmented data of one chunk and the scrambled CRC values of the
// source blocks it took, on their way to the writing thread.
struct FragmentStuk {
    explicit FragmentStuk(uint64_t blokken) : fragment(size_t(blokken * blok)), crc(size_t((blokken + 2) * 4)) {}
    RuweBytes fragment;
    size_t lengte = 0;
    RuweBytes crc;
    // Where each piece of crc belongs in the CRC data.
    struct Deel {
        uint64_t positie;
        size_t begin, aantal;
    } delen[Versnipperaar::maxBlokReeksen];
    int aantalDelen = 0;
};

}  // namespace

int DesktopVersnipperaar::schrijfFragmenten(wxFile& invoer, uint64_t lengte, VersnipperaarUitvoer& uit,
                                            VersnipperaarCRCOpslag& crcOpslag) {
    const uint64_t n = (lengte + blok - 1) / blok;
    Versnipperaar::BlokReeks reeksen[Versnipperaar::maxBlokReeksen];
    const int aantalReeksen =
        Versnipperaar::geefBlokReeksen(motor->geefInstellingen().blokVolgorde, n, reeksen);
    // Buffers for a chunk, or for the whole of a smaller file.
    const uint64_t perStuk = std::min(stukBlokken, n);
    RuweBytes gelezen(size_t((perStuk + 2) * blok));
    std::vector<uint32_t> crcs(perStuk + 2);
    // This thread reads and scrambles; the writing thread writes (or
    // compresses) the chunk before.
    StukPijplijn<FragmentStuk> schrijven(maakStukken<FragmentStuk>(perStuk), [&uit, &crcOpslag](FragmentStuk& s) {
        if (!uit.schrijf(s.fragment.data(), s.lengte)) return false;
        for (int k = 0; k < s.aantalDelen; ++k) {
            const FragmentStuk::Deel& d = s.delen[k];
            if (!crcOpslag.schrijfOp(d.positie, s.crc.data() + d.begin, d.aantal)) return false;
        }
        return true;
    });
    for (uint64_t a = 0; a < n; a += stukBlokken) {
        const uint64_t b = std::min(n, a + stukBlokken);
        Deelreeks delen[Versnipperaar::maxBlokReeksen];
        Bereik bereiken[Versnipperaar::maxBlokReeksen];
        int aantalBereiken = 0;
        const int aantal = deelreeksenVan(reeksen, aantalReeksen, true, a, b, delen, bereiken, aantalBereiken);
        FragmentStuk* stuk = schrijven.neem();
        if (!stuk) break;  // a write failed: sluit says so
        // The source blocks of this chunk (each source block is read once,
        // by one chunk), the partial last block padded with zeros; their
        // scrambled CRC values go to their place in the CRC data.
        uint64_t plaats = 0;
        stuk->aantalDelen = 0;
        for (int k = 0; k < aantalBereiken; ++k) {
            const uint64_t van = bereiken[k].van * blok;
            const uint64_t tot = std::min(bereiken[k].tot * blok, lengte);
            unsigned char* doel = gelezen.data() + plaats * blok;
            if (!leesOp(invoer, van, doel, tot - van)) return stroomLeesFout;
            const uint64_t blokken = bereiken[k].tot - bereiken[k].van;
            std::memset(doel + (tot - van), 0, size_t(blokken * blok - (tot - van)));
            Versnipperaar::berekenBlokCRCs(doel, size_t(blokken), crcs.data());
            // A partial last block has the CRC of its real bytes only.
            if (bereiken[k].tot == n && lengte % blok != 0)
                crcs[blokken - 1] = berekenCRC32(doel + (blokken - 1) * blok, size_t(lengte % blok));
            unsigned char* const begin = stuk->crc.data() + 4 * plaats;
            unsigned char* p = begin;
            for (uint64_t i = 0; i < blokken; ++i)
                for (int l = 0; l < 4; ++l) *p++ = static_cast<unsigned char>(crcs[i] >> (8 * l));
            motor->versleutelCRCBytes(begin, size_t(4 * blokken), 4 * bereiken[k].van);
            stuk->delen[stuk->aantalDelen++] = FragmentStuk::Deel{4 * bereiken[k].van, size_t(4 * plaats),
                                                                  size_t(4 * blokken)};
            plaats += blokken;
        }
        for (int d = 0; d < aantal; ++d) {
            const Deelreeks& deel = delen[d];
            const Versnipperaar::BlokReeks& r = *deel.reeks;
            const uint64_t eersteBron = uint64_t(r.bron + r.bronStap * int64_t(deel.van));
            const uint64_t eersteFragment = uint64_t(r.fragment + r.fragmentStap * int64_t(deel.van));
            motor->versnipperBlokReeks(gelezen.data() + (deel.bufferBlok + (eersteBron - deel.laag)) * blok,
                                       r.bronStap * int64_t(blok), stuk->fragment.data() + (eersteFragment - a) * blok,
                                       r.fragmentStap * int64_t(blok), size_t(deel.tot - deel.van));
        }
        stuk->lengte = size_t((b - a) * blok);
        schrijven.geefDoor(stuk);
    }
    return schrijven.sluit() ? stroomGelukt : stroomSchrijfFout;
}

namespace {

// Copies the finished CRC data of n blocks from the temporary file.
int kopieerCRCData(wxFile& crcOpslag, uint64_t n, VersnipperaarUitvoer& uit) {
    RuweBytes buffer(4 * leesStuk);
    if (crcOpslag.Seek(0) == wxInvalidOffset) return stroomLeesFout;
    for (uint64_t rest = 4 * n; rest > 0;) {
        const size_t stuk = size_t(std::min<uint64_t>(rest, 4 * leesStuk));
        if (!leesVolledig(crcOpslag, buffer.data(), stuk)) return stroomLeesFout;
        if (!uit.schrijf(buffer.data(), stuk)) return stroomSchrijfFout;
        rest -= stuk;
    }
    return stroomGelukt;
}

}  // namespace

int DesktopVersnipperaar::versnipperIntern(const wxFileName& invoer, const wxFileName& uitvoer,
                                           const wxFileName& crcBestand, int modus) {
    if (!leidAf()) return 2;
    const wxString opslagFout = _("Saving the fragmented data wasn't possible.");
    if (modus < modusPlat || modus > modusZip) {
        meldFout(opslagFout);
        return 2;
    }
    const wxString laadFout = _("Loading the presented file wasn't possible.");

    wxFile bron;
    if (!bron.Open(invoer.GetFullPath())) return 2;  // the toolkit said why
    const wxFileOffset bronLengte = bron.Length();
    if (bronLengte == wxInvalidOffset) {
        meldFout(laadFout);
        return 2;
    }
    const uint64_t lengte = uint64_t(bronLengte);
    if (lengte == 0) {
        meldFout(_("Fragmentation of the loaded file wasn't possible."));
        return 5;
    }
    const uint64_t n = (lengte + blok - 1) / blok;

    const bool crcApart = crcBestand.IsOk() && modus != modusZip;
    // A compressed output that the restore would refuse as a decompression
    // bomb is not written.
    const wxString teGoedIngepakt =
        opslagFout + "\n" +
        _("The data compresses so well that it could not be restored safely; protect it without compression.");
    const wxString crcOpslagFout = _("Saving the CRC data wasn't possible.");

    // A separate CRC file takes its name together with the output, so
    // neither appears without the other. Neither replaces the input (nor a
    // database in use, see privaatBestandSchrijver.h).
    PrivaatBestandSchrijver crcSchrijver(padVan(crcBestand), padVan(invoer));
    if (crcApart && !crcSchrijver.open()) {
        meldFout(wxString(_("Creating the file for writing the CRC data wasn't possible.")) + "\n" +
                 _("Is the path existant and writable by the current user?") +
                 geefReden(crcSchrijver));
        return 2;
    }
    wxFileName doel = uitvoer;
    if (modus == modusZip) doel.SetExt("zip");
    PrivaatBestandSchrijver schrijver(padVan(doel), padVan(invoer));
    if (!schrijver.open()) {
        meldFout(_("Opening the file for writing the fragmented data wasn't possible.") +
                 geefReden(schrijver));
        return 2;
    }

    // The containers of the fragmented data and of the CRC data.
    std::unique_ptr<ZlibUitvoer> zlibData, zlibCRC;
    std::unique_ptr<SchrijverStroom> zipStroom;
    std::unique_ptr<wxZipOutputStream> zip;
    std::unique_ptr<VersnipperaarUitvoer> plat, zipItem;
    VersnipperaarUitvoer* dataUit = nullptr;
    VersnipperaarUitvoer* crcUit = nullptr;
    if (modus == modusPlat) {
        plat.reset(new PlatteUitvoer(schrijver));
        dataUit = plat.get();
    } else if (modus == modusZlib) {
        zlibData.reset(new ZlibUitvoer(schrijver));
        dataUit = zlibData.get();
    } else {
        zipStroom.reset(new SchrijverStroom(schrijver));
        zip.reset(new wxZipOutputStream(*zipStroom, -1, wxConvUTF8));
        zipItem.reset(new ZipUitvoer(*zip));
        dataUit = crcUit = zipItem.get();
        if (!zip->PutNextEntry(uitvoer.GetFullName())) {
            meldFout(opslagFout);
            return 2;
        }
    }
    // (A plain output's CRC data is written in place, below.)
    if (crcApart && modus == modusZlib) {
        zlibCRC.reset(new ZlibUitvoer(crcSchrijver));
        crcUit = zlibCRC.get();
    } else if (modus == modusZlib) {
        crcUit = dataUit;
    }

    // The scrambled blocks and the gap with the length record. The CRC data
    // of the same bytes goes straight to its place in a plain output; for
    // the other containers it waits in a temporary file.
    const uint64_t fragmentGrootte = (n + Versnipperaar::extraBlokken) * blok;
    TijdelijkeOpslag crcTijdelijk;
    std::unique_ptr<VersnipperaarCRCOpslag> crcOpslag;
    if (modus == modusPlat) {
        crcOpslag.reset(crcApart ? new CRCInBestand(crcSchrijver, 0) : new CRCInBestand(schrijver, fragmentGrootte));
    } else {
        if (!crcTijdelijk.maak()) {
            meldFout(crcApart ? crcOpslagFout : opslagFout);
            return 2;
        }
        crcOpslag.reset(new CRCInTijdelijkBestand(crcTijdelijk));
    }
    int rc = schrijfFragmenten(bron, lengte, *dataUit, *crcOpslag);
    if (rc == stroomGelukt) {
        // Nothing may follow: the file did not grow while it was read.
        unsigned char extra;
        if (bron.Seek(bronLengte) == wxInvalidOffset || bron.Read(&extra, 1) != 0) rc = stroomLeesFout;
    }
    if (rc == stroomLeesFout) {
        meldFout(laadFout);
        return 2;
    }
    unsigned char gat[Versnipperaar::gatGrootte];
    Versnipperaar::schrijfLengteRecord(gat, lengte);
    if (rc == stroomGelukt && !dataUit->schrijf(gat, sizeof gat)) rc = stroomSchrijfFout;
    if (rc == stroomGelukt && modus == modusZip &&
        !zip->PutNextEntry(uitvoer.GetName() + "_CRC." + uitvoer.GetExt()))
        rc = stroomSchrijfFout;
    if (rc != stroomGelukt) {
        meldFout(opslagFout);
        return 2;
    }
    if (modus != modusPlat) {
        rc = kopieerCRCData(crcTijdelijk.bestand, n, *crcUit);
        if (rc != stroomGelukt) {
            meldFout(crcApart ? crcOpslagFout : opslagFout);
            return 2;
        }
    }

    // Close the containers; refuse what could not be restored under the bound.
    bool goed = true;
    if (zlibCRC) {
        if (!zlibCRC->sluit()) {
            meldFout(crcOpslagFout);
            return 2;
        }
        if (zlibCRC->geefUitgepakt() > geefUitpakGrens(zlibCRC->geefIngepakt())) {
            meldFout(teGoedIngepakt);
            return 2;
        }
    }
    if (zlibData) {
        goed = zlibData->sluit();
        if (goed && zlibData->geefUitgepakt() > geefUitpakGrens(zlibData->geefIngepakt())) {
            meldFout(teGoedIngepakt);
            return 2;
        }
    }
    if (zip) {
        goed = zip->Close() && zipStroom->IsOk();
        if (goed && fragmentGrootte > geefUitpakGrens(zipStroom->geefGeschreven())) {
            meldFout(teGoedIngepakt);
            return 2;
        }
    }
    if (!goed) {
        meldFout(opslagFout);
        return 2;
    }
    if (crcApart && !crcSchrijver.voltooi()) {
        meldFout(crcOpslagFout);
        return 2;
    }
    if (!schrijver.voltooi()) {
        meldFout(opslagFout);
        return 2;
    }
    meldNotitie(_("The file was fragmented and saved successfully."));
    return 0;
}

int DesktopVersnipperaar::herstelNaar(wxFile& data, wxFile& crcBron, uint64_t crcBegin, uint64_t n,
                                      const wxFileName& bron, const wxFileName& uitvoer) {
    const wxString laadFout = _("Loading the presented file wasn't possible.");
    const wxString herstelFout = _("Restoration of the loaded file wasn't possible.");

    // The gap after the blocks: zeros, or the length record.
    unsigned char gat[Versnipperaar::gatGrootte];
    if (!leesOp(data, n * blok, gat, sizeof gat)) {
        meldFout(laadFout);
        return 2;
    }
    uint64_t lengteUitRecord = 0;
    const int record = Versnipperaar::leesLengteRecord(gat, n, lengteUitRecord);
    if (record == 2) {
        meldFout(herstelFout);
        return 2;
    }

    PrivaatBestandSchrijver schrijver(padVan(uitvoer), padVan(bron));
    if (!schrijver.open()) {
        meldFout(_("Opening the file for the restored data wasn't possible.") +
                 geefReden(schrijver));
        return 2;
    }

    Versnipperaar::BlokReeks reeksen[Versnipperaar::maxBlokReeksen];
    const int aantalReeksen =
        Versnipperaar::geefBlokReeksen(motor->geefInstellingen().blokVolgorde, n, reeksen);
    if (aantalReeksen == 0) {
        meldFout(herstelFout);
        return 5;
    }
    // Buffers for a chunk, or for the whole of a smaller file.
    const uint64_t perStuk = std::min(stukBlokken, n);
    RuweBytes gelezen(size_t((2 * perStuk + 4) * blok));
    RuweBytes crcBytes(size_t(perStuk * 4));
    std::vector<uint32_t> crcs(perStuk);
    // This thread reads, restores and checks; the writing thread writes the
    // chunk before.
    StukPijplijn<BytesStuk> schrijven(maakStukken<BytesStuk>(size_t(perStuk * blok)),
                                      [&schrijver](BytesStuk& s) { return schrijver.schrijf(s.data.data(), s.lengte); });
    bool crcKlopt = true;
    uint64_t opslagLengte = n * blok;
    for (uint64_t a = 0; a < n; a += stukBlokken) {
        const uint64_t b = std::min(n, a + stukBlokken);
        const uint64_t m = b - a;
        Deelreeks delen[Versnipperaar::maxBlokReeksen];
        Bereik bereiken[Versnipperaar::maxBlokReeksen];
        int aantalBereiken = 0;
        const int aantal = deelreeksenVan(reeksen, aantalReeksen, false, a, b, delen, bereiken, aantalBereiken);
        BytesStuk* stuk = schrijven.neem();
        if (!stuk) break;  // a write failed: sluit says so
        unsigned char* const hersteld = stuk->data.data();
        uint64_t plaats = 0;
        for (int k = 0; k < aantalBereiken; ++k) {
            const uint64_t blokken = bereiken[k].tot - bereiken[k].van;
            if (!leesOp(data, bereiken[k].van * blok, gelezen.data() + plaats * blok, blokken * blok)) {
                meldFout(laadFout);
                return 2;
            }
            plaats += blokken;
        }
        for (int d = 0; d < aantal; ++d) {
            const Deelreeks& deel = delen[d];
            const Versnipperaar::BlokReeks& r = *deel.reeks;
            const uint64_t eersteBron = uint64_t(r.bron + r.bronStap * int64_t(deel.van));
            const uint64_t eersteFragment = uint64_t(r.fragment + r.fragmentStap * int64_t(deel.van));
            motor->herstelBlokReeks(gelezen.data() + (deel.bufferBlok + (eersteFragment - deel.laag)) * blok,
                                    r.fragmentStap * int64_t(blok), hersteld + (eersteBron - a) * blok,
                                    r.bronStap * int64_t(blok), size_t(deel.tot - deel.van));
        }

        if (crcKlopt) {
            if (!leesOp(crcBron, crcBegin + 4 * a, crcBytes.data(), 4 * m)) {
                meldFout(_("Reading the CRC data wasn't possible. The assembly is aborted."));
                return 2;
            }
            motor->ontsleutelCRCBytes(crcBytes.data(), size_t(4 * m), 4 * a);
            Versnipperaar::berekenBlokCRCs(hersteld, size_t(m), crcs.data());
            const bool laatsteStuk = b == n;
            const uint64_t heel = laatsteStuk ? m - 1 : m;  // the last block is checked on its own
            auto verwacht = [&](uint64_t i) {
                const unsigned char* p = crcBytes.data() + 4 * i;
                return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
            };
            for (uint64_t i = 0; i < heel && crcKlopt; ++i) crcKlopt = crcs[i] == verwacht(i);
            if (crcKlopt && laatsteStuk) {
                const unsigned char* laatste = hersteld + (m - 1) * blok;
                if (record == 0) {
                    const size_t rest = size_t(lengteUitRecord - (n - 1) * blok);
                    crcKlopt = berekenCRC32(laatste, rest) == verwacht(m - 1);
                    opslagLengte = lengteUitRecord;
                } else {
                    // No record: the largest prefix of the last block that matches.
                    crcKlopt = motor->controleerBlokCRC(laatste, verwacht(m - 1), true) == 0;
                    opslagLengte = (n - 1) * blok + motor->geefRestLengte();
                }
            }
            if (!crcKlopt) {
                if (!vraagOpslaanOndanksCRCFout()) return 1;
                opslagLengte = n * blok;
            }
        }
        stuk->lengte = size_t(std::min(b * blok, opslagLengte) - a * blok);
        schrijven.geefDoor(stuk);
    }
    if (!schrijven.sluit() || !schrijver.voltooi()) {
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

int DesktopVersnipperaar::plakSamenIntern(const wxFileName& invoer, const wxFileName& crcBestand,
                                          const wxFileName& uitvoer, int modus) {
    if (!leidAf()) return 2;
    const wxString laadFout = _("Loading the presented file wasn't possible.");
    const wxString herstelFout = _("Restoration of the loaded file wasn't possible.");
    const wxString crcLeesFout = _("Reading the CRC data wasn't possible. The assembly is aborted.");
    const bool crcApart = crcBestand.IsOk() && modus != modusZip;

    // The fragmented data and, where it travels apart, the CRC data, each in
    // a file that allows random access.
    wxFile platBestand, platCRC;
    TijdelijkeOpslag uitgepakt, uitgepaktCRC;
    wxFile* data = nullptr;
    wxFile* crcBron = nullptr;
    Lezen gelezen = Lezen::mislukt;
    switch (modus) {
    case modusPlat:
        gelezen = platBestand.Open(invoer.GetFullPath()) ? Lezen::gelukt : Lezen::nietGeopend;
        data = &platBestand;
        break;
    case modusZlib:
        gelezen = pakBestandUit(invoer, uitgepakt);
        data = &uitgepakt.bestand;
        if (gelezen == Lezen::gelukt && crcApart) {
            gelezen = pakBestandUit(crcBestand, uitgepaktCRC);
            if (gelezen == Lezen::nietGeopend) gelezen = Lezen::mislukt;
            crcBron = &uitgepaktCRC.bestand;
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
        gelezen = leesZipArchief(archief, invoer.GetFullName(), crcNamen, uitgepakt, uitgepaktCRC)
                      ? Lezen::gelukt
                      : Lezen::mislukt;
        data = &uitgepakt.bestand;
        crcBron = &uitgepaktCRC.bestand;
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
    const wxFileOffset gelezenLengte = data->Length();
    if (gelezenLengte == wxInvalidOffset) {
        meldFout(laadFout);
        return 2;
    }

    // Where the CRC data follows the fragmented data in one file, the file
    // holds 16 (n + 3) + 4 n bytes for n blocks.
    const bool crcIngebed = !crcApart && modus != modusZip;
    const uint64_t totaal = uint64_t(gelezenLengte);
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

    // The CRC data of every block.
    uint64_t crcBegin = 0;
    if (crcIngebed) {
        crcBron = data;
        crcBegin = (n + Versnipperaar::extraBlokken) * blok;
    } else {
        if (modus == modusPlat) {
            if (!platCRC.Open(crcBestand.GetFullPath())) {
                meldFout(_("Opening the file for reading the CRC data wasn't possible. The assembly is aborted."));
                return 2;
            }
            crcBron = &platCRC;
        }
        const wxFileOffset crcLengte = crcBron->Length();
        if (crcLengte == wxInvalidOffset || uint64_t(crcLengte) < 4 * n) {
            meldFout(crcLeesFout);
            return 2;
        }
    }
    wxFileName bron = invoer;
    if (modus == modusZip) bron.SetExt("zip");
    return herstelNaar(*data, *crcBron, crcBegin, n, bron, uitvoer);
}
