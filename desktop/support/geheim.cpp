#include "desktop/support/geheim.h"

#include <string.h>

namespace Geheim {

void wisBytes(void* data, std::size_t lengte) {
    // explicit_bzero is a call the compiler may not drop, even on storage
    // that is about to be freed.
    if (data && lengte) explicit_bzero(data, lengte);
}

void wisBytes(std::string& bytes) {
    // The storage holds capacity() characters and a terminator.
    wisBytes(&bytes[0], bytes.capacity());
    bytes.clear();
}

void wisTekst(wxString& tekst) {
    // The characters live in the string's own buffer of capacity() units
    // (and a terminator): the whole buffer is overwritten, so text that an
    // earlier, longer value left behind goes too.
    wisBytes(const_cast<wxStringCharType*>(tekst.wx_str()),
             tekst.capacity() * sizeof(wxStringCharType));
    tekst.clear();
}

}  // namespace Geheim

void GeheimeBytes::voegToe(const char* data, std::size_t lengte) {
    if (b.size() + lengte > b.capacity()) {
        GeheimeBytes groter;
        groter.b.reserve(2 * (b.size() + lengte));
        groter.b.assign(b);
        b.swap(groter.b);  // the old storage goes with groter, wiped
    }
    b.append(data, lengte);
}
