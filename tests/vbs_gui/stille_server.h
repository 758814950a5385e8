// A version-control server that accepts a connection and never answers, for
// the tests that wait for a client (git://, svn:// through the working
// copy's wc.db).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "vbs_omgeving.h"

namespace vbstest {

// A TCP server on a free loopback port that accepts every connection, reads
// what comes and never answers; it writes "open" and "closed" lines for its
// connections to its log.
const char* const stilleServer = R"(
import select, socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(16)
log = open(sys.argv[1], "a", buffering=1)
print(server.getsockname()[1], flush=True)
verbindingen = []
while True:
    klaar, _, _ = select.select([server] + verbindingen, [], [])
    for s in klaar:
        if s is server:
            verbindingen.append(server.accept()[0])
            log.write("open\n")
            continue
        try:
            gelezen = s.recv(4096)
        except OSError:
            gelezen = b""
        if not gelezen:
            verbindingen.remove(s)
            s.close()
            log.write("closed\n")
)";

class StilleServer {
public:
    explicit StilleServer(const std::string& map)
        : script(map + "/stil.py"), log(map + "/stil.log") {
        schrijf(script, stilleServer);
        schrijf(log, "");
        int uit[2];
        if (::pipe(uit) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(uit[1], 1);
            ::close(uit[0]);
            ::close(uit[1]);
            ::execlp("python3", "python3", script.c_str(), log.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(uit[1]);
        FILE* lezer = ::fdopen(uit[0], "r");
        if (lezer && std::fscanf(lezer, "%d", &poort) != 1) poort = 0;
        if (lezer) std::fclose(lezer);
    }
    ~StilleServer() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // How many connections were opened, and closed by the client.
    int tel(const std::string& soort) const {
        std::ifstream bestand(log);
        int n = 0;
        for (std::string regel; std::getline(bestand, regel);) n += regel == soort;
        return n;
    }

    std::string script, log;
    pid_t pid = -1;
    int poort = 0;
};

}  // namespace vbstest
