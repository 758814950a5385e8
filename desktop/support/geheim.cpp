#include "desktop/support/geheim.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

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

void wisTekst(std::wstring& tekst) {
    wisBytes(&tekst[0], tekst.capacity() * sizeof(wchar_t));
    tekst.clear();
}

void wisTeksten(std::vector<wxString>& teksten) {
    for (wxString& tekst : teksten) wisTekst(tekst);
}

void maakRuimte(std::vector<wxString>& teksten, std::size_t capaciteit) {
    if (capaciteit <= teksten.capacity()) return;
    std::vector<wxString> groter;
    groter.reserve(capaciteit);
    groter.resize(teksten.size());
    for (std::size_t i = 0; i < teksten.size(); ++i) groter[i].swap(teksten[i]);
    teksten.swap(groter);
}

void maakRuimte(wxString& tekst, std::size_t capaciteit) {
    if (capaciteit <= tekst.capacity()) return;
    wxString groter;
    groter.reserve(capaciteit);
    groter.append(tekst);
    tekst.swap(groter);
    wisTekst(groter);
}

void naarUTF8(const wxString& tekst, GeheimeBytes& doel) { naarBytes(tekst, wxConvUTF8, doel); }

void naarBytes(const wxString& tekst, const wxMBConv& omzetting, GeheimeBytes& doel) {
    doel.wis();
    const size_t lengte = omzetting.FromWChar(nullptr, 0, tekst.wc_str(), tekst.length());
    if (lengte == wxCONV_FAILED || lengte == 0) return;
    std::string& bytes = doel.bytes();
    if (lengte > bytes.capacity()) {
        // The old storage held nothing (wiped above) when it goes.
        std::string groter;
        groter.reserve(lengte);
        bytes.swap(groter);
    }
    bytes.resize(lengte);
    if (omzetting.FromWChar(&bytes[0], lengte, tekst.wc_str(), tekst.length()) == wxCONV_FAILED)
        doel.wis();
}

bool vanBytes(const char* data, std::size_t lengte, const wxMBConv& omzetting, wxString& doel) {
    wisTekst(doel);
    if (lengte == 0) return true;
    const size_t tekens = omzetting.ToWChar(nullptr, 0, data, lengte);
    if (tekens == wxCONV_FAILED) return false;
    std::wstring werk(tekens, L'\0');
    omzetting.ToWChar(&werk[0], tekens, data, lengte);
    doel.reserve(tekens);
    doel.append(werk.data(), tekens);
    wisTekst(werk);
    return true;
}

bool leesBestand(const char* pad, GeheimeBytes& doel) {
    doel.wis();
    const int fd = ::open(pad, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) doel.bytes().reserve(static_cast<size_t>(info.st_size));
    char blok[4096];
    bool gelezen = true;
    for (;;) {
        const ssize_t n = ::read(fd, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            gelezen = n == 0;
            break;
        }
        doel.voegToe(blok, static_cast<size_t>(n));
    }
    const int fout = errno;
    wisBytes(blok, sizeof blok);
    ::close(fd);
    if (!gelezen) {
        doel.wis();
        errno = fout;
    }
    return gelezen;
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
