/*
 * Passes a started child's command line back to the test through files. KindOmgeving sets the
 * variables the child inherits, so it must exist before the child starts. The child's test then
 * writes its report, which wachtOpOpdrachtregel polls for and splits.
 */
#include "kind_proces.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "test_env.h"

namespace kindproces {

KindOmgeving::KindOmgeving(const std::string& uitvoer) {
    setenv("GTEST_FILTER", "KindProces.SchrijftZijnOpdrachtregel", 1);
    setenv("SORVEK_KIND_UITVOER", uitvoer.c_str(), 1);
}

KindOmgeving::~KindOmgeving() {
    unsetenv("GTEST_FILTER");
    unsetenv("SORVEK_KIND_UITVOER");
}

std::vector<std::string> wachtOpOpdrachtregel(const std::string& uitvoer) {
    const auto grens = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const std::string klaar = uitvoer + ".klaar";
    while (::access(klaar.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > grens) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(uitvoer, std::ios::binary);
    std::vector<std::string> argv;
    // /proc/self/cmdline ends each argument with a NUL, so "a\0b\0" gives {"a", "b"}, and an empty
    // argument stays an empty string.
    std::string deel;
    while (std::getline(in, deel, '\0')) argv.push_back(deel);
    return argv;
}

}  // namespace kindproces

// Runs only inside a child started by a test: reports its command line.
TEST(KindProces, SchrijftZijnOpdrachtregel) {
    const char* uitvoer = std::getenv("SORVEK_KIND_UITVOER");
    if (!uitvoer) GTEST_SKIP() << "only runs as a started child";
    std::ofstream(uitvoer, std::ios::binary) << sorvektest::leesHeelBestand("/proc/self/cmdline");
    std::ofstream(std::string(uitvoer) + ".naam") << sorvektest::leesHeelBestand("/proc/self/comm");
    // Written last: each temporary stream closes at the end of its statement, so once this marker
    // exists the other two files are complete.
    std::ofstream(std::string(uitvoer) + ".klaar") << "1";
}
