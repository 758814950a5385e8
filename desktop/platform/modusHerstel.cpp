#include "desktop/platform/modusHerstel.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
#include "desktop/platform/inGebruikSlot.h"
#include "desktop/platform/mapZonderLinks.h"
#include "desktop/platform/sqliteToestand.h"
#include "desktop/platform/vergrendeldeVermelding.h"
#include "desktop/platform/volledigSchrijven.h"
#include "desktop/platform/xdgMappen.h"
#include "desktop/support/geheim.h"

namespace ModusHerstel {

namespace {

// The copy of a record's file: "<record>.kopie", made under "." + that name.
const char* const kopieAchtervoegsel = ".kopie";
// The note of another database found at the file's path: "<record>.ander".
const char* const anderAchtervoegsel = ".ander";

// How long the clients of a killed copy get after SIGTERM, and after SIGKILL.
constexpr int genadeMs = 2000;
constexpr int naKillMs = 5000;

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

// What is at the file's path.
enum class Toestand {
    heel,           // a regular file of the user, a whole database of this program
    anderDatabase,  // a regular file of the user, a whole database that is not this program's
    onvolledig,     // a regular file of the user, no whole database
    ontbreekt,      // nothing
    geenBestand,    // something that is no regular file (a link, a folder)
    vreemd,         // cannot be judged: another user's, on another device, unreadable
    meerdereNamen,  // a regular file with more than one name (a hard link)
};

Toestand naarToestand(SQLiteToestand::Oordeel oordeel) {
    switch (oordeel) {
        case SQLiteToestand::Oordeel::eigen:
            return Toestand::heel;
        case SQLiteToestand::Oordeel::ander:
            return Toestand::anderDatabase;
        default:
            return Toestand::onvolledig;
    }
}

// Looks at the name naam in the folder open as mapFd, without following a
// link or blocking on what is no file; gezien is what is there. A file with
// more than one name is not judged: a journal that SQLite keeps beside
// another of its names is not seen from this one.
Toestand bekijk(int mapFd, const std::string& naam, unsigned long long apparaat,
                struct stat& gezien) {
    if (fstatat(mapFd, naam.c_str(), &gezien, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Toestand::ontbreekt : Toestand::vreemd;
    if (!S_ISREG(gezien.st_mode)) return Toestand::geenBestand;
    if (gezien.st_uid != getuid() || static_cast<unsigned long long>(gezien.st_dev) != apparaat)
        return Toestand::vreemd;
    if (gezien.st_nlink > 1) return Toestand::meerdereNamen;
    const int fd = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? Toestand::geenBestand : Toestand::vreemd;
    const Toestand toestand = naarToestand(SQLiteToestand::beoordeel(fd));
    close(fd);
    return toestand;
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

// Whether the regular files open as a and b hold the same bytes (read in
// blocks, wiped afterwards: they hold the accounts).
bool isGelijk(int a, int b) {
    struct stat infoA, infoB;
    if (fstat(a, &infoA) != 0 || fstat(b, &infoB) != 0 || !S_ISREG(infoA.st_mode) ||
        !S_ISREG(infoB.st_mode) || infoA.st_size != infoB.st_size)
        return false;
    std::vector<char> blokA(1 << 16), blokB(1 << 16);
    bool gelijk = true;
    for (off_t plaats = 0; gelijk && plaats < infoA.st_size;) {
        const ssize_t n = pread(a, blokA.data(), blokA.size(), plaats);
        gelijk = n > 0 && pread(b, blokB.data(), static_cast<size_t>(n), plaats) == n &&
                 std::memcmp(blokA.data(), blokB.data(), static_cast<size_t>(n)) == 0;
        plaats += n;
    }
    Geheim::wisBytes(blokA.data(), blokA.size());
    Geheim::wisBytes(blokB.data(), blokB.size());
    return gelijk;
}

// Whether the regular file naam (in the folder open as mapFd) holds the
// very bytes of the copy open as kopieFd: the copy then adds nothing to it.
bool isAlsKopie(int mapFd, const std::string& naam, int kopieFd) {
    const int fd = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool gelijk = isGelijk(fd, kopieFd);
    close(fd);
    return gelijk;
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

// Whether this process has the file (device, inode) open itself, through a
// connection of the database layer: its lock is this program's, not
// another's.
bool isEigenBestand(dev_t apparaat, ino_t inode) {
    for (const InGebruikSlot::GeopendBestand& bestand : InGebruikSlot::geefGeopend())
        if (bestand.apparaat == apparaat && bestand.inode == inode) return true;
    return false;
}

// The names beside a database file at which SQLite looks for a change of
// it: a rollback journal and a write-ahead log.
const char* const journaalNamen[] = {"-journal", "-wal"};

// Whether what stands at the name naam + bij (in the folder open as mapFd)
// is, for SQLite, a journal of an unfinished change that it completes or
// undoes at the file's next opening, or a write-ahead log that may hold
// committed changes: a "-journal" that is not empty and whose header is not
// zeroed, a "-wal" that is not empty; anything else at those names counts as
// one too.
bool isJournaal(int mapFd, const std::string& naam, const char* bij) {
    const std::string journaal = naam + bij;
    struct stat info;
    if (fstatat(mapFd, journaal.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno != ENOENT;
    if (!S_ISREG(info.st_mode)) return true;
    if (info.st_size == 0) return false;
    if (std::strcmp(bij, "-wal") == 0) return true;
    const int fd = openat(mapFd, journaal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    unsigned char eerste = 1;
    const bool gelezen = fd >= 0 && pread(fd, &eerste, 1, 0) == 1;
    if (fd >= 0) close(fd);
    return !gelezen || eerste != 0;
}

// Whether SQLite finds such a journal or log beside the file naam: the file
// then holds someone's work, whatever its own bytes say.
bool heeftJournaal(int mapFd, const std::string& naam) {
    for (const char* bij : journaalNamen)
        if (isJournaal(mapFd, naam, bij)) return true;
    return false;
}

// A journal beside a missing file, renamed (van, naar: names in its folder).
struct Opzij {
    std::string van, naar;
};

// Renames every journal or log beside the missing file naam (in the folder
// open as mapFd) to a name of its own beside it ("<naam>-journal.<suffix>"),
// which no SQLite takes for anyone's journal: no journal can be applied to a
// file that is gone, and one that stayed would be applied to the copy put in
// its place. Nothing is thrown away. False when one could not be renamed
// (fout says why).
bool zetJournalenOpzij(int mapFd, const std::string& naam, std::vector<Opzij>& opzij,
                       std::string& fout) {
    for (const char* bij : journaalNamen) {
        if (!isJournaal(mapFd, naam, bij)) continue;
        const std::string van = naam + bij;
        bool gelukt = false;
        for (int poging = 0; poging < 100 && !gelukt; ++poging) {
            const std::string naar = van + "." + Achtervoegsel::maak();
            if (renameat2(mapFd, van.c_str(), mapFd, naar.c_str(), RENAME_NOREPLACE) == 0) {
                opzij.push_back({van, naar});
                gelukt = true;
            } else if (errno == EINVAL && linkat(mapFd, van.c_str(), mapFd, naar.c_str(), 0) == 0) {
                // (A file system without RENAME_NOREPLACE.)
                unlinkat(mapFd, van.c_str(), 0);
                opzij.push_back({van, naar});
                gelukt = true;
            } else if (errno != EEXIST) {
                fout = std::strerror(errno);
                return false;
            }
        }
        if (!gelukt) {
            fout = std::strerror(EEXIST);
            return false;
        }
    }
    return true;
}

// What a look at the file after a client came to.
enum class Afloop {
    gelaten,        // whole and this program's, or nothing to keep: left as it is
    teruggezet,     // the copy was put back
    mislukt,        // the copy could not be put back (the reason is given)
    inGebruik,      // to be replaced, but another program holds a lock on it
    eigenGebruik,   // to be replaced, but this program has it open itself
    journaal,       // a journal beside it may hold a change
    vervangen,      // another file took its place while it was looked at
    mapOnbekend,    // to be replaced, but the record names no folder to put it back into
    anderDatabase,  // a whole database, but not this program's
    overgenomen,    // the other database found before, given this program's tables since
    meerdereNamen,  // more than one name: whether it is whole cannot be told
    onbekend,       // cannot be judged (another user's, on another device, unreadable)
};

// Whether the file may still hold someone's work or the user's decision is
// needed: then it stays as it is, and so do the record and the copy.
bool isTwijfel(Afloop afloop) {
    return afloop != Afloop::gelaten && afloop != Afloop::teruggezet && afloop != Afloop::mislukt;
}

// Where the copy was put back, when that is not the file's path: the folder
// open as mapFd (whose path was map) is no longer reached by that path.
// Empty when it still is; otherwise the path that reaches it now, or "?"
// when none does (another folder, such as a mount, stands at its path).
std::string nieuweMap(int mapFd, const std::string& map) {
    struct stat nu, daar;
    if (fstat(mapFd, &nu) != 0) return "?";
    const auto isHetzelfde = [&](const std::string& pad) {
        const int fd = MapZonderLinks::open(pad);
        const bool zelfde = fd >= 0 && fstat(fd, &daar) == 0 && daar.st_dev == nu.st_dev &&
                            daar.st_ino == nu.st_ino;
        if (fd >= 0) close(fd);
        return zelfde;
    };
    if (isHetzelfde(map)) return std::string();
    char pad[4096];
    const ssize_t n =
        readlink(("/proc/self/fd/" + std::to_string(mapFd)).c_str(), pad, sizeof pad - 1);
    if (n <= 0) return "?";
    const std::string daarNu(pad, static_cast<size_t>(n));
    return daarNu != map && isHetzelfde(daarNu) ? daarNu : "?";
}

// What a look at the file came to, with what the messages say of it.
// A file by device and inode.
struct Identiteit {
    bool bekend = false;
    unsigned long long apparaat = 0;
    unsigned long long inode = 0;
    bool is(const struct stat& info) const {
        return bekend && static_cast<unsigned long long>(info.st_dev) == apparaat &&
               static_cast<unsigned long long>(info.st_ino) == inode;
    }
};

struct Uitslag {
    Afloop afloop = Afloop::gelaten;
    Toestand toestand = Toestand::heel;
    std::string fout;          // why the copy could not be put back
    std::vector<Opzij> opzij;  // journals of a missing file, renamed
    std::string map;           // where the copy went, when not to the file's path
    Identiteit ander;          // the other database found at the path
};

// Gives the copy (open as kopieFd) the name naam in the folder open as mapFd
// (whose path without links is map), in place of what bekijk saw there
// (gezien): a private file in that folder, listed as an output on its way
// while it is written, that takes the name when it is whole and synced. A
// name that was free must still be free (RENAME_NOREPLACE: an SQLite program
// makes a missing database file anew when it opens it), and the thing that
// is swapped out must still be the one that was seen (RENAME_EXCHANGE,
// checked by device and inode); otherwise the other file is left as it is.
Afloop schrijfTerug(int mapFd, const std::string& map, const std::string& naam, Toestand toestand,
                    const struct stat& gezien, int kopieFd, std::string& fout) {
    AchtergeblevenKopieen::OnvoltooideKopie tijdelijk;
    int fd = -1;
    if (!tijdelijk.maakIn(mapFd, map, &fout, &fd)) return Afloop::mislukt;
    const std::string tijdelijkeNaam = naamVan(tijdelijk.pad());
    bool gelukt = lseek(kopieFd, 0, SEEK_SET) == 0 && kopieer(kopieFd, fd) && fsync(fd) == 0;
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

// Looks at the file naam in the folder open as mapFd (path map) and decides
// what becomes of it and of the copy (open as kopieFd; -1: there is none):
// - a whole database of this program with no journal beside it stays, and
//   the copy may go;
// - a missing file, or something that is no regular file, gets the copy
//   back (the journals of a missing file renamed beside it first);
// - a file that is no whole database gets it back (the copy is whole),
//   but never while another process holds a lock on it (after a short wait
//   for a change in progress, which may leave it whole) or a journal beside
//   it may hold a change: the decision and the rename are made while the
//   file is locked against everyone else, so that nobody begins a change in
//   between;
// - everything else (another database, a file with more names, one that
//   cannot be judged) stays as it is, and so does the copy;
// - a copy that is no whole database goes back only where the file is gone
//   or is no regular file, and is kept for nothing else.
// With magSchrijven false nothing is written: where the copy would go back,
// the result is mapOnbekend.
Uitslag kijkEnHerstel(int mapFd, const std::string& map, const std::string& naam,
                      unsigned long long apparaat, int kopieFd, bool magSchrijven,
                      const Identiteit& eerderAnder) {
    Uitslag uitslag;
    struct stat gezien {};
    uitslag.toestand = bekijk(mapFd, naam, apparaat, gezien);
    // Without a copy there is nothing to put back and nothing to keep; a
    // file that still holds the copy's bytes (the client left it as it was)
    // needs none of it. A copy that is no whole database (the file was none
    // before the operation) gives no database back: it only ever takes the
    // place of a file that is gone.
    if (kopieFd < 0) return uitslag;
    if (S_ISREG(gezien.st_mode) && uitslag.toestand != Toestand::ontbreekt &&
        (isAlsKopie(mapFd, naam, kopieFd) ||
         SQLiteToestand::beoordeel(kopieFd) == SQLiteToestand::Oordeel::onvolledig))
        return uitslag;
    const auto zetTerug = [&](Toestand toestand) {
        if (!magSchrijven) {
            uitslag.afloop = Afloop::mapOnbekend;
            return;
        }
        uitslag.afloop = schrijfTerug(mapFd, map, naam, toestand, gezien, kopieFd, uitslag.fout);
        if (uitslag.afloop == Afloop::teruggezet) uitslag.map = nieuweMap(mapFd, map);
    };
    switch (uitslag.toestand) {
        case Toestand::heel:
            // The other database an earlier look found here stays another
            // database, also once this program opened it and made its tables
            // in it: it is not the one the copy holds.
            if (eerderAnder.is(gezien)) {
                uitslag.afloop = Afloop::overgenomen;
                return uitslag;
            }
            if (!heeftJournaal(mapFd, naam)) return uitslag;
            break;  // judged again under the lock below
        case Toestand::ontbreekt:
            if (!magSchrijven) {
                uitslag.afloop = Afloop::mapOnbekend;
            } else if (!zetJournalenOpzij(mapFd, naam, uitslag.opzij, uitslag.fout)) {
                uitslag.afloop = Afloop::mislukt;
            } else {
                zetTerug(Toestand::ontbreekt);
            }
            return uitslag;
        case Toestand::geenBestand:
            if (S_ISDIR(gezien.st_mode)) {
                uitslag.fout = std::strerror(EISDIR);
                uitslag.afloop = Afloop::mislukt;
            } else {
                zetTerug(Toestand::geenBestand);
            }
            return uitslag;
        case Toestand::vreemd:
            uitslag.afloop = Afloop::onbekend;
            return uitslag;
        case Toestand::meerdereNamen:
            uitslag.afloop = Afloop::meerdereNamen;
            return uitslag;
        default:
            break;
    }

    // A regular file to judge again while nobody else can change it.
    bool schrijfbaar = true;
    int bestandFd = openat(mapFd, naam.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (bestandFd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        schrijfbaar = false;
        bestandFd = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    struct stat info;
    if (bestandFd < 0 || fstat(bestandFd, &info) != 0 || info.st_dev != gezien.st_dev ||
        info.st_ino != gezien.st_ino) {
        if (bestandFd >= 0) close(bestandFd);
        uitslag.afloop = Afloop::vervangen;
        return uitslag;
    }
    if (!houdAlleen(bestandFd, schrijfbaar)) {
        close(bestandFd);
        uitslag.afloop =
            isEigenBestand(info.st_dev, info.st_ino) ? Afloop::eigenGebruik : Afloop::inGebruik;
        return uitslag;
    }
    // A program that was in the middle of a change may have completed it.
    uitslag.toestand = naarToestand(SQLiteToestand::beoordeel(bestandFd));
    if (heeftJournaal(mapFd, naam)) {
        uitslag.afloop = Afloop::journaal;
    } else if (uitslag.toestand == Toestand::anderDatabase) {
        uitslag.afloop = Afloop::anderDatabase;
        uitslag.ander = {true, static_cast<unsigned long long>(info.st_dev),
                         static_cast<unsigned long long>(info.st_ino)};
    } else if (uitslag.toestand == Toestand::heel && eerderAnder.is(info)) {
        uitslag.afloop = Afloop::overgenomen;
    } else if (uitslag.toestand == Toestand::onvolledig)
        zetTerug(Toestand::onvolledig);
    // The lock goes only now, after the rename.
    close(bestandFd);
    return uitslag;
}

// What the journals of the missing file pad became, for its message ("" if
// none).
wxString opzijTekst(const std::string& pad, const Uitslag& uitslag) {
    const std::string map = uitslag.map.empty() || uitslag.map == "?" ? mapVan(pad) : uitslag.map;
    wxString tekst;
    for (const Opzij& journaal : uitslag.opzij)
        tekst += " " + _("The journal") + Q(map + "/" + journaal.van) +
                 _("beside it was renamed to") + Q(map + "/" + journaal.naar) +
                 _("and kept there: no journal can be applied to a file that is missing.");
    return tekst;
}

// begin: the message up to what the file was found to be, its path included.
void meldTeruggezet(const wxString& begin, const std::string& pad, const Uitslag& uitslag) {
    wxString gedaan;
    if (uitslag.map.empty())
        gedaan = _("It was put back as it was before the operation.");
    else if (uitslag.map == "?")
        gedaan =
            _("Its folder can no longer be reached by that path (another folder, such as a "
              "mount, stands there now): the copy made before the operation was put into "
              "that folder all the same, and is found at that path again once the folder "
              "is.");
    else
        gedaan = _("Its folder is no longer at that path: the copy made before the operation was "
                   "put into that folder, as") +
                 Q(uitslag.map + "/" + naamVan(pad)) + ".";
    wxLogWarning("%s",
                 begin + toestandTekst(uitslag.toestand) + " " + gedaan + opzijTekst(pad, uitslag));
}

void meldNietTeruggezet(const wxString& begin, const std::string& pad, const Uitslag& uitslag) {
    wxLogError("%s", begin + toestandTekst(uitslag.toestand) + " " +
                         _("It could not be put back as it was before the operation:") + " " +
                         wxString::FromUTF8(uitslag.fout) + ". " + _("Its copy is kept in") +
                         Q(lijstMap()) + _("and put back at the next opening of a database.") +
                         opzijTekst(pad, uitslag));
}

// Whether the record naam is said to be in doubt for the first time in this
// process: the reopening right after an operation finds it as the operation
// left it, and says nothing twice; every start says it again.
bool eersteTwijfel(const std::string& naam) {
    static std::mutex slot;
    static std::set<std::string> gemeld;
    const std::lock_guard<std::mutex> houder(slot);
    return gemeld.insert(naam).second;
}

// What the user may do with a copy that is kept.
wxString watTeDoen() {
    return _(
        "To use the copy instead, close this program and copy it to the file's place; if the "
        "file is as it should be, you may remove the copy.");
}

// A file left as it is, since it may hold someone's work or the user has
// to decide; its copy stays.
void meldGelaten(const wxString& begin, const std::string& pad, const Uitslag& uitslag,
                 const std::string& kopie) {
    wxString waarom;
    switch (uitslag.afloop) {
        case Afloop::inGebruik:
            waarom =
                _("is busy: another program is using it (it holds a lock on it), and may "
                  "be in the middle of a change to it.");
            break;
        case Afloop::eigenGebruik:
            waarom =
                _("is open in this program itself, so it could not be checked while nobody "
                  "changes it.");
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
        case Afloop::anderDatabase:
            waarom = _("holds a database that is not this program's: its tables are not there.");
            break;
        case Afloop::overgenomen:
            waarom =
                _("holds the database that another program made in its place, to which this "
                  "program has added its tables since: it is not the database the copy was "
                  "taken from.");
            break;
        case Afloop::meerdereNamen:
            waarom =
                _("has more than one name (a hard link): a journal that SQLite keeps beside "
                  "another of its names cannot be seen from this one, so whether the file is "
                  "whole cannot be told.");
            break;
        case Afloop::onbekend:
            waarom =
                _("could not be checked: it is not a file of this user on its recorded "
                  "device, or it cannot be read.");
            break;
        default:
            waarom = _("was replaced by another file while it was checked.");
            break;
    }
    wxLogWarning("%s", begin + Q(pad) + waarom + " " +
                           _("It was left as it is, not put back as it was before the operation. "
                             "That copy is kept as") +
                           Q(kopie) +
                           _("until an opening finds the file whole and this program's.") + " " +
                           watTeDoen() + opzijTekst(pad, uitslag));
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

// Removes a record's copy (under both its names) and its note of another
// database, then the record.
void verwijderVermelding(int mapFd, const std::string& naam) {
    for (const char* bij : {kopieAchtervoegsel, anderAchtervoegsel}) {
        const std::string bijNaam = naam + bij;
        unlinkat(mapFd, bijNaam.c_str(), 0);
        unlinkat(mapFd, ("." + bijNaam).c_str(), 0);
    }
    unlinkat(mapFd, naam.c_str(), 0);
}

// The other database a look at the record's file found at its path
// ("<record>.ander": "<device> <inode>"), kept beside the record: a file
// that this program opens takes its tables, and must not then count as the
// database the copy was taken from.
Identiteit leesAnder(int lijstFd, const std::string& naam) {
    Identiteit ander;
    const int fd = openKopie(lijstFd, naam + anderAchtervoegsel);
    if (fd < 0) return ander;
    const std::string tekst = leesVermelding(fd);
    close(fd);
    ander.bekend = std::sscanf(tekst.c_str(), "%llu %llu", &ander.apparaat, &ander.inode) == 2;
    return ander;
}

// Notes the other database beside the record naam: written under a hidden
// name, synced and renamed, as a record is.
void schrijfAnder(int lijstFd, const std::string& naam, const Identiteit& ander) {
    if (!ander.bekend || lijstFd < 0) return;
    const std::string doel = naam + anderAchtervoegsel;
    const std::string verborgen = "." + doel;
    unlinkat(lijstFd, verborgen.c_str(), 0);
    const int fd = openat(lijstFd, verborgen.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return;
    const std::string tekst = std::to_string(ander.apparaat) + " " + std::to_string(ander.inode);
    const bool gelukt =
        VolledigSchrijven::schrijf(fd, tekst.data(), tekst.size()) && fsync(fd) == 0;
    close(fd);
    if (!gelukt || renameat(lijstFd, verborgen.c_str(), lijstFd, doel.c_str()) != 0)
        unlinkat(lijstFd, verborgen.c_str(), 0);
}

// Takes up the record `naam` (in the records' folder open as lijstFd) of a
// process that is gone: true when it was applied (and may go), false when
// it stays for a later opening: its folder cannot be reached (it is missing,
// or another folder has its path: a mount not yet there, a folder replaced
// by a link), the copy could not be put back, or the file may hold
// someone's work or needs the user's decision (kept with its copy until an
// opening finds it whole and this program's). A record whose copy is gone
// (the user removed it) has nothing left to keep.
bool pasToe(int lijstFd, const std::string& naam, const Vermelding& vermelding,
            std::vector<std::string>& hersteld) {
    const std::string map = mapVan(vermelding.pad);
    const std::string bestand = naamVan(vermelding.pad);
    const std::string kopieNaam = naam + kopieAchtervoegsel;
    const int kopieFd = openKopie(lijstFd, kopieNaam);
    const int mapFd = MapZonderLinks::open(map);
    struct stat mapInfo;
    if (mapFd < 0 || fstat(mapFd, &mapInfo) != 0 ||
        (vermelding.mapBekend &&
         (static_cast<unsigned long long>(mapInfo.st_dev) != vermelding.mapApparaat ||
          static_cast<unsigned long long>(mapInfo.st_ino) != vermelding.mapInode))) {
        if (mapFd >= 0) close(mapFd);
        if (kopieFd < 0) return true;
        close(kopieFd);
        if (eersteTwijfel(naam))
            wxLogWarning(
                "%s",
                _("The folder of the file") + Q(vermelding.pad) +
                    _("cannot be reached now (it is missing, a link stands on its path, or "
                      "another folder has its path, such as a mount point whose drive is away), "
                      "so the file was not checked after a version control operation. The copy "
                      "made before that operation is kept as") +
                    Q(lijstMap() + "/" + kopieNaam) +
                    _("and the file is checked at the next opening that reaches its folder. If "
                      "that folder is gone for good, move the copy to where you want to keep it: "
                      "the record of the operation then goes."));
        return false;
    }

    const Uitslag uitslag = kijkEnHerstel(mapFd, map, bestand, vermelding.apparaat, kopieFd,
                                          vermelding.mapBekend, leesAnder(lijstFd, naam));
    schrijfAnder(lijstFd, naam, uitslag.ander);
    if (kopieFd >= 0) close(kopieFd);
    // Whether the operation was interrupted or the file changed since it
    // was left in doubt, the record does not tell.
    const wxString begin =
        _("After a version control operation, the file") + Q(vermelding.pad) + _("was found") + " ";
    switch (uitslag.afloop) {
        case Afloop::teruggezet:
            meldTeruggezet(begin, vermelding.pad, uitslag);
            hersteld.push_back(vermelding.pad);
            break;
        case Afloop::mislukt:
            meldNietTeruggezet(begin, vermelding.pad, uitslag);
            close(mapFd);
            return false;
        case Afloop::gelaten:
            break;
        default:
            if (eersteTwijfel(naam))
                meldGelaten(_("After a version control operation, the file"), vermelding.pad,
                            uitslag, lijstMap() + "/" + kopieNaam);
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
    return !isTwijfel(uitslag.afloop);
}

}  // namespace

bool isHeleDatabase(int fd) {
    return SQLiteToestand::beoordeel(fd) != SQLiteToestand::Oordeel::onvolledig;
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
    // own: a start that finds it named may put it back. It holds the
    // committed work: SQLite first rolls back what a killed writer left and
    // moves every committed frame of its log into the file, and the copy is
    // read while SQLite's write lock keeps every writer out.
    const std::string kopieNaam = vermeldingsNaam + kopieAchtervoegsel;
    const std::string verborgen = "." + kopieNaam;
    const int doel =
        openat(lijstFd, verborgen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               S_IRUSR | S_IWUSR);
    std::string fout = doel < 0 ? std::strerror(errno) : std::string();
    SQLiteToestand::Uitkomst uitkomst = SQLiteToestand::Uitkomst::mislukt;
    if (doel >= 0)
        uitkomst = SQLiteToestand::kopieerVastgelegd(
            echt, bestandsMapFd, naam,
            [&](int bron) { return kopieer(bron, doel) && fsync(doel) == 0; }, schrijverMs, fout);
    bool gelukt = uitkomst == SQLiteToestand::Uitkomst::gekopieerd;
    if (doel >= 0 && close(doel) != 0 && gelukt) {
        gelukt = false;
        fout = std::strerror(errno);
    }
    if (gelukt && renameat(lijstFd, verborgen.c_str(), lijstFd, kopieNaam.c_str()) != 0) {
        gelukt = false;
        fout = std::strerror(errno);
    }
    if (gelukt) {
        fsync(lijstFd);
        kopie = lijstMap() + "/" + kopieNaam;
    } else {
        unlinkat(lijstFd, verborgen.c_str(), 0);
        switch (uitkomst) {
            case SQLiteToestand::Uitkomst::bezet:
                reden = std::string(
                    _("another program, or another copy of this one, holds a lock on the file "
                      "while it writes it, so its committed state could not be had")
                        .utf8_str());
                break;
            case SQLiteToestand::Uitkomst::eigen:
                reden = std::string(_("this program has the file open itself").utf8_str());
                break;
            default:
                reden = fout;
                break;
        }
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
        const wxString begin = _("The version control client left the file") + Q(echt);
        const int kopieFd = openKopie(AT_FDCWD, kopie);
        const Uitslag uitslag =
            kijkEnHerstel(bestandsMapFd, map, naam, apparaat, kopieFd, true, Identiteit());
        if (uitslag.ander.bekend) {
            const int lijstFd = openLijstMap(false);
            schrijfAnder(lijstFd, vermelding.substr(vermelding.rfind('/') + 1), uitslag.ander);
            if (lijstFd >= 0) close(lijstFd);
        }
        afloop = uitslag.afloop;
        if (kopieFd >= 0) close(kopieFd);
        switch (afloop) {
            case Afloop::teruggezet:
                heel = false;
                meldTeruggezet(begin, echt, uitslag);
                break;
            case Afloop::mislukt:
                meldNietTeruggezet(begin, echt, uitslag);
                laatVermeldingLos();
                return false;
            case Afloop::gelaten:
                break;
            default:
                eersteTwijfel(vermelding.substr(vermelding.rfind('/') + 1));
                meldGelaten(_("After the version control client, the file"), echt, uitslag, kopie);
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

std::vector<std::string> bewaardeKopieen(const std::string& pad) {
    std::vector<std::string> kopieen;
    // The path as records name it: its folder without links.
    const std::string map = mapVan(pad);
    char* opgelost = realpath(map.empty() ? "/" : map.c_str(), nullptr);
    if (opgelost == nullptr) return kopieen;
    std::string echt = opgelost;
    free(opgelost);
    echt = (echt == "/" ? std::string() : echt) + "/" + naamVan(pad);
    const int mapFd = openLijstMap(false);
    if (mapFd < 0) return kopieen;
    const int leesFd = dup(mapFd);
    DIR* lijst = leesFd >= 0 ? fdopendir(leesFd) : nullptr;
    if (lijst == nullptr && leesFd >= 0) close(leesFd);
    while (const dirent* item = lijst ? readdir(lijst) : nullptr) {
        const std::string naam = item->d_name;
        if (!isVermeldingsNaam(naam, std::string())) continue;
        const int fd = openKopie(mapFd, naam);
        if (fd < 0) continue;
        Vermelding vermelding;
        const bool gelezen = leesIn(leesVermelding(fd), vermelding);
        close(fd);
        const int kopieFd =
            gelezen && vermelding.pad == echt ? openKopie(mapFd, naam + kopieAchtervoegsel) : -1;
        if (kopieFd < 0) continue;
        close(kopieFd);
        kopieen.push_back(lijstMap() + "/" + naam + kopieAchtervoegsel);
    }
    if (lijst) closedir(lijst);
    close(mapFd);
    std::sort(kopieen.begin(), kopieen.end());
    return kopieen;
}

bool laatKopieenGaan(const std::string& pad) {
    bool alle = true;
    for (const std::string& kopie : bewaardeKopieen(pad)) {
        const std::string naam = naamVan(kopie);
        const std::string vermeldingsNaam =
            naam.substr(0, naam.size() - std::strlen(kopieAchtervoegsel));
        const int mapFd = openLijstMap(false);
        if (mapFd < 0) return false;
        // Only a record nobody holds: a live operation's stays with its copy.
        const int fd =
            openat(mapFd, vermeldingsNaam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            VergrendeldeVermelding::heeftNaam(mapFd, fd, vermeldingsNaam))
            verwijderVermelding(mapFd, vermeldingsNaam);
        else
            alle = false;
        if (fd >= 0) close(fd);
        close(mapFd);
    }
    return alle;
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
