#include "render/display_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
float clampColour(float value) {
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

// Grown to cover whole pixels, in floats until clipped to the frame.
struct Bounds {
    float left;
    float top;
    float right;
    float bottom;
};

void takeIn(Bounds& bounds, const SpriteDraw& draw, float width, float height) {
    if (draw.angle != 0.0f) {
        bounds = {0.0f, 0.0f, width, height};
        return;
    }
    bounds.left = std::min({bounds.left, draw.x, draw.x + draw.width});
    bounds.right = std::max({bounds.right, draw.x, draw.x + draw.width});
    bounds.top = std::min({bounds.top, draw.y, draw.y + draw.height});
    bounds.bottom = std::max({bounds.bottom, draw.y, draw.y + draw.height});
}

bool sameQuad(const DisplayList& a, const SpriteDraw& qa, const DisplayList& b,
              const SpriteDraw& qb) {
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
        if (list.styleCount == displayStyleCapacity)
            return;
        ++list.styleCount;
    }
    list.styles[list.styleCount - 1] = style;
}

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

PixelRect changedArea(const DisplayList& shown, const DisplayList& described, int width,
                      int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    Bounds bounds = {w, h, 0.0f, 0.0f};
    const int common = std::min(shown.count, described.count);
    for (int i = 0; i < common; ++i) {
        if (sameQuad(shown, shown.draws[i], described, described.draws[i]))
            continue;
        takeIn(bounds, shown.draws[i], w, h);
        takeIn(bounds, described.draws[i], w, h);
    }
    for (int i = common; i < shown.count; ++i)
        takeIn(bounds, shown.draws[i], w, h);
    for (int i = common; i < described.count; ++i)
        takeIn(bounds, described.draws[i], w, h);
    const int left = static_cast<int>(std::floor(std::max(bounds.left, 0.0f)));
    const int top = static_cast<int>(std::floor(std::max(bounds.top, 0.0f)));
    const int right = static_cast<int>(std::ceil(std::min(bounds.right, w)));
    const int bottom = static_cast<int>(std::ceil(std::min(bounds.bottom, h)));
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}
