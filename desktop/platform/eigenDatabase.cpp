/*
 * Compares a path with the files InGebruikSlot::geefGeopend lists, by device and inode and by real
 * name, and with the side files of each. weiger and weigerUitvoer turn a refusal into a logged
 * error and true; geefUitvoerBezwaar adds the checks on the command's input and on the in-use
 * lock. Nothing is remembered between calls, so an answer holds only for the moment of asking.
 */
#include "desktop/platform/eigenDatabase.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/inGebruikSlot.h"

namespace {

// The files SQLite keeps beside a database file, named after it.
const char* const bijbestanden[] = {"-journal", "-wal", "-shm"};

// Empty when realpath fails, for instance on a missing file; callers must take that as no name
// known.
std::string echtPad(const std::string& pad) {
    char volledig[PATH_MAX];
    return ::realpath(pad.c_str(), volledig) != nullptr ? std::string(volledig) : std::string();
}

// The name under which the file pad would be found: its real path, or, for
// a file that does not exist yet, the real path of its folder with its name.
std::string volledigeNaam(const std::string& pad) {
    std::string volledig = echtPad(pad);
    if (!volledig.empty()) return volledig;
    // For a new file /data/x.db-wal the last slash is at 5, so naam is x.db-wal and map is /data.
    // A bare x.db-wal gets the folder ".", and /x.db-wal gets "/", since the part before its slash
    // is empty.
    const std::string::size_type slash = pad.find_last_of('/');
    const std::string naam = slash == std::string::npos ? pad : pad.substr(slash + 1);
    if (naam.empty() || naam == "." || naam == "..") return std::string();
    const std::string map = slash == std::string::npos ? std::string(".")
                            : slash == 0               ? std::string("/")
                                                       : pad.substr(0, slash);
    volledig = echtPad(map);
    if (volledig.empty()) return std::string();
    // The root already ends in its slash; a second one would give //x, which equals no real path.
    return volledig == "/" ? "/" + naam : volledig + "/" + naam;
}

bool zelfde(const struct stat& a, dev_t apparaat, ino_t inode) {
    return a.st_dev == apparaat && a.st_ino == inode;
}

}  // namespace

namespace EigenDatabase {

bool isGeopend(const std::string& pad) {
    if (pad.empty()) return false;
    const std::vector<InGebruikSlot::GeopendBestand> open = InGebruikSlot::geefGeopend();
    if (open.empty()) return false;
    struct stat info;
    // When stat fails only the names can match, which still catches a -wal or -journal that SQLite
    // has not created yet.
    const bool bestaat = ::stat(pad.c_str(), &info) == 0;
    const std::string naam = volledigeNaam(pad);
    for (const InGebruikSlot::GeopendBestand& database : open) {
        if (bestaat && zelfde(info, database.apparaat, database.inode)) return true;
        // Without a path for the descriptor the side files cannot be named; the inode test above
        // was all there is for this database.
        if (database.pad.empty()) continue;
        if (!naam.empty() && naam == database.pad) return true;
        for (const char* bij : bijbestanden) {
            const std::string bijPad = database.pad + bij;
            if (!naam.empty() && naam == bijPad) return true;
            struct stat bijInfo;
            // A hard link to a side file has a name of its own, so only device and inode give it
            // away.
            if (bestaat && ::stat(bijPad.c_str(), &bijInfo) == 0 &&
                zelfde(info, bijInfo.st_dev, bijInfo.st_ino))
                return true;
        }
    }
    return false;
}

bool isGeopend(const wxString& pad) { return isGeopend(std::string(pad.fn_str())); }

wxString geefMelding(const wxString& pad) {
    return _("The file") + DesktopFunkties::tussenAanhalingstekens(pad, true) +
           _("is the database that is open in this program (or a file SQLite keeps beside it).") +
           "\n" +
           _("It cannot be read as another file or written over while it is open here. Please "
             "choose another file.");
}

bool weiger(const wxString& pad) {
    if (!isGeopend(pad)) return false;
    wxLogError("%s", geefMelding(pad));
    return true;
}

wxString geefInGebruikMelding(const wxString& pad) {
    return _("The file") + DesktopFunkties::tussenAanhalingstekens(pad, true) +
           _("is open in another program (or another copy of this one), which would lose its "
             "changes.") +
           "\n" + _("Close it there first, or choose another file.");
}

wxString geefUitvoerBezwaar(const std::string& pad, const std::string& invoer) {
    const wxString naam = wxString(pad.c_str(), *wxConvFileName);
    // Asked before the lock: geefStand also says gehouden for a file this process itself holds,
    // and the message would then blame another program.
    if (isGeopend(pad)) return geefMelding(naam);
    struct stat info;
    if (::stat(pad.c_str(), &info) != 0) return wxString();  // a new file
    struct stat bron;
    if (!invoer.empty() && ::stat(invoer.c_str(), &bron) == 0 &&
        zelfde(info, bron.st_dev, bron.st_ino))
        return _("The file") + DesktopFunkties::tussenAanhalingstekens(naam, true) +
               _("is the file this command reads; its output cannot replace it.") + "\n" +
               _("Please choose another file.");
    if (InGebruikSlot::geefStand(pad) == InGebruikSlot::Stand::gehouden)
        return geefInGebruikMelding(naam);
    return wxString();
}

bool weigerUitvoer(const wxString& pad, const wxString& invoer) {
    const wxString bezwaar =
        geefUitvoerBezwaar(std::string(pad.fn_str()), std::string(invoer.fn_str()));
    if (bezwaar.empty()) return false;
    wxLogError("%s", bezwaar);
    return true;
}

}  // namespace EigenDatabase
