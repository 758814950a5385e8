// System locales for language tests: the machine may have none but C, so
// the ones a test needs are compiled once into a private folder that
// glibc is pointed at (LOCPATH).
#pragma once

#include <string>

namespace lokaliteiten {

// Whether the locale (sv_SE, en_GB or fi_FI) can be used; all three are
// compiled into the private folder on the first call. False when the
// system cannot compile it (no locale sources).
bool zorgVoor(const std::string& naam);

// The folder next to the test program where the build puts the catalogues.
std::string catalogusMap();

}  // namespace lokaliteiten
