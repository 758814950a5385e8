/*
 * Walks down from the root, opening each part relative to the descriptor of the folder before it;
 * the caller must close the descriptor returned.
 */
#include "desktop/platform/mapZonderLinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace MapZonderLinks {

int open(const std::string& map) {
    if (map.empty() || map[0] != '/') {
        errno = EINVAL;
        return -1;
    }
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (std::string::size_type begin = 1; fd >= 0 && begin < map.size();) {
        std::string::size_type einde = map.find('/', begin);
        if (einde == std::string::npos) einde = map.size();
        const std::string deel = map.substr(begin, einde - begin);
        begin = einde + 1;
        // A doubled or trailing slash gives an empty part: "/a//b/" opens a, then b.
        if (deel.empty()) continue;
        int volgende = -1;
        if (deel == "." || deel == "..")
            errno = EINVAL;
        else
            volgende = openat(fd, deel.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close may change errno, which must still tell the caller why this part failed.
        const int fout = errno;
        close(fd);
        errno = fout;
        fd = volgende;
    }
    return fd;
}

}  // namespace MapZonderLinks
