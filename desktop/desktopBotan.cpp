#include "desktop/h/desktopBotan.h"

#include <botan/auto_rng.h>
#include <botan/bcrypt.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <botan/exceptn.h>
#include <botan/filters.h>
#include <botan/mem_ops.h>
#include <botan/pbkdf.h>
#include <botan/pipe.h>
#include <botan/pwdhash.h>
#include <botan/symkey.h>
#include <wx/thread.h>
#include <wx/confbase.h>
#include <wx/convauto.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <string>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/ansiCodePagina.h"
#include "desktop/support/geheim.h"

const char* const DesktopBotan::cipherNaamAES = "AES-256";
const char* const DesktopBotan::cipherNaamThreefish = "Threefish-512";
const char* const DesktopBotan::cipherNaamCamellia = "Camellia-256";

namespace {

const char* const hashSleutel = "/Configuratie/Botan/HashedPWD";

const size_t zoutLengte = 16;
const size_t macSleutelLengte = 16;
#ifdef SORVEK_FUZZ_SNELLE_AFLEIDING
// Only the fuzzing build (never the program) derives keys with one
// iteration, so that the fuzzer reaches the block reader behind it.
const size_t iteratiesEV1 = 1;
const size_t iteratiesEV2 = 1;
#else
const size_t iteratiesEV1 = 8192;
const size_t iteratiesEV2 = 16384;
#endif
const size_t base64Regel = 72;

// The busy cursor of the application, if it installed one.
void (*bezigBegin)() = nullptr;
void (*bezigEinde)() = nullptr;

// The hourglass while a block is worked on, only where the application
// installed one.
class BezigCursor {
public:
    BezigCursor() : einde(bezigBegin && wxIsMainThread() ? bezigEinde : nullptr) {
        if (einde) bezigBegin();
    }
    ~BezigCursor() {
        if (einde) einde();
    }
    BezigCursor(const BezigCursor&) = delete;
    BezigCursor& operator=(const BezigCursor&) = delete;

private:
    void (*einde)();
};

using Geheim::wisTekst;

wxString codePaginaNaam() {
    return DesktopFunkties::tussenAanhalingstekens(AnsiCodePagina::huidige().geefNaam(), true);
}

void meldWachtwoordBuitenCodePagina() {
    wxLogError("%s", _("The code page") + codePaginaNaam() +
                         _("cannot represent a character of the password."));
}

void meldTekstBuitenCodePagina() {
    wxLogError("%s", _("The code page") + codePaginaNaam() +
                         _("cannot represent a character of the text."));
}

void meldGeenSleutelVoorOntsleutelen() {
    wxLogWarning("%s",
                 _("Decryption is not possible - the encryption key has not been provided."));
}

void meldNul() { wxLogError("%s", _("The text holds a NUL character, which cannot be encrypted.")); }

void meldOnleesbareTekst() {
    wxLogError("%s", _("The code page") + codePaginaNaam() +
                         _("cannot turn the decrypted data into text."));
}

// The number of UTF-16 code units of a text: what the "EV-2" derivation
// counts, whatever the width of the toolkit's characters here.
size_t utf16Lengte(const wxString& s) {
    size_t n = 0;
    for (wxUniChar c : s) n += c.GetValue() > 0xFFFF ? 2 : 1;
    return n;
}

struct Methode {
    const char* cipher;
    const char* tag;
    const char* mac;
    bool ev2;  // "EV-2" derivation rules ("EV-3" shares them)
};

const Methode methoden[] = {
    {DesktopBotan::cipherNaamAES, "EV-1", "HMAC(SHA-1)", false},
    {DesktopBotan::cipherNaamThreefish, "EV-2", "HMAC(SHA-512)", true},
    {DesktopBotan::cipherNaamCamellia, "EV-3", "HMAC(SHA-512)", true},
};

struct Sleutels {
    Botan::secure_vector<uint8_t> sleutel, iv, mac;
};

enum class Afleiding { gelukt, geenMethode, codePagina };

// The three values of a block from the pass phrase and the block's salt:
// cipher key ("BLK"), IV ("IVL") and MAC key ("MAC"), each derived from the
// label's three bytes followed by the pass phrase.
Afleiding leidSleutelsAf(bool ev2, const wxString& wachtwoord,
                         const Botan::secure_vector<uint8_t>& zout, size_t sleutelLengte,
                         size_t ivLengte, Sleutels& s) {
    struct Doel {
        const char* label;
        size_t lengte;
        Botan::secure_vector<uint8_t>* uit;
    } doelen[] = {{"BLK", sleutelLengte, &s.sleutel},
                  {"IVL", ivLengte, &s.iv},
                  {"MAC", macSleutelLengte, &s.mac}};
    const AnsiCodePagina& cp = AnsiCodePagina::huidige();

    if (!ev2) {
        // "EV-1": the label followed by all ANSI bytes of the pass phrase.
        std::unique_ptr<Botan::PBKDF> pbkdf = Botan::PBKDF::create_or_throw("PBKDF2(SHA-1)");
        GeheimeBytes ansi;
        if (!cp.naarBytes(wachtwoord, ansi.bytes())) return Afleiding::codePagina;
        for (const Doel& d : doelen) {
            GeheimeBytes invoer;
            invoer.bytes() = std::string(d.label) + ansi.bytes();
            *d.uit = pbkdf->derive_key(d.lengte, invoer.bytes(), zout.data(), zout.size(),
                                       iteratiesEV1)
                         .bits_of();
        }
        return Afleiding::gelukt;
    }

    // "EV-2"/"EV-3": the first n bytes of the ANSI form of label and pass
    // phrase, n being their count of UTF-16 code units (the same number
    // under a single-byte code page).
    std::unique_ptr<Botan::PasswordHashFamily> familie =
        Botan::PasswordHashFamily::create("PBKDF2(SHA-256)");
    if (!familie) return Afleiding::geenMethode;
    std::unique_ptr<Botan::PasswordHash> pbkdf = familie->from_iterations(iteratiesEV2);
    if (!pbkdf) return Afleiding::geenMethode;
    for (const Doel& d : doelen) {
        wxString tekst = wxString(d.label) + wachtwoord;
        GeheimeBytes ansi;
        const bool gelukt = cp.naarBytes(tekst, ansi.bytes());
        const size_t n = std::min(utf16Lengte(tekst), ansi.bytes().size());
        wisTekst(tekst);
        if (!gelukt) return Afleiding::codePagina;
        d.uit->resize(d.lengte);
        pbkdf->derive_key(d.uit->data(), d.lengte, ansi.bytes().data(), n, zout.data(),
                          zout.size());
    }
    return Afleiding::gelukt;
}

// Logs the failure of a derivation; the result code of the caller.
int meldAfleiding(Afleiding a) {
    if (a == Afleiding::geenMethode)
        wxLogError("%s", _("No valid encryption method was constructed."));
    else if (a == Afleiding::codePagina)
        meldWachtwoordBuitenCodePagina();
    return a == Afleiding::gelukt ? 0 : 2;
}

// The whole rest of a stream as text (encoding detected as the toolkit's
// text streams do); false after a read error.
bool leesInvoer(wxInputStream& invoer, wxString& tekst) {
    GeheimeBytes bytes;
    char buffer[4096];
    while (!invoer.Eof()) {
        invoer.Read(buffer, sizeof buffer);
        const size_t n = invoer.LastRead();
        bytes.voegToe(buffer, n);
        if (n == 0) break;
    }
    Geheim::wisBytes(buffer, sizeof buffer);
    if (invoer.GetLastError() != wxSTREAM_NO_ERROR && invoer.GetLastError() != wxSTREAM_EOF) return false;
    // Converted straight into the text: no unwiped temporary holds it. Bytes
    // that do not convert give an empty text, as before.
    Geheim::vanBytes(bytes.bytes().data(), bytes.bytes().size(), wxConvAuto(), tekst);
    return true;
}

// A block's text as the stream that the decryptor reads: UTF-8, every line
// feed written as carriage return and line feed. A carriage return and line
// feed pair of the block counts as one line end, so a block that was
// stored with Windows line ends reads like the canonical form.
void schrijfBlok(const wxString& blok, wxOutputStream& uit) {
    wxString genormaliseerd = blok;
    genormaliseerd.Replace("\r\n", "\n");
    wxTextOutputStream tekst(uit, wxEOL_DOS, wxConvUTF8);
    tekst.WriteString(genormaliseerd);
}

// A decrypted text as the stream form writes it: UTF-8, every line feed
// written as carriage return and line feed. Built in wiped holders (the
// toolkit's text stream keeps unwiped copies of what it writes).
void schrijfTekst(const wxString& s, wxOutputStream& uit) {
    size_t regels = 0;
    for (wxUniChar c : s)
        if (c == '\n') ++regels;
    GeheimeTekst dos;
    dos.tekst().reserve(s.length() + regels);
    for (wxUniChar c : s) {
        if (c == '\n') dos.tekst() += '\r';
        dos.tekst() += c;
    }
    GeheimeBytes bytes;
    Geheim::naarUTF8(dos.tekst(), bytes);
    uit.Write(bytes.bytes().data(), bytes.bytes().size());
}

// The bytes written so far to a memory stream, wiped when no longer needed.
void kopieer(const wxMemoryOutputStream& stroom, GeheimeBytes& doel) {
    doel.wis();
    doel.bytes().resize(static_cast<size_t>(stroom.GetLength()));  // never negative for a memory stream
    if (!doel.bytes().empty()) stroom.CopyTo(&doel.bytes()[0], doel.bytes().size());
}

// Every line of a stream followed by one line feed. The stream reports its
// end only after a read past it, so a last empty line is always included.
wxString leesRegels(const wxMemoryOutputStream& stroom) {
    GeheimeBytes bytes;
    kopieer(stroom, bytes);
    wxMemoryInputStream invoer(bytes.bytes().data(), bytes.bytes().size());
    wxTextInputStream tekst(invoer, " \t", wxConvUTF8);
    // Room for every line at once, so no earlier copy is left behind.
    wxString uit;
    uit.reserve(bytes.bytes().size() + 1);
    GeheimeTekst regel;
    while (!invoer.Eof()) {
        regel.tekst() = tekst.ReadLine();
        uit += regel.tekst();
        uit += "\n";
    }
    return uit;
}

// The lines of a decrypted text, each followed by one line feed, into
// `uit` (reserved at once, so no earlier copy is left behind): the lines
// that the text gives when it is written with DOS line ends and read back
// line by line through the toolkit's text streams, as the block's text
// used to be handled. A line ends at a line feed, a carriage return
// (together with a NUL right after it) or a NUL; a line end other than a
// trailing carriage return is followed by one more line, the empty one
// after the last line end too.
void voegRegelsToe(const wxString& tekst, wxString& uit) {
    const size_t n = tekst.length();
    uit.reserve(uit.length() + n + 2);
    size_t i = 0;
    for (bool verder = true; verder;) {
        verder = false;
        while (i < n) {
            const wxUniChar c = tekst[i++];
            if (c == '\n' || c == wxUniChar(0u)) {
                verder = true;
                break;
            }
            if (c == '\r') {
                // Its end is seen only by looking at the next character.
                if (i < n && tekst[i] == wxUniChar(0u)) ++i;
                verder = i < n;
                break;
            }
            uit += c;
        }
        uit += '\n';
    }
}

}  // namespace

