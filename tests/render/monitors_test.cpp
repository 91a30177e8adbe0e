// Which monitor fullscreen covers on a desktop of several.
#include <gtest/gtest.h>

#include <vector>

#include "render/monitors.h"

namespace {
// 1920x1080 beside 1280x1024, the second one primary.
const std::vector<Monitor> sideBySide = {{{0, 0, 1920, 1080}, false},
                                         {{1920, 0, 1280, 1024}, true}};
const ScreenArea noWindow = {0, 0, 0, 0};

TEST(ChooseMonitor, TheOneHoldingMostOfTheWindowElseThePrimaryElseTheFirst) {
    struct Case {
        const char* what;
        std::vector<Monitor> monitors;
        ScreenArea window;
        int expected;
    };
    const Case cases[] = {
        {"no window yet: the primary", sideBySide, noWindow, 1},
        {"a window at the origin", sideBySide, {0, 0, 800, 600}, 0},
        {"a window on the second", sideBySide, {2000, 100, 800, 600}, 1},
        {"across the seam, mostly on the first", sideBySide, {1200, 240, 800, 600}, 0},
        {"across the seam, mostly on the second", sideBySide, {1800, 240, 800, 600}, 1},
        {"evenly across the seam: the first", sideBySide, {1520, 0, 800, 600}, 0},
        {"under the shorter monitor, on none: the primary", sideBySide, {2000, 1030, 800, 50}, 1},
        {"wholly off every monitor: the primary", sideBySide, {4000, 0, 800, 600}, 1},
        {"touching an edge shares no pixel", sideBySide, {3200, 0, 800, 600}, 1},
        {"no primary: the first",
         {{{0, 0, 1920, 1080}, false}, {{1920, 0, 1280, 1024}, false}},
         noWindow,
         0},
        {"one monitor", {{{0, 0, 1920, 1080}, false}}, {100, 100, 800, 600}, 0},
        {"monitors left of and above the origin",
         {{{-1280, -200, 1280, 1024}, false}, {{0, 0, 1920, 1080}, true}},
         {-900, 0, 800, 600},
         0},
        // RandR's monitor of the whole output, beside two set on it by hand.
        {"a monitor spanning the others is passed over, even as the primary",
         {{{0, 0, 3200, 1080}, true}, {{0, 0, 1920, 1080}, false}, {{1920, 0, 1280, 1024}, false}},
         {0, 0, 800, 600},
         1},
        {"spanning and primary, no window: the first of the others",
         {{{0, 0, 3200, 1080}, true}, {{0, 0, 1920, 1080}, false}, {{1920, 0, 1280, 1024}, false}},
         noWindow,
         1},
        {"two mirrored monitors are both monitors",
         {{{0, 0, 1920, 1080}, false}, {{0, 0, 1920, 1080}, true}},
         noWindow,
         1},
        {"none", {}, {0, 0, 800, 600}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseMonitor(c.monitors, c.window), c.expected) << c.what;
}
} // namespace
