#include "desktop/platform/privaatBestandSchrijver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

#include "desktop/platform/volledigSchrijven.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/eigenDatabase.h"
#include "desktop/platform/privaatBestand.h"

PrivaatBestandSchrijver::PrivaatBestandSchrijver(const std::string& pad, const std::string& invoer)
    : doelPad(pad), invoerPad(invoer) {}

PrivaatBestandSchrijver::~PrivaatBestandSchrijver() { verwerp(); }

void PrivaatBestandSchrijver::noteerFout() { fout = std::strerror(errno); }

bool PrivaatBestandSchrijver::open() {
    verwerp();
    fout.clear();
    const wxString bezwaar = EigenDatabase::geefUitvoerBezwaar(doelPad, invoerPad);
    if (!bezwaar.empty()) {
        fout = bezwaar.utf8_string();
        return false;
    }
    // The temporary file lives in the target's folder so that the final
    // rename stays on one file system and replaces the target at once. It
    // is listed while it exists (a plain export, a restored file and the
    // settings hold secrets), so the next start removes it when this
    // process is killed.
    auto nieuw = std::make_unique<AchtergeblevenKopieen::OnvoltooideKopie>();
    if (!nieuw->maak(doelPad, &fout, &fd)) return false;
    tijdelijkPad = nieuw->pad();
    vermelding = std::move(nieuw);
    return true;
}

bool PrivaatBestandSchrijver::schrijf(const void* data, size_t aantal) {
    if (fd < 0) return false;
    if (VolledigSchrijven::schrijf(fd, data, aantal)) return true;
    noteerFout();
    verwerp();
    return false;
}

bool PrivaatBestandSchrijver::schrijfOp(uint64_t positie, const void* data, size_t aantal) {
    if (fd < 0) return false;
    if (VolledigSchrijven::schrijfOp(fd, positie, data, aantal)) return true;
    noteerFout();
    verwerp();
    return false;
}

namespace {

// Gives the finished file the target's name without replacing a file of that
// name; a file system without that rename makes a link, which never
// replaces either.
bool geefNieuweNaam(const std::string& van, const std::string& naar) {
    if (renameat2(AT_FDCWD, van.c_str(), AT_FDCWD, naar.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL || ::link(van.c_str(), naar.c_str()) != 0) return false;
    ::unlink(van.c_str());
    return true;
}

}  // namespace

bool PrivaatBestandSchrijver::voltooi(Plaatsing plaatsing) {
    if (fd < 0) return false;
    if (fsync(fd) != 0) {
        noteerFout();
        verwerp();
        return false;
    }
    const int sluit = ::close(fd);
    fd = -1;
    if (sluit != 0) {
        noteerFout();
        verwerp();
        return false;
    }
    const bool hernoemd = plaatsing == Plaatsing::vervangt
                              ? std::rename(tijdelijkPad.c_str(), doelPad.c_str()) == 0
                              : geefNieuweNaam(tijdelijkPad, doelPad);
    if (!hernoemd) {
        noteerFout();
        verwerp();
        return false;
    }
    tijdelijkPad.clear();
    vermelding.reset();
    PrivaatBestand::bewaarMap(doelPad);
    return true;
}

void PrivaatBestandSchrijver::verwerp() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!tijdelijkPad.empty()) {
        ::unlink(tijdelijkPad.c_str());
        tijdelijkPad.clear();
    }
    vermelding.reset();
}