Botan::Keyed_Filter* maakCipherFilter(const std::string& modusNaam,
                                      const Botan::secure_vector<uint8_t>& sleutel,
                                      const Botan::secure_vector<uint8_t>& iv,
                                      Botan::Cipher_Dir richting) {
    std::unique_ptr<Botan::Cipher_Mode> modus =
        Botan::Cipher_Mode::create_or_throw(modusNaam, richting);
    std::unique_ptr<Botan::Keyed_Filter> filter(new Botan::Cipher_Mode_Filter(modus.release()));
    filter->set_key(Botan::SymmetricKey(sleutel));
    if (!iv.empty()) filter->set_iv(Botan::InitializationVector(iv));
    return filter.release();
}

void DesktopBotan::zetBezigAanwijzer(void (*begin)(), void (*einde)()) {
    bezigBegin = begin && einde ? begin : nullptr;
    bezigEinde = begin && einde ? einde : nullptr;
}

DesktopBotan::DesktopBotan(wxConfigBase* configuratie_, int versieIndex_)
    : configuratie(configuratie_), versieIndex(versieIndex_), gegeven(0u) {
    // No pass phrase until one is set: the cipher starts locked, and every
    // use of the key is refused until then.
    if (configuratie) hash = configuratie->Read(hashSleutel, wxString());
}

