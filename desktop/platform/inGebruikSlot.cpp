#include "desktop/platform/inGebruikSlot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace {

// The byte locked: the first after the range SQLite locks in every
// database file; the writer's lock takes the next one.
const off_t slotPositie = 0x40000200;
const off_t schrijverPositie = slotPositie + 1;

// Every descriptor an object of this process has open, with its file: a
// question about such a file goes through it (see the header).
struct Geopend {
    dev_t apparaat;
    ino_t inode;
    int fd;
    bool genomen;  // it holds the lock
};
std::mutex geopendSlot;
std::vector<Geopend>& geopend() {
    static std::vector<Geopend> lijst;
    return lijst;
}

struct flock slotBeschrijving(short soort, off_t positie = slotPositie) {
    struct flock slot = {};
    slot.l_type = soort;
    slot.l_whence = SEEK_SET;
    slot.l_start = positie;
    slot.l_len = 1;
    slot.l_pid = 0;  // as open file description locks want it
    return slot;
}

// Whether a lock other than those of fd's own open file description keeps
// a lock for writing off the byte.
InGebruikSlot::Stand vraag(int fd, off_t positie = slotPositie) {
    struct flock slot = slotBeschrijving(F_WRLCK, positie);
    if (fcntl(fd, F_OFD_GETLK, &slot) != 0) return InGebruikSlot::Stand::ontoetsbaar;
    return slot.l_type == F_UNLCK ? InGebruikSlot::Stand::vrij : InGebruikSlot::Stand::gehouden;
}

}  // namespace

InGebruikSlot::~InGebruikSlot() { laatLos(); }

bool InGebruikSlot::neem(const std::string& pad, bool schrijvend) {
    laatLos();
    fd = ::open(pad.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    if (schrijvend) {
        struct flock slot = slotBeschrijving(F_RDLCK);
        genomen = fcntl(fd, F_OFD_SETLK, &slot) == 0;
    }
    struct stat info;
    if (fstat(fd, &info) == 0) {
        const std::lock_guard<std::mutex> vast(geopendSlot);
        geopend().push_back({info.st_dev, info.st_ino, fd, genomen});
    }
    return genomen;
}

void InGebruikSlot::laatLos() {
    if (fd < 0) return;
    {
        const std::lock_guard<std::mutex> vast(geopendSlot);
        auto& lijst = geopend();
        lijst.erase(std::remove_if(lijst.begin(), lijst.end(),
                                   [this](const Geopend& item) { return item.fd == fd; }),
                    lijst.end());
    }
    ::close(fd);  // the lock goes with its open file description
    fd = -1;
    genomen = false;
}

InGebruikSlot::Stand InGebruikSlot::geefAndereHouders() const {
    return fd >= 0 ? vraag(fd) : Stand::ontoetsbaar;
}

bool InGebruikSlot::neemSchrijverSlot() {
    if (fd < 0) return false;
    struct flock slot = slotBeschrijving(F_RDLCK, schrijverPositie);
    return fcntl(fd, F_OFD_SETLK, &slot) == 0;
}

void InGebruikSlot::laatSchrijverSlotLos() {
    if (fd < 0) return;
    struct flock slot = slotBeschrijving(F_UNLCK, schrijverPositie);
    fcntl(fd, F_OFD_SETLK, &slot);
}

InGebruikSlot::Stand InGebruikSlot::geefAndereSchrijvers() const {
    return fd >= 0 ? vraag(fd, schrijverPositie) : Stand::ontoetsbaar;
}

InGebruikSlot::Stand InGebruikSlot::geefStand(const std::string& pad) {
    struct stat info;
    if (stat(pad.c_str(), &info) != 0) return Stand::ontoetsbaar;
    {
        // Another connection of this process that writes the file holds
        // the lock itself; else the descriptor open here asks for the others.
        const std::lock_guard<std::mutex> vast(geopendSlot);
        int hier = -1;
        for (const Geopend& item : geopend()) {
            if (item.apparaat != info.st_dev || item.inode != info.st_ino) continue;
            if (item.genomen) return Stand::gehouden;
            hier = item.fd;
        }
        if (hier >= 0) return vraag(hier);
    }
    const int eigen = ::open(pad.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (eigen < 0) return Stand::ontoetsbaar;
    const Stand stand = vraag(eigen);
    ::close(eigen);
    return stand;
}

InGebruikSlot::Naam InGebruikSlot::vergelijkPad(const std::string& pad) const {
    struct stat open;
    if (fd < 0 || fstat(fd, &open) != 0) return Naam::onbekend;
    struct stat nu;
    if (stat(pad.c_str(), &nu) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Naam::weg : Naam::onbekend;
    return nu.st_dev == open.st_dev && nu.st_ino == open.st_ino ? Naam::zelfde : Naam::ander;
}

std::vector<InGebruikSlot::GeopendBestand> InGebruikSlot::geefGeopend() {
    std::vector<GeopendBestand> uit;
    const std::lock_guard<std::mutex> vast(geopendSlot);
    for (const Geopend& item : geopend()) {
        // The link of an open descriptor names its file without opening it.
        const std::string link = "/proc/self/fd/" + std::to_string(item.fd);
        char naam[4096];
        const ssize_t n = ::readlink(link.c_str(), naam, sizeof naam);
        uit.push_back({item.apparaat, item.inode,
                       n > 0 && static_cast<size_t>(n) < sizeof naam
                           ? std::string(naam, static_cast<size_t>(n))
                           : std::string()});
    }
    return uit;
}
