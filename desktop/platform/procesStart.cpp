#include "desktop/platform/procesStart.h"

#include <wx/stdpaths.h>

#include <climits>
#include <cstring>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace SorvekPlatform {

int startProgramma(const wxString& pad, const wxArrayString& argumenten, wxString& reden,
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
    const int rc = ::posix_spawn(&kind, pad.fn_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        reden = wxString(std::strerror(rc), wxConvLibc);
        return 2;
    }
    if (pid) *pid = kind;
    return 0;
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
    return startProgramma("/proc/self/exe", argv, reden, pid);
}

}  // namespace SorvekPlatform
