#include "render/letterbox.h"

#include <algorithm>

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

Letterbox fitLetterbox(int surfaceWidth, int surfaceHeight, int gameWidth, int gameHeight) {
    int width = surfaceWidth;
    int height = surfaceHeight;
    if (gameWidth <= 0 || gameHeight <= 0)
        return {0, 0, width, height};
    // Compared crosswise: whichever side of the surface is the tighter one
    // sets the scale, and the other is cut down to the picture's shape.
    if (1LL * surfaceWidth * gameHeight > 1LL * surfaceHeight * gameWidth)
        width = static_cast<int>(1LL * surfaceHeight * gameWidth / gameHeight);
    else
        height = static_cast<int>(1LL * surfaceWidth * gameHeight / gameWidth);
    return {(surfaceWidth - width) / 2, (surfaceHeight - height) / 2, width, height};
}

GamePoint surfaceToGame(const Letterbox& box, int gameWidth, int gameHeight, int x, int y) {
    return {surfaceToGameAxis(x, box.left, box.width, gameWidth),
            surfaceToGameAxis(y, box.top, box.height, gameHeight)};
}