DesktopBotan::~DesktopBotan() {
    bewaarHash();
    wisTekst(wachtwoord);
    wisTekst(laatstGoedgekeurd);
}

void DesktopBotan::bewaarHash() {
    if (configuratie) configuratie->Write(hashSleutel, hash);
}

void DesktopBotan::zetWachtwoord(const wxString& nieuw) {
    // A pass phrase that has just passed the check of a hash text is known to
    // fit that text: controleerSleutel needs no second bcrypt run for it.
    sleutelPastBij = !laatstGoedgekeurd.empty() && nieuw == laatstGoedgekeurd
                         ? laatstGoedgekeurdeHash
                         : wxString();
    wisTekst(laatstGoedgekeurd);
    laatstGoedgekeurdeHash.clear();
    wisTekst(wachtwoord);
    wachtwoord = nieuw;
    gegeven.zetAan();
}

void DesktopBotan::wisWachtwoord() {
    wisTekst(wachtwoord);
    wisTekst(laatstGoedgekeurd);
    laatstGoedgekeurdeHash.clear();
    sleutelPastBij.clear();
    gegeven.zetUit();
}

int DesktopBotan::isWachtwoordGezet() const { return gegeven.geefStand(); }

std::unique_ptr<DesktopBotan> DesktopBotan::maakWerkKopie() const {
    auto kopie = std::make_unique<DesktopBotan>(nullptr, versieIndex);
    if (isWachtwoordGezet() == 1) kopie->zetWachtwoord(wachtwoord);
    return kopie;
}

