// Per level: the top value of its cells and the number of scramble presses
// that deal its board, which is also the player's move budget.
#pragma once

#include <cstdint>

const int levelCount = 140;     // playable levels 0..139; 140 means won
const int levelTableSize = 152; // 140..151 are zeros

extern const int32_t levelTopValue[levelTableSize];
extern const int32_t levelScrambleCount[levelTableSize];
