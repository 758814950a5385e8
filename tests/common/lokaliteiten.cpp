#include "lokaliteiten.h"

#include "desktop/platform/procesStart.h"
#include "test_env.h"

#include <wx/filename.h>

#include <cstdlib>
#include <memory>
#include <sys/wait.h>

// glibc keeps the names of locales loaded from LOCPATH in blocks that it
// never frees (its own locale cache); they are not leaks of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace lokaliteiten {

namespace {

bool compileer(const sorvektest::TempDir& map, const std::string& naam) {
    wxArrayString argv;
    for (const std::string& a : {std::string("localedef"), std::string("-i"), naam,
                                 std::string("-f"), std::string("UTF-8"),
                                 map.file(naam + ".UTF-8")})
        argv.Add(wxString::FromUTF8(a));
    wxString reden;
    pid_t pid = 0;
    int status = -1;
    // localedef exits with 1 after mere warnings; the compiled files count.
    return SorvekPlatform::startProgramma("/usr/bin/localedef", argv, reden, &pid) == 0 &&
           ::waitpid(pid, &status, 0) == pid;
}

}  // namespace

bool zorgVoor(const std::string& naam) {
    // All at once, before glibc is pointed at the folder: it remembers a
    // locale it did not find there.
    static std::unique_ptr<sorvektest::TempDir> map;
    if (!map) {
        map = std::make_unique<sorvektest::TempDir>("sorvek-locales");
        for (const char* lokaliteit : {"sv_SE", "en_GB", "fi_FI"}) compileer(*map, lokaliteit);
        setenv("LOCPATH", map->path().c_str(), 1);
    }
    return wxFileName::FileExists(map->file(naam + ".UTF-8/LC_CTYPE"));
}

std::string catalogusMap() {
    return wxFileName(SorvekPlatform::eigenProgrammaPad()).GetPath().utf8_string() + "/locale";
}

}  // namespace lokaliteiten
