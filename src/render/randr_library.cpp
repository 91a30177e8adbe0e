#include "render/randr_library.h"

#include "support/late_library.h"

namespace {
RandrLibrary table = {};
LateLibrary library = {"libXrandr", {}, {lateUntried}, {}};

bool fillTable(void* object) {
#define KALMORA_RANDR_FIND(name)                                                                   \
    if (!findFunction(object, "XRR" #name, table.name))                                            \
        return false;
    KALMORA_RANDR_FUNCTIONS(KALMORA_RANDR_FIND)
#undef KALMORA_RANDR_FIND
    return true;
}
} // namespace

const RandrLibrary& randr = table;

bool openRandrLibrary() {
    return openLateLibrary(library, "libXrandr.so.2", fillTable);
}
