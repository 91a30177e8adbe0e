// A frame as the list of quads a screen described for it. Screens describe
// a whole frame every tick; comparing it with the frame on the window tells
// whether the window needs painting at all. Pure records, no OpenGL.
#pragma once

#include <cstdint>

// One quad, with everything that decides its pixels. Every field is four
// bytes, so two records are equal exactly when their bytes are.
struct SpriteDraw {
    uint32_t texture;
    float texLeft;
    float texRight;
    float texTop;
    float texBottom;
    float x; // window pixels, y growing downward
    float y;
    float width;
    float height;
    float angle;
    float red; // the colour modulating the texture, each within 0..1
    float green;
    float blue;
    float alpha;
    uint32_t blend; // 1: mixed over what lies beneath by its alpha
};

// Far more quads than the fullest frame has (a full board with its cursor,
// counters and a dialog is under 200); quads beyond it are dropped.
const int frameListCapacity = 512;

struct FrameList {
    int count;
    SpriteDraw draws[frameListCapacity];
};

inline void clearFrameList(FrameList& list) {
    list.count = 0;
}

inline void appendDraw(FrameList& list, const SpriteDraw& draw) {
    if (list.count < frameListCapacity)
        list.draws[list.count++] = draw;
}

bool sameFrame(const FrameList& a, const FrameList& b);
void copyFrame(FrameList& to, const FrameList& from);

// Quads that can go to OpenGL in one batch: one texture, one colour, one
// blend state, and no turn (a turned quad is drawn by itself).
bool sameBatch(const SpriteDraw& a, const SpriteDraw& b);

// OpenGL clamps colours to 0..1; the record does the same, so a fade that
// has gone past full strength stops changing the frame.
float clampColour(float value);

// The window is repainted at least this often, whatever it may have lost.
const uint32_t safetyRepaintMs = 500;

// Whether a tick must paint and swap: the frame differs from the one shown,
// the window lost what it showed, or the last paint is old enough.
bool presentDue(const FrameList& described, const FrameList& shown, bool windowInvalid,
                uint32_t msSinceShown);