void DesktopBotan::neemSleutelOver(const DesktopBotan& bron) {
    if (&bron == this) return;
    if (bron.isWachtwoordGezet() == 1)
        zetWachtwoord(bron.wachtwoord);
    else
        wisWachtwoord();
    hash = bron.hash;
}

void DesktopBotan::neemGecontroleerdeHashOver(const wxString& wachtwoordTekst,
                                              const wxString& gecontroleerd) {
    hash = gecontroleerd;
    wisTekst(laatstGoedgekeurd);
    laatstGoedgekeurdeHash.clear();
    if (!wachtwoordTekst.empty()) {
        laatstGoedgekeurd = wachtwoordTekst;
        laatstGoedgekeurdeHash = gecontroleerd;
    }
}

void DesktopBotan::vulZout(uint8_t* zout, size_t lengte) {
    Botan::AutoSeeded_RNG rng(1024);
    rng.randomize(zout, lengte);
}

void DesktopBotan::toonCipherFout(const wxString& naam) {
    wxLogError("%s", _("Don't know about the block cipher") +
                         DesktopFunkties::tussenAanhalingstekens(naam, true));
}

wxString DesktopBotan::EncodeBase64(const Botan::secure_vector<uint8_t>& bytes) {
    wxString uit;
    try {
        Botan::Pipe pipe(new Botan::Base64_Encoder);
        pipe.process_msg(bytes);
        uit = wxString::FromAscii(pipe.read_all_as_string(0).c_str());
    } catch (const std::exception& e) {
        DesktopFunkties::wxErrorVeilig(
            _("Encoding error:") + DesktopFunkties::tussenAanhalingstekens(e.what(), true));
    }
    return uit;
}

