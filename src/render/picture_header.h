// The size a PNG or JPEG picture declares in its header, read without
// decoding it: decoding allocates the whole picture, so a small file that
// declares a huge one must be refused before that.
#pragma once

struct PictureSize {
    int width; // both -1 when the header names no size
    int height;
};

// The size declared by the PNG (IHDR) or JPEG (start of frame) picture in
// the file open on fd, read with pread so the file offset stays at 0.
// {-1, -1} for any other format or a header cut short.
PictureSize declaredPictureSize(int fd);

// The largest side of a texture, padding included, that a picture may have.
const int largestTextureSide = 4096;

// True when a picture of this size, padded to powers of two, fits within
// `limit` on both sides.
bool paddedPictureFits(int width, int height, int limit);
