// Writes the text of a new UUID into a character buffer.
#pragma once

#include <cstddef>

class UUIDGenerator {
public:
    // Writes at most grootte characters of the UUID text; adds no NUL.
    virtual void maakUUID(char* buffer, size_t grootte) = 0;
    virtual ~UUIDGenerator() = default;
};
