// What a picture file's header says, read without decoding it: decoding
// allocates the whole picture, so a small file that declares a huge one
// must be refused before that, and only the two formats the game ships are
// ever handed to a decoder.
#pragma once

#include <string>

enum class PictureFormat { other, png, jpeg };

struct PictureHeader {
    PictureFormat format; // by the file's signature
    int width;            // both -1 when the header names no size
    int height;
    int scans; // of a JPEG, counted up to one past mostJpegScans
};

// A progressive JPEG is decoded scan by scan over the whole picture, so a
// file of a few kilobytes with thousands of scans keeps a decoder busy for
// seconds. Encoders write ten or so.
const int mostJpegScans = 100;

// The header of the PNG (signature, IHDR) or JPEG (start of image, the
// segments up to the start of frame, and the start of every scan after it)
// in a whole file's bytes. A JPEG whose segments run on past 4096 markers
// is given format other.
PictureHeader readPictureHeader(const std::string& bytes);
