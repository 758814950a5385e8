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

}  // namespace

namespace Bijbestanden {

wxString geefBezwaar(const std::string& pad) {
    for (const char* achtervoegsel : {"-journal", "-wal", "-shm"}) {
        const std::string bij = pad + achtervoegsel;
        struct stat info {};
        if (::lstat(bij.c_str(), &info) != 0) continue;  // none there (or none to be seen)
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) continue;
        return _("The database") + Q(pad) + _("was not opened: the file") + Q(bij) +
               _("beside it is not a regular file of yours") + " (" + soortVan(info) + "), " +
               _("and SQLite would use it as a file of the database's own.") + "\n" +
               _("Remove or rename it, then open the database again.");
    }
    return wxString();
}

}  // namespace Bijbestanden
