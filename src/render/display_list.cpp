/*
 * Works out which pixels differ between two recorded frames, so that only those need painting. A
 * list must be cleared before setStyleColour, which starts from the style in force. changedParts
 * pairs the quads of two lists by position, turns each differing pair into pixel rectangles with
 * pixelsCovered and hands them to takeIn, which keeps the parts free of overlap.
 */
#include "render/display_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
float clampColour(float value) {
    // Written as a negation so that NaN also becomes 0. Negative zero becomes plain 0 too, which
    // matters because styles are compared by their bytes.
    if (!(value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

size_t drawBytes(int count) {
    return sizeof(SpriteDraw) * static_cast<size_t>(count);
}
size_t styleBytes(int count) {
    return sizeof(DrawStyle) * static_cast<size_t>(count);
}

// The whole pixels a quad covers within the frame; a turned quad is taken
// to cover the whole frame.
PixelRect pixelsCovered(const SpriteDraw& draw, int width, int height) {
    if (draw.angle != 0.0f)
        return {0, 0, width, height};
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A mirrored quad has a negative width or height.
    const int left =
        static_cast<int>(std::floor(std::max(std::min(draw.x, draw.x + draw.width), 0.0f)));
    const int top =
        static_cast<int>(std::floor(std::max(std::min(draw.y, draw.y + draw.height), 0.0f)));
    // Left and top round down, right and bottom round up, so a partly covered pixel counts: x 10.5
    // with width -4 spans 6.5 to 10.5 and gives left 6, right 11.
    const int right =
        static_cast<int>(std::ceil(std::min(std::max(draw.x, draw.x + draw.width), w)));
    const int bottom =
        static_cast<int>(std::ceil(std::min(std::max(draw.y, draw.y + draw.height), h)));
    // A quad wholly outside the frame has no extent left after the clamping; takeIn ignores the
    // empty rectangle.
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

PixelRect around(const PixelRect& a, const PixelRect& b) {
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    const PixelRect common = intersection(a, b);
    return common.width > 0 && common.height > 0;
}

void takeIn(ChangedParts& changed, PixelRect place) {
    if (place.width <= 0 || place.height <= 0)
        return;
    changed.bounds = changed.count == 0 ? place : around(changed.bounds, place);
    // A part joined with the place may reach parts it did not before.
    for (int i = 0; i < changed.count;) {
        if (overlap(changed.parts[i], place)) {
            place = around(place, changed.parts[i]);
            // The last part fills the gap. With parts spanning 0 to 10 and 20 to 30, a place from
            // 5 to 25 first grows to 0 to 25, then meets the second part and becomes 0 to 30.
            changed.parts[i] = changed.parts[--changed.count];
            i = 0;
        } else {
            ++i;
        }
    }
    // The bounds already take in the new place, so it needs no entry of its own.
    if (changed.count == changedPartsCapacity) {
        changed.parts[0] = changed.bounds;
        changed.count = 1;
        return;
    }
    changed.parts[changed.count++] = place;
}

bool sameQuad(const DisplayList& a, const SpriteDraw& qa, const DisplayList& b,
              const SpriteDraw& qb) {
    // Leaves out the style index, which must stay the last field, and compares the styles
    // themselves: one colour may have different indexes in two lists.
    return std::memcmp(&qa, &qb, sizeof qa - sizeof qa.style) == 0 &&
           std::memcmp(&a.styles[qa.style], &b.styles[qb.style], sizeof(DrawStyle)) == 0;
}
} // namespace

void clearDisplayList(DisplayList& list) {
    list.count = 0;
    list.styleCount = 1;
    list.styles[0] = {1.0f, 1.0f, 1.0f, 1.0f, 1};
}

void setStyleColour(DisplayList& list, float red, float green, float blue, float alpha) {
    DrawStyle style = styleInForce(list);
    style.red = clampColour(red);
    style.green = clampColour(green);
    style.blue = clampColour(blue);
    style.alpha = clampColour(alpha);
    if (std::memcmp(&style, &styleInForce(list), sizeof style) == 0)
        return;
    // A style no quad uses yet is changed in place; the quads drawn in the
    // one in force keep it.
    if (list.count > 0 &&
        list.draws[list.count - 1].style == static_cast<uint32_t>(list.styleCount - 1)) {
        // With the table full the new colour is dropped and the style in force stays.
        if (list.styleCount == displayStyleCapacity)
            return;
        ++list.styleCount;
    }
    list.styles[list.styleCount - 1] = style;
}

// Stricter than sameQuad: style indexes count here, and so do styles that no quad uses.
bool sameDisplayList(const DisplayList& a, const DisplayList& b) {
    return a.count == b.count && a.styleCount == b.styleCount &&
           std::memcmp(a.styles, b.styles, styleBytes(a.styleCount)) == 0 &&
           std::memcmp(a.draws, b.draws, drawBytes(a.count)) == 0;
}

void copyDisplayList(DisplayList& to, const DisplayList& from) {
    to.count = from.count;
    to.styleCount = from.styleCount;
    std::memcpy(to.styles, from.styles, styleBytes(from.styleCount));
    std::memcpy(to.draws, from.draws, drawBytes(from.count));
}

ChangedParts changedParts(const DisplayList& shown, const DisplayList& described, int width,
                          int height) {
    ChangedParts changed = {};
    const int common = std::min(shown.count, described.count);
    for (int i = 0; i < common; ++i) {
        if (sameQuad(shown, shown.draws[i], described, described.draws[i]))
            continue;
        takeIn(changed, pixelsCovered(shown.draws[i], width, height));
        takeIn(changed, pixelsCovered(described.draws[i], width, height));
    }
    // At most one of these two loops runs, for the quads that have no partner in the shorter list.
    for (int i = common; i < shown.count; ++i)
        takeIn(changed, pixelsCovered(shown.draws[i], width, height));
    for (int i = common; i < described.count; ++i)
        takeIn(changed, pixelsCovered(described.draws[i], width, height));
    return changed;
}
