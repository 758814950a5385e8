// Plain copies of the database that a backup makes on its way, every other
// all-or-nothing output on its way, and what a killed process leaves of
// them.
//
// A backup writes its copy into a temporary file beside the target
// (".sorvek-" and six characters) and renames it onto the target when it
// is complete; exports, restored files and the settings are written the
// same way. The protected backup first makes such a copy in a private
// folder in the temporary folder ("SorvekTijdelijk-<process id>-" and six
// characters). When the process is killed in between, the copy (labels,
// logins, URLs, remarks, clear passwords, the master password's hash)
// stays behind.
//
// A temporary file beside a target can be in any folder: before it is
// created its path is written into a small list in the user's state folder
// ($XDG_STATE_HOME/Velmora/Sorvek/kopieen, one file per copy, named
// "<process id>-<suffix>"), and the entry goes once the file is renamed or
// removed. The process holds a lock (flock) on its entry, and on its
// private folder, for as long as they exist; the kernel releases it when
// the process ends, however it ends. At the next start `ruimOp` removes
// what entries without a holder name, and private folders without one.
//
// Only what this program wrote goes: the list's folder is used only when it
// is a folder of this user (not a link to one) that nobody else may write
// in, else it is said once, naming the folder, and nothing is listed or
// removed through it. An entry names its copy's folder without links, and
// only a regular file of this user in that very folder is removed (the
// folder is reached without following any link).
//
// The list is a safety net: when its folder or entry cannot be written
// (a full disk, a file in the folder's place, a folder refused as above),
// the output goes on unlisted and a warning names the state folder.
#pragma once

#include <string>
#include <vector>

namespace AchtergeblevenKopieen {

// A copy on its way: its empty 0600 file beside a target, listed until the
// object goes (the file itself is the caller's to rename or remove).
class OnvoltooideKopie {
public:
    OnvoltooideKopie() = default;
    ~OnvoltooideKopie();
    OnvoltooideKopie(const OnvoltooideKopie&) = delete;
    OnvoltooideKopie& operator=(const OnvoltooideKopie&) = delete;

    // Lists and creates a new file in the folder of doel. False when the
    // file could not be made, with the system's reason in `reden`; a list
    // entry that cannot be written is warned about and the file made
    // unlisted. With `openFd` the file stays open for writing, its
    // descriptor given there.
    bool maak(const std::string& doel, std::string* reden = nullptr, int* openFd = nullptr);
    // The same in the folder open as mapFd, whose path without links is map:
    // the file is made through the descriptor, whatever that path leads to
    // now.
    bool maakIn(int mapFd, const std::string& map, std::string* reden = nullptr,
                int* openFd = nullptr);
    const std::string& pad() const { return kopie; }
    // Whether the file is listed (false when the list could not be written).
    bool isVermeld() const { return vermeldingFd >= 0; }

private:
    bool maakMet(int mapFd, const std::string& map, const std::string& echteMap, std::string* reden,
                 int* openFd);

    std::string kopie, vermelding;
    int vermeldingFd = -1;  // holds the entry's lock
};

// A new private folder (0700) in tijdelijkeMap for a copy, named with this
// process's id and held (locked) while the object lives. The folder and
// what is in it are the caller's to remove before the object goes.
class PriveMap {
public:
    explicit PriveMap(const std::string& tijdelijkeMap, std::string* reden = nullptr);
    ~PriveMap();
    PriveMap(const PriveMap&) = delete;
    PriveMap& operator=(const PriveMap&) = delete;
    // The folder's path, or empty text when it could not be made.
    const std::string& pad() const { return map; }

private:
    std::string map;
    int fd = -1;  // holds the folder's lock
};

// The folder of the list of copies on their way.
std::string lijstMap();

// Removes the copies and private folders that processes of this program
// left behind when they ended on their way: only files and folders of this
// user, with exactly the names above, whose entry or folder no process
// holds any more. Each removal is logged; gives the paths removed.
std::vector<std::string> ruimOp(const std::string& tijdelijkeMap);
// The same in the system's temporary folder.
std::vector<std::string> ruimOp();

}  // namespace AchtergeblevenKopieen
