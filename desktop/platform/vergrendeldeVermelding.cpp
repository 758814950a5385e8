#include "desktop/platform/vergrendeldeVermelding.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "desktop/platform/volledigSchrijven.h"

namespace VergrendeldeVermelding {

bool heeftNaam(int mapFd, int fd, const std::string& naam) {
    struct stat geopend, opNaam;
    return fstat(fd, &geopend) == 0 &&
           fstatat(mapFd, naam.c_str(), &opNaam, AT_SYMLINK_NOFOLLOW) == 0 &&
           geopend.st_ino == opNaam.st_ino && geopend.st_dev == opNaam.st_dev;
}

int schrijf(int mapFd, const std::string& naam, const std::string& tekst) {
    const std::string verborgen = "." + naam;
    int fd = -1;
    bool gelukt = false;
    // A clean-up that took the hidden record for a leftover in the moment
    // before the lock has removed it: make it again.
    for (int poging = 0; poging < 10 && !gelukt; ++poging) {
        if (fd >= 0) close(fd);
        fd = openat(mapFd, verborgen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    S_IRUSR | S_IWUSR);
        if (fd < 0) return -1;
        gelukt = flock(fd, LOCK_EX) == 0 && heeftNaam(mapFd, fd, verborgen);
    }
    gelukt = gelukt && VolledigSchrijven::schrijf(fd, tekst.data(), tekst.size()) && fsync(fd) == 0;
    if (gelukt) {
        gelukt = renameat2(mapFd, verborgen.c_str(), mapFd, naam.c_str(), RENAME_NOREPLACE) == 0;
        // A file system without that rename: a link never replaces either.
        if (!gelukt && errno == EINVAL &&
            linkat(mapFd, verborgen.c_str(), mapFd, naam.c_str(), 0) == 0) {
            unlinkat(mapFd, verborgen.c_str(), 0);
            gelukt = true;
        }
    }
    if (gelukt) {
        fsync(mapFd);
        return fd;
    }
    const int fout = errno;
    unlinkat(mapFd, verborgen.c_str(), 0);
    close(fd);
    errno = fout;
    return -1;
}

}  // namespace VergrendeldeVermelding
