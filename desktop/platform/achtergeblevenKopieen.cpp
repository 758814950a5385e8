#include "desktop/platform/achtergeblevenKopieen.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/achtervoegsel.h"
#include "desktop/platform/mapZonderLinks.h"
#include "desktop/platform/privaatBestand.h"
#include "desktop/platform/vergrendeldeVermelding.h"
#include "desktop/platform/xdgMappen.h"

namespace AchtergeblevenKopieen {

namespace {

const char* const kopieVoorvoegsel = ".sorvek-";
const char* const mapVoorvoegsel = "SorvekTijdelijk-";

void noteer(std::string* reden) {
    if (reden != nullptr) *reden = std::strerror(errno);
}

// "<process id>-<suffix>" (a list entry) or "SorvekTijdelijk-<process
// id>-<suffix>" (a private folder) with voorvoegsel: the process id, or 0
// when the name is not one of ours.
pid_t procesUitNaam(const std::string& naam, const std::string& voorvoegsel) {
    if (naam.compare(0, voorvoegsel.size(), voorvoegsel) != 0) return 0;
    const std::string rest = naam.substr(voorvoegsel.size());
    const std::string::size_type streep = rest.find('-');
    if (streep == std::string::npos || streep == 0 || streep > 9) return 0;
    if (!Achtervoegsel::is(rest.substr(streep + 1))) return 0;
    pid_t pid = 0;
    for (size_t i = 0; i < streep; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

// Takes the lock of an entry or a private folder, opened as fd: false
// while a process holds it (the one that made it is still on its way).
bool neemVerlatenSlot(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Removes naam in the folder open as mapFd when it is a regular file of this
// user (never a link or another user's file).
bool verwijderEigenBestand(int mapFd, const std::string& naam) {
    struct stat info;
    if (fstatat(mapFd, naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != getuid())
        return false;
    return unlinkat(mapFd, naam.c_str(), 0) == 0;
}

// The copy a list entry names, with its journals, in the very folder the
// entry names; true when anything went.
bool ruimKopieOp(const std::string& kopie) {
    const std::string::size_type streep = kopie.rfind('/');
    if (kopie.empty() || kopie[0] != '/' || streep == std::string::npos) return false;
    const std::string naam = kopie.substr(streep + 1);
    const std::string voorvoegsel = kopieVoorvoegsel;
    if (naam.compare(0, voorvoegsel.size(), voorvoegsel) != 0 ||
        !Achtervoegsel::is(naam.substr(voorvoegsel.size())))
        return false;
    const int mapFd = MapZonderLinks::open(streep == 0 ? std::string("/") : kopie.substr(0, streep));
    if (mapFd < 0) return false;
    bool weg = false;
    for (const char* bij : {"", "-journal", "-wal", "-shm"})
        weg = verwijderEigenBestand(mapFd, naam + bij) || weg;
    close(mapFd);
    return weg;
}

// The list's folder, open, when this program may use it: the folder itself
// (no link to one), this user's, and nobody else may write in it; -1
// otherwise (errno set). A folder refused by these checks gives its reason
// in `geweigerd`: entries found there may be anyone's, and files they name
// are not this program's to remove.
int openLijstMap(const std::string& map, wxString& geweigerd) {
    geweigerd.clear();
    const int fd = open(map.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    if (fd < 0) {
        const int fout = errno;
        if (lstat(map.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            geweigerd = _("it is a symbolic link");
        errno = fout;
        return -1;
    }
    if (fstat(fd, &info) != 0) {
        const int fout = errno;
        close(fd);
        errno = fout;
        return -1;
    }
    if (info.st_uid != getuid())
        geweigerd = _("it belongs to another user");
    else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        geweigerd = _("other users may write in it");
    if (geweigerd.empty()) return fd;
    close(fd);
    errno = EACCES;
    return -1;
}

// Says once per folder that the list is not used, and why.
void meldGeweigerd(const std::string& map, const wxString& reden) {
    static std::mutex slot;
    static std::set<std::string> gemeld;
    {
        const std::lock_guard<std::mutex> houder(slot);
        if (!gemeld.insert(map).second) return;
    }
    wxLogWarning("%s",
                 _("The folder") +
                     DesktopFunkties::tussenAanhalingstekens(wxString::FromUTF8(map), true) +
                     _("is not used for the list of temporary files:") + " " + reden + ". " +
                     _("Backups, exports, restores and saved settings go on unlisted; what an "
                       "interrupted one leaves behind is not removed at the next start."));
}

// The text of a list entry, open as fd: the path of its copy.
std::string leesVermelding(int fd) {
    char buffer[4096];
    const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return std::string();
    std::string tekst(buffer, static_cast<size_t>(n));
    const std::string::size_type einde = tekst.find('\n');
    return einde == std::string::npos ? std::string() : tekst.substr(0, einde);
}

void ruimLijstOp(std::vector<std::string>& weg) {
    const std::string map = lijstMap();
    wxString geweigerd;
    const int mapFd = openLijstMap(map, geweigerd);
    if (mapFd < 0) {
        if (!geweigerd.empty()) meldGeweigerd(map, geweigerd);
        return;
    }
    const int leesFd = dup(mapFd);
    DIR* lijst = leesFd < 0 ? nullptr : fdopendir(leesFd);
    if (lijst == nullptr) {
        if (leesFd >= 0) close(leesFd);
        close(mapFd);
        return;
    }
    std::vector<std::string> namen;
    while (const dirent* item = readdir(lijst)) namen.emplace_back(item->d_name);
    closedir(lijst);  // closes leesFd
    for (const std::string& naam : namen) {
        // An entry still under its hidden name: its maker was killed before
        // it was given its name, or is on its way (and holds its lock).
        const bool verborgen = procesUitNaam(naam, ".") > 0;
        if (!verborgen && procesUitNaam(naam, std::string()) <= 0) continue;
        const int fd = openat(mapFd, naam.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat info;
        // Only this user's entries, and only those no process holds.
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() ||
            !neemVerlatenSlot(fd)) {
            close(fd);
            continue;
        }
        // No copy exists before its entry has its name: a hidden entry only
        // goes.
        if (verborgen) {
            unlinkat(mapFd, naam.c_str(), 0);
            close(fd);
            continue;
        }
        const std::string kopie = leesVermelding(fd);
        if (ruimKopieOp(kopie)) {
            weg.push_back(kopie);
            wxLogMessage(
                "%s",
                _("A temporary copy that an interrupted backup, export, restore or save of the "
                  "settings left behind was removed:") +
                    " " + wxString::FromUTF8(kopie));
        }
        unlinkat(mapFd, naam.c_str(), 0);
        close(fd);
    }
    close(mapFd);
}

// A private folder, open as fd: the files of a copy in it, then the folder
// itself.
bool ruimPriveMapOp(const std::string& map, int fd) {
    const int leesFd = dup(fd);
    if (leesFd < 0) return false;
    DIR* inhoud = fdopendir(leesFd);
    if (inhoud == nullptr) {
        close(leesFd);
        return false;
    }
    std::vector<std::string> namen;
    while (const dirent* item = readdir(inhoud)) namen.emplace_back(item->d_name);
    for (const std::string& naam : namen) {
        if (naam.rfind("SorvekTijdelijk.", 0) != 0 && naam.rfind(kopieVoorvoegsel, 0) != 0)
            continue;
        struct stat info;
        if (fstatat(fd, naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            unlinkat(fd, naam.c_str(), 0);
    }
    closedir(inhoud);  // closes leesFd
    return rmdir(map.c_str()) == 0;
}

void ruimPriveMappenOp(const std::string& tijdelijkeMap, std::vector<std::string>& weg) {
    DIR* map = opendir(tijdelijkeMap.c_str());
    if (map == nullptr) return;
    std::vector<std::string> namen;
    while (const dirent* item = readdir(map)) namen.emplace_back(item->d_name);
    closedir(map);
    for (const std::string& naam : namen) {
        if (procesUitNaam(naam, mapVoorvoegsel) <= 0) continue;
        const std::string pad = tijdelijkeMap + "/" + naam;
        const int fd = open(pad.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        const bool verlaten = fstat(fd, &info) == 0 && info.st_uid == getuid() &&
                              neemVerlatenSlot(fd) && ruimPriveMapOp(pad, fd);
        close(fd);
        if (!verlaten) continue;
        weg.push_back(pad);
        wxLogMessage(
            "%s",
            _("A private folder with a copy of the database that an interrupted backup left behind "
              "was removed:") +
                " " + wxString::FromUTF8(pad));
    }
}

// The list is a safety net: an output never fails for want of it, and its
// failure is told as what it is, not as the target's.
void meldOnvermeld(const std::string& kopie, const std::string& lijst, int fout) {
    wxLogWarning(
        "%s", _("The temporary file") +
                  DesktopFunkties::tussenAanhalingstekens(wxString::FromUTF8(kopie), true) +
                  _("could not be listed in the state folder") +
                  DesktopFunkties::tussenAanhalingstekens(wxString::FromUTF8(lijst), true) + "(" +
                  wxString(std::strerror(fout)) + "). " +
                  _("The output goes on; if this program is interrupted before it is "
                    "complete, that file is not removed at the next start."));
}

}  // namespace

std::string lijstMap() {
    return std::string(SorvekPlatform::gebruikersStatusMap().utf8_str()) + "/Velmora/Sorvek/kopieen";
}

OnvoltooideKopie::~OnvoltooideKopie() {
    // The entry goes before its lock: the clean-up never finds it unheld.
    if (!vermelding.empty()) unlink(vermelding.c_str());
    if (vermeldingFd >= 0) close(vermeldingFd);
}

bool OnvoltooideKopie::maak(const std::string& doel, std::string* reden, int* openFd) {
    std::string map =
        doel.substr(0, doel.rfind('/') == std::string::npos ? 0 : doel.rfind('/') + 1);
    if (map.empty() || map[0] != '/') {
        char* werkMap = getcwd(nullptr, 0);
        if (werkMap == nullptr) {
            noteer(reden);
            return false;
        }
        map = std::string(werkMap) + "/" + map;
        free(werkMap);
    }
    // The entry names the folder as it is, without the links on the way to
    // it: the clean-up follows none.
    std::string echteMap = map;
    if (char* echt = realpath(map.c_str(), nullptr)) {
        echteMap = echt;
        free(echt);
        if (echteMap.back() != '/') echteMap += '/';
    }
    return maakMet(AT_FDCWD, map, echteMap, reden, openFd);
}

bool OnvoltooideKopie::maakIn(int mapFd, const std::string& map, std::string* reden, int* openFd) {
    return maakMet(mapFd, std::string(), map.empty() || map.back() != '/' ? map + "/" : map, reden,
                   openFd);
}

bool OnvoltooideKopie::maakMet(int mapFd, const std::string& map, const std::string& echteMap,
                               std::string* reden, int* openFd) {
    const std::string lijst = lijstMap();
    const bool gemaakt = SorvekPlatform::maakMappen(wxString::FromUTF8(lijst), 0700);
    // A file in the place of a folder on the way fails as "File exists".
    int lijstFout = errno == EEXIST ? ENOTDIR : errno;
    // A link in the folder's place is refused, and said once, whatever it
    // points to (a folder, a file, nothing).
    wxString geweigerd;
    const int lijstFd = openLijstMap(lijst, geweigerd);
    if (gemaakt && lijstFd < 0) lijstFout = errno;
    bool vermelden = lijstFd >= 0;
    bool gelukt = false;
    for (int poging = 0; poging < 100 && !gelukt; ++poging) {
        const std::string achtervoegsel = Achtervoegsel::maak();
        const std::string pad = map + kopieVoorvoegsel + achtervoegsel;
        // Its path as said (through a descriptor it is made by name alone).
        const std::string getoond =
            mapFd == AT_FDCWD ? pad : echteMap + kopieVoorvoegsel + achtervoegsel;
        const std::string naam = std::to_string(getpid()) + "-" + achtervoegsel;
        int fd = -1;
        if (vermelden) {
            // The entry comes first: a copy exists only while it is listed.
            fd = VergrendeldeVermelding::schrijf(
                lijstFd, naam, echteMap + kopieVoorvoegsel + achtervoegsel + "\n");
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) {
                vermelden = false;
                lijstFout = errno;
            }
        }
        const PrivaatBestand::Aanmaak aanmaak = PrivaatBestand::maakLeeg(mapFd, pad, reden, openFd);
        if (aanmaak != PrivaatBestand::Aanmaak::gemaakt) {
            if (fd >= 0) {
                unlinkat(lijstFd, naam.c_str(), 0);
                close(fd);
            }
            if (aanmaak == PrivaatBestand::Aanmaak::bestond) continue;
            if (lijstFd >= 0) close(lijstFd);
            return false;
        }
        if (!geweigerd.empty())
            meldGeweigerd(lijst, geweigerd);
        else if (!vermelden)
            meldOnvermeld(getoond, lijst, lijstFout);
        kopie = getoond;
        if (fd >= 0) {
            vermelding = lijst + "/" + naam;
            vermeldingFd = fd;
        }
        gelukt = true;
    }
    if (lijstFd >= 0) close(lijstFd);
    if (gelukt) return true;
    errno = EEXIST;
    noteer(reden);
    return false;
}

PriveMap::PriveMap(const std::string& tijdelijkeMap, std::string* reden) {
    for (int poging = 0; poging < 100; ++poging) {
        std::string sjabloon =
            tijdelijkeMap + "/" + mapVoorvoegsel + std::to_string(getpid()) + "-XXXXXX";
        if (mkdtemp(sjabloon.data()) == nullptr) {  // mode 0700
            noteer(reden);
            return;
        }
        fd = ::open(sjabloon.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            noteer(reden);
            rmdir(sjabloon.c_str());
            return;
        }
        // A clean-up that took the folder for a leftover in the moment
        // before the lock has removed it: make another one.
        struct stat geopend, opNaam;
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &geopend) == 0 &&
            stat(sjabloon.c_str(), &opNaam) == 0 && geopend.st_ino == opNaam.st_ino &&
            geopend.st_dev == opNaam.st_dev) {
            map = sjabloon;
            return;
        }
        close(fd);
        fd = -1;
    }
    errno = EEXIST;
    noteer(reden);
}

PriveMap::~PriveMap() {
    if (fd >= 0) close(fd);
}

std::vector<std::string> ruimOp(const std::string& tijdelijkeMap) {
    std::vector<std::string> weg;
    ruimLijstOp(weg);
    ruimPriveMappenOp(tijdelijkeMap, weg);
    return weg;
}

std::vector<std::string> ruimOp() {
    return ruimOp(std::string(wxFileName::GetTempDir().utf8_str()));
}

}  // namespace AchtergeblevenKopieen
