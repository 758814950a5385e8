// Private folders for tests: no test may touch the real user's settings,
// runtime files or key ring.
#pragma once

#include <string>

namespace sorvektest {

// A temporary folder removed (with its contents) when the object dies.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "sorvek-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return pad; }
    std::string file(const std::string& name) const { return pad + "/" + name; }
private:
    std::string pad;
};

// Points HOME and every XDG folder of this process into one private
// temporary root. Called once by the test mains before anything else.
void isoleerProces();
// Removes that private root; the test mains call it after the last test.
void ruimProcesOp();

// Gives the running test a fresh, empty configuration folder
// ($XDG_CONFIG_HOME) and an empty system-wide fallback folder
// ($XDG_CONFIG_DIRS). The test mains call it before every test.
void nieuweConfiguratieMap();

// The current private configuration folders.
std::string configuratieMap();      // user folder ($XDG_CONFIG_HOME)
std::string systeemConfiguratieMap(); // system-wide fallback ($XDG_CONFIG_DIRS)

// Folder with test data files (tests/data).
std::string testData(const std::string& name);

// The program built beside the test programs (the build folder's sorvek).
std::string gebouwdProgramma();
// A whole file's bytes; empty when it cannot be read.
std::string leesHeelBestand(const std::string& pad);
// Standard output of a shell command (xdotool and the like), without the
// final line end.
std::string uitvoer(const std::string& opdracht);

}  // namespace sorvektest
