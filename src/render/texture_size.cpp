#include "render/texture_size.h"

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