Botan::secure_vector<uint8_t> DesktopBotan::SVDecodeBase64(const wxString& tekst) {
    Botan::secure_vector<uint8_t> uit;
    std::string ansi;
    if (!AnsiCodePagina::huidige().naarBytes(tekst, ansi)) {
        meldTekstBuitenCodePagina();
        return uit;
    }
    try {
        Botan::Pipe pipe(new Botan::Base64_Decoder);
        pipe.process_msg(ansi);
        uit = pipe.read_all(0);
    } catch (const std::exception& e) {
        DesktopFunkties::wxErrorVeilig(
            _("Encoding error:") + DesktopFunkties::tussenAanhalingstekens(e.what(), true));
        uit.clear();
    }
    return uit;
}

wxString DesktopBotan::Encrypt(const wxString& tekst) {
    // A text given whole has each carriage return and each line feed end a
    // line, a pair of the two too.
    wxMemoryOutputStream blok;
    if (versleutelTekst(tekst, blok, false) != 0) {
        const wxString fout = _("Encryption FAILED");
        wxLogError("%s", fout);
        return fout;
    }
    return leesRegels(blok);
}

int DesktopBotan::encryptor(wxInputStream& invoer, wxOutputStream& uitvoer) {
    // A stream's carriage return and line feed pair ends one line.
    wxString tekst;
    const int r = leesInvoer(invoer, tekst) ? versleutelTekst(tekst, uitvoer, true) : 2;
    wisTekst(tekst);
    return r;
}

