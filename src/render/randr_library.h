// The XRandR functions the game calls, reached through a table filled the
// first time fullscreen is asked for, to find the monitors of the desktop
// (support/late_library.h). randr.GetMonitors stands for XRRGetMonitors.
#pragma once

#include <X11/extensions/Xrandr.h>

#include "support/late_library.h"

#define KALMORA_RANDR_FUNCTIONS(F)                                                                 \
    F(XRR, GetMonitors)                                                                            \
    F(XRR, FreeMonitors)

struct RandrLibrary {
    KALMORA_LATE_TABLE(KALMORA_RANDR_FUNCTIONS)
};

// Usable only once openRandrLibrary said true.
extern const RandrLibrary& randr;

// Fills the table the first time it is asked; false when libXrandr or one
// of its functions is missing, SDL's error saying which.
bool openRandrLibrary();
