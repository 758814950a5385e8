// Helpers for tests that start this very test program as a child process:
// the child runs only the test named in GTEST_FILTER, which writes its own
// command line to the file named in SORVEK_KIND_UITVOER (and its process
// name, as ps shows it, to that name + ".naam").
#pragma once

#include <string>
#include <vector>

namespace kindproces {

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
