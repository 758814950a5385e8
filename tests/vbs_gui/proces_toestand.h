// What the tests read of a client's processes in /proc and from the files
// their clients write.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace vbstest {

// Whether the process ended (gone, or a zombie its parent has not reaped).
inline bool isGeeindigd(pid_t id) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string regel;
    if (!std::getline(stat, regel)) return true;
    const size_t haak = regel.rfind(')');
    return haak != std::string::npos && regel.compare(haak + 2, 1, "Z") == 0;
}

// The process number a client wrote into pad; 0 while it has written none.
inline pid_t leesProces(const std::string& pad) {
    std::ifstream bestand(pad);
    long id = 0;
    return bestand >> id ? static_cast<pid_t>(id) : 0;
}

}  // namespace vbstest
