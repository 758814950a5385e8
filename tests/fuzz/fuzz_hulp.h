// Shared pieces of the fuzz targets: the toolkit initialised once without a
// display and with its log silenced (every failure path logs), a private
// folder for files, and a check that stops the run with a message.
#pragma once

#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzhulp {

inline void start() {
    static wxInitializer toolkit;
    static wxLogNull stil;
    (void)toolkit;
    (void)stil;
}

// A private folder for the whole run.
inline const std::string& map() {
    static const std::string pad = [] {
        char sjabloon[] = "/tmp/sorvek-fuzz-XXXXXX";
        const char* gemaakt = mkdtemp(sjabloon);
        if (gemaakt == nullptr) std::abort();
        return std::string(gemaakt);
    }();
    return pad;
}

// Bytes as text, one character per byte (Latin-1).
inline wxString alsTekst(const uint8_t* data, size_t lengte) {
    wxString tekst;
    for (size_t i = 0; i < lengte; ++i) tekst += wxUniChar(static_cast<unsigned>(data[i]));
    return tekst;
}

// A failed property: the run stops, libFuzzer keeps the input.
#define FUZZ_EIS(voorwaarde, wat)                                        \
    do {                                                                 \
        if (!(voorwaarde)) {                                             \
            std::fprintf(stderr, "fuzz property failed: %s\n", (wat));   \
            std::abort();                                                \
        }                                                                \
    } while (0)

}  // namespace fuzzhulp
