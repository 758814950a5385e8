#include "desktop/platform/modusHerstel.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/achtervoegsel.h"
#include "desktop/platform/vergrendeldeVermelding.h"
#include "desktop/platform/xdgMappen.h"

namespace ModusHerstel {

namespace {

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
// say which file gets which mode: nobody else may write or read them).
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

// The record is a safety net: an operation never fails for want of it, and
// a state folder that cannot hold records is said once.
void meldOnvermeld(const std::string& pad, const std::string& reden) {
    static bool gezegd = false;
    if (gezegd) return;
    gezegd = true;
    wxLogWarning("%s", _("The permissions of the file") + Q(pad) +
                           _("could not be recorded in the state folder") + Q(lijstMap()) + "(" +
                           wxString::FromUTF8(reden) + "). " +
                           _("The operation goes on; if this program is interrupted before it "
                             "ends, the next start cannot restore them."));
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

// Gives the recorded file its recorded mode: only a regular file of this
// user on the recorded device, opened without following a link in its last
// part (the mode is changed through that descriptor, so no link put in its
// place meanwhile is followed either). True when the mode was changed.
bool pasToe(const std::string& tekst) {
    const std::string::size_type einde = tekst.find('\n');
    if (einde == std::string::npos) return false;
    const std::string kop = tekst.substr(0, einde);
    const std::string pad = tekst.substr(einde + 1);
    char* rest = nullptr;
    const unsigned long modus = std::strtoul(kop.c_str(), &rest, 8);
    if (rest == kop.c_str() || *rest != ' ' || modus > 07777) return false;
    const char* apparaatTekst = rest + 1;
    const unsigned long long apparaat = std::strtoull(apparaatTekst, &rest, 10);
    if (rest == apparaatTekst || *rest != '\0' || pad.empty() || pad[0] != '/') return false;

    const int fd = open(pad.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool veranderd = false;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
        static_cast<unsigned long long>(info.st_dev) == apparaat &&
        (info.st_mode & 07777) != modus) {
        const std::string viaFd = "/proc/self/fd/" + std::to_string(fd);
        if (chmod(viaFd.c_str(), static_cast<mode_t>(modus)) == 0) {
            veranderd = true;
            wxLogMessage(
                "%s",
                _("A version control operation was interrupted before the permissions of the file") +
                    Q(pad) + _("were given back. They were restored to") + " " +
                    alsOctaal(static_cast<mode_t>(modus)) + ".");
        } else {
            wxLogWarning(
                "%s",
                _("A version control operation was interrupted before the permissions of the file") +
                    Q(pad) + _("were given back, and they could not be restored to") + " " +
                    alsOctaal(static_cast<mode_t>(modus)) + ": " + wxString(std::strerror(errno)));
        }
    }
    close(fd);
    return veranderd;
}

}  // namespace

std::string lijstMap() {
    return std::string(SorvekPlatform::gebruikersStatusMap().utf8_str()) + "/Velmora/Sorvek/modi";
}

Vastlegging::Vastlegging(const std::string& pad_) : pad(pad_) {
    struct stat info;
    bekend = ::stat(pad.c_str(), &info) == 0;
    if (!bekend) return;
    modus = info.st_mode & 07777;
    // The file itself, as the next start finds it without following links.
    std::string echt = pad;
    if (char* opgelost = realpath(pad.c_str(), nullptr)) {
        echt = opgelost;
        free(opgelost);
    }
    std::string reden;
    const int mapFd = openLijstMap(true, &reden);
    if (mapFd < 0) {
        meldOnvermeld(pad, reden);
        return;
    }
    char kop[64];
    std::snprintf(kop, sizeof kop, "%04o %llu\n", static_cast<unsigned>(modus),
                  static_cast<unsigned long long>(info.st_dev));
    const std::string tekst = kop + echt;
    for (int poging = 0; poging < 100 && fd < 0; ++poging) {
        const std::string naam = std::to_string(getpid()) + "-" + Achtervoegsel::maak();
        fd = VergrendeldeVermelding::schrijf(mapFd, naam, tekst);
        if (fd >= 0)
            vermelding = lijstMap() + "/" + naam;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) meldOnvermeld(pad, std::strerror(errno));
    close(mapFd);
}

Vastlegging::~Vastlegging() {
    // The record goes before its lock: a start never finds it unheld.
    if (!vermelding.empty()) unlink(vermelding.c_str());
    if (fd >= 0) close(fd);
}

bool Vastlegging::herstel() const {
    struct stat info;
    if (!bekend || ::stat(pad.c_str(), &info) != 0 || (info.st_mode & 07777) == modus) return true;
    return ::chmod(pad.c_str(), modus) == 0;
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
    for (const std::string& naam : namen) {
        // A record still under its hidden name: its process was killed
        // before it ran anything, or is on its way (and holds its lock).
        const bool verborgen = isVermeldingsNaam(naam, ".");
        if (!verborgen && !isVermeldingsNaam(naam, std::string())) continue;
        const int fd = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        // Only this user's records, only those no process holds, and only
        // while the name is still theirs (its process removed it and let
        // go in the moment before the lock).
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() ||
            flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            !VergrendeldeVermelding::heeftNaam(mapFd, fd, naam)) {
            close(fd);
            continue;
        }
        if (!verborgen) {
            const std::string tekst = leesVermelding(fd);
            if (pasToe(tekst)) hersteld.push_back(tekst.substr(tekst.find('\n') + 1));
        }
        unlinkat(mapFd, naam.c_str(), 0);
        close(fd);
    }
    close(mapFd);
    return hersteld;
}

}  // namespace ModusHerstel
