// How much memory a sound effect takes once loaded. SDL_mixer decodes an
// effect whole into the mixer's format and keeps it for the run, so a small
// Ogg file of an hour's silence would hold hundreds of megabytes; its
// length is read from the file before it is decoded.
#pragma once

#include <cstdint>

// Effects longer than this (about 47 seconds at the mixer's rate) are
// refused.
const int64_t largestEffectBytes = 8 << 20;

// The bytes the effect in the file open on fd takes decoded at 44100 Hz,
// 16-bit stereo: for Ogg Vorbis from the sample rate of its first page and
// the sample count of its last; for any other format, or an Ogg file whose
// pages say nothing, its file size. Reads with pread, so the file offset
// stays where it was.
int64_t decodedEffectBytes(int fd);
