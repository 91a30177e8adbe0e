/*
 * Keeps one function table, empty until openMixerLibrary fills it; callers see it read-only
 * through the mixer reference.
 */
#include "sound/mixer_library.h"

const char* mixerLibraryName = "libSDL_mixer-1.2.so.0";

namespace {
LateTable<MixerLibrary> late = {{"SDL_mixer"}, {}};
} // namespace

const MixerLibrary& mixer = late.functions;

bool openMixerLibrary() {
    return openLateTable(late, mixerLibraryName);
}

bool mixerLibraryOpen() {
    return lateLibraryOpen(late.library);
}
