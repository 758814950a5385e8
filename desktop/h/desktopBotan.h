// DesktopBotan: the field cipher. It turns one text into one encrypted text
// block and back under a pass phrase, holds the locked or unlocked state of
// the application (whether a pass phrase is provided), and makes and checks
// the bcrypt hash of the master password, which it keeps in the
// configuration under "/Configuratie/Botan/HashedPWD".
//
// Encrypted text block, one line each, every line ended by a line feed:
//   cipher name ("AES-256", "Threefish-512" or "Camellia-256")
//   salt (16 bytes, Base64, 24 characters)
//   version tag ("EV-1", "EV-2" or "EV-3")
//   MAC of the plaintext (Base64)
//   ciphertext: CBC with PKCS#7 padding, Base64 in lines of 72 characters
//   an empty line
// An older form without the tag line is still read (with the "EV-1" rules).
// Texts become bytes through the ANSI code page (desktop/platform/ansiCodePagina.h).
#pragma once

#include <botan/cipher_mode.h>
#include <botan/secmem.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/support/drieStandVlag.h"

class wxConfigBase;
class wxInputStream;
class wxOutputStream;

namespace Botan {
class Keyed_Filter;
}

class DesktopBotan {
public:
    // Cipher names on the first line of a block (also how the account reader
    // recognises encrypted remarks).
    static const char* const cipherNaamAES;        // "AES-256", version index 0
    static const char* const cipherNaamThreefish;  // "Threefish-512", version index 1
    static const char* const cipherNaamCamellia;   // "Camellia-256", version index 2

    // The configuration is not owned and must outlive the cipher (it may be
    // null: then no hash is read or written). The version index chooses the
    // method of new blocks: 0 "AES-256"/"EV-1", 1 "Threefish-512"/"EV-2",
    // 2 "Camellia-256"/"EV-3"; any other index cannot write blocks.
    DesktopBotan(wxConfigBase* configuratie, int versieIndex);
    // Writes the hash (empty or not) back to the configuration and wipes the
    // pass phrase.
    virtual ~DesktopBotan();
    DesktopBotan(const DesktopBotan&) = delete;
    DesktopBotan& operator=(const DesktopBotan&) = delete;
    // Writes the hash back to the configuration now, as the destructor does.
    void bewaarHash();

    // The block of the text, or the translated "Encryption FAILED".
    wxString Encrypt(const wxString& tekst);
    // The decrypted text followed by one line feed, the translated
    // "Decryption FAILED", or an empty text while no pass phrase is provided.
    wxString Decrypt(const wxString& blok);
    // Exactly the text that was encrypted (as far as the block format keeps
    // it: every line end a line feed), with nothing added, so a password keeps
    // its own trailing blanks. 0 done, 1 no pass phrase provided (warning
    // logged, tekst emptied), 2 failure (logged, tekst emptied).
    int ontsleutelExact(const wxString& blok, wxString& tekst);

    // Stream forms of the two. 0 done, 1 no pass phrase provided, 2 failure.
    int encryptor(wxInputStream& invoer, wxOutputStream& uitvoer);
    int decryptor(wxInputStream& invoer, wxOutputStream& uitvoer);

    // Base64 on one line; an empty text after a logged error.
    wxString EncodeBase64(const Botan::secure_vector<uint8_t>& bytes);
    // The Base64 text decoded (white space skipped); empty after a logged error.
    Botan::secure_vector<uint8_t> SVDecodeBase64(const wxString& tekst);
    // Logs that the library has no block cipher of that name.
    void toonCipherFout(const wxString& naam);

    // The hourglass while a block is worked on. The cipher has no user
    // interface of its own: the GUI application installs the toolkit's busy
    // cursor here (DesktopApp does) and removes it with two nulls; without
    // one nothing is shown.
    static void zetBezigAanwijzer(void (*begin)(), void (*einde)());

