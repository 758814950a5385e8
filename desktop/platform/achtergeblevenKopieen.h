// Plain copies of the database that a backup makes on its way, and what a
// killed backup leaves of them.
//
// A backup writes its copy into a temporary file beside the target
// (".sorvek-" and six characters) and renames it onto the target when it
// is complete; the protected backup first makes such a copy in a private
// folder in the temporary folder ("SorvekTijdelijk-<process id>-" and six
// characters). When the process is killed in between, the copy (labels,
// logins, URLs, remarks) stays behind.
//
// The private folders carry the id of the process that made them. A copy
// beside a target can be in any folder the user backed up to: before it is
// created its path is written into a small list in the user's state folder
// ($XDG_STATE_HOME/Velmora/Sorvek/kopieen, one file per copy, named by the
// process id), and the entry goes once the copy is renamed or removed. At
// the next start `ruimOp` removes what such entries name and the private
// folders, of processes that no longer run a copy of this program.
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

    // Lists and creates a new file in the folder of doel. False on failure,
    // with the system's reason in `reden`. With `openFd` the file stays open
    // for writing, its descriptor given there. Without `vermelden` the file
    // is made the same way but not listed (for a file that holds no secret
    // and must not fail for want of the list's folder).
    bool maak(const std::string& doel, std::string* reden = nullptr, int* openFd = nullptr,
              bool vermelden = true);
    const std::string& pad() const { return kopie; }

private:
    std::string kopie, vermelding;
};

// A new private folder (0700) in tijdelijkeMap for a copy, named with this
// process's id; its path, or empty text on failure.
std::string maakPriveMap(const std::string& tijdelijkeMap, std::string* reden = nullptr);

// The folder of the list of copies on their way.
std::string lijstMap();

// Removes the copies and private folders that processes of this program
// left behind when they ended during a backup: only files and folders of
// this user, with exactly the names above, whose process no longer runs
// this program. Each removal is logged; gives the paths removed.
std::vector<std::string> ruimOp(const std::string& tijdelijkeMap);
// The same in the system's temporary folder.
std::vector<std::string> ruimOp();

}  // namespace AchtergeblevenKopieen
