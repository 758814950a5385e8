// Bytes of a text file to text, the way the program reads every file whose
// encoding it is not told: a byte-order mark chooses UTF-8, UTF-16 or UTF-32
// (either byte order) and is skipped; without one the bytes are UTF-8 up to
// the first sequence that is not, and ISO 8859-1 from there on.
#pragma once

#include <cstddef>

#include <wx/string.h>

class GeheimeBytes;

namespace DesktopFunkties {

// The same bytes for a reader that works on UTF-8: `data` holds UTF-8 up to
// `latijnVanaf` and ISO 8859-1 from there on (one byte a character).
struct UTF8Bron {
    const unsigned char* data = nullptr;
    size_t aantal = 0;
    size_t latijnVanaf = 0;
};

// Decodes as decodeerTekstBytes does, without a copy where it can: a UTF-8
// file (with or without its mark) is used in place, only the position where
// ISO 8859-1 takes over is looked up; UTF-16 and UTF-32 are converted to
// UTF-8 into `werk` (wiped first; storage reserved once, so no unwiped copy
// is left behind).
UTF8Bron alsUTF8(const void* data, size_t aantal, GeheimeBytes& werk);

// The text into `doel` (wiped first), leaving no other copy of it behind:
// files that hold secrets are read this way.
void decodeerTekstBytes(const void* data, size_t aantal, wxString& doel);

}  // namespace DesktopFunkties
