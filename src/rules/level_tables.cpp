#include "rules/level_tables.h"

// Bands of rising top value. Each band's scramble counts come from one base
// sequence: band 1 takes it whole, band 2 adds 10, bands 3 to 8 take its last
// 15 entries and band 9 entries 6 to 15. The top value never falls from one
// level to the next, so a board's values stay in range as the level rises.
//
// Base: 3, 5, 8, 10, 12, 15, 17, 20, 22, 25, 28, 30, 32, 35, 38, 40, 45, 50, 55, 60

// clang-format off
const int32_t levelTopValue[levelTableSize] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 0..19
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 20..39
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,                // 40..54
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,                // 55..69
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,                // 70..84
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,                // 85..99
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,                // 100..114
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,                // 115..129
    9, 9, 9, 9, 9, 9, 9, 9, 9, 9,                               // 130..139
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         // 140..151
};

#define KALMORA_LAST15 15, 17, 20, 22, 25, 28, 30, 32, 35, 38, 40, 45, 50, 55, 60

const int32_t levelScrambleCount[levelTableSize] = {
    3,  5,  8,  10, 12, 15, 17, 20, 22, 25, 28, 30, 32, 35, 38, 40, 45, 50, 55, 60, // base
    13, 15, 18, 20, 22, 25, 27, 30, 32, 35, 38, 40, 42, 45, 48, 50, 55, 60, 65, 70, // base + 10
    KALMORA_LAST15,
    KALMORA_LAST15,
    KALMORA_LAST15,
    KALMORA_LAST15,
    KALMORA_LAST15,
    KALMORA_LAST15,
    15, 17, 20, 22, 25, 28, 30, 32, 35, 38, // entries 6..15
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
};

#undef KALMORA_LAST15
// clang-format on
