/*
 * Creates empty owner-only files by exclusive open, and syncs a path's parent folder after a
 * rename. The path-only maakLeeg forwards to the folder-relative one, whose three outcomes keep an
 * existing name apart from a real failure.
 */
#include "desktop/platform/privaatBestand.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivaatBestand {

namespace {

void noteer(std::string* reden) {
    if (reden != nullptr) *reden = std::strerror(errno);
}

}  // namespace

Aanmaak maakLeeg(const std::string& pad, std::string* reden, int* openFd) {
    return maakLeeg(AT_FDCWD, pad, reden, openFd);
}

Aanmaak maakLeeg(int mapFd, const std::string& pad, std::string* reden, int* openFd) {
    // O_EXCL: never through a link in the name's place either.
    const int fd =
        ::openat(mapFd, pad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        // An existing name is an outcome of its own: reden stays as it was.
        if (errno == EEXIST) return Aanmaak::bestond;
        noteer(reden);
        return Aanmaak::mislukt;
    }
    // The mode given to open() passes the umask; 0600 is meant exactly.
    const bool gelukt = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // Read errno before close and unlinkat below, which could overwrite it.
    if (!gelukt) noteer(reden);
    if (!gelukt || openFd == nullptr) ::close(fd);
    if (!gelukt) {
        ::unlinkat(mapFd, pad.c_str(), 0);
        return Aanmaak::mislukt;
    }
    if (openFd != nullptr) *openFd = fd;
    return Aanmaak::gemaakt;
}

void bewaarMap(const std::string& pad) {
    const std::string::size_type streep = pad.rfind('/');
    // "a.db" gives ".", "/a.db" gives "/" (not an empty path), "/x/a.db" gives "/x".
    const std::string map = streep == std::string::npos ? std::string(".")
                            : streep == 0               ? std::string("/")
                                                        : pad.substr(0, streep);
    const int fd = ::open(map.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the caller hears nothing of a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace PrivaatBestand
