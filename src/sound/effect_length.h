// How much memory a sound effect takes once loaded. SDL_mixer decodes an
// effect whole into the mixer's format and keeps it for the run, so a small
// Ogg file of an hour's silence would hold hundreds of megabytes; its
// length is bounded from the file before it is decoded.
#pragma once

#include <cstdint>
#include <string>

// Effects longer than this (about 47 seconds at the mixer's rate) are
// refused, and so is any effect file larger than this.
const int64_t largestEffectBytes = 8 << 20;

// The most bytes the Ogg Vorbis effect held in `file` can take decoded at
// 44100 Hz, 16-bit stereo. Not the length its pages claim, which a file may
// lie about, but a bound from what the decoder will meet: every audio
// packet decodes to at most half a long block of samples per channel, with
// the block size and channels of the stream it belongs to, in every stream
// of a chain, converted from the first stream's rate and channels as the
// mixer does. -1 when the file holds no stream, or one whose
// identification header the mixer is not handed (vorbis_header.h).
int64_t decodedEffectBytes(const std::string& file);
