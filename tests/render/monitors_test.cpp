// Which monitor fullscreen covers on a desktop of several, and when a
// change of the screen or its monitors has a fullscreen display rebuilt.
#include <gtest/gtest.h>

#include <vector>

#include "render/monitors.h"

namespace {
// 1920x1080 beside 1280x1024, the second one primary.
const std::vector<Monitor> sideBySide = {{{0, 0, 1920, 1080}, false},
                                         {{1920, 0, 1280, 1024}, true}};
// An area of no size shares no pixel with a monitor, so the choice falls through to the primary,
// or to the first when none is primary.
const ScreenArea noWindow = {0, 0, 0, 0};

TEST(ChooseMonitor, TheOneHoldingMostOfTheWindowElseThePrimaryElseTheFirst) {
    struct Case {
        const char* what;
        std::vector<Monitor> monitors;
        ScreenArea window;
        int expected;
    };
    // The seam is at x 1920. A window 800 wide at 1200 has 720 columns on the first monitor and 80
    // on the second; at 1800 it has 120 and 680; at 1520 it has 400 on each, and the tie goes to
    // the lower index. Mirrored monitors have equal areas, so neither counts as spanning the other
    // and the primary can still win. An empty list gives -1, which callers must check before
    // indexing.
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
// In Xvfb's terms: a 3200x1080 screen split by hand into a 1920x1080
// monitor and a primary 1280x1024 one right of it, beside RandR's own
// monitor of the whole output.
const ScreenArea wideScreen = {0, 0, 3200, 1080};
const ScreenArea leftArea = {0, 0, 1920, 1080};
const ScreenArea rightArea = {1920, 0, 1280, 1024};
const Monitor wholeOutput = {wideScreen, false};
const std::vector<Monitor> docked = {{rightArea, true}, {leftArea, false}, wholeOutput};
// wholeOutput still covers the place of the removed monitor, so it would win by overlap if it were
// not passed over, here with only one other monitor inside it.
const std::vector<Monitor> undocked = {{leftArea, false}, wholeOutput};

::testing::AssertionResult sameArea(const ScreenArea& a, const ScreenArea& b) {
    if (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height)
        return ::testing::AssertionSuccess();
    // Prints each area as width x height + x + y.
    return ::testing::AssertionFailure()
           << a.width << "x" << a.height << "+" << a.x << "+" << a.y << " is not " << b.width << "x"
           << b.height << "+" << b.x << "+" << b.y;
}

TEST(RebuildForScreen, OnlyAFullscreenDisplayShownWhereItNoLongerBelongs) {
    struct Case {
        const char* what;
        bool fullscreen;
        std::vector<Monitor> monitors;
        ScreenArea screen;
        ScreenArea shown;
        bool rebuild;
        // Where placeFullscreen should put the display; checked in every row, also in those that
        // ask for no rebuild.
        ScreenArea place;
    };
    const ScreenArea small = {0, 0, 1280, 1024};
    const ScreenArea wide = {0, 0, 1920, 1080};
    // A rebuild is due when the display is fullscreen and its place differs from the area shown.
    // An empty monitor list makes the whole screen the place. In the split screen both halves
    // share 960 columns with the area shown, so the first wins the tie. The monitor moved down by
    // 56 still shares 968 rows with the area shown, so it is chosen again, and its new position
    // alone calls for the rebuild.
    const Case cases[] = {
        {"the monitor shown on removed: the one left", true, undocked, wideScreen, rightArea, true,
         leftArea},
        {"in a window the same change rebuilds nothing", false, undocked, wideScreen, rightArea,
         false, leftArea},
        {"a notice that changed nothing that matters", true, docked, wideScreen, rightArea, false,
         rightArea},
        {"a monitor added beside the one shown: it still holds the window", true, docked,
         wideScreen, leftArea, false, leftArea},
        {"the screen's resolution changed: the whole screen at its new size",
         true,
         {{small, false}},
         small,
         wide,
         true,
         small},
        {"without libXrandr the screen's size alone tells", true, {}, small, wide, true, small},
        {"the screen at the size shown", true, {{wide, false}}, wide, wide, false, wide},
        {"the screen split into two monitors: the first of the two it fills",
         true,
         {{{0, 0, 960, 1080}, false}, {{960, 0, 960, 1080}, false}, {wide, false}},
         wide,
         wide,
         true,
         {0, 0, 960, 1080}},
        {"the monitor shown on removed, the one left on the output, the screen as wide",
         true,
         {{leftArea, false}},
         wideScreen,
         rightArea,
         true,
         leftArea},
        {"a monitor moved under the display",
         true,
         {{{1920, 56, 1280, 1024}, true}, {leftArea, false}, wholeOutput},
         wideScreen,
         rightArea,
         true,
         {1920, 56, 1280, 1024}},
    };
    for (const Case& c : cases) {
        // Fresh for each row: a request remembered from an earlier row could suppress the one
        // expected here.
        ScreenFit asked = {};
        EXPECT_EQ(rebuildForScreen(c.fullscreen, c.monitors, c.screen, c.shown, asked), c.rebuild)
            << c.what;
        // The area shown stands in for the window, so the display stays on the monitor that holds
        // most of it.
        EXPECT_TRUE(sameArea(placeFullscreen(c.monitors, c.screen, c.shown).area, c.place))
            << c.what;
    }
}

TEST(RebuildForScreen, AskedOnceForAPlaceTheDisplayCannotTake) {
    // Kept across all the calls below, since rebuildForScreen records in it what it last asked
    // for. The order of the calls is therefore part of the test.
    ScreenFit asked = {};
    // Undocked: a rebuild. A notice that finds the display still on the
    // removed monitor (the rebuild could not move it) asks no other.
    EXPECT_TRUE(rebuildForScreen(true, undocked, wideScreen, rightArea, asked));
    // The same arguments as the call before; only the remembered request turns the answer to
    // false. Without it, a display that cannot move would be rebuilt at every notice.
    EXPECT_FALSE(rebuildForScreen(true, undocked, wideScreen, rightArea, asked));
    // Moved at last; docked and undocked once more, it follows again.
    EXPECT_FALSE(rebuildForScreen(true, undocked, wideScreen, leftArea, asked));
    // The display is where it belongs, so nothing is asked. Once it has been found in place, the
    // request for leftArea no longer counts as made, and the next call may repeat it.
    EXPECT_FALSE(rebuildForScreen(true, docked, wideScreen, rightArea, asked));
    EXPECT_TRUE(rebuildForScreen(true, undocked, wideScreen, rightArea, asked));
    // A change that puts it elsewhere asks again.
    const std::vector<Monitor> smaller = {{{0, 0, 1600, 900}, false}, wholeOutput};
    // The request for leftArea is still outstanding, but the place is now 1600x900. A different
    // place is a new request, even though the display has not moved.
    EXPECT_TRUE(rebuildForScreen(true, smaller, wideScreen, rightArea, asked));
}
} // namespace
