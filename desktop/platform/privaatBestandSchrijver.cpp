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
#include "desktop/platform/privaatBestand.h"

PrivaatBestandSchrijver::PrivaatBestandSchrijver(const std::string& pad) : doelPad(pad) {}

PrivaatBestandSchrijver::~PrivaatBestandSchrijver() { verwerp(); }

void PrivaatBestandSchrijver::noteerFout() { fout = std::strerror(errno); }

bool PrivaatBestandSchrijver::open() {
    verwerp();
    fout.clear();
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

bool PrivaatBestandSchrijver::voltooi() {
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
    if (std::rename(tijdelijkPad.c_str(), doelPad.c_str()) != 0) {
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
