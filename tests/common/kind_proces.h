// Helpers for tests that start this very test program as a child process:
// the child runs only the test named in GTEST_FILTER, which writes its own
// command line to the file named in SORVEK_KIND_UITVOER (and its process
// name, as ps shows it, to that name + ".naam").
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace kindproces {

// Starts the test program `programma` again for the one (disabled) child
// test `filter`, with its standard output and error in `uitvoer`; the
// child's process id, or -1.
inline pid_t startKindTest(const std::string& programma, const std::string& filter,
                           const std::string& uitvoer) {
    std::vector<std::string> argumenten = {programma, "--gtest_also_run_disabled_tests",
                                           "--gtest_filter=" + filter};
    std::vector<char*> argv;
    for (std::string& a : argumenten) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_addopen(&acties, 1, uitvoer.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&acties, 1, 2);
    pid_t kind = -1;
    const int gestart =
        posix_spawn(&kind, programma.c_str(), &acties, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acties);
    return gestart == 0 ? kind : -1;
}

// Sets up the environment the started child inherits: it will run only
// KindProces.SchrijftZijnOpdrachtregel and report into `uitvoer`.
class KindOmgeving {
public:
    explicit KindOmgeving(const std::string& uitvoer);
    ~KindOmgeving();
};

// Waits (at most a minute) until the child wrote its report, and returns
// its argument vector; empty when none came.
std::vector<std::string> wachtOpOpdrachtregel(const std::string& uitvoer);

}  // namespace kindproces
