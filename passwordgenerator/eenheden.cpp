// Unit rules and random-unit tables of FIPS PUB 181.
#include "passwordgenerator/eenheden.h"

namespace WachtwoordGenerator {

const Eenheid eenheden[aantalEenheden] = {
    {"a", klinker},
    {"b", 0},
    {"c", 0},
    {"d", 0},
    {"e", klinker | geenEindSplitsing},
    {"f", 0},
    {"g", 0},
    {"h", 0},
    {"i", klinker},
    {"j", 0},
    {"k", 0},
    {"l", 0},
    {"m", 0},
    {"n", 0},
    {"o", klinker},
    {"p", 0},
    {"r", 0},
    {"s", 0},
    {"t", 0},
    {"u", klinker},
    {"v", 0},
    {"w", 0},
    {"x", nietBijBegin},
    {"y", klinker | wisselKlinker},
    {"z", 0},
    {"ch", 0},
    {"gh", 0},
    {"ph", 0},
    {"rh", 0},
    {"sh", 0},
    {"th", 0},
    {"wh", 0},
    {"qu", 0},
    {"ck", nietBijBegin},
};

// The any-unit table: each unit index as often as the standard's frequency
// table says (a 10, b 8, c 12, ...), ascending.
const std::uint16_t willekeurigeEenheden[aantalWillekeurigeEenheden] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // a
    1, 1, 1, 1, 1, 1, 1, 1,  // b
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // c
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // d
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // e
    5, 5, 5, 5, 5, 5, 5, 5,  // f
    6, 6, 6, 6, 6, 6, 6, 6,  // g
    7, 7, 7, 7, 7, 7,  // h
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // i
    9, 9, 9, 9, 9, 9, 9, 9,  // j
    10, 10, 10, 10, 10, 10, 10, 10,  // k
    11, 11, 11, 11, 11, 11,  // l
    12, 12, 12, 12, 12, 12,  // m
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // n
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14,  // o
    15, 15, 15, 15, 15, 15,  // p
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16,  // r
    17, 17, 17, 17, 17, 17, 17, 17,  // s
    18, 18, 18, 18, 18, 18, 18, 18, 18, 18,  // t
    19, 19, 19, 19, 19, 19,  // u
    20, 20, 20, 20, 20, 20, 20, 20,  // v
    21, 21, 21, 21, 21, 21, 21, 21,  // w
    22,  // x
    23, 23, 23, 23, 23, 23, 23, 23,  // y
    24,  // z
    25,  // ch
    26,  // gh
    27,  // ph
    28,  // rh
    29, 29,  // sh
    30,  // th
    31,  // wh
    32,  // qu
    33,  // ck
};

const std::uint16_t willekeurigeKlinkers[aantalWillekeurigeKlinkers] = {
    0, 0, 4, 4, 4, 8, 8, 14, 14, 19, 19, 23};  // a a e e e i i o o u u y

}  // namespace WachtwoordGenerator