int DesktopBotan::versleutelTekst(const wxString& tekst, wxOutputStream& uitvoer,
                                  bool paarIsEenEinde) {
    BezigCursor bezig;
    if (gegeven.isStand(0)) {
        wxLogWarning("%s",
                     _("Encryption is not possible - the encryption key has not been provided."));
        return 1;
    }
    // A NUL would come back as a line end: such a text is refused.
    if (tekst.find(wxUniChar(0u)) != wxString::npos) {
        meldNul();
        return 2;
    }
    const bool bekendeIndex = versieIndex >= 0 && versieIndex <= 2;
    const Methode& methode = methoden[bekendeIndex ? versieIndex : 2];
    const wxString cipherNaam = methode.cipher;
    try {
        std::unique_ptr<Botan::BlockCipher> cipher = Botan::BlockCipher::create(methode.cipher);
        if (!cipher) {
            toonCipherFout(cipherNaam);
            return 2;
        }
        const size_t sleutelLengte = cipher->maximum_keylength();
        const size_t blokLengte = cipher->block_size();

        Botan::secure_vector<uint8_t> zout(zoutLengte);
        vulZout(zout.data(), zout.size());

        if (!bekendeIndex) return meldAfleiding(Afleiding::geenMethode);
        Sleutels s;
        const int afleiding = meldAfleiding(
            leidSleutelsAf(methode.ev2, wachtwoord, zout, sleutelLengte, blokLengte, s));
        if (afleiding != 0) return afleiding;

        Botan::Pipe pipe(new Botan::Fork(
            new Botan::Chain(new Botan::MAC_Filter(methode.mac, Botan::SymmetricKey(s.mac)),
                             new Botan::Base64_Encoder),
            new Botan::Chain(maakCipherFilter(std::string(methode.cipher) + "/CBC", s.sleutel,
                                              s.iv, Botan::ENCRYPTION),
                             new Botan::Base64_Encoder(true, base64Regel))));
        pipe.start_msg();
        // The text's lines joined by single line feeds: every carriage return,
        // line feed or (paarIsEenEinde) pair of the two ends a line, the last
        // one too (a text ending in a lone carriage return ends with a line
        // feed).
        // Room for the longest line at once: a line that grew character by
        // character would leave every shorter copy of it to the heap.
        GeheimeTekst regelHouder;
        wxString& regel = regelHouder.tekst();
        regel.reserve(tekst.length());
        bool eerste = true;
        auto schrijfRegel = [&]() {
            GeheimeBytes ansi;
            const bool gelukt = AnsiCodePagina::huidige().naarBytes(regel, ansi.bytes());
            wisTekst(regel);
            regel.clear();
            if (!gelukt) return false;
            if (!eerste) pipe.write(uint8_t('\n'));
            pipe.write(ansi.bytes());
            eerste = false;
            return true;
        };
        bool gelukt = true;
        for (size_t i = 0; i < tekst.length() && gelukt; ++i) {
            const wxUniChar c = tekst[i];
            if (c == '\r' || c == '\n') {
                if (paarIsEenEinde && c == '\r' && i + 1 < tekst.length() && tekst[i + 1] == '\n')
                    ++i;
                gelukt = schrijfRegel();
            } else {
                regel += c;
            }
        }
        if (gelukt) gelukt = schrijfRegel();
        wisTekst(regel);
        if (!gelukt) {
            meldTekstBuitenCodePagina();
            return 2;
        }
        pipe.end_msg();

        std::string kop = std::string(methode.cipher) + "\r\n" +
                          std::string(EncodeBase64(zout).ToAscii()) + "\r\n" + methode.tag +
                          "\r\n" + pipe.read_all_as_string(0) + "\r\n" +
                          pipe.read_all_as_string(1);
        uitvoer.Write(kop.data(), kop.size());
        return 0;
    } catch (const Botan::Lookup_Error&) {
        toonCipherFout(cipherNaam);
    } catch (const std::exception& e) {
        DesktopFunkties::wxErrorVeilig(
            _("Encryption failed:") + DesktopFunkties::tussenAanhalingstekens(e.what(), true));
    }
    return 2;
}

wxString DesktopBotan::Decrypt(const wxString& blok) {
    // Every way out returns this one text, so it is never copied on return
    // (a wxString has no move).
    wxString uit;
    if (gegeven.isStand(0)) {
        meldGeenSleutelVoorOntsleutelen();
        return uit;
    }
    wxMemoryOutputStream invoer;
    schrijfBlok(blok, invoer);
    GeheimeBytes bytes;
    kopieer(invoer, bytes);
    wxMemoryInputStream lezer(bytes.bytes().data(), bytes.bytes().size());
    GeheimeTekst tekst;
    if (ontsleutelStroom(lezer, tekst.tekst()) != 0) {
        uit = _("Decryption FAILED");
        wxLogError("%s", uit);
        return uit;
    }
    voegRegelsToe(tekst.tekst(), uit);
    return uit;
}

int DesktopBotan::ontsleutelExact(const wxString& blok, wxString& tekst) {
    wisTekst(tekst);
    if (gegeven.isStand(0)) {
        meldGeenSleutelVoorOntsleutelen();
        return 1;
    }
    wxMemoryOutputStream invoer;
    schrijfBlok(blok, invoer);
    GeheimeBytes bytes;
    kopieer(invoer, bytes);
    wxMemoryInputStream lezer(bytes.bytes().data(), bytes.bytes().size());
    const int r = ontsleutelStroom(lezer, tekst);
    if (r != 0) {
        wxLogError("%s", _("Decryption FAILED"));
        wisTekst(tekst);
    }
    return r;
}

int DesktopBotan::decryptor(wxInputStream& invoer, wxOutputStream& uitvoer) {
    wxString tekst;
    const int r = ontsleutelStroom(invoer, tekst);
    if (r == 0) schrijfTekst(tekst, uitvoer);
    wisTekst(tekst);
    return r;
}

