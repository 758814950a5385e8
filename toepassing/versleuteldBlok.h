// Recognises the text form of one encrypted field: cipher name, Base64 salt,
// optional version tag, Base64 MAC, Base64 ciphertext lines of 72 characters.
#pragma once

#include <wx/string.h>

namespace VersleuteldBlok {

// True only when the text is a complete block of one of the program's three
// ciphers ("AES-256", "Threefish-512", "Camellia-256"), tagged or in the older
// untagged form, with line feeds or carriage-return/line-feed pairs and any
// number of empty lines at its end. A plain text that merely begins with a
// cipher name is not a block.
bool isVolledig(const wxString& tekst);

}  // namespace VersleuteldBlok
