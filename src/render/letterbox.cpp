#include "render/letterbox.h"

#include <algorithm>

#include "support/layout.h"

namespace {
// Surface pixel p of a span starting at `start`, `shown` pixels long,
// showing `game` game pixels: the centre p + 1/2 lies in game pixel
// floor((p + 1/2 - start) * game / shown), worked in whole numbers.
int surfaceToGameAxis(int p, int start, int shown, int game) {
    const long long offset = 2LL * (p - start) + 1;
    if (offset < 0 || shown <= 0 || game <= 0)
        return 0;
    const long long g = offset * game / (2LL * shown);
    return static_cast<int>(std::min<long long>(g, game - 1));
}
} // namespace

Letterbox fitLetterbox(int surfaceWidth, int surfaceHeight) {
    int width = surfaceWidth;
    int height = surfaceHeight;
    // Compared crosswise: whichever side of the surface is the tighter one
    // sets the scale, and the other is cut down to the picture's shape.
    if (1LL * surfaceWidth * screenHeight > 1LL * surfaceHeight * screenWidth)
        width = static_cast<int>(1LL * surfaceHeight * screenWidth / screenHeight);
    else
        height = static_cast<int>(1LL * surfaceWidth * screenHeight / screenWidth);
    return {(surfaceWidth - width) / 2, (surfaceHeight - height) / 2, width, height};
}

GamePoint surfaceToGame(const Letterbox& box, int x, int y) {
    return {surfaceToGameAxis(x, box.left, box.width, screenWidth),
            surfaceToGameAxis(y, box.top, box.height, screenHeight)};
}

PixelRect gameRectOnSurface(const Letterbox& box, const PixelRect& rect) {
    if (rect.width <= 0 || rect.height <= 0)
        return {box.left, box.top, 0, 0};
    // Whole numbers: a game edge that falls on a surface pixel's edge stays
    // there, where floating point could push it a pixel out.
    const auto floorScaled = [](int value, int shown, int game) {
        return static_cast<int>(static_cast<long long>(value) * shown / game);
    };
    const auto ceilScaled = [](int value, int shown, int game) {
        return static_cast<int>((static_cast<long long>(value) * shown + game - 1) / game);
    };
    // Filtering blends each surface pixel from the game pixels nearest its
    // centre, so a changed game pixel reaches the places of its neighbours.
    const int gameLeft = std::max(0, rect.left - 1);
    const int gameTop = std::max(0, rect.top - 1);
    const int gameRight = std::min(screenWidth, rect.left + rect.width + 1);
    const int gameBottom = std::min(screenHeight, rect.top + rect.height + 1);
    const int left = floorScaled(gameLeft, box.width, screenWidth);
    const int top = floorScaled(gameTop, box.height, screenHeight);
    const int right = ceilScaled(gameRight, box.width, screenWidth);
    const int bottom = ceilScaled(gameBottom, box.height, screenHeight);
    return {box.left + left, box.top + top, std::max(0, right - left), std::max(0, bottom - top)};
}

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.left + a.width, b.left + b.width);
    const int bottom = std::min(a.top + a.height, b.top + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

int bottomUpY(const PixelRect& rect, int areaHeight) {
    return areaHeight - rect.top - rect.height;
}