    // The key state: setting a pass phrase unlocks, wiping it locks.
    void zetWachtwoord(const wxString& wachtwoord);
    void wisWachtwoord();
    // 1 while a pass phrase is provided (unlocked), 0 while not (locked).
    int isWachtwoordGezet() const;
    // A cipher of its own for a worker thread: the same method and pass
    // phrase, no configuration and no hash. Made on the calling thread; the
    // copy is then used by one thread only.
    virtual std::unique_ptr<DesktopBotan> maakWerkKopie() const;
    // Takes over the pass phrase (or the locked state) and the held hash of
    // another cipher, whose hash was made of that same pass phrase: the
    // master-password change makes the one bcrypt hash of the new password
    // beforehand and hands it over after its commit, instead of hashing
    // again. The method (version index) and the configuration stay.
    void neemSleutelOver(const DesktopBotan& bron);
    // Holds the given hash, which the caller has just checked the password
    // against (the open database's copy), and counts the password as
    // accepted for it like controleerWachtwoord does: a pass phrase set to
    // it next is not checked again against that hash text.
    void neemGecontroleerdeHashOver(const wxString& wachtwoord, const wxString& gecontroleerd);

    // Master-password hash (bcrypt 2a, cost 12).
    // A new hash of the password; with opslaan it also becomes the held hash.
    // An empty text, and the held hash unchanged, when the ANSI code page
    // cannot represent the password (error logged).
    wxString maakWachtwoordHash(const wxString& wachtwoord, bool opslaan);
    // 0 the password matches the held hash, 1 no hash held, 2 mismatch.
    int controleerWachtwoord(const wxString& wachtwoord);
    // The current pass phrase against the given hash (the database's copy):
    // 0 match, 1 no hash held, 2 mismatch or no pass phrase provided. A pass
    // phrase set right after controleerWachtwoord accepted it is not checked
    // again against the same hash text (one bcrypt run per unlock).
    int controleerSleutel(const wxString& hash);
    // Common core: 1 when no hash is held (whatever the argument), otherwise
    // 0 match or 2 mismatch; a malformed hash is a mismatch (error logged).
    int controleerBcrypt(const wxString& wachtwoord, const wxString& hash);
    // The highest bcrypt cost accepted (this program writes 12); a hash of a
    // higher cost is refused as malformed (error logged), since checking it
    // would take seconds to minutes.
    static const int hoogsteBcryptKosten = 14;
    // The cost of a bcrypt text "$2?$NN$...", or -1 when it has no such form.
    static int geefBcryptKosten(const std::string& hash);
    wxString geefWachtwoordHash() const { return hash; }
    // 1 when a hash is held, 0 when not (first use).
    int heeftWachtwoordHash() const { return hash.empty() ? 0 : 1; }

protected:
    // Fills the salt of a new block with random bytes. Tests override it to
    // pin blocks; nothing else should.
    virtual void vulZout(uint8_t* zout, size_t lengte);

private:
    // The block of a text, written to the stream. paarIsEenEinde: a carriage
    // return and line feed pair ends one line (else each of the two ends
    // one). 0 done, 1 no pass phrase provided, 2 failure (logged).
    int versleutelTekst(const wxString& tekst, wxOutputStream& uitvoer, bool paarIsEenEinde);
    int ontsleutelStroom(wxInputStream& invoer, wxString& tekst);

    wxConfigBase* configuratie;
    int32_t versieIndex;
    wxString wachtwoord;
    wxString hash;
    DrieStandVlag gegeven;
    // The last password that controleerWachtwoord accepted and the hash text
    // it matched; kept only until the next pass phrase is set or wiped.
    wxString laatstGoedgekeurd;
    wxString laatstGoedgekeurdeHash;
    // The hash text the current pass phrase is known to match (set when the
    // pass phrase was the password just accepted); empty when none is known.
    wxString sleutelPastBij;
};

// A new cipher-mode filter ("<cipher>/CBC") with key and, when not empty, IV.
// Throws the library's lookup error for an unknown mode.
Botan::Keyed_Filter* maakCipherFilter(const std::string& modusNaam,
                                      const Botan::secure_vector<uint8_t>& sleutel,
                                      const Botan::secure_vector<uint8_t>& iv,
                                      Botan::Cipher_Dir richting);
