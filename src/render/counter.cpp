/*
 * Splits a value into three digits and draws them by stepping one shared sprite rightwards.
 */
#include "render/counter.h"

#include <algorithm>

#include "render/sprite.h"

Sprite digitSprite;

namespace {
const float digitWidth = 32.0f;
}

void counterDigits(int value, int digits[3]) {
    const int shown = std::clamp(value, 0, 999);
    digits[0] = shown / 100;
    // For 472, 47 % 10 leaves 7.
    digits[1] = shown / 10 % 10;
    digits[2] = shown % 10;
}

void drawCounter(int value, float x, float y) {
    int digits[3];
    counterDigits(value, digits);
    // Set anew on each call, since the loop leaves x 96 further right.
    digitSprite.x = x;
    digitSprite.y = y;
    for (int digit : digits) {
        drawFrame(digitSprite, digit);
        digitSprite.x += digitWidth;
    }
}
