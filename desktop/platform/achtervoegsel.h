// The random six-character suffix of the names this program gives its
// temporary files and records ("<process id>-<suffix>", ".sorvek-<suffix>"),
// as mkstemp and mkdtemp make them: letters and digits only.
#pragma once

#include <cstddef>
#include <string>

namespace Achtervoegsel {

constexpr size_t lengte = 6;

// A new suffix from the system's random source.
std::string maak();
// Whether tekst is such a suffix.
bool is(const std::string& tekst);

}  // namespace Achtervoegsel
