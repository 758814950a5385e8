#include "desktop/platform/sqliteSloten.h"

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A file this process holds SQLite locks on (or did, while SQLite still has
// a descriptor of it that locked).
struct Bestand {
    dev_t apparaat;
    ino_t inode;
    int beschrijving;            // this layer's descriptor: every lock is taken on it
    std::vector<int> sqliteFds;  // SQLite's descriptors of the file that locked
};

std::mutex bestandenSlot;
// Never destroyed: SQLite may still close a file while the program ends.
std::vector<Bestand>& bestanden() {
    static auto* lijst = new std::vector<Bestand>;
    return *lijst;
}

// A description of the file behind SQLite's descriptor fd of its own: opened
// again through /proc, for writing too where the file allows it (so a later
// connection that writes can lock through it), else a duplicate of fd. Its
// number lies above the standard streams, as SQLite keeps its own: with
// standard error closed, a message would otherwise be written into the file.
int openBeschrijving(int fd) {
    const std::string pad = "/proc/self/fd/" + std::to_string(fd);
    const int eigen = ::open(pad.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (eigen < 0) return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (eigen > 2) return eigen;
    const int boven = ::fcntl(eigen, F_DUPFD_CLOEXEC, 3);
    ::close(eigen);
    return boven;
}

// The entry of fd's file, made when maak is set (nullptr when none).
Bestand* zoekBestand(int fd, const struct stat& info, bool maak) {
    auto& lijst = bestanden();
    for (Bestand& bestand : lijst)
        if (bestand.apparaat == info.st_dev && bestand.inode == info.st_ino) return &bestand;
    if (!maak) return nullptr;
    const int beschrijving = openBeschrijving(fd);
    if (beschrijving < 0) return nullptr;
    lijst.push_back({info.st_dev, info.st_ino, beschrijving, {}});
    return &lijst.back();
}

// Forgets SQLite's descriptor fd; the description of a file none of whose
// SQLite descriptors remain is handed back for closing (else -1).
int vergeet(int fd) {
    auto& lijst = bestanden();
    for (auto bestand = lijst.begin(); bestand != lijst.end(); ++bestand) {
        auto gevonden = std::find(bestand->sqliteFds.begin(), bestand->sqliteFds.end(), fd);
        if (gevonden == bestand->sqliteFds.end()) continue;
        bestand->sqliteFds.erase(gevonden);
        if (!bestand->sqliteFds.empty()) return -1;
        const int beschrijving = bestand->beschrijving;
        lijst.erase(bestand);
        return beschrijving;
    }
    return -1;
}

// F_SETLK, F_SETLKW or F_GETLK of SQLite on its descriptor fd, as the open
// file description lock on the file's one description.
int slot(int fd, int opdracht, struct flock* gevraagd) {
    struct stat info;
    if (::fstat(fd, &info) != 0) return -1;
    struct flock ofd = *gevraagd;
    ofd.l_pid = 0;  // as open file description locks want it
    int doel = fd;
    int teSluiten = -1;
    {
        const std::lock_guard<std::mutex> vast(bestandenSlot);
        if (opdracht == F_GETLK) {
            // No entry: this process holds no lock on the file, and fd's own
            // description none either.
            if (Bestand* bestand = zoekBestand(fd, info, false)) doel = bestand->beschrijving;
        } else {
            Bestand* bestand = zoekBestand(fd, info, ofd.l_type != F_UNLCK);
            if (bestand == nullptr) {
                if (ofd.l_type == F_UNLCK) return 0;  // nothing held on the file
                return -1;
            }
            doel = bestand->beschrijving;
            if (std::find(bestand->sqliteFds.begin(), bestand->sqliteFds.end(), fd) ==
                bestand->sqliteFds.end()) {
                // SQLite's descriptor joins the file's (a number that still
                // stood for another file, closed behind this layer's back,
                // leaves that one first).
                teSluiten = vergeet(fd);
                bestand = zoekBestand(fd, info, false);
                if (bestand == nullptr) return -1;
                doel = bestand->beschrijving;
                bestand->sqliteFds.push_back(fd);
            }
        }
    }
    if (teSluiten >= 0) ::close(teSluiten);
    const int ofdOpdracht = opdracht == F_GETLK   ? F_OFD_GETLK
                            : opdracht == F_SETLK ? F_OFD_SETLK
                                                  : F_OFD_SETLKW;
    int resultaat = ::fcntl(doel, ofdOpdracht, &ofd);
    if (resultaat != 0 && errno == EINVAL) {
        // A kernel or file system without open file description locks: the
        // process's own POSIX lock, as SQLite takes it itself.
        ofd = *gevraagd;
        resultaat = ::fcntl(doel, opdracht, &ofd);
    }
    if (resultaat == 0 && opdracht == F_GETLK) *gevraagd = ofd;
    return resultaat;
}

int vervangFcntl(int fd, int opdracht, ...) {
    va_list argumenten;
    va_start(argumenten, opdracht);
    int resultaat;
    switch (opdracht) {
        case F_SETLK:
        case F_SETLKW:
        case F_GETLK:
            resultaat = slot(fd, opdracht, va_arg(argumenten, struct flock*));
            break;
        case F_GETFD:
        case F_GETFL:
            resultaat = ::fcntl(fd, opdracht);
            break;
        default:
            // Passed on as the C library passes it to the kernel.
            resultaat = ::fcntl(fd, opdracht, va_arg(argumenten, void*));
            break;
    }
    va_end(argumenten);
    return resultaat;
}

int vervangClose(int fd) {
    int beschrijving;
    {
        const std::lock_guard<std::mutex> vast(bestandenSlot);
        beschrijving = vergeet(fd);
    }
    const int resultaat = ::close(fd);
    const int fout = errno;
    // SQLite closes the last descriptor of a file only once the process
    // holds no lock on it, or to let its locks go (its shared memory file).
    if (beschrijving >= 0) ::close(beschrijving);
    errno = fout;
    return resultaat;
}

void voorFork() { bestandenSlot.lock(); }
void naForkOuder() { bestandenSlot.unlock(); }
// The child holds none of its parent's locks, as with POSIX locks: its
// copies of the descriptions go (the parent's stay as they are).
void naForkKind() {
    for (const Bestand& bestand : bestanden()) ::close(bestand.beschrijving);
    bestanden().clear();
    bestandenSlot.unlock();
}

bool installeerEens() {
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (vfs == nullptr || vfs->iVersion < 3 || vfs->xSetSystemCall == nullptr) return false;
    if (vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&vervangFcntl)) !=
        SQLITE_OK)
        return false;
    if (vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&vervangClose)) !=
        SQLITE_OK) {
        vfs->xSetSystemCall(vfs, "fcntl", nullptr);
        return false;
    }
    pthread_atfork(voorFork, naForkOuder, naForkKind);
    return true;
}

// Installed while the program starts, before any connection can open.
[[maybe_unused]] const bool bijStart = SQLiteSloten::installeer();

}  // namespace

namespace SQLiteSloten {

bool installeer() {
    static const bool geinstalleerd = installeerEens();
    return geinstalleerd;
}

}  // namespace SQLiteSloten
