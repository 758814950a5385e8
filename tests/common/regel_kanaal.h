// One line at a time over a socket between a test and a copy of the test
// program it started: the steps the copy is told to take, and its answers.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <string>

namespace regelkanaal {

// Writes the line and its line end (as far as the other side reads).
inline void schrijfRegel(int naar, const std::string& regel) {
    const std::string tekst = regel + "\n";
    for (size_t klaar = 0; klaar < tekst.size();) {
        const ssize_t n = write(naar, tekst.data() + klaar, tekst.size() - klaar);
        if (n <= 0) return;
        klaar += static_cast<size_t>(n);
    }
}

// The next line (what came after it stays in buffer); empty when none came
// within wachtMs (-1: no limit) or the other side is gone.
inline std::string leesRegel(int van, std::string& buffer, int wachtMs) {
    for (;;) {
        const std::string::size_type einde = buffer.find('\n');
        if (einde != std::string::npos) {
            std::string regel = buffer.substr(0, einde);
            buffer.erase(0, einde + 1);
            return regel;
        }
        pollfd wacht{van, POLLIN, 0};
        if (poll(&wacht, 1, wachtMs) != 1) return std::string();
        char blok[4096];
        const ssize_t n = read(van, blok, sizeof blok);
        if (n <= 0) return std::string();
        buffer.append(blok, static_cast<size_t>(n));
    }
}

}  // namespace regelkanaal
