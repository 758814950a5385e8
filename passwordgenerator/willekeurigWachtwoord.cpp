// Random passwords: every character a symbol of the chosen classes.
#include "passwordgenerator/wachtwoordGenerator.h"
#include "passwordgenerator/generatorIntern.h"

namespace WachtwoordGenerator {

// Checks the range before the random source, and the source before the first draw, so that the
// calls below cannot throw for want of a seed. A range of 8 to 12 draws from 5 values, 0 to 4,
// which added to 8 gives both ends a chance.
int maakWillekeurigWachtwoord(char* buffer, std::int32_t min, std::int32_t max, int klassen) {
    if (min > 255 || max > 255 || min < 1 || max < 1 || max < min) return -1;
    if (!intern::bronIsKlaar()) return -1;
    const std::int32_t lengte =
        min + static_cast<std::int32_t>(geefWillekeurigGetal(static_cast<std::uint32_t>(max - min + 1)));
    for (std::int32_t i = 0; i < lengte; ++i) buffer[i] = intern::kiesGewogenSymbool(klassen);
    buffer[lengte] = '\0';
    return lengte;
}

}  // namespace WachtwoordGenerator
