#include "desktop/platform/modusHerstel.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/achtervoegsel.h"
#include "desktop/platform/mapZonderLinks.h"
#include "desktop/platform/vergrendeldeVermelding.h"
#include "desktop/platform/volledigSchrijven.h"
#include "desktop/platform/xdgMappen.h"
#include "desktop/support/geheim.h"

namespace ModusHerstel {

namespace {

// The copy of a record's file: "<record>.kopie", made under "." + that name.
const char* const kopieAchtervoegsel = ".kopie";

// How long the clients of a killed copy get after SIGTERM, and after SIGKILL.
constexpr int genadeMs = 2000;
constexpr int naKillMs = 5000;

// SQLite's lock bytes in a database file (its unix VFS): the pending byte,
// the reserved byte, then 510 bytes for its shared locks.
constexpr off_t pendingByte = 0x40000000;
constexpr off_t gedeeldBegin = pendingByte + 2;
constexpr off_t gedeeldLengte = 510;
// How long a look at the file waits for another program's change to it to
// end (SQLite holds its locks only while a change is written).
constexpr int schrijverMs = 2000;

wxString Q(const std::string& pad) {
    return DesktopFunkties::tussenAanhalingstekens(wxString::FromUTF8(pad), true);
}

wxString alsOctaal(mode_t modus) { return wxString::Format("%04o", static_cast<unsigned>(modus)); }

// Whether naam is voorvoegsel + "<process id>-<suffix>", the name of a
// record (voorvoegsel ".": a record on its way).
bool isVermeldingsNaam(const std::string& naam, const std::string& voorvoegsel) {
    if (naam.compare(0, voorvoegsel.size(), voorvoegsel) != 0) return false;
    const std::string rest = naam.substr(voorvoegsel.size());
    const std::string::size_type streep = rest.find('-');
    if (streep == std::string::npos || streep == 0 || streep > 9) return false;
    for (size_t i = 0; i < streep; ++i)
        if (rest[i] < '0' || rest[i] > '9') return false;
    return Achtervoegsel::is(rest.substr(streep + 1));
}

// The records' folder, opened without following a link: -1 when it is
// missing, or is not a folder of this user closed to others (the records
// say which file gets which mode, and the copies hold the database: nobody
// else may write or read them).
int openLijstMap(bool maken, std::string* reden = nullptr) {
    const std::string map = lijstMap();
    if (maken) SorvekPlatform::maakMappen(wxString::FromUTF8(map), 0700);
    const int fd = open(map.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (reden != nullptr) *reden = std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
        if (reden != nullptr)
            *reden = std::string(_("not a private folder of this user").utf8_str());
        close(fd);
        return -1;
    }
    return fd;
}

// The whole text of a record, open as fd.
std::string leesVermelding(int fd) {
    std::string tekst;
    char buffer[4096];
    for (off_t plaats = 0; tekst.size() < 65536;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, plaats);
        if (n <= 0) break;
        tekst.append(buffer, static_cast<size_t>(n));
        plaats += n;
    }
    return tekst;
}

// What a record says: "<mode in octal> <device> <folder's device> <folder's
// inode>\n<path>": the file's mode and device, and which folder it is in,
// by identity, so that nothing is ever put into another folder that came to
// have its path (an empty mount point, a folder put in its place). Earlier
// versions of the program wrote "<mode> <device>\n<path>", naming no
// folder (mapBekend false): such a record's copy is never put back.
struct Vermelding {
    mode_t modus = 0;
    unsigned long long apparaat = 0;
    unsigned long long mapApparaat = 0;
    unsigned long long mapInode = 0;
    bool mapBekend = true;
    std::string pad;
};

bool leesIn(const std::string& tekst, Vermelding& vermelding) {
    const std::string::size_type einde = tekst.find('\n');
    if (einde == std::string::npos) return false;
    const std::string kop = tekst.substr(0, einde);
    vermelding.pad = tekst.substr(einde + 1);
    char* rest = nullptr;
    const unsigned long modus = std::strtoul(kop.c_str(), &rest, 8);
    if (rest == kop.c_str() || *rest != ' ' || modus > 07777) return false;
    for (unsigned long long* getal :
         {&vermelding.apparaat, &vermelding.mapApparaat, &vermelding.mapInode}) {
        if (getal == &vermelding.mapApparaat && *rest == '\0') {
            vermelding.mapBekend = false;  // an earlier version's record
            break;
        }
        if (*rest != ' ') return false;
        const char* begin = rest + 1;
        *getal = std::strtoull(begin, &rest, 10);
        if (rest == begin) return false;
    }
    if (*rest != '\0' || vermelding.pad.size() < 2 || vermelding.pad[0] != '/' ||
        vermelding.pad.back() == '/')
        return false;
    vermelding.modus = static_cast<mode_t>(modus);
    return true;
}

// The folder of an absolute path and the name in it.
std::string mapVan(const std::string& pad) {
    const std::string::size_type streep = pad.rfind('/');
    return streep == 0 ? std::string("/") : pad.substr(0, streep);
}

std::string naamVan(const std::string& pad) { return pad.substr(pad.rfind('/') + 1); }

// ---- the file's contents -----------------------------------------------------------

uint32_t be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// What the outside program left at the file's path.
enum class Toestand {
    heel,         // a regular file of the user, a whole database
    onvolledig,   // a regular file of the user, no whole database
    ontbreekt,    // nothing
    geenBestand,  // something that is no regular file (a link, a folder)
    vreemd,       // left alone: another user's, on another device, unreadable
};

// Looks at the name naam in the folder open as mapFd, without following a
// link or blocking on what is no file; gezien is what is there.
Toestand bekijk(int mapFd, const std::string& naam, unsigned long long apparaat,
                struct stat& gezien) {
    if (fstatat(mapFd, naam.c_str(), &gezien, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Toestand::ontbreekt : Toestand::vreemd;
    if (!S_ISREG(gezien.st_mode)) return Toestand::geenBestand;
    if (gezien.st_uid != getuid() || static_cast<unsigned long long>(gezien.st_dev) != apparaat)
        return Toestand::vreemd;
    const int fd = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? Toestand::geenBestand : Toestand::vreemd;
    const bool heel = isHeleDatabase(fd);
    close(fd);
    return heel ? Toestand::heel : Toestand::onvolledig;
}

wxString toestandTekst(Toestand toestand) {
    switch (toestand) {
        case Toestand::ontbreekt:
            return _("missing.");
        case Toestand::geenBestand:
            return _("replaced by something that is no regular file.");
        default:
            return _("damaged: it holds no whole database.");
    }
}

// Whether the copy (open as kopieFd) goes back: always where the file is
// gone or is no file; over a file that is no whole database only when the
// copy is one (a client may well write another kind of file).
bool moetTerug(Toestand toestand, int kopieFd) {
    switch (toestand) {
        case Toestand::ontbreekt:
        case Toestand::geenBestand:
            return true;
        case Toestand::onvolledig:
            return isHeleDatabase(kopieFd);
        default:
            return false;
    }
}

// Copies every byte of bron to doel, in the kernel where it can.
bool kopieer(int bron, int doel) {
    for (;;) {
        const ssize_t n = copy_file_range(bron, nullptr, doel, nullptr, 1 << 30, 0);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        break;
    }
    // A pair of file systems the kernel does not copy between: through a
    // buffer, wiped afterwards (the file holds the accounts).
    std::vector<char> buffer(1 << 20);
    bool gelukt = true;
    for (;;) {
        const ssize_t n = read(bron, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            gelukt = n == 0;
            break;
        }
        if (!VolledigSchrijven::schrijf(doel, buffer.data(), static_cast<size_t>(n))) {
            gelukt = false;
            break;
        }
    }
    const int fout = errno;
    Geheim::wisBytes(buffer.data(), buffer.size());
    errno = fout;
    return gelukt;
}

// A copy of a record's file, opened without following a link and without
// blocking (a FIFO in its place would hold the open for good): -1 unless it
// is a regular file of this user.
int openKopie(int lijstFd, const std::string& naam) {
    const int fd = openat(lijstFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

// Places an open file description lock of the kind soort on the bytes from
// begin (lengte 0: to the end and beyond), waiting a little for another
// program that is in the middle of a change to let go.
bool neemSlot(int fd, short soort, off_t begin, off_t lengte) {
    struct flock slot {};
    slot.l_type = soort;
    slot.l_whence = SEEK_SET;
    slot.l_start = begin;
    slot.l_len = lengte;
    const auto grens = std::chrono::steady_clock::now() + std::chrono::milliseconds(schrijverMs);
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &slot) == 0) return true;
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= grens)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Holds the file open as fd against every other program: a lock on all of
// it (for writing where fd allows it), which conflicts with every lock SQLite
// or anyone else takes on it, so that nobody begins a change to it until fd
// is closed. False while another holds any lock on it (after the wait
// above), or when it cannot be locked at all.
bool houdAlleen(int fd, bool schrijfbaar) {
    if (!neemSlot(fd, schrijfbaar ? F_WRLCK : F_RDLCK, 0, 0)) return false;
    if (schrijfbaar) return true;
    // A lock for reading leaves others' locks for reading: ask for them.
    struct flock vraag {};
    vraag.l_type = F_WRLCK;
    vraag.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_GETLK, &vraag) == 0 && vraag.l_type == F_UNLCK;
}

// Whether SQLite finds beside the file naam (in the folder open as mapFd) a
// journal of an unfinished change that it completes or undoes at the file's
// next opening, or a write-ahead log that may hold committed changes: the
// file then holds someone's work, whatever its header says. A "-journal"
// that is not empty and whose header is not zeroed, a "-wal" that is not
// empty; anything else at those names counts as one too.
bool heeftJournaal(int mapFd, const std::string& naam) {
    for (const char* bij : {"-journal", "-wal"}) {
        const std::string journaal = naam + bij;
        struct stat info;
        if (fstatat(mapFd, journaal.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;
            return true;
        }
        if (!S_ISREG(info.st_mode)) return true;
        if (info.st_size == 0) continue;
        if (std::strcmp(bij, "-wal") == 0) return true;
        const int fd = openat(mapFd, journaal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        unsigned char eerste = 1;
        const bool gelezen = fd >= 0 && pread(fd, &eerste, 1, 0) == 1;
        if (fd >= 0) close(fd);
        if (!gelezen || eerste != 0) return true;
    }
    return false;
}

// What a look at the file after a client came to.
enum class Afloop {
    gelaten,     // whole, or not this program's to touch: left as it is
    teruggezet,  // the copy was put back
    mislukt,     // the copy could not be put back (the reason is given)
    inGebruik,   // no whole database, but another program holds a lock on it
    journaal,    // no whole database, but a journal beside it holds a change
    vervangen,   // another file took its place while it was looked at
    mapOnbekend,  // no whole database, but the record names no folder to put it back into
};

// Whether the file may still hold someone's work: then it stays as it is,
// and so do the record and the copy.
bool isTwijfel(Afloop afloop) {
    return afloop == Afloop::inGebruik || afloop == Afloop::journaal ||
           afloop == Afloop::vervangen || afloop == Afloop::mapOnbekend;
}

// Gives the copy (open as kopieFd) the name naam in the folder open as mapFd
// (whose path without links is map), in place of what bekijk saw there
// (gezien): a private file in that folder, listed as an output on its way
// while it is written, that takes the name when it is whole and synced. A
// name that was free must still be free, and the thing that is swapped out
// must still be the one that was seen; otherwise the other file is left as
// it is.
Afloop schrijfTerug(int mapFd, const std::string& map, const std::string& naam, Toestand toestand,
                    const struct stat& gezien, int kopieFd, std::string& fout) {
    AchtergeblevenKopieen::OnvoltooideKopie tijdelijk;
    int fd = -1;
    if (!tijdelijk.maakIn(mapFd, map, &fout, &fd)) return Afloop::mislukt;
    const std::string tijdelijkeNaam = naamVan(tijdelijk.pad());
    bool gelukt = kopieer(kopieFd, fd) && fsync(fd) == 0;
    int reden = errno;
    if (close(fd) != 0 && gelukt) {
        gelukt = false;
        reden = errno;
    }
    const auto verwerp = [&](int waarom) {
        unlinkat(mapFd, tijdelijkeNaam.c_str(), 0);
        fout = std::strerror(waarom);
        return Afloop::mislukt;
    };
    if (!gelukt) return verwerp(reden);
    const char* van = tijdelijkeNaam.c_str();
    if (toestand == Toestand::ontbreekt) {
        // Never over a file that appeared meanwhile (an SQLite program makes
        // a missing database file anew when it opens it).
        if (renameat2(mapFd, van, mapFd, naam.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EINVAL && linkat(mapFd, van, mapFd, naam.c_str(), 0) == 0) {
                unlinkat(mapFd, van, 0);
            } else if (errno == EEXIST) {
                unlinkat(mapFd, van, 0);
                return Afloop::vervangen;
            } else {
                return verwerp(errno);
            }
        }
    } else if (renameat2(mapFd, van, mapFd, naam.c_str(), RENAME_EXCHANGE) == 0) {
        // What came out must be what was seen; anything else goes back.
        struct stat uit;
        if (fstatat(mapFd, van, &uit, AT_SYMLINK_NOFOLLOW) != 0 || uit.st_dev != gezien.st_dev ||
            uit.st_ino != gezien.st_ino) {
            renameat2(mapFd, van, mapFd, naam.c_str(), RENAME_EXCHANGE);
            unlinkat(mapFd, van, 0);
            return Afloop::vervangen;
        }
        unlinkat(mapFd, van, 0);
    } else if (errno != EINVAL || renameat(mapFd, van, mapFd, naam.c_str()) != 0) {
        // (EINVAL: a file system without the exchange; the file is locked.)
        return verwerp(errno);
    }
    const int mapSchrijfFd = openat(mapFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mapSchrijfFd >= 0) {
        fsync(mapSchrijfFd);
        close(mapSchrijfFd);
    }
    return Afloop::teruggezet;
}

// Looks at the file naam in the folder open as mapFd (path map) and puts the
// copy (open as kopieFd; -1: none to put back) back where moetTerug says so,
// but never over a file that may hold anyone's committed work: one on which
// another process holds a lock (after a short wait for a change in progress,
// which may leave it whole), or one with a journal beside it. The decision
// and the rename are made while the file is locked against everyone else,
// so that nobody begins a change in between.
Afloop kijkEnHerstel(int mapFd, const std::string& map, const std::string& naam,
                     unsigned long long apparaat, int kopieFd, Toestand& toestand,
                     std::string& fout) {
    struct stat gezien;
    toestand = bekijk(mapFd, naam, apparaat, gezien);
    if (kopieFd < 0 || !moetTerug(toestand, kopieFd)) return Afloop::gelaten;
    if (toestand == Toestand::geenBestand && S_ISDIR(gezien.st_mode)) {
        fout = std::strerror(EISDIR);
        return Afloop::mislukt;
    }
    int bestandFd = -1;
    if (toestand == Toestand::onvolledig) {
        bool schrijfbaar = true;
        bestandFd = openat(mapFd, naam.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (bestandFd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            schrijfbaar = false;
            bestandFd = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }
        struct stat info;
        if (bestandFd < 0 || fstat(bestandFd, &info) != 0 || info.st_dev != gezien.st_dev ||
            info.st_ino != gezien.st_ino) {
            if (bestandFd >= 0) close(bestandFd);
            return Afloop::vervangen;
        }
        if (!houdAlleen(bestandFd, schrijfbaar)) {
            close(bestandFd);
            return Afloop::inGebruik;
        }
        // A program that was in the middle of a change may have completed it.
        if (isHeleDatabase(bestandFd)) {
            close(bestandFd);
            toestand = Toestand::heel;
            return Afloop::gelaten;
        }
    }
    Afloop afloop = Afloop::journaal;
    if (!heeftJournaal(mapFd, naam))
        afloop = schrijfTerug(mapFd, map, naam, toestand, gezien, kopieFd, fout);
    // The lock goes only now, after the rename.
    if (bestandFd >= 0) close(bestandFd);
    return afloop;
}

void meldTeruggezet(const wxString& lead, const std::string& pad, Toestand toestand) {
    wxLogWarning("%s", lead + Q(pad) + toestandTekst(toestand) + " " +
                           _("It was put back as it was before the operation."));
}

void meldNietTeruggezet(const wxString& lead, const std::string& pad, Toestand toestand,
                        const std::string& fout) {
    wxLogError("%s", lead + Q(pad) + toestandTekst(toestand) + " " +
                         _("It could not be put back as it was before the operation:") + " " +
                         wxString::FromUTF8(fout) + ". " + _("Its copy is kept in") +
                         Q(lijstMap()) + _("and put back at the next opening of a database."));
}

// Whether the record naam is said to be in doubt for the first time in this
// process: the reopening right after an operation finds it as the operation
// left it, and says nothing twice.
bool eersteTwijfel(const std::string& naam) {
    static std::mutex slot;
    static std::set<std::string> gemeld;
    const std::lock_guard<std::mutex> houder(slot);
    return gemeld.insert(naam).second;
}

// A file left as it is, since it may hold someone's work; its copy stays.
void meldGelaten(const wxString& begin, const std::string& pad, Afloop afloop,
                 const std::string& kopie) {
    wxString waarom;
    switch (afloop) {
        case Afloop::inGebruik:
            waarom = _("holds no whole database at the moment, and another program is using it: "
                       "it may be in the middle of a change to it.");
            break;
        case Afloop::journaal:
            waarom = _("has the journal of an unfinished change beside it, from which SQLite "
                       "completes or undoes that change when the file is next opened.");
            break;
        case Afloop::mapOnbekend:
            waarom = _("is missing or holds no whole database, and the record of that operation, made by an "
                       "earlier version of this program, does not tell whether its folder is "
                       "still the one the copy was taken from.");
            break;
        default:
            waarom = _("was replaced by another file while it was checked.");
            break;
    }
    wxLogWarning("%s", begin + Q(pad) + waarom + " " +
                           _("It was left as it is, not put back as it was before the operation. "
                             "That copy is kept as") +
                           Q(kopie) + _("until an opening finds the file whole."));
}

// ---- the mode ---------------------------------------------------------------------------

enum class ModusUitkomst { gelijk, veranderd, mislukt };

// Gives the file naam in the folder open as mapFd the mode `modus`
// (alleenAfnemen: the mode it has, less every bit that `modus` lacks), only
// when it is a regular file of this user on the device, opened without
// following a link; the change goes through that descriptor, so no link put
// in its place meanwhile is followed either. Never a setuid, setgid or
// sticky bit.
ModusUitkomst zetModus(int mapFd, const std::string& naam, unsigned long long apparaat,
                       mode_t modus, bool alleenAfnemen, mode_t& nieuw) {
    const int fd = openat(mapFd, naam.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return ModusUitkomst::gelijk;
    struct stat info;
    ModusUitkomst uitkomst = ModusUitkomst::gelijk;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
        static_cast<unsigned long long>(info.st_dev) == apparaat) {
        nieuw = (alleenAfnemen ? info.st_mode & modus : modus) & 0777;
        if ((info.st_mode & 07777) != nieuw) {
            const std::string viaFd = "/proc/self/fd/" + std::to_string(fd);
            uitkomst = chmod(viaFd.c_str(), nieuw) == 0 ? ModusUitkomst::veranderd
                                                        : ModusUitkomst::mislukt;
        }
    }
    const int fout = errno;
    close(fd);
    errno = fout;
    return uitkomst;
}

// ---- the clients of a killed copy -----------------------------------------------------

// Whether a process holds the clients' lock of the record open as fd.
bool heeftClient(int fd) {
    struct flock slot {};
    slot.l_type = F_WRLCK;
    slot.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_GETLK, &slot) == 0 && slot.l_type != F_UNLCK;
}

// Whether the process holds a descriptor of the file (device, inode).
bool houdtVast(pid_t pid, dev_t apparaat, ino_t inode) {
    DIR* map = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (map == nullptr) return false;
    bool gevonden = false;
    while (const dirent* item = readdir(map)) {
        struct stat info;
        if (item->d_name[0] != '.' && fstatat(dirfd(map), item->d_name, &info, 0) == 0 &&
            info.st_dev == apparaat && info.st_ino == inode) {
            gevonden = true;
            break;
        }
    }
    closedir(map);
    return gevonden;
}

// Sends sig to every other process of this user that holds a descriptor of
// the file: the client and the children that inherited it. Through a
// process descriptor taken before the last look, so that no process that
// took over a number meanwhile gets it.
void signaleerHouders(dev_t apparaat, ino_t inode, int sig) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return;
    while (const dirent* item = readdir(proc)) {
        char* rest = nullptr;
        const long nummer = std::strtol(item->d_name, &rest, 10);
        if (rest == item->d_name || *rest != '\0' || nummer <= 0 || nummer == getpid()) continue;
        const pid_t pid = static_cast<pid_t>(nummer);
        if (!houdtVast(pid, apparaat, inode)) continue;
        // (glibc's own wrappers lack C linkage in its 2.36 header.)
        const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if (pidFd < 0) continue;
        if (houdtVast(pid, apparaat, inode)) syscall(SYS_pidfd_send_signal, pidFd, sig, nullptr, 0);
        close(pidFd);
    }
    closedir(proc);
}

bool wachtOpClienten(int fd, int ms) {
    const auto grens = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (heeftClient(fd)) {
        if (std::chrono::steady_clock::now() >= grens) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Ends the clients a killed copy left at work on the record's file (open as
// fd), politely first, before anything checks the file: none of them writes
// it afterwards. The file is checked after the wait in any case: a process
// that got SIGKILL never runs again, and one this process cannot see is no
// client of this user's.
void beeindigClienten(int fd, const std::string& pad) {
    if (!heeftClient(fd)) return;
    struct stat info;
    if (fstat(fd, &info) != 0) return;
    signaleerHouders(info.st_dev, info.st_ino, SIGTERM);
    if (!wachtOpClienten(fd, genadeMs)) {
        signaleerHouders(info.st_dev, info.st_ino, SIGKILL);
        wachtOpClienten(fd, naKillMs);
    }
    wxLogMessage("%s",
                 _("A version control client that an ended copy of this program started was still "
                   "at work on the file") +
                     Q(pad) + _("and was ended before the file was checked."));
}

// Removes a record's copy (under both its names), then the record.
void verwijderVermelding(int mapFd, const std::string& naam) {
    const std::string kopie = naam + kopieAchtervoegsel;
    unlinkat(mapFd, kopie.c_str(), 0);
    unlinkat(mapFd, ("." + kopie).c_str(), 0);
    unlinkat(mapFd, naam.c_str(), 0);
}

// Takes up the record `naam` (in the records' folder open as lijstFd) of a
// process that is gone: true when it was applied (and may go), false when
// it stays for a later opening: its folder cannot be reached (it is missing,
// or another folder has its path: a mount not yet there, a folder replaced
// by a link), the copy could not be put back, or the file may hold
// someone's work (kept with its copy until an opening finds it whole).
bool pasToe(int lijstFd, const std::string& naam, const Vermelding& vermelding,
            std::vector<std::string>& hersteld) {
    const std::string map = mapVan(vermelding.pad);
    const std::string bestand = naamVan(vermelding.pad);
    const int mapFd = MapZonderLinks::open(map);
    struct stat mapInfo;
    if (mapFd < 0 || fstat(mapFd, &mapInfo) != 0 ||
        (vermelding.mapBekend &&
         (static_cast<unsigned long long>(mapInfo.st_dev) != vermelding.mapApparaat ||
          static_cast<unsigned long long>(mapInfo.st_ino) != vermelding.mapInode))) {
        if (mapFd >= 0) close(mapFd);
        return false;
    }

    const std::string kopieNaam = naam + kopieAchtervoegsel;
    const int kopieFd = openKopie(lijstFd, kopieNaam);
    Toestand toestand = Toestand::heel;
    std::string fout;
    Afloop afloop = Afloop::gelaten;
    if (vermelding.mapBekend) {
        afloop = kijkEnHerstel(mapFd, map, bestand, vermelding.apparaat, kopieFd, toestand, fout);
    } else {
        // Whether its folder is the copy's own is not known: the copy stays
        // where it is while the file would need it.
        struct stat gezien;
        toestand = bekijk(mapFd, bestand, vermelding.apparaat, gezien);
        if (kopieFd >= 0 && moetTerug(toestand, kopieFd)) afloop = Afloop::mapOnbekend;
    }
    if (kopieFd >= 0) close(kopieFd);
    const wxString lead = _("A version control operation was interrupted and left the file");
    switch (afloop) {
        case Afloop::teruggezet:
            meldTeruggezet(lead, vermelding.pad, toestand);
            hersteld.push_back(vermelding.pad);
            break;
        case Afloop::mislukt:
            meldNietTeruggezet(lead, vermelding.pad, toestand, fout);
            close(mapFd);
            return false;
        case Afloop::gelaten:
            break;
        default:
            if (eersteTwijfel(naam))
                meldGelaten(_("After an interrupted version control operation, the file"),
                            vermelding.pad, afloop, lijstMap() + "/" + kopieNaam);
            break;
    }

    // Only ever away: the file may have been given fewer permissions since.
    mode_t nieuw = 0;
    switch (zetModus(mapFd, bestand, vermelding.apparaat, vermelding.modus, true, nieuw)) {
        case ModusUitkomst::veranderd:
            wxLogMessage(
                "%s",
                _("A version control operation was interrupted before the permissions of the file") +
                    Q(vermelding.pad) + _("were given back. They were restored to") + " " +
                    alsOctaal(nieuw) + ".");
            if (hersteld.empty() || hersteld.back() != vermelding.pad)
                hersteld.push_back(vermelding.pad);
            break;
        case ModusUitkomst::mislukt:
            wxLogWarning(
                "%s",
                _("A version control operation was interrupted before the permissions of the file") +
                    Q(vermelding.pad) + _("were given back, and they could not be restored to") +
                    " " + alsOctaal(nieuw) + ": " + wxString(std::strerror(errno)));
            break;
        case ModusUitkomst::gelijk:
            break;
    }
    close(mapFd);
    return !isTwijfel(afloop);
}

}  // namespace

bool isHeleDatabase(int fd) {
    static const char magie[] = "SQLite format 3";
    unsigned char kop[100];
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        pread(fd, kop, sizeof kop, 0) != sizeof kop)
        return false;
    if (std::memcmp(kop, magie, sizeof magie) != 0) return false;  // the text and its NUL
    uint32_t pagina = static_cast<uint32_t>(kop[16]) << 8 | kop[17];
    if (pagina == 1) pagina = 65536;
    if (pagina < 512 || pagina > 65536 || (pagina & (pagina - 1)) != 0) return false;
    // The payload fractions are fixed at these values.
    if (kop[21] != 64 || kop[22] != 32 || kop[23] != 32) return false;
    const auto grootte = static_cast<uint64_t>(info.st_size);
    if (grootte < pagina || grootte % pagina != 0) return false;
    // The page count is valid when the file was last written by a library
    // that keeps it (version-valid-for equals the change counter); in WAL
    // mode (file format 2) pages may still wait in the log.
    const uint32_t paginas = be32(kop + 28);
    const bool geldig = paginas != 0 && be32(kop + 24) == be32(kop + 92);
    return !geldig || kop[18] == 2 || grootte >= static_cast<uint64_t>(paginas) * pagina;
}

std::string lijstMap() {
    return std::string(SorvekPlatform::gebruikersStatusMap().utf8_str()) + "/Velmora/Sorvek/modi";
}

Vastlegging::Vastlegging(const std::string& pad_) : pad(pad_) {
    struct stat info;
    bekend = ::stat(pad.c_str(), &info) == 0;
    if (!bekend) return;
    modus = info.st_mode & 07777;
    apparaat = static_cast<unsigned long long>(info.st_dev);
    // The file itself, as the next start finds it without following links,
    // and its folder, held open: the copy is only ever put back into the
    // folder it was taken from.
    char* opgelost = realpath(pad.c_str(), nullptr);
    if (opgelost == nullptr) {
        reden = std::strerror(errno);
        return;
    }
    echt = opgelost;
    free(opgelost);
    map = mapVan(echt);
    naam = naamVan(echt);
    bestandsMapFd = MapZonderLinks::open(map);
    struct stat mapInfo;
    if (bestandsMapFd < 0 || fstat(bestandsMapFd, &mapInfo) != 0) {
        reden = std::strerror(errno);
        return;
    }
    const int lijstFd = openLijstMap(true, &reden);
    if (lijstFd < 0) return;
    char kop[128];
    std::snprintf(kop, sizeof kop, "%04o %llu %llu %llu\n", static_cast<unsigned>(modus), apparaat,
                  static_cast<unsigned long long>(mapInfo.st_dev),
                  static_cast<unsigned long long>(mapInfo.st_ino));
    const std::string tekst = kop + echt;
    std::string vermeldingsNaam;
    for (int poging = 0; poging < 100 && fd < 0; ++poging) {
        vermeldingsNaam = std::to_string(getpid()) + "-" + Achtervoegsel::maak();
        fd = VergrendeldeVermelding::schrijf(lijstFd, vermeldingsNaam, tekst);
        if (fd >= 0)
            vermelding = lijstMap() + "/" + vermeldingsNaam;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) {
        reden = std::strerror(errno);
        close(lijstFd);
        return;
    }
    // The clients' descriptor: a lock of its own, which the kernel keeps as
    // long as any process holds the descriptor.
    clientFd = openat(lijstFd, vermeldingsNaam.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct flock slot {};
    slot.l_type = F_RDLCK;
    slot.l_whence = SEEK_SET;
    if (clientFd >= 0 && fcntl(clientFd, F_OFD_SETLK, &slot) != 0) {
        close(clientFd);
        clientFd = -1;
    }
    // The copy, complete and synced under a hidden name before it takes its
    // own: a start that finds it named may put it back. It is read under a
    // shared lock as SQLite takes one, so that it is a committed state of the
    // file and never one that another program is in the middle of writing.
    const std::string kopieNaam = vermeldingsNaam + kopieAchtervoegsel;
    const std::string verborgen = "." + kopieNaam;
    const int bron =
        openat(bestandsMapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat bronInfo;
    bool gelukt = bron >= 0 && fstat(bron, &bronInfo) == 0;
    int fout = errno;
    if (gelukt && !S_ISREG(bronInfo.st_mode)) {
        gelukt = false;
        fout = EINVAL;
    }
    if (gelukt && !neemSlot(bron, F_RDLCK, gedeeldBegin, gedeeldLengte)) {
        gelukt = false;
        fout = EBUSY;
    }
    const int doel = gelukt ? openat(lijstFd, verborgen.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                     S_IRUSR | S_IWUSR)
                            : -1;
    if (gelukt) {
        gelukt = doel >= 0 && kopieer(bron, doel) && fsync(doel) == 0;
        fout = errno;
    }
    if (bron >= 0) close(bron);
    if (doel >= 0 && close(doel) != 0 && gelukt) {
        gelukt = false;
        fout = errno;
    }
    if (gelukt && renameat(lijstFd, verborgen.c_str(), lijstFd, kopieNaam.c_str()) != 0) {
        gelukt = false;
        fout = errno;
    }
    if (gelukt) {
        fsync(lijstFd);
        kopie = lijstMap() + "/" + kopieNaam;
    } else {
        unlinkat(lijstFd, verborgen.c_str(), 0);
        reden = fout == EBUSY ? std::string(_("another program is in the middle of a change to the file")
                                                .utf8_str())
                              : std::strerror(fout);
    }
    close(lijstFd);
}

Vastlegging::~Vastlegging() {
    if (!afgesloten) sluitAf();
    if (bestandsMapFd >= 0) close(bestandsMapFd);
}

void Vastlegging::verwijder() {
    // The copy before the record, and the record before its lock: a start
    // never finds a copy without its record, nor a record unheld.
    if (!kopie.empty()) unlink(kopie.c_str());
    if (clientFd >= 0) close(clientFd);
    clientFd = -1;
    if (!vermelding.empty()) unlink(vermelding.c_str());
    if (fd >= 0) close(fd);
    fd = -1;
}

void Vastlegging::laatVermeldingLos() {
    // The record and the copy stay, no longer held: the next opening takes
    // them up.
    if (clientFd >= 0) close(clientFd);
    clientFd = -1;
    if (fd >= 0) close(fd);
    fd = -1;
}

bool Vastlegging::sluitAf() {
    if (afgesloten) return true;
    afgesloten = true;
    if (!bekend || bestandsMapFd < 0) return true;
    bool heel = true;
    Afloop afloop = Afloop::gelaten;
    if (!kopie.empty()) {
        const wxString lead = _("The version control client left the file");
        const int kopieFd = openKopie(AT_FDCWD, kopie);
        Toestand toestand = Toestand::heel;
        std::string fout;
        afloop = kijkEnHerstel(bestandsMapFd, map, naam, apparaat, kopieFd, toestand, fout);
        if (kopieFd >= 0) close(kopieFd);
        switch (afloop) {
            case Afloop::teruggezet:
                heel = false;
                meldTeruggezet(lead, echt, toestand);
                break;
            case Afloop::mislukt:
                meldNietTeruggezet(lead, echt, toestand, fout);
                laatVermeldingLos();
                return false;
            case Afloop::gelaten:
                break;
            default:
                eersteTwijfel(vermelding.substr(vermelding.rfind('/') + 1));
                meldGelaten(_("After the version control client, the file"), echt, afloop, kopie);
                break;
        }
    }
    // The bits the file had: a client writes the file it replaces with its
    // own umask.
    mode_t nieuw = 0;
    if (zetModus(bestandsMapFd, naam, apparaat, modus, false, nieuw) == ModusUitkomst::mislukt)
        wxLogError("%s", _("The permissions of the file") + Q(echt) +
                             _("could not be restored after the version control client wrote it:") +
                             " " + wxString(std::strerror(errno)));
    if (isTwijfel(afloop))
        laatVermeldingLos();
    else
        verwijder();
    return heel;
}

std::vector<std::string> herstelAchtergelaten() {
    std::vector<std::string> hersteld;
    const int mapFd = openLijstMap(false);
    if (mapFd < 0) return hersteld;
    std::vector<std::string> namen;
    const int leesFd = dup(mapFd);
    if (DIR* lijst = leesFd >= 0 ? fdopendir(leesFd) : nullptr) {
        while (const dirent* item = readdir(lijst)) namen.emplace_back(item->d_name);
        closedir(lijst);  // closes leesFd
    } else if (leesFd >= 0) {
        close(leesFd);
    }
    // The records no process holds, locked now by this one; and the files
    // that a live operation's client works on, which no other record touches
    // meanwhile.
    struct Vrij {
        std::string naam;
        int fd;
        bool verborgen;
    };
    std::vector<Vrij> vrij;
    std::set<std::string> inGebruik;
    for (const std::string& naam : namen) {
        // A record still under its hidden name: its process was killed
        // before it ran anything, or is on its way (and holds its lock).
        const bool verborgen = isVermeldingsNaam(naam, ".");
        if (!verborgen && !isVermeldingsNaam(naam, std::string())) continue;
        const int fd = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
            close(fd);
            continue;
        }
        // Only while the name is still theirs (its process removed it and let
        // go in the moment before the lock).
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            VergrendeldeVermelding::heeftNaam(mapFd, fd, naam)) {
            vrij.push_back({naam, fd, verborgen});
            continue;
        }
        Vermelding levend;
        if (!verborgen && leesIn(leesVermelding(fd), levend)) inGebruik.insert(levend.pad);
        close(fd);
    }
    for (const Vrij& record : vrij) {
        Vermelding vermelding;
        bool weg = true;
        if (!record.verborgen && leesIn(leesVermelding(record.fd), vermelding)) {
            if (inGebruik.count(vermelding.pad) != 0) {
                weg = false;
            } else {
                beeindigClienten(record.fd, vermelding.pad);
                weg = pasToe(mapFd, record.naam, vermelding, hersteld);
            }
        }
        if (record.verborgen)
            unlinkat(mapFd, record.naam.c_str(), 0);
        else if (weg)
            verwijderVermelding(mapFd, record.naam);
        close(record.fd);
    }
    close(mapFd);
    return hersteld;
}

}  // namespace ModusHerstel
