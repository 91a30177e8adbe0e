// Three-digit counters drawn from the digit sheet (digit n is frame n).
#pragma once

#include "render/sprite.h"

// The digit sheet. The asset catalogue loads it into this slot; it lives
// here so that drawing a counter needs nothing from the application.
extern Sprite digitSprite;

// The three digits drawCounter shows: below 0 reads 000, above 999 reads 999,
// so no frame outside the digit sheet is ever drawn.
void counterDigits(int value, int digits[3]);

// Draws the counter with its hundreds digit's top-left corner at (x, y).
void drawCounter(int value, float x, float y);
