#include "sound/mixer_library.h"

#include "support/late_library.h"

const char* mixerLibraryName = "libSDL_mixer-1.2.so.0";

namespace {
MixerLibrary table = {};
LateLibrary library = {"SDL_mixer", {}, {lateUntried}, {}};

bool fillTable(void* object) {
#define KALMORA_MIXER_FIND(name)                                                                   \
    if (!findFunction(object, "Mix_" #name, table.name))                                           \
        return false;
    KALMORA_MIXER_FUNCTIONS(KALMORA_MIXER_FIND)
#undef KALMORA_MIXER_FIND
    return true;
}
} // namespace

const MixerLibrary& mixer = table;

bool openMixerLibrary() {
    return openLateLibrary(library, mixerLibraryName, fillTable);
}

bool mixerLibraryOpen() {
    return lateLibraryOpen(library);
}
