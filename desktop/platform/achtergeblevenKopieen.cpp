#include "desktop/platform/achtergeblevenKopieen.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/platform/privaatBestand.h"
#include "desktop/platform/procesInfo.h"
#include "desktop/platform/volledigSchrijven.h"
#include "desktop/platform/xdgMappen.h"

namespace AchtergeblevenKopieen {

namespace {

const char* const kopieVoorvoegsel = ".sorvek-";
const char* const mapVoorvoegsel = "SorvekTijdelijk-";
const size_t lengteAchtervoegsel = 6;  // as mkstemp and mkdtemp make them

void noteer(std::string* reden) {
    if (reden != nullptr) *reden = std::strerror(errno);
}

bool isAchtervoegselTeken(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isAchtervoegsel(const std::string& tekst) {
    if (tekst.size() != lengteAchtervoegsel) return false;
    for (char c : tekst)
        if (!isAchtervoegselTeken(c)) return false;
    return true;
}

std::string willekeurigAchtervoegsel() {
    static const char tekens[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device bron;
    std::uniform_int_distribution<size_t> keuze(0, sizeof tekens - 2);
    std::string uit;
    for (size_t i = 0; i < lengteAchtervoegsel; ++i) uit += tekens[keuze(bron)];
    return uit;
}

// "<process id>-<suffix>" (a list entry) or "SorvekTijdelijk-<process
// id>-<suffix>" (a private folder) with voorvoegsel: the process id, or 0
// when the name is not one of ours.
pid_t procesUitNaam(const std::string& naam, const std::string& voorvoegsel) {
    if (naam.compare(0, voorvoegsel.size(), voorvoegsel) != 0) return 0;
    const std::string rest = naam.substr(voorvoegsel.size());
    const std::string::size_type streep = rest.find('-');
    if (streep == std::string::npos || streep == 0 || streep > 9) return 0;
    if (!isAchtervoegsel(rest.substr(streep + 1))) return 0;
    pid_t pid = 0;
    for (size_t i = 0; i < streep; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

// A process that may still be busy with its backup: this one, a running
// copy of this program, or one that may not be looked at.
bool magNogLeven(pid_t pid) {
    if (pid == getpid()) return true;
    const ProcesInfo::Stand stand = ProcesInfo::geefStand(static_cast<uint32_t>(pid));
    return stand == ProcesInfo::Stand::zelfdeProgramma || stand == ProcesInfo::Stand::onbekend;
}

// Removes the regular file pad of this user (never a link or another
// user's file).
bool verwijderEigenBestand(const std::string& pad) {
    struct stat info;
    if (lstat(pad.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid())
        return false;
    return unlink(pad.c_str()) == 0;
}

// The copy a list entry names, with its journals; true when anything went.
bool ruimKopieOp(const std::string& kopie) {
    const std::string::size_type streep = kopie.rfind('/');
    if (kopie.empty() || kopie[0] != '/' || streep == std::string::npos) return false;
    const std::string naam = kopie.substr(streep + 1);
    const std::string voorvoegsel = kopieVoorvoegsel;
    if (naam.compare(0, voorvoegsel.size(), voorvoegsel) != 0 ||
        !isAchtervoegsel(naam.substr(voorvoegsel.size())))
        return false;
    bool weg = false;
    for (const char* bij : {"", "-journal", "-wal", "-shm"})
        weg = verwijderEigenBestand(kopie + bij) || weg;
    return weg;
}

// The text of a list entry: the path of its copy.
std::string leesVermelding(const std::string& pad) {
    const int fd = open(pad.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::string();
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    if (n <= 0) return std::string();
    std::string tekst(buffer, static_cast<size_t>(n));
    const std::string::size_type einde = tekst.find('\n');
    return einde == std::string::npos ? std::string() : tekst.substr(0, einde);
}

void ruimLijstOp(std::vector<std::string>& weg) {
    const std::string map = lijstMap();
    DIR* lijst = opendir(map.c_str());
    if (lijst == nullptr) return;
    std::vector<std::string> namen;
    while (const dirent* item = readdir(lijst)) namen.emplace_back(item->d_name);
    closedir(lijst);
    for (const std::string& naam : namen) {
        const pid_t pid = procesUitNaam(naam, std::string());
        if (pid <= 0 || magNogLeven(pid)) continue;
        const std::string vermelding = map + "/" + naam;
        struct stat info;
        if (lstat(vermelding.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != getuid())
            continue;
        const std::string kopie = leesVermelding(vermelding);
        if (ruimKopieOp(kopie)) {
            weg.push_back(kopie);
            wxLogMessage(
                "%s",
                _("A temporary copy that an interrupted backup, export or restore left behind was "
                  "removed:") +
                    " " + wxString::FromUTF8(kopie));
        }
        unlink(vermelding.c_str());
    }
}

// A private folder: the files of a copy in it, then the folder itself.
bool ruimPriveMapOp(const std::string& map) {
    const int fd = open(map.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* inhoud = fdopendir(fd);
    if (inhoud == nullptr) {
        close(fd);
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
    closedir(inhoud);  // closes fd
    return rmdir(map.c_str()) == 0;
}

void ruimPriveMappenOp(const std::string& tijdelijkeMap, std::vector<std::string>& weg) {
    DIR* map = opendir(tijdelijkeMap.c_str());
    if (map == nullptr) return;
    std::vector<std::string> namen;
    while (const dirent* item = readdir(map)) namen.emplace_back(item->d_name);
    closedir(map);
    for (const std::string& naam : namen) {
        const pid_t pid = procesUitNaam(naam, mapVoorvoegsel);
        if (pid <= 0 || magNogLeven(pid)) continue;
        const std::string pad = tijdelijkeMap + "/" + naam;
        struct stat info;
        if (lstat(pad.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
            continue;
        if (!ruimPriveMapOp(pad)) continue;
        weg.push_back(pad);
        wxLogMessage(
            "%s",
            _("A private folder with a copy of the database that an interrupted backup left behind "
              "was removed:") +
                " " + wxString::FromUTF8(pad));
    }
}

}  // namespace

std::string lijstMap() {
    return std::string(SorvekPlatform::gebruikersStatusMap().utf8_str()) + "/Velmora/Sorvek/kopieen";
}

OnvoltooideKopie::~OnvoltooideKopie() {
    if (!vermelding.empty()) unlink(vermelding.c_str());
}

bool OnvoltooideKopie::maak(const std::string& doel, std::string* reden, int* openFd,
                            bool vermelden) {
    const std::string lijst = lijstMap();
    if (vermelden && !SorvekPlatform::maakMappen(wxString::FromUTF8(lijst), 0700)) {
        noteer(reden);
        return false;
    }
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
    for (int poging = 0; poging < 100; ++poging) {
        const std::string achtervoegsel = willekeurigAchtervoegsel();
        const std::string pad = map + kopieVoorvoegsel + achtervoegsel;
        std::string naam;
        if (vermelden) {
            naam = lijst + "/" + std::to_string(getpid()) + "-" + achtervoegsel;
            // The entry comes first: a copy exists only while it is listed.
            const int lijstFd = ::open(naam.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                       S_IRUSR | S_IWUSR);
            if (lijstFd < 0) {
                if (errno == EEXIST) continue;
                noteer(reden);
                return false;
            }
            const std::string regel = pad + "\n";
            const bool geschreven =
                VolledigSchrijven::schrijf(lijstFd, regel.data(), regel.size());
            if (!geschreven) noteer(reden);
            close(lijstFd);
            if (!geschreven) {
                unlink(naam.c_str());
                return false;
            }
        }
        const PrivaatBestand::Aanmaak aanmaak = PrivaatBestand::maakLeeg(pad, reden, openFd);
        if (aanmaak != PrivaatBestand::Aanmaak::gemaakt) {
            if (vermelden) unlink(naam.c_str());
            if (aanmaak == PrivaatBestand::Aanmaak::bestond) continue;
            return false;
        }
        kopie = pad;
        vermelding = naam;
        return true;
    }
    errno = EEXIST;
    noteer(reden);
    return false;
}

std::string maakPriveMap(const std::string& tijdelijkeMap, std::string* reden) {
    std::string sjabloon =
        tijdelijkeMap + "/" + mapVoorvoegsel + std::to_string(getpid()) + "-XXXXXX";
    if (mkdtemp(sjabloon.data()) == nullptr) {  // mode 0700
        noteer(reden);
        return std::string();
    }
    return sjabloon;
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
