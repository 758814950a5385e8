/*
 * Moves the process into a throwaway folder tree by rewriting the environment variables that
 * locate its home, data, cache, state, runtime and configuration folders. isoleerProces has to
 * come first, since nieuweConfiguratieMap builds under the root it stores; ruimProcesOp deletes
 * that root with everything in it. The remaining functions find and read files or command output
 * for the tests.
 */
#include "test_env.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sorvektest {

namespace {
std::string maakTempMap(const std::string& prefix) {
    std::string sjabloon = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the six X's in place, hence the writable string, and makes the folder for
    // the owner only.
    if (!mkdtemp(sjabloon.data())) throw std::runtime_error("mkdtemp failed");
    return sjabloon;
}

// Empty means not isolated: isoleerProces does nothing when it is set, ruimProcesOp nothing when
// it is empty.
std::string& procesWortel() {
    static std::string wortel;
    return wortel;
}

int& configTeller() {
    static int teller = 0;
    return teller;
}

}  // namespace

TempDir::TempDir(const std::string& prefix) : pad(maakTempMap(prefix)) {}

TempDir::~TempDir() {
    // With an error_code a failed removal is ignored; an exception leaving a destructor would end
    // the program.
    std::error_code ec;
    fs::remove_all(pad, ec);
}

void isoleerProces() {
    if (!procesWortel().empty()) return;
    procesWortel() = maakTempMap("sorvek-proc");
    const std::string& w = procesWortel();
    for (const char* sub : {"home", "data", "cache", "runtime", "state"})
        fs::create_directories(w + "/" + sub);
    // The XDG rules want mode 0700 here, while create_directories leaves the mode to the umask.
    fs::permissions(w + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (w + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (w + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (w + "/cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (w + "/state").c_str(), 1);
    // Keep a runtime folder handed in by the keyring wrapper (the key ring
    // daemon's socket lives there); otherwise use a private one.
    if (!getenv("SORVEK_KEEP_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", (w + "/runtime").c_str(), 1);
    nieuweConfiguratieMap();
}

void ruimProcesOp() {
    if (procesWortel().empty()) return;
    std::error_code ec;
    fs::remove_all(procesWortel(), ec);
    procesWortel().clear();
}

void nieuweConfiguratieMap() {
    // Counted up before use: the first call, from isoleerProces, makes config1, the next config2,
    // so earlier settings stay behind in their own folder.
    const std::string basis = procesWortel() + "/config" + std::to_string(++configTeller());
    fs::create_directories(basis + "/user");
    fs::create_directories(basis + "/system");
    setenv("XDG_CONFIG_HOME", (basis + "/user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (basis + "/system").c_str(), 1);
}

std::string configuratieMap() {
    const char* p = getenv("XDG_CONFIG_HOME");
    return p ? p : "";
}

std::string systeemConfiguratieMap() {
    const char* p = getenv("XDG_CONFIG_DIRS");
    return p ? p : "";
}

std::string testData(const std::string& name) {
    const char* p = getenv("SORVEK_TEST_DATA");
    return std::string(p ? p : "tests/data") + "/" + name;
}

std::string gebouwdProgramma() {
    char pad[4096];
    // readlink writes no terminator, so one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", pad, sizeof pad - 1);
    pad[n > 0 ? n : 0] = '\0';
    // tests/test_<area> -> the build folder's sorvek
    return (fs::path(pad).parent_path().parent_path() / "sorvek").string();
}

std::string leesHeelBestand(const std::string& pad) {
    std::ifstream in(pad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string uitvoer(const std::string& opdracht) {
    std::string tekst;
    if (FILE* p = popen(opdracht.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) tekst += buffer;
        pclose(p);
    }
    while (!tekst.empty() && (tekst.back() == '\n' || tekst.back() == '\r')) tekst.pop_back();
    return tekst;
}

}  // namespace sorvektest
