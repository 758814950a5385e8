// The "ANSI" code page: the Windows code page for non-Unicode text in which
// pass phrases, master passwords, encrypted plaintext and hash texts become
// bytes, and decrypted bytes become text again.
//
// Blocks written on Windows carry no mark of the code page that produced
// them, so this program must use the same one as the machine that wrote
// them: Windows-1252 unless the user's configuration chooses another. The
// choice is process-wide; the application sets it once from its
// configuration at start-up.
//
// A character that the code page cannot hold is an error, never replaced or
// dropped, so nothing is ever stored in a damaged form.
#pragma once

#include <wx/string.h>

#include <memory>
#include <string>

class wxMBConv;

class AnsiCodePagina {
public:
    // The code page used when the configuration names none.
    static const char* const standaardNaam;  // "windows-1252"

    // A converter for the named code page. Accepted names: "windows-1252",
    // "cp1252" or "1252" (built in: exactly the Windows table), a Windows
    // code page number or "windows-N"/"cpN" for any other Windows code page,
    // or any character set name the system's converters know. Ask isGeldig()
    // whether the name was understood.
    explicit AnsiCodePagina(const wxString& naam = standaardNaam);
    ~AnsiCodePagina();
    AnsiCodePagina(const AnsiCodePagina&) = delete;
    AnsiCodePagina& operator=(const AnsiCodePagina&) = delete;

    bool isGeldig() const;
    // The canonical name ("windows-1252", "windows-1251", or the given name).
    const wxString& geefNaam() const { return naam; }

    // Text to bytes. False when a character cannot be represented; the
    // result is then empty (never a partly converted text).
    bool naarBytes(const wxString& tekst, std::string& bytes) const;
    // Bytes to text. False when the bytes are no valid text in this code
    // page; the result is then empty.
    bool naarTekst(const char* bytes, size_t lengte, wxString& tekst) const;
    bool naarTekst(const std::string& bytes, wxString& tekst) const {
        return naarTekst(bytes.data(), bytes.size(), tekst);
    }

    // The process-wide code page (Windows-1252 until another is chosen).
    static const AnsiCodePagina& huidige();
    // Chooses the process-wide code page. An unknown name returns false and
    // keeps the current choice.
    static bool kiesHuidige(const wxString& naam);

private:
    wxString naam;
    bool ingebouwd1252 = false;
    std::unique_ptr<wxMBConv> conv;  // the system converter for other code pages
};