int DesktopBotan::ontsleutelStroom(wxInputStream& invoer, wxString& tekst) {
    BezigCursor bezig;
    if (gegeven.isStand(0)) {
        meldGeenSleutelVoorOntsleutelen();
        return 1;
    }
    wxTextInputStream lezer(invoer, " \t", wxConvAuto());
    const wxString cipherNaam = lezer.ReadLine();
    const wxString zoutRegel = lezer.ReadLine();
    const wxString regel3 = lezer.ReadLine();
    wxString macRegel;
    bool ev2 = false;
    if (regel3 == "EV-1") {
        macRegel = lezer.ReadLine();
    } else if (regel3 == "EV-2" || regel3 == "EV-3") {
        macRegel = lezer.ReadLine();
        ev2 = true;
    } else {
        macRegel = regel3;  // the older form without a tag
    }
    if (!ev2)
        wxLogWarning("%s", _("Your password file uses the old encryption method. This will be "
                             "deprecated in future releases. Please renew all your passwords "
                             "using the Clean-Up menu option."));
    try {
        // Only the ciphers this program writes: another name could make a
        // crafted block force a huge key derivation.
        if (cipherNaam != cipherNaamAES && cipherNaam != cipherNaamThreefish &&
            cipherNaam != cipherNaamCamellia) {
            toonCipherFout(cipherNaam);
            return 2;
        }
        const std::string naam = std::string(cipherNaam.ToAscii());
        std::unique_ptr<Botan::BlockCipher> cipher = Botan::BlockCipher::create(naam);
        if (!cipher) {
            toonCipherFout(cipherNaam);
            return 2;
        }
        const Botan::secure_vector<uint8_t> zout = SVDecodeBase64(zoutRegel);
        Sleutels s;
        const int afleiding = meldAfleiding(leidSleutelsAf(
            ev2, wachtwoord, zout, cipher->maximum_keylength(), cipher->block_size(), s));
        if (afleiding != 0) return afleiding;

        Botan::Pipe pipe(
            new Botan::Chain(new Botan::Base64_Decoder,
                             maakCipherFilter(naam + "/CBC", s.sleutel, s.iv, Botan::DECRYPTION)),
            new Botan::Fork(nullptr,
                            new Botan::Chain(new Botan::MAC_Filter(ev2 ? "HMAC(SHA-512)"
                                                                       : "HMAC(SHA-1)",
                                                                   Botan::SymmetricKey(s.mac)),
                                             new Botan::Base64_Encoder)));
        pipe.start_msg();
        while (!invoer.Eof()) {
            std::string ansi;
            if (!AnsiCodePagina::huidige().naarBytes(lezer.ReadLine(), ansi)) {
                meldTekstBuitenCodePagina();
                return 2;
            }
            pipe.write(ansi);
        }
        pipe.end_msg();

        // Compared in constant time: only the lengths may differ openly.
        const std::string mac = pipe.read_all_as_string(1);
        const wxScopedCharBuffer verwacht = macRegel.utf8_str();
        if (mac.size() != verwacht.length() ||
            !Botan::constant_time_compare(reinterpret_cast<const uint8_t*>(mac.data()),
                                          reinterpret_cast<const uint8_t*>(verwacht.data()),
                                          mac.size())) {
            wxLogError("%s", _("WARNING: MAC in message failed to verify."));
            return 2;
        }
        GeheimeBytes klaar;
        const Botan::secure_vector<uint8_t> ontsleuteld = pipe.read_all(0);
        // From the pointer: an assignment from the vector's iterators goes
        // through a temporary string that would not be wiped.
        klaar.bytes().assign(reinterpret_cast<const char*>(ontsleuteld.data()), ontsleuteld.size());
        if (!AnsiCodePagina::huidige().naarTekst(klaar.bytes(), tekst)) {
            meldOnleesbareTekst();
            return 2;
        }
        return 0;
    } catch (const Botan::Lookup_Error&) {
        toonCipherFout(cipherNaam);
    } catch (const Botan::Decoding_Error&) {
        wxLogError("%s", _("Bad password or corrupt file."));
    } catch (const std::exception& e) {
        DesktopFunkties::wxErrorVeilig(_("Decryption error:") +
                                       DesktopFunkties::tussenAanhalingstekens(e.what(), false));
    }
    return 2;
}

