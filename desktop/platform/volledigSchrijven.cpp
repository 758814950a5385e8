/*
 * Loops around write and pwrite that move a pointer on and shrink the remaining count after a
 * partial transfer, so zero bytes succeed without a system call.
 */
#include "desktop/platform/volledigSchrijven.h"

#include <errno.h>
#include <unistd.h>

namespace VolledigSchrijven {

bool schrijf(int fd, const void* data, std::size_t aantal) {
    const char* p = static_cast<const char*>(data);
    while (aantal > 0) {
        const ssize_t geschreven = ::write(fd, p, aantal);
        // The interrupted call transferred nothing, so p and aantal still describe the rest.
        if (geschreven < 0 && errno == EINTR) continue;
        if (geschreven <= 0) {
            if (geschreven == 0) errno = EIO;
            return false;
        }
        p += geschreven;
        aantal -= std::size_t(geschreven);
    }
    return true;
}

bool schrijfOp(int fd, std::uint64_t positie, const void* data, std::size_t aantal) {
    const char* p = static_cast<const char*>(data);
    while (aantal > 0) {
        const ssize_t geschreven = ::pwrite(fd, p, aantal, off_t(positie));
        if (geschreven < 0 && errno == EINTR) continue;
        if (geschreven <= 0) {
            if (geschreven == 0) errno = EIO;
            return false;
        }
        p += geschreven;
        // pwrite takes an explicit offset: 100 bytes at 4096 of which 60 are taken go on with 40
        // at 4156.
        positie += std::uint64_t(geschreven);
        aantal -= std::size_t(geschreven);
    }
    return true;
}

}  // namespace VolledigSchrijven
