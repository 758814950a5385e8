// Overwrites a secret text in place before its memory is released, so a
// master password or a revealed account secret does not linger on the heap.
#pragma once

#include <wx/string.h>

namespace sorvekvenster {

inline void wisGeheim(wxString& tekst) {
    for (wxString::iterator it = tekst.begin(); it != tekst.end(); ++it) *it = '*';
    tekst.clear();
}

}  // namespace sorvekvenster