wxString DesktopBotan::maakWachtwoordHash(const wxString& wachtwoordTekst, bool opslaan) {
    GeheimeBytes ansi;
    if (!AnsiCodePagina::huidige().naarBytes(wachtwoordTekst, ansi.bytes())) {
        meldWachtwoordBuitenCodePagina();
        return wxString();
    }
    Botan::AutoSeeded_RNG rng(1024);
    const wxString nieuw =
        wxString::FromAscii(Botan::generate_bcrypt(ansi.bytes(), rng, 12, 'a').c_str());
    if (opslaan) hash = nieuw;
    return nieuw;
}

int DesktopBotan::geefBcryptKosten(const std::string& hash) {
    // "$2a$12$" followed by salt and hash; the cost is two decimal digits.
    if (hash.size() < 7 || hash[0] != '$' || hash[1] != '2' || hash[3] != '$' || hash[6] != '$') return -1;
    if (hash[4] < '0' || hash[4] > '9' || hash[5] < '0' || hash[5] > '9') return -1;
    return (hash[4] - '0') * 10 + (hash[5] - '0');
}

int DesktopBotan::controleerBcrypt(const wxString& wachtwoordTekst, const wxString& hashTekst) {
    if (hash.empty()) return 1;
    GeheimeBytes ansi;
    if (!AnsiCodePagina::huidige().naarBytes(wachtwoordTekst, ansi.bytes())) {
        meldWachtwoordBuitenCodePagina();
        return 2;
    }
    std::string hashAnsi;
    if (!AnsiCodePagina::huidige().naarBytes(hashTekst, hashAnsi)) return 2;
    // The cost doubles the work with every step: a hash of a database from
    // elsewhere with a cost far above the 12 this program writes would
    // freeze every unlock. Such a hash counts as damaged.
    const int kosten = geefBcryptKosten(hashAnsi);
    if (kosten > hoogsteBcryptKosten) {
        wxLogError("%s", _("The stored password hash is malformed: its cost") +
                             DesktopFunkties::tussenSpaties(wxString::Format("%d", kosten)) +
                             _("is higher than this program accepts.") + " " +
                             wxString::Format(_("The highest cost accepted is %d."), hoogsteBcryptKosten));
        return 2;
    }
    try {
        return Botan::check_bcrypt(ansi.bytes(), hashAnsi) ? 0 : 2;
    } catch (const std::exception& e) {
        // A damaged stored hash: no match, never a crash.
        DesktopFunkties::wxErrorVeilig(_("Password verification error:") +
                                       DesktopFunkties::tussenAanhalingstekens(e.what(), true));
        return 2;
    }
}

int DesktopBotan::controleerWachtwoord(const wxString& wachtwoordTekst) {
    const int resultaat = controleerBcrypt(wachtwoordTekst, hash);
    wisTekst(laatstGoedgekeurd);
    laatstGoedgekeurdeHash.clear();
    if (resultaat == 0 && !wachtwoordTekst.empty()) {
        laatstGoedgekeurd = wachtwoordTekst;
        laatstGoedgekeurdeHash = hash;
    }
    return resultaat;
}

int DesktopBotan::controleerSleutel(const wxString& hashTekst) {
    if (hash.empty()) return 1;
    // Without a pass phrase there is nothing to check: no match.
    if (gegeven.isStand(0)) return 2;
    if (!sleutelPastBij.empty() && hashTekst == sleutelPastBij) return 0;
    return controleerBcrypt(wachtwoord, hashTekst);
}
