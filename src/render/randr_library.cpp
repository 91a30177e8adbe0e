/*
 * Holds the single XRandR table and exposes it through a read-only reference.
 */
#include "render/randr_library.h"

namespace {
LateTable<RandrLibrary> late = {{"libXrandr"}, {}};
} // namespace

const RandrLibrary& randr = late.functions;

bool openRandrLibrary() {
    return openLateTable(late, "libXrandr.so.2");
}
