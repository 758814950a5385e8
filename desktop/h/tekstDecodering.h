// Bytes of a text file to text, the way the program reads every file whose
// encoding it is not told: a byte-order mark chooses UTF-8, UTF-16 or UTF-32
// (either byte order) and is skipped; without one the bytes are UTF-8 up to
// the first sequence that is not, and ISO 8859-1 from there on.
#pragma once

#include <cstddef>

#include <wx/string.h>

namespace DesktopFunkties {

// The text into `doel` (wiped first), leaving no other copy of it behind:
// files that hold secrets are read this way.
void decodeerTekstBytes(const void* data, size_t aantal, wxString& doel);

}  // namespace DesktopFunkties
