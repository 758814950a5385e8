// The flag pictures of the language choice, compiled into the program.
#pragma once

#include <cstddef>

struct VlagAfbeelding {
    const unsigned char* data;  // PNG file contents
    std::size_t grootte;
};

// In image-list order: Dutch, German, English, French, Spanish, Portuguese,
// Hebrew, Italian, Swedish, Japanese, Chinese (China mainland),
// Chinese (Taiwan), Korean, Russian.
constexpr int aantalVlaggen = 14;
extern const VlagAfbeelding vlagAfbeeldingen[aantalVlaggen];
