/*
 * Draws random name suffixes and recognises them later by length and characters alone.
 */
#include "desktop/platform/achtervoegsel.h"

#include <random>

namespace Achtervoegsel {

namespace {

// Must accept every character of tekens, or is() refuses what maak() made.
bool isTeken(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string maak() {
    static const char tekens[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device bron;
    // Bounds are inclusive: 63 bytes with the closing NUL, minus 2, gives 61, the index of '9'.
    std::uniform_int_distribution<size_t> keuze(0, sizeof tekens - 2);
    std::string uit;
    for (size_t i = 0; i < lengte; ++i) uit += tekens[keuze(bron)];
    return uit;
}

bool is(const std::string& tekst) {
    if (tekst.size() != lengte) return false;
    for (const char c : tekst)
        if (!isTeken(c)) return false;
    return true;
}

}  // namespace Achtervoegsel
