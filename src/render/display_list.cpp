#include "render/display_list.h"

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

bool presentDue(const DisplayList& described, const DisplayList& shown, bool windowInvalid) {
    return windowInvalid || !sameDisplayList(described, shown);
}
