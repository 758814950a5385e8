// Writes one output file readable by the user only (0600), all or nothing:
// the bytes go to a private temporary file beside the target, which takes
// the target's name only when every write, the flush to disk and the close
// succeeded. A failure, or an object destroyed before voltooi, removes the
// temporary file and leaves an existing target untouched; a temporary file
// left by a killed process is removed at the next start
// (AchtergeblevenKopieen). Every output passes the one check of
// eigenDatabase.h before anything is made: it never replaces a database
// that this program or another copy of it has open, nor its own input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace AchtergeblevenKopieen {
class OnvoltooideKopie;
}

class PrivaatBestandSchrijver {
public:
    // The temporary file is listed while it exists (see above). invoerPad
    // names the file the output is made from, if any: it is never replaced.
    explicit PrivaatBestandSchrijver(const std::string& doelPad,
                                     const std::string& invoerPad = std::string());
    ~PrivaatBestandSchrijver();
    PrivaatBestandSchrijver(const PrivaatBestandSchrijver&) = delete;
    PrivaatBestandSchrijver& operator=(const PrivaatBestandSchrijver&) = delete;

    // Creates the temporary file. False when the folder does not allow it,
    // or when the target may not be replaced (geefFout then holds the
    // message of eigenDatabase.h).
    bool open();
    // Appends bytes; false (and the object unusable) on any write error.
    bool schrijf(const void* data, size_t aantal);
    // Writes bytes at a position of their own (the file grows to hold them),
    // leaving the position of schrijf where it was; false as schrijf.
    bool schrijfOp(uint64_t positie, const void* data, size_t aantal);
    // How the finished file takes the target's name.
    enum class Plaatsing {
        vervangt,     // an existing target is replaced
        alleenNieuw,  // an existing target stays, and the output fails ("File exists")
    };
    // Flushes to disk, closes and renames onto the target; every step checked.
    bool voltooi(Plaatsing plaatsing = Plaatsing::vervangt);
    // Drops the temporary file.
    void verwerp();

    const std::string& geefDoelPad() const { return doelPad; }
    // The system error text of the last failure, or the refusal's message
    // (UTF-8; empty when none).
    const std::string& geefFout() const { return fout; }

private:
    void noteerFout();

    std::string doelPad;
    std::string invoerPad;
    std::string tijdelijkPad;
    std::string fout;
    int fd = -1;
    // The listing of the temporary file while it exists.
    std::unique_ptr<AchtergeblevenKopieen::OnvoltooideKopie> vermelding;
};
