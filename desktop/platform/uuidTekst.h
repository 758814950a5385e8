// Text of a new random UUID.
#pragma once

#include <string>

namespace SorvekPlatform {

// 36 characters: lower-case hexadecimal digits in groups of 8, 4, 4, 4 and
// 12 joined by "-".
std::string maakUUIDTekst();

}  // namespace SorvekPlatform
