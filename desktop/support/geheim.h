// One way to hold and wipe a secret (a password, a pass phrase, a key, a
// decrypted field): the bytes are overwritten with a call the compiler must
// keep, over the whole storage the holder owns (not only its current
// length), before the storage goes back to the heap.
//
// A wxString here owns its characters (no shared buffers), so wiping one
// never touches another copy. Do not pass a secret wxString where a plain
// char pointer is wanted: the converted copy that wxString then caches is
// not reachable for wiping.
#pragma once

#include <wx/string.h>
#include <wx/strconv.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Geheim {

// Overwrites `lengte` bytes at `data` with zeros.
void wisBytes(void* data, std::size_t lengte);

// Overwrites the whole storage of the string with zeros and empties it; the
// storage itself stays with the string.
void wisBytes(std::string& bytes);

// Overwrites the whole storage of the text with zeros and empties it.
void wisTekst(wxString& tekst);
void wisTekst(std::wstring& tekst);
// Every text of the list, which keeps its length.
void wisTeksten(std::vector<wxString>& teksten);

// Gives the list room for `capaciteit` texts. A wxString has no move: a
// vector that grows by itself copies its texts and leaves the old copies
// unwiped; here they are swapped over, so the old storage only held empty
// texts when it goes back to the heap.
void maakRuimte(std::vector<wxString>& teksten, std::size_t capaciteit);
// Gives the text room for `capaciteit` characters; when its storage must
// grow, the old storage is wiped before it goes back to the heap.
void maakRuimte(wxString& tekst, std::size_t capaciteit);

}  // namespace Geheim

class GeheimeBytes;

namespace Geheim {

// The text as UTF-8 in `doel` (emptied and wiped first), converted straight
// into the holder's storage: no other copy is left behind.
void naarUTF8(const wxString& tekst, GeheimeBytes& doel);
// The same with any conversion (no bytes when it cannot convert the text).
void naarBytes(const wxString& tekst, const wxMBConv& omzetting, GeheimeBytes& doel);
// The bytes decoded with `omzetting` into `doel` (wiped first); false (and
// `doel` empty) when they cannot be decoded. The work buffer is wiped.
bool vanBytes(const char* data, std::size_t lengte, const wxMBConv& omzetting, wxString& doel);
// The whole file into `doel` (wiped first), read without a stream buffer so
// no copy of its bytes is left behind. False when it cannot be opened or
// read (`doel` then empty; errno tells why).
bool leesBestand(const char* pad, GeheimeBytes& doel);

}  // namespace Geheim

// A secret byte buffer, wiped when it is emptied and when it goes.
// Grow it with voegToe, or reserve the size before filling: a buffer that
// grows otherwise leaves its old storage to the heap unwiped.
class GeheimeBytes {
public:
    GeheimeBytes() = default;
    ~GeheimeBytes() { wis(); }
    GeheimeBytes(const GeheimeBytes&) = delete;
    GeheimeBytes& operator=(const GeheimeBytes&) = delete;

    std::string& bytes() { return b; }
    const std::string& bytes() const { return b; }
    void wis() { Geheim::wisBytes(b); }
    // Appends bytes; storage that is outgrown is wiped before it goes.
    void voegToe(const char* data, std::size_t lengte);

private:
    std::string b;
};

// A secret text, wiped when it is emptied and when it goes.
class GeheimeTekst {
public:
    GeheimeTekst() = default;
    explicit GeheimeTekst(const wxString& waarde) : t(waarde) {}
    // Takes a temporary's storage (a function's result) instead of copying
    // it: a wxString has no move, so the copied-from temporary would go back
    // to the heap unwiped.
    explicit GeheimeTekst(wxString&& waarde) { t.swap(waarde); }
    ~GeheimeTekst() { wis(); }
    GeheimeTekst(const GeheimeTekst&) = delete;
    GeheimeTekst& operator=(const GeheimeTekst&) = delete;

    wxString& tekst() { return t; }
    const wxString& tekst() const { return t; }
    void wis() { Geheim::wisTekst(t); }
    // Wipes the value held and takes the temporary's storage in its place.
    void neem(wxString&& waarde) {
        wis();
        t.swap(waarde);
    }

private:
    wxString t;
};
