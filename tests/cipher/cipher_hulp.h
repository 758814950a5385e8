// Shared pieces of the cipher tests: the cipher with a pinned salt (from the
// harness), the pass phrase the known-answer blocks were made with, and line
// helpers.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

#include "vaste_zout_botan.h"

namespace ciphertest {

// "Wachtwoord-" followed by e acute and the euro sign: both in Windows-1252
// but not in ASCII, so the code page really takes part in the derivation.
inline wxString testWachtwoord() {
    return wxString("Wachtwoord-") + wxUniChar(0xE9) + wxUniChar(0x20AC);
}

// Lines of a text split at line feeds (a text ending in "\n" gives a last
// empty element).
inline std::vector<std::string> regels(const wxString& tekst) {
    std::vector<std::string> uit;
    std::string s = tekst.utf8_string();
    size_t begin = 0;
    for (;;) {
        size_t eind = s.find('\n', begin);
        if (eind == std::string::npos) {
            uit.push_back(s.substr(begin));
            return uit;
        }
        uit.push_back(s.substr(begin, eind - begin));
        begin = eind + 1;
    }
}

inline wxString voegSamen(const std::vector<std::string>& r) {
    std::string s;
    for (size_t i = 0; i < r.size(); ++i) s += (i ? "\n" : "") + r[i];
    return wxString::FromUTF8(s);
}

}  // namespace ciphertest
