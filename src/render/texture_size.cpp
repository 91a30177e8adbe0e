/*
 * Rounds picture sides up to powers of two, to count a padded picture's pixels or hold it to a
 * limit, and looks for rectangle textures in OpenGL's version and extension strings.
 */
#include "render/texture_size.h"

#include <cstdio>
#include <cstring>

int nextPowerOfTwo(int size) {
    int power = 1;
    // Doubles until size is reached: 600 gives 1024, 512 stays 512.
    while (power < size)
        power *= 2;
    return power;
}

int64_t paddedPixels(int width, int height) {
    // Widening one side first makes the product 64-bit; 65536 by 65536 would overflow an int.
    return static_cast<int64_t>(nextPowerOfTwo(width)) * nextPowerOfTwo(height);
}

bool paddedPictureFits(int width, int height, int limit) {
    // Checked first: past 2^30 the padded size would overflow an int.
    if (width > limit || height > limit)
        return false;
    // A side of 600 under a limit of 1000 still fails here, padded to 1024.
    return nextPowerOfTwo(width) <= limit && nextPowerOfTwo(height) <= limit;
}

namespace {
// Names are separated by spaces, and one may begin with another's.
bool namesExtension(const char* extensions, const char* wanted) {
    const size_t length = std::strlen(wanted);
    for (const char* at = std::strstr(extensions, wanted); at != nullptr;
         at = std::strstr(at + length, wanted))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}
} // namespace

bool offersRectangleTextures(const char* version, const char* extensions) {
    int major = 0;
    int minor = 0;
    // Text after the minor number is ignored; an older or unreadable version leaves the answer to
    // the extensions.
    if (version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
        (major > 3 || (major == 3 && minor >= 1)))
        return true;
    if (extensions == nullptr)
        return false;
    return namesExtension(extensions, "GL_ARB_texture_rectangle") ||
           namesExtension(extensions, "GL_EXT_texture_rectangle") ||
           namesExtension(extensions, "GL_NV_texture_rectangle");
}
