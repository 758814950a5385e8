// Bytes of a text file to text, the way the program reads every file whose
// encoding it is not told: a byte-order mark chooses UTF-8, UTF-16 or UTF-32
// (either byte order) and is skipped; without one the bytes are UTF-8 up to
// the first sequence that is not, and ISO 8859-1 from there on.
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

namespace DesktopFunkties {

wxString decodeerTekstBytes(const void* data, size_t aantal);
// The same into `doel` (wiped first), leaving no other copy of the text
// behind: for files that hold secrets.
void decodeerTekstBytes(const void* data, size_t aantal, wxString& doel);
inline wxString decodeerTekstBytes(const std::string& bytes) {
    return decodeerTekstBytes(bytes.data(), bytes.size());
}

}  // namespace DesktopFunkties
