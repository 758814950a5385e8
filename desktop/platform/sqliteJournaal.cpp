#include "desktop/platform/sqliteJournaal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The journals guarded now: the name, and a descriptor of this process's
// own journal (-1 when none of its own stood there).
std::mutex bewaaktSlot;
// Never destroyed: SQLite may still end a transaction while the program ends.
std::vector<std::pair<std::string, int>>& bewaakt() {
    static auto* lijst = new std::vector<std::pair<std::string, int>>;
    return *lijst;
}

bool zelfdeBestand(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new descriptor of the file at pad when this process has it open now
// (any of its descriptors); -1 otherwise.
int eigenDescriptor(const std::string& pad) {
    struct stat doel;
    if (::lstat(pad.c_str(), &doel) != 0 || !S_ISREG(doel.st_mode)) return -1;
    DIR* map = ::opendir("/proc/self/fd");
    if (map == nullptr) return -1;
    int gevonden = -1;
    for (dirent* ingang = ::readdir(map); ingang != nullptr && gevonden < 0;
         ingang = ::readdir(map)) {
        char* einde = nullptr;
        const long nummer = std::strtol(ingang->d_name, &einde, 10);
        if (einde == ingang->d_name || *einde != '\0' || nummer == ::dirfd(map)) continue;
        struct stat info;
        if (::fstat(static_cast<int>(nummer), &info) == 0 && zelfdeBestand(info, doel))
            gevonden = ::fcntl(static_cast<int>(nummer), F_DUPFD_CLOEXEC, 3);
    }
    ::closedir(map);
    return gevonden;
}

int vervangUnlink(const char* pad) {
    {
        const std::lock_guard<std::mutex> vast(bewaaktSlot);
        for (const auto& [journaal, fd] : bewaakt()) {
            if (journaal != pad) continue;
            struct stat nu;
            // Nothing there any more: removed, as SQLite wanted.
            if (::lstat(pad, &nu) != 0) return 0;
            struct stat eigen;
            if (fd >= 0 && ::fstat(fd, &eigen) == 0 && zelfdeBestand(nu, eigen)) break;
            // Another file under the journal's name: not this process's to remove.
            return 0;
        }
    }
    return ::unlink(pad);
}

bool installeerEens() {
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (vfs == nullptr || vfs->iVersion < 3 || vfs->xSetSystemCall == nullptr) return false;
    return vfs->xSetSystemCall(vfs, "unlink",
                               reinterpret_cast<sqlite3_syscall_ptr>(&vervangUnlink)) == SQLITE_OK;
}

// Installed while the program starts, before any connection can open.
[[maybe_unused]] const bool bijStart = SQLiteJournaal::installeer();

}  // namespace

namespace SQLiteJournaal {

bool installeer() {
    static const bool geinstalleerd = installeerEens();
    return geinstalleerd;
}

EigenJournaal::EigenJournaal(const std::string& databasePad)
    : journaal(databasePad + "-journal"), fd(eigenDescriptor(journaal)) {
    installeer();
    const std::lock_guard<std::mutex> vast(bewaaktSlot);
    bewaakt().emplace_back(journaal, fd);
}

EigenJournaal::~EigenJournaal() {
    {
        const std::lock_guard<std::mutex> vast(bewaaktSlot);
        auto& lijst = bewaakt();
        for (auto item = lijst.begin(); item != lijst.end(); ++item) {
            if (item->first == journaal && item->second == fd) {
                lijst.erase(item);
                break;
            }
        }
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace SQLiteJournaal
