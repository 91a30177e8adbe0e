// Three-digit counters drawn from the digit sheet (digit n is frame n).
#pragma once

#include <string>

#include "render/sprite.h"

// The digit sheet. The asset catalogue loads it into this slot; it lives
// here so that drawing a counter needs nothing from the application.
extern Sprite digitSprite;

// The counter's text: "0000".."0999" for 0..999, four characters of which
// the last three are the digits. 1000 and above give "", negatives "000" and
// the signed number. drawCounter draws counterDigits rather than this text,
// since those stay on the digit sheet for any value.
void formatCounter(int value, std::string& text);

// The three digits drawCounter shows: below 0 reads 000, above 999 reads 999,
// so no frame outside the digit sheet is ever drawn.
void counterDigits(int value, int digits[3]);

// Draws the counter with its hundreds digit's top-left corner at (x, y).
void drawCounter(int value, float x, float y);

// Plain decimal text, no padding. Part of the rendering kit's interface
// though no screen calls it: every number on screen is a counter.
std::string numberToText(int value);
