#include "desktop/platform/bijbestanden.h"

#include <sys/stat.h>
#include <unistd.h>

#include <wx/intl.h>

#include "desktop/h/desktopFunkties.h"

namespace {

wxString Q(const std::string& pad) {
    return DesktopFunkties::tussenAanhalingstekens(wxString::FromUTF8(pad), true);
}

// What a file that is no regular file of the user is, for the message.
wxString soortVan(const struct stat& info) {
    if (S_ISFIFO(info.st_mode)) return _("a named pipe");
    if (S_ISLNK(info.st_mode)) return _("a symbolic link");
    if (S_ISDIR(info.st_mode)) return _("a folder");
    if (S_ISSOCK(info.st_mode)) return _("a socket");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return _("a device");
    if (S_ISREG(info.st_mode)) return _("a file of another user");
    return _("no regular file");
}

// The first file beside the database file pad that exists and is no
// regular file of this user: its path in bij and what lstat saw in info.
bool vindVreemd(const std::string& pad, std::string& bij, struct stat& info) {
    for (const char* achtervoegsel : {"-journal", "-wal", "-shm"}) {
        bij = pad + achtervoegsel;
        if (::lstat(bij.c_str(), &info) != 0) continue;  // none there (or none to be seen)
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) continue;
        return true;
    }
    return false;
}

wxString waarom(const std::string& bij, const struct stat& info) {
    return _("the file") + Q(bij) + _("beside it is not a regular file of yours") + " (" +
           soortVan(info) + "), " + _("and SQLite would use it as a file of the database's own.");
}

}  // namespace

namespace Bijbestanden {

wxString geefBezwaar(const std::string& pad) {
    std::string bij;
    struct stat info {};
    if (!vindVreemd(pad, bij, info)) return wxString();
    return _("The database") + Q(pad) + _("was not opened:") + " " + waarom(bij, info) + "\n" +
           _("Remove or rename it, then open the database again.");
}

wxString geefDoelBezwaar(const std::string& pad) {
    std::string bij;
    struct stat info {};
    if (!vindVreemd(pad, bij, info)) return wxString();
    return _("The file") + Q(pad) + _("was not replaced:") + " " + waarom(bij, info) + "\n" +
           _("Remove or rename it, or choose another file.");
}

wxString geefReden(const std::string& pad) {
    std::string bij;
    struct stat info {};
    return vindVreemd(pad, bij, info) ? waarom(bij, info) : wxString();
}

}  // namespace Bijbestanden
