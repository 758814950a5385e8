#include "desktop/platform/procesInfo.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcesInfo {

namespace {

// The target of a /proc link, without the mark of a replaced executable.
bool leesLink(const std::string& link, std::string& doel) {
    char buffer[4096];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) return false;
    doel.assign(buffer, static_cast<size_t>(n));
    static const std::string vervangen = " (deleted)";
    if (doel.size() > vervangen.size() && doel.compare(doel.size() - vervangen.size(), vervangen.size(), vervangen) == 0)
        doel.resize(doel.size() - vervangen.size());
    return true;
}

}  // namespace

Stand geefStand(uint32_t procesId) {
    if (procesId == 0) return Stand::draaitNiet;
    const std::string map = "/proc/" + std::to_string(procesId);
    struct stat info;
    if (stat(map.c_str(), &info) != 0) return errno == ENOENT ? Stand::draaitNiet : Stand::onbekend;
    std::string eigen, ander;
    if (!leesLink("/proc/self/exe", eigen)) return Stand::onbekend;
    if (!leesLink(map + "/exe", ander)) {
        // A process that has ended (a zombie) or a kernel thread has no
        // executable: no program runs there.
        return errno == ENOENT ? Stand::draaitNiet : Stand::onbekend;
    }
    if (ander == eigen) return Stand::zelfdeProgramma;
    // The same executable file under another name (a hard link, a folder
    // reached by another path) is the same program too.
    struct stat eigenBestand, anderBestand;
    if (stat("/proc/self/exe", &eigenBestand) == 0 &&
        stat((map + "/exe").c_str(), &anderBestand) == 0 &&
        eigenBestand.st_dev == anderBestand.st_dev && eigenBestand.st_ino == anderBestand.st_ino)
        return Stand::zelfdeProgramma;
    return Stand::anderProgramma;
}

}  // namespace ProcesInfo
