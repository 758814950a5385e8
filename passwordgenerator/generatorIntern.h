// Links between the generator's own source files; not for other modules.
#pragma once

namespace WachtwoordGenerator {
namespace intern {

// Makes sure the random source has a key and a state, seeding it from the
// system generator when it has none yet. False when that is impossible.
bool bronIsKlaar();

// One symbol of the given classes by the weighted choice (the source must
// be ready).
char kiesGewogenSymbool(int klassen);

// Forgets the units that a syllable handed on to the next one.
void wisBewaardeEenheden();

}  // namespace intern
}  // namespace WachtwoordGenerator
