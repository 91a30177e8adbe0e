// The display list: the quads a screen described for one displayed frame.
// Screens describe a whole frame every tick; comparing its list with the
// list on the window tells whether the window needs painting at all. Pure
// records, no OpenGL.
#pragma once

#include <cstdint>

#include "render/letterbox.h"

// How the quads after it are drawn: the colour that modulates their
// textures, each part within 0..1, and whether they blend.
struct DrawStyle {
    float red;
    float green;
    float blue;
    float alpha;
    uint32_t blend; // 1: mixed over what lies beneath by its alpha
};

// One quad, with everything that decides its pixels. Every field is four
// bytes: two records are equal exactly when their bytes are.
struct SpriteDraw {
    float texLeft;
    float texRight;
    float texTop;
    float texBottom;
    uint32_t texture;
    float x; // window pixels, y growing downward
    float y;
    float width;
    float height;
    float angle;
    uint32_t style; // index into the frame's styles
};

// Far more than the fullest frame has (a full board with its cursor,
// counters and a dialog is under 200 quads in at most two styles); what
// comes beyond is dropped.
const int displayListCapacity = 512;
const int displayStyleCapacity = 16;

struct DisplayList {
    int count;
    int styleCount; // at least 1; the last is the one in force
    DrawStyle styles[displayStyleCapacity];
    SpriteDraw draws[displayListCapacity];
};

// Empty, blending on, colour opaque white.
void clearDisplayList(DisplayList& list);
// OpenGL clamps colours to 0..1; so does the style, so a fade that has gone
// past full strength stops changing the frame.
void setStyleColour(DisplayList& list, float red, float green, float blue, float alpha);
inline const DrawStyle& styleInForce(const DisplayList& list) {
    return list.styles[list.styleCount - 1];
}

bool sameDisplayList(const DisplayList& a, const DisplayList& b);
void copyDisplayList(DisplayList& to, const DisplayList& from);

// Quads that can go to OpenGL in one batch: one texture, one style.
inline bool sameBatch(const SpriteDraw& a, const SpriteDraw& b) {
    return a.texture == b.texture && a.style == b.style;
}

// Where two frames paint different pixels, in window pixels of the game's
// width by height: the place of every quad, old and new, whose place in
// the list holds something else (another quad, another colour, or
// nothing), with places that overlap joined into one part. Changes that lie
// apart stay apart (the cursor's five cells are five parts, not the square
// around them); past the capacity, the parts so far become the one
// rectangle around them. A turned quad changes the whole frame.
const int changedPartsCapacity = 8;
struct ChangedParts {
    int count; // 0 when the frames paint the same pixels
    PixelRect parts[changedPartsCapacity];
    PixelRect bounds; // around every part
};
ChangedParts changedParts(const DisplayList& shown, const DisplayList& described, int width,
                          int height);
