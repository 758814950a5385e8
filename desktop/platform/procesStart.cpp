#include "desktop/platform/procesStart.h"

#include <wx/stdpaths.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace SorvekPlatform {

namespace {
// Names the process id of the copy that started this one for a restart.
const char* const vorigeKopieVariabele = "SORVEK_VORIGE_KOPIE";

int start(const wxString& pad, const wxArrayString& argumenten, char** omgeving, wxString& reden,
          pid_t* pid) {
    std::vector<std::string> teksten;
    teksten.reserve(argumenten.size());
    for (const wxString& argument : argumenten) teksten.emplace_back(argument.fn_str().data());
    if (teksten.empty()) teksten.emplace_back(pad.fn_str().data());
    std::vector<char*> argv;
    for (std::string& tekst : teksten) argv.push_back(tekst.data());
    argv.push_back(nullptr);

    pid_t kind = 0;
    // glibc reports a program that cannot be executed as the result here.
    const int rc = ::posix_spawn(&kind, pad.fn_str(), nullptr, nullptr, argv.data(), omgeving);
    if (rc != 0) {
        reden = wxString(std::strerror(rc), wxConvLibc);
        return 2;
    }
    if (pid) *pid = kind;
    return 0;
}

// This program's own executable, by its path: a process started through the
// kernel's link /proc/self/exe is named "exe" (ps, pgrep and the window
// manager would not know it). The link only when the path cannot be run (the
// file was replaced or removed since this copy started).
int startEigen(const wxArrayString& argv, char** omgeving, wxString& reden, pid_t* pid) {
    if (start(argv[0], argv, omgeving, reden, pid) == 0) return 0;
    return start("/proc/self/exe", argv, omgeving, reden, pid);
}
}  // namespace

int startProgramma(const wxString& pad, const wxArrayString& argumenten, wxString& reden,
                   pid_t* pid) {
    return start(pad, argumenten, environ, reden, pid);
}

int startVolgendeKopie(wxString& reden, pid_t* pid) {
    // The environment of this copy, with this copy's process id for the new one.
    std::vector<std::string> teksten;
    for (char** p = environ; *p; ++p)
        if (std::strncmp(*p, vorigeKopieVariabele, std::strlen(vorigeKopieVariabele)) != 0 ||
            (*p)[std::strlen(vorigeKopieVariabele)] != '=')
            teksten.emplace_back(*p);
    teksten.push_back(std::string(vorigeKopieVariabele) + "=" + std::to_string(::getpid()));
    std::vector<char*> omgeving;
    for (std::string& tekst : teksten) omgeving.push_back(tekst.data());
    omgeving.push_back(nullptr);
    wxArrayString argv;
    argv.Add(eigenProgrammaPad());
    return startEigen(argv, omgeving.data(), reden, pid);
}

void wachtOpVorigeKopie() {
    const char* waarde = std::getenv(vorigeKopieVariabele);
    if (!waarde) return;
    const long vorige = std::strtol(waarde, nullptr, 10);
    // Not for the programs this copy starts in its turn.
    ::unsetenv(vorigeKopieVariabele);
    // The previous copy is this one's parent until it ends; then another
    // process adopts this one (a process id never comes back as the parent).
    // A copy that hangs on its way out must not keep this one from ever
    // starting: after a minute it starts all the same.
    for (int i = 0; i < 3000 && vorige > 0 && ::getppid() == static_cast<pid_t>(vorige); ++i)
        ::usleep(20000);
}

wxString eigenProgrammaPad() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return wxStandardPaths::Get().GetExecutablePath();
    return wxString(buffer, wxConvFile, static_cast<size_t>(n));
}

int startEigenProgramma(const wxArrayString& argumenten, wxString& reden, pid_t* pid) {
    wxArrayString argv;
    argv.Add(eigenProgrammaPad());
    for (const wxString& argument : argumenten) argv.Add(argument);
    return startEigen(argv, environ, reden, pid);
}

}  // namespace SorvekPlatform
