/*
 * Derives folder paths from environment variables, with fallbacks under HOME or a fixed system
 * path. The lookups only return text, except runtimeMap, which creates its fallback folder through
 * maakMappen.
 */
#include "desktop/platform/xdgMappen.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace SorvekPlatform {

namespace {

// An XDG variable counts only when it holds an absolute path.
wxString absoluteOmgeving(const char* naam) {
    const char* waarde = std::getenv(naam);
    if (!waarde || waarde[0] != '/') return wxString();
    return wxString::FromUTF8(waarde);
}

// An unset or empty HOME counts as the root, so the paths built on it stay absolute.
wxString thuisMap() {
    const char* thuis = std::getenv("HOME");
    return thuis && *thuis ? wxString::FromUTF8(thuis) : wxString("/");
}

}  // namespace

wxString gebruikersConfigMap() {
    wxString map = absoluteOmgeving("XDG_CONFIG_HOME");
    return map.empty() ? thuisMap() + "/.config" : map;
}

wxString gebruikersStatusMap() {
    wxString map = absoluteOmgeving("XDG_STATE_HOME");
    return map.empty() ? thuisMap() + "/.local/state" : map;
}

wxArrayString systeemConfigMappen() {
    wxArrayString mappen;
    const char* waarde = std::getenv("XDG_CONFIG_DIRS");
    if (waarde && *waarde) {
        // For "/a::b:/c" the tokenizer skips the empty piece and the test below drops the relative
        // "b", leaving /a and /c.
        wxStringTokenizer delen(wxString::FromUTF8(waarde), ":", wxTOKEN_STRTOK);
        while (delen.HasMoreTokens()) {
            const wxString deel = delen.GetNextToken();
            if (deel.StartsWith("/")) mappen.Add(deel);
        }
    }
    if (mappen.empty()) mappen.Add("/etc/xdg");
    return mappen;
}

wxString runtimeMap() {
    wxString map = absoluteOmgeving("XDG_RUNTIME_DIR");
    if (!map.empty()) return map;
    wxString cache = absoluteOmgeving("XDG_CACHE_HOME");
    if (cache.empty()) cache = thuisMap() + "/.cache";
    map = cache + "/Velmora-runtime";
    maakMappen(map, 0700);
    return map;
}

bool maakMappen(const wxString& map, int modus) {
    if (map.empty()) return false;
    if (wxFileName::DirExists(map)) return true;
    const wxString ouder = map.BeforeLast('/');
    // Parents come first: with only /a present, "/a/b/c" makes /a/b in the recursion and then c.
    // An empty parent, as for "/a", ends it.
    if (!ouder.empty() && ouder != map && !maakMappen(ouder, modus)) return false;
    if (::mkdir(map.fn_str(), static_cast<mode_t>(modus)) == 0) return true;
    // Another process may have made the folder since the check above; that counts as success, but
    // a plain file of that name does not.
    return errno == EEXIST && wxFileName::DirExists(map);
}

}  // namespace SorvekPlatform
