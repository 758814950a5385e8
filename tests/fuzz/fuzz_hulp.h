// Shared pieces of the fuzz targets: the process kept out of the user's
// folders and the toolkit initialised once without a display and with its
// log silenced (every failure path logs), a private folder for files that
// goes when the run ends, and a check that stops the run with a message.
#pragma once

#include <wx/ffile.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_env.h"

namespace fuzzhulp {

inline void start() {
    static const bool afgeschermd = [] {
        sorvektest::isoleerProces();
        std::atexit(sorvektest::ruimProcesOp);
        return true;
    }();
    static wxInitializer toolkit;
    static wxLogNull stil;
    (void)afgeschermd;
    (void)toolkit;
    (void)stil;
}

// A private folder for the whole run.
inline const std::string& map() {
    static const sorvektest::TempDir pad("sorvek-fuzz");
    return pad.path();
}

// The bytes as the whole file pad; false when it cannot be written.
inline bool schrijf(const wxString& pad, const uint8_t* data, size_t lengte) {
    wxFFile bestand(pad, "wb");
    return bestand.IsOpened() && (lengte == 0 || bestand.Write(data, lengte) == lengte) && bestand.Close();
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
