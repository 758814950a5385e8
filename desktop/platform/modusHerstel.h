// The permission bits of a file that an outside program may write anew, kept
// so that they come back also when this process is killed before it gives
// them back itself.
//
// A version-control client writes the database file it replaces with the
// process's umask, as a rule readable by everyone, while the program keeps
// the file 0600. The process gives the file its mode back once the client
// has ended; a kill in between would leave it readable by everyone for good
// (every later operation keeps the mode it finds). So before the client
// runs, the file's path, device and mode are written into a small record in
// the user's state folder ($XDG_STATE_HOME/Velmora/Sorvek/modi, one 0600
// file per record, named "<process id>-<suffix>", written under a hidden
// name and renamed when complete). The process holds a lock (flock) on its
// record until the mode is back and the record removed; the kernel releases
// it when the process ends, however it ends. At the next start, and before a
// database is opened, `herstelAchtergelaten` applies the records that no
// process holds.
//
// The record is a safety net: when it cannot be written (a full disk, a
// state folder that is a link, not the user's own or open to others) the
// operation goes on unrecorded, said once.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ModusHerstel {

// The mode of the file pad, recorded while the object lives.
class Vastlegging {
public:
    // Reads the file's mode and records it; a file that does not exist is
    // not recorded (a file the outside program makes is left as it made it).
    explicit Vastlegging(const std::string& pad);
    // Removes the record, then releases it.
    ~Vastlegging();
    Vastlegging(const Vastlegging&) = delete;
    Vastlegging& operator=(const Vastlegging&) = delete;

    // Gives the file the mode it had when the object was made, when it has
    // another one now. False with errno set when the change failed.
    bool herstel() const;
    // Whether the record was written (false also for a file that did not
    // exist).
    bool isVermeld() const { return fd >= 0; }

private:
    std::string pad, vermelding;
    bool bekend = false;
    mode_t modus = 0;
    int fd = -1;  // holds the record's lock
};

// The folder of the records.
std::string lijstMap();

// Applies the records that no process holds (their process was ended before
// it gave the mode back) and removes them: a recorded file gets its mode
// back only when it is a regular file of this user on the recorded device,
// reached without following a link in its last part. Each change is logged;
// gives the paths whose mode was changed.
std::vector<std::string> herstelAchtergelaten();

}  // namespace ModusHerstel
