#include "desktop/platform/procesInfo.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcesInfo {

Stand geefStand(uint32_t procesId) {
    if (procesId == 0) return Stand::draaitNiet;
    const std::string map = "/proc/" + std::to_string(procesId);
    struct stat info;
    if (stat(map.c_str(), &info) != 0) return errno == ENOENT ? Stand::draaitNiet : Stand::onbekend;
    char doel[4096];
    if (readlink((map + "/exe").c_str(), doel, sizeof doel) < 0) {
        // A process that has ended (a zombie) or a kernel thread has no
        // executable: nothing runs there that could have a file open.
        return errno == ENOENT ? Stand::draaitNiet : Stand::onbekend;
    }
    return Stand::draait;
}

}  // namespace ProcesInfo
