/*
 * Compares and copies lists of quads, tells which quads can share a batch, and decides whether a
 * tick must paint. Lists are compared and copied only up to their count, so leftovers beyond it
 * never matter.
 */
#include "render/frame_list.h"

#include <cstring>

bool sameFrame(const FrameList& a, const FrameList& b) {
    return a.count == b.count &&
           std::memcmp(a.draws, b.draws, sizeof(SpriteDraw) * static_cast<size_t>(a.count)) == 0;
}

void copyFrame(FrameList& to, const FrameList& from) {
    to.count = from.count;
    std::memcpy(to.draws, from.draws, sizeof(SpriteDraw) * static_cast<size_t>(from.count));
}

bool sameBatch(const SpriteDraw& a, const SpriteDraw& b) {
    return a.texture == b.texture && a.red == b.red && a.green == b.green && a.blue == b.blue &&
           a.alpha == b.alpha && a.blend == b.blend && a.angle == 0.0f && b.angle == 0.0f;
}

float clampColour(float value) {
    if (!(value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

bool presentDue(const FrameList& described, const FrameList& shown, bool windowInvalid,
                uint32_t msSinceShown) {
    // The byte comparison comes last, so it is skipped when a cheaper test already asks for
    // painting.
    return windowInvalid || msSinceShown >= safetyRepaintMs || !sameFrame(described, shown);
}
