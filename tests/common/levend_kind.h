// A live process of this very program (a forked child that waits), until
// the object goes or stop() kills it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class LevendKind {
public:
    LevendKind() : pid(fork()) {
        if (pid == 0) {
            pause();
            _exit(0);
        }
    }
    ~LevendKind() { stop(); }
    LevendKind(const LevendKind&) = delete;
    LevendKind& operator=(const LevendKind&) = delete;
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    pid_t pid;
};
