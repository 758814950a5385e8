// Files that hold secrets are readable by their owner only from the moment
// they exist: an empty file is created with the permissions 0600 before
// SQLite (which would create it 0644) opens it; SQLite gives its journal
// and WAL files the mode of the database file.
#pragma once

#include <string>

namespace PrivaatBestand {

enum class Aanmaak { gemaakt, bestond, mislukt };

// Creates the empty file pad with the permissions 0600 (never replacing an
// existing one). On failure the system's reason is in `reden`. With
// `openFd`, the file stays open for writing and its descriptor is given
// there (the caller closes it), so nothing can take its place in between.
Aanmaak maakLeeg(const std::string& pad, std::string* reden = nullptr, int* openFd = nullptr);
// The same for the name pad in the folder open as mapFd (AT_FDCWD: the
// working folder).
Aanmaak maakLeeg(int mapFd, const std::string& pad, std::string* reden = nullptr,
                 int* openFd = nullptr);

// Flushes the folder of pad to disk, so that a file just renamed to pad
// keeps that name after a crash or a power cut.
void bewaarMap(const std::string& pad);

}  // namespace PrivaatBestand
