// The toolkit's layout flags (borders, alignment, stretching) come from
// different enumerations and are meant to be combined with "|", as in
// "wxALL | wxEXPAND". From C++20 on the toolkit declares these combinations
// itself (wxALLOW_COMBINING_ENUMS in wx/defs.h); before that each such "|" is
// arithmetic between two enumeration types, which -Wconversion reports under
// clang. The same operators, for the pairs the toolkit allows, while the
// program is built as C++17.
#pragma once

#include <wx/defs.h>

#if !wxCHECK_CXX_STD(202002L)

#define SORVEK_VLAGGEN_COMBINEERBAAR_EEN(en1, en2) \
    inline int operator|(en1 v1, en2 v2) { return static_cast<int>(v1) | static_cast<int>(v2); }
#define SORVEK_VLAGGEN_COMBINEERBAAR(en1, en2)   \
    SORVEK_VLAGGEN_COMBINEERBAAR_EEN(en1, en2) \
    SORVEK_VLAGGEN_COMBINEERBAAR_EEN(en2, en1)

SORVEK_VLAGGEN_COMBINEERBAAR(wxAlignment, wxBorder)
SORVEK_VLAGGEN_COMBINEERBAAR(wxAlignment, wxDirection)
SORVEK_VLAGGEN_COMBINEERBAAR(wxAlignment, wxGeometryCentre)
SORVEK_VLAGGEN_COMBINEERBAAR(wxAlignment, wxSizerFlagBits)
SORVEK_VLAGGEN_COMBINEERBAAR(wxAlignment, wxStretch)
SORVEK_VLAGGEN_COMBINEERBAAR(wxBorder, wxDirection)
SORVEK_VLAGGEN_COMBINEERBAAR(wxBorder, wxGeometryCentre)
SORVEK_VLAGGEN_COMBINEERBAAR(wxBorder, wxSizerFlagBits)
SORVEK_VLAGGEN_COMBINEERBAAR(wxBorder, wxStretch)
SORVEK_VLAGGEN_COMBINEERBAAR(wxDirection, wxGeometryCentre)
SORVEK_VLAGGEN_COMBINEERBAAR(wxDirection, wxStretch)
SORVEK_VLAGGEN_COMBINEERBAAR(wxDirection, wxSizerFlagBits)
SORVEK_VLAGGEN_COMBINEERBAAR(wxGeometryCentre, wxSizerFlagBits)
SORVEK_VLAGGEN_COMBINEERBAAR(wxGeometryCentre, wxStretch)
SORVEK_VLAGGEN_COMBINEERBAAR(wxSizerFlagBits, wxStretch)

#undef SORVEK_VLAGGEN_COMBINEERBAAR
#undef SORVEK_VLAGGEN_COMBINEERBAAR_EEN

#endif
