#include "desktop/platform/privaatBestandSchrijver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "desktop/platform/volledigSchrijven.h"

PrivaatBestandSchrijver::PrivaatBestandSchrijver(const std::string& pad) : doelPad(pad) {}

PrivaatBestandSchrijver::~PrivaatBestandSchrijver() { verwerp(); }

void PrivaatBestandSchrijver::noteerFout() { fout = std::strerror(errno); }

bool PrivaatBestandSchrijver::open() {
    verwerp();
    fout.clear();
    // The temporary file lives in the target's folder so that the final
    // rename stays on one file system and replaces the target at once.
    const std::string::size_type streep = doelPad.rfind('/');
    const std::string map = streep == std::string::npos ? std::string(".") : doelPad.substr(0, streep + 1);
    std::string sjabloon = (streep == std::string::npos ? std::string() : map) + ".sorvek-XXXXXX";
    std::vector<char> naam(sjabloon.begin(), sjabloon.end());
    naam.push_back('\0');
    // mkstemp creates the file with the permissions 0600.
    fd = mkostemp(naam.data(), O_CLOEXEC);
    if (fd < 0) {
        noteerFout();
        return false;
    }
    tijdelijkPad = naam.data();
    if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        noteerFout();
        verwerp();
        return false;
    }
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
}
