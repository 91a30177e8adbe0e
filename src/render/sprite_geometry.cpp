// The arithmetic of sprites that needs no OpenGL: sheets, texture
// coordinates and hit tests.
#include "render/sprite.h"

#include <cstdlib>
#include <cstring>

// 100 gives 128, while 128 stays as it is; zero and negative sizes give 1.
int nextPowerOfTwo(int size) {
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

bool offersAnyTextureSize(const char* version, const char* extensions) {
    // atoi stops at the dot, so "2.1" counts as 2, while "1.5" goes on to the extension list.
    if (version != nullptr && std::atoi(version) >= 2)
        return true;
    if (extensions == nullptr)
        return false;
    // Names are separated by spaces, and one may begin with another's.
    const char* const wanted = "GL_ARB_texture_non_power_of_two";
    const size_t length = std::strlen(wanted);
    // A match inside a longer name is passed over and the search resumes behind it.
    for (const char* at = std::strstr(extensions, wanted); at != nullptr;
         at = std::strstr(at + length, wanted))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

// Needs the image size set beforehand, and leaves the texture coordinates to the caller.
void resetFrame(Sprite& sprite) {
    sprite.x = 0;
    sprite.y = 0;
    sprite.angle = 0;
    sprite.mirrorX = 0;
    sprite.mirrorY = 0;
    sprite.frame = makeFrameRect(0, sprite.imageWidth, 0, sprite.imageHeight);
    sprite.drawWidth = static_cast<float>(sprite.imageWidth);
    sprite.drawHeight = static_cast<float>(sprite.imageHeight);
}

FrameRect makeFrameRect(int left, int right, int top, int bottom) {
    FrameRect rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

// The edges themselves miss: a sprite at x = 10, 100 wide, is hit from 11 to 109. The angle is not
// considered.
int pointInSprite(const Sprite& sprite, int px, int py) {
    const float x = static_cast<float>(px);
    const float y = static_cast<float>(py);
    return sprite.x < x && x < sprite.x + sprite.drawWidth && sprite.y < y &&
                   y < sprite.y + sprite.drawHeight
               ? 1
               : 0;
}
