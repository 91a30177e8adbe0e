#include "render/focus_watch.h"

int focusState = 0;
int focusWatchEnabled = 0;

namespace {
// Mouse focus, input focus and active (not iconified), as SDL reports them.
const int fullyActive = 0x01 | 0x02 | 0x04;

bool displayFullyActive() {
    return (readAppState() & 0xFF) == fullyActive;
}
} // namespace

int checkFocusRegained() {
    if (focusWatchEnabled != 1)
        return 0;
    // Each state queries afresh, so a single call may pass 0 -> 1 -> 2 or
    // 1 -> 2 -> 0 when the focus changes between two queries.
    if (focusState == 0 && displayFullyActive())
        focusState = 1;
    if (focusState == 1 && !displayFullyActive())
        focusState = 2;
    if (focusState == 2 && displayFullyActive()) {
        focusState = 0;
        return 1;
    }
    return 0;
}
