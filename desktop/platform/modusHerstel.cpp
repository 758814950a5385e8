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
#include <set>
#include <thread>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/achtervoegsel.h"
#include "desktop/platform/privaatBestandSchrijver.h"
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

// What a record says: "<mode in octal> <device>\n<path>".
struct Vermelding {
    mode_t modus = 0;
    unsigned long long apparaat = 0;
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
    const char* apparaatTekst = rest + 1;
    vermelding.apparaat = std::strtoull(apparaatTekst, &rest, 10);
    if (rest == apparaatTekst || *rest != '\0' || vermelding.pad.empty() ||
        vermelding.pad[0] != '/')
        return false;
    vermelding.modus = static_cast<mode_t>(modus);
    return true;
}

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

Toestand bekijk(const std::string& pad, unsigned long long apparaat) {
    struct stat info;
    if (lstat(pad.c_str(), &info) != 0)
        return errno == ENOENT ? Toestand::ontbreekt : Toestand::vreemd;
    if (!S_ISREG(info.st_mode)) return Toestand::geenBestand;
    if (info.st_uid != getuid() || static_cast<unsigned long long>(info.st_dev) != apparaat)
        return Toestand::vreemd;
    const int fd = open(pad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

// Puts the copy (open as kopieFd) back at pad: a private file beside it that
// takes the name when it is whole (never a half-written file at pad).
bool zetTerug(int kopieFd, const std::string& pad, std::string& fout) {
    PrivaatBestandSchrijver schrijver(pad);
    if (!schrijver.open()) {
        fout = schrijver.geefFout();
        return false;
    }
    std::vector<char> buffer(1 << 20);
    bool gelukt = true;
    for (off_t plaats = 0;;) {
        const ssize_t n = pread(kopieFd, buffer.data(), buffer.size(), plaats);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fout = std::strerror(errno);
            gelukt = false;
            break;
        }
        if (n == 0) break;
        if (!schrijver.schrijf(buffer.data(), static_cast<size_t>(n))) {
            fout = schrijver.geefFout();
            gelukt = false;
            break;
        }
        plaats += n;
    }
    Geheim::wisBytes(buffer.data(), buffer.size());
    if (gelukt && !schrijver.voltooi()) {
        fout = schrijver.geefFout();
        gelukt = false;
    }
    return gelukt;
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

// ---- the mode ---------------------------------------------------------------------------

enum class ModusUitkomst { gelijk, veranderd, mislukt };

// Gives the file at pad the mode `modus` (alleenAfnemen: the mode it has,
// less every bit that `modus` lacks), only when it is a regular file of this
// user on the device, opened without following a link in its last part;
// the change goes through that descriptor, so no link put in its place
// meanwhile is followed either. Never a setuid, setgid or sticky bit.
ModusUitkomst zetModus(const std::string& pad, unsigned long long apparaat, mode_t modus,
                       bool alleenAfnemen, mode_t& nieuw) {
    const int fd = open(pad.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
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

// Takes up the record `naam` of a process that is gone: true when it was
// applied (and may go), false when it stays for a later opening (its file
// cannot be reached, or the copy could not be put back).
bool pasToe(int mapFd, const std::string& naam, const Vermelding& vermelding,
            std::vector<std::string>& hersteld) {
    // A folder that is missing or on another device (a mount not yet
    // there): the file cannot be reached now.
    const std::string::size_type streep = vermelding.pad.rfind('/');
    const std::string map = streep == 0 ? std::string("/") : vermelding.pad.substr(0, streep);
    struct stat mapInfo;
    if (stat(map.c_str(), &mapInfo) != 0 || !S_ISDIR(mapInfo.st_mode) ||
        static_cast<unsigned long long>(mapInfo.st_dev) != vermelding.apparaat)
        return false;

    const wxString lead = _("A version control operation was interrupted and left the file");
    const int kopieFd =
        openat(mapFd, (naam + kopieAchtervoegsel).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const Toestand toestand = bekijk(vermelding.pad, vermelding.apparaat);
    if (kopieFd >= 0 && moetTerug(toestand, kopieFd)) {
        std::string fout;
        const bool gelukt = zetTerug(kopieFd, vermelding.pad, fout);
        close(kopieFd);
        if (!gelukt) {
            meldNietTeruggezet(lead, vermelding.pad, toestand, fout);
            return false;
        }
        meldTeruggezet(lead, vermelding.pad, toestand);
        hersteld.push_back(vermelding.pad);
    } else if (kopieFd >= 0) {
        close(kopieFd);
    }

    // Only ever away: the file may have been given fewer permissions since.
    mode_t nieuw = 0;
    switch (zetModus(vermelding.pad, vermelding.apparaat, vermelding.modus, true, nieuw)) {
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
    return true;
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
    // The file itself, as the next start finds it without following links.
    echt = pad;
    if (char* opgelost = realpath(pad.c_str(), nullptr)) {
        echt = opgelost;
        free(opgelost);
    }
    const int mapFd = openLijstMap(true, &reden);
    if (mapFd < 0) return;
    char kop[64];
    std::snprintf(kop, sizeof kop, "%04o %llu\n", static_cast<unsigned>(modus), apparaat);
    const std::string tekst = kop + echt;
    std::string naam;
    for (int poging = 0; poging < 100 && fd < 0; ++poging) {
        naam = std::to_string(getpid()) + "-" + Achtervoegsel::maak();
        fd = VergrendeldeVermelding::schrijf(mapFd, naam, tekst);
        if (fd >= 0)
            vermelding = lijstMap() + "/" + naam;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) {
        reden = std::strerror(errno);
        close(mapFd);
        return;
    }
    // The clients' descriptor: a lock of its own, which the kernel keeps as
    // long as any process holds the descriptor.
    clientFd = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct flock slot {};
    slot.l_type = F_RDLCK;
    slot.l_whence = SEEK_SET;
    if (clientFd >= 0 && fcntl(clientFd, F_OFD_SETLK, &slot) != 0) {
        close(clientFd);
        clientFd = -1;
    }
    // The copy, complete and synced under a hidden name before it takes its
    // own: a start that finds it named may put it back.
    const std::string kopieNaam = naam + kopieAchtervoegsel;
    const std::string verborgen = "." + kopieNaam;
    const int bron = open(echt.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const int doel =
        openat(mapFd, verborgen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               S_IRUSR | S_IWUSR);
    bool gelukt = bron >= 0 && doel >= 0 && kopieer(bron, doel) && fsync(doel) == 0;
    int fout = errno;
    if (bron >= 0) close(bron);
    if (doel >= 0 && close(doel) != 0 && gelukt) {
        gelukt = false;
        fout = errno;
    }
    if (gelukt && renameat(mapFd, verborgen.c_str(), mapFd, kopieNaam.c_str()) != 0) {
        gelukt = false;
        fout = errno;
    }
    if (gelukt) {
        fsync(mapFd);
        kopie = lijstMap() + "/" + kopieNaam;
    } else {
        unlinkat(mapFd, verborgen.c_str(), 0);
        reden = std::strerror(fout);
    }
    close(mapFd);
}

Vastlegging::~Vastlegging() {
    if (!afgesloten) sluitAf();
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

bool Vastlegging::sluitAf() {
    if (afgesloten) return true;
    afgesloten = true;
    if (!bekend) return true;
    bool heel = true;
    if (!kopie.empty()) {
        const wxString lead = _("The version control client left the file");
        const int kopieFd = open(kopie.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const Toestand toestand = bekijk(echt, apparaat);
        if (kopieFd >= 0 && moetTerug(toestand, kopieFd)) {
            heel = false;
            std::string fout;
            if (zetTerug(kopieFd, echt, fout)) {
                meldTeruggezet(lead, echt, toestand);
            } else {
                meldNietTeruggezet(lead, echt, toestand, fout);
                // The record and the copy stay, no longer held: the next
                // opening puts the copy back.
                close(kopieFd);
                if (clientFd >= 0) close(clientFd);
                clientFd = -1;
                close(fd);
                fd = -1;
                return false;
            }
        }
        if (kopieFd >= 0) close(kopieFd);
    }
    // The bits the file had: a client writes the file it replaces with its
    // own umask.
    mode_t nieuw = 0;
    if (zetModus(echt, apparaat, modus, false, nieuw) == ModusUitkomst::mislukt)
        wxLogError("%s", _("The permissions of the file") + Q(echt) +
                             _("could not be restored after the version control client wrote it:") +
                             " " + wxString(std::strerror(errno)));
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
