#include "render/counter.h"

#include <cstdio>

#include "render/sprite.h"

Sprite digitSprite;

namespace {
const float digitWidth = 32.0f;
}

// Short texts stay inside the string's own buffer, so formatting into the
// same text again allocates nothing.
void formatCounter(int value, std::string& text) {
    char decimal[16];
    std::snprintf(decimal, sizeof decimal, "%d", value);
    if (value < 10)
        text.assign("000");
    else if (value < 100)
        text.assign("00");
    else if (value < 1000)
        text.assign("0");
    else {
        text.clear();
        return;
    }
    text.append(decimal);
}

void counterDigits(int value, int digits[3]) {
    const int shown = value < 0 ? 0 : (value > 999 ? 999 : value);
    digits[0] = shown / 100;
    digits[1] = shown / 10 % 10;
    digits[2] = shown % 10;
}

void drawCounter(int value, float x, float y) {
    int digits[3];
    counterDigits(value, digits);
    digitSprite.x = x;
    digitSprite.y = y;
    for (int digit : digits) {
        drawFrame(digitSprite, digit);
        digitSprite.x += digitWidth;
    }
}

std::string numberToText(int value) {
    return std::to_string(value);
}
