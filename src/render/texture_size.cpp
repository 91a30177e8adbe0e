#include "render/texture_size.h"

#include <cstdlib>
#include <cstring>

int nextPowerOfTwo(int size) {
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

int64_t paddedPixels(int width, int height) {
    return static_cast<int64_t>(nextPowerOfTwo(width)) * nextPowerOfTwo(height);
}

bool paddedPictureFits(int width, int height, int limit) {
    // Checked first: past 2^30 the padded size would overflow an int.
    if (width > limit || height > limit)
        return false;
    return nextPowerOfTwo(width) <= limit && nextPowerOfTwo(height) <= limit;
}

bool offersAnyTextureSize(const char* version, const char* extensions) {
    if (version != nullptr && std::atoi(version) >= 2)
        return true;
    if (extensions == nullptr)
        return false;
    // Names are separated by spaces, and one may begin with another's.
    const char* const wanted = "GL_ARB_texture_non_power_of_two";
    const size_t length = std::strlen(wanted);
    for (const char* at = std::strstr(extensions, wanted); at != nullptr;
         at = std::strstr(at + length, wanted))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}
