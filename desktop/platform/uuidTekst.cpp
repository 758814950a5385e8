/*
 * Has libuuid generate a UUID and format it.
 */
#include "desktop/platform/uuidTekst.h"

#include <uuid/uuid.h>

namespace SorvekPlatform {

std::string maakUUIDTekst() {
    uuid_t uuid;
    uuid_generate(uuid);
    // 36 characters plus the NUL that uuid_unparse_lower writes.
    char tekst[37];
    uuid_unparse_lower(uuid, tekst);
    return std::string(tekst, 36);
}

}  // namespace SorvekPlatform
