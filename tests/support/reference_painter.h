// The plain way to paint a frame, which the game's batches must match: each
// quad by its own OpenGL calls, translated to its bottom-left corner and
// turned about it, where the batches send corners worked out beforehand.
#pragma once

#include <cstddef>
#include <cstdint>

// Clears the back buffer and paints the described frame (render/present.h)
// quad by quad.
void paintQuadByQuad();

// The two ways reach the same corners by arithmetic rounded in another
// order, so a texel centre meant to land on a pixel centre may land a hair
// beside it, and linear filtering then mixes in a trace of its neighbour:
// one level of one channel, on a few pixels along sharp edges inside a
// picture. A quad one pixel off changes its edges and every sharp edge
// inside it by many levels.
const int paintLevelsApart = 1;
// At most this share of the window's pixels may differ at all, each by at
// most paintLevelsApart in each channel. On Mesa's software rasteriser the
// game's screens differ on at most 36 of 480000 pixels (under 0.01 %).
const double paintShareApart = 0.001;

struct PaintDifference {
    size_t pixelsApart; // in any channel
    int mostLevels;     // the largest difference of one channel
};
// Two paintings as RGBA bytes, `pixels` pixels each.
PaintDifference paintDifference(const uint8_t* a, const uint8_t* b, size_t pixels);
bool paintedAlike(const PaintDifference& difference, size_t pixels);
