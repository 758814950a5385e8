// UUID texts from the operating system: 36 characters, lower-case
// hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by "-".
#pragma once

#include "desktop/support/uuidGenerator.h"

class DesktopUUIDGenerator : public UUIDGenerator {
public:
    void maakUUID(char* buffer, size_t grootte) override;
};
