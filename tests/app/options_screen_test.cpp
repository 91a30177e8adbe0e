// The options screen, driven through the main loop's dispatch under a real X
// server, with the settings file in the test's own folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/assets.h"
#include "app/main_loop.h"
#include "app/screens.h"
#include "app/settings.h"
#include "app/tick_schedule.h"
#include "screen_driver.h"
#include "support/layout.h"

namespace {
// The page's lines: the start level, then lives.
const int startLevelRow = optionLineTop(0), livesRow = optionLineTop(1);
// Centres of the controls.
const int downX = leftArrowX + arrowSize / 2, upX = rightArrowX + arrowSize / 2;
const int startRowY = startLevelRow + arrowSize / 2, livesRowY = livesRow + arrowSize / 2;
const int switchX = switchLeft + switchSize / 2, switchY = switchTop + switchSize / 2;
const int backX = (backArea.left + backArea.right) / 2,
          backY = (backArea.top + backArea.bottom) / 2;

class OptionsScreenTest : public ScreenTest {
  protected:
    OptionsScreenTest() {
        screen = optionsScreen;
        startLevelSetting = 5;
        livesSetting = 3;
        fullscreenSetting = 0;
    }

    void click(int x, int y) {
        pushMotion(x, y);
        pushPress(0, 0);
        runTicks(2);
    }

    std::string settingsFile() const { return window.folder.file("opt.dat"); }
};

TEST_F(OptionsScreenTest, ArrowsStepTheSettingsWithinTheirLimits) {
    struct Case {
        const char* name;
        int x, y;
        int startBefore, livesBefore;
        int startAfter, livesAfter;
    };
    const Case cases[] = {
        {"start level down", downX, startRowY, 5, 3, 4, 3},
        {"start level down at the first", downX, startRowY, 0, 3, 0, 3},
        {"start level up", upX, startRowY, 5, 3, 6, 3},
        {"start level up to the last", upX, startRowY, 138, 3, 139, 3},
        {"start level up at the last", upX, startRowY, 139, 3, 139, 3},
        {"lives down", downX, livesRowY, 5, 3, 5, 2},
        {"lives down at one", downX, livesRowY, 5, 1, 5, 1},
        {"lives down at zero", downX, livesRowY, 5, 0, 5, 0},
        {"lives up from zero", upX, livesRowY, 5, 0, 5, 1},
        {"lives up to the most", upX, livesRowY, 5, 899, 5, 900},
        {"lives up at the most", upX, livesRowY, 5, 900, 5, 900},
    };
    for (const Case& c : cases) {
        startLevelSetting = c.startBefore;
        livesSetting = c.livesBefore;
        click(c.x, c.y);
        EXPECT_EQ(startLevelSetting, c.startAfter) << c.name;
        EXPECT_EQ(livesSetting, c.livesAfter) << c.name;
        EXPECT_EQ(fullscreenSetting, 0) << c.name;
        EXPECT_EQ(screen, optionsScreen) << c.name;
    }
    EXPECT_FALSE(fileExists(settingsFile())) << "nothing is written before Back";
}

TEST_F(OptionsScreenTest, ControlsReactInsideTheirBoxesAndBackOnItsEdgesToo) {
    enum Effect { nothing, startDown, toggle, leave };
    struct Case {
        int x, y;
        Effect effect;
    };
    const Case cases[] = {
        {330, startRowY, nothing}, {394, startRowY, nothing}, // the down arrow's box edges
        {downX, 239, nothing},     {downX, 303, nothing},     //
        {331, 240, startDown},     {393, 302, startDown},     // just inside
        {384, switchY, nothing},   {448, switchY, nothing},   // the switch's box edges
        {switchX, 445, nothing},   {switchX, 509, nothing},   //
        {385, 446, toggle},        {447, 508, toggle},        //
        {626, 546, leave},         {779, 585, leave},         // Back's corners
        {626, 585, leave},         {779, 546, leave},         //
        {625, backY, nothing},     {780, backY, nothing},     // just outside Back
        {backX, 545, nothing},     {backX, 586, nothing},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.x) + ", " + std::to_string(c.y);
        screen = optionsScreen;
        startLevelSetting = 5;
        fullscreenSetting = videoModeChanged = 0;
        std::remove(settingsFile().c_str());
        const int loadsBefore = assetLines(window.log());
        const unsigned rebuildsBefore = displayRebuilds();

        click(c.x, c.y);

        EXPECT_EQ(startLevelSetting, c.effect == startDown ? 4 : 5) << where;
        EXPECT_EQ(fullscreenSetting, c.effect == toggle ? 1 : 0) << where;
        EXPECT_EQ(videoModeChanged, c.effect == toggle ? 1 : 0) << where;
        EXPECT_EQ(screen, c.effect == leave ? menuScreen : optionsScreen) << where;
        if (c.effect == leave) {
            EXPECT_EQ(readFile(settingsFile()), "5\n3\n0\n") << where;
        } else {
            EXPECT_FALSE(fileExists(settingsFile())) << where;
        }
        EXPECT_EQ(assetLines(window.log()), loadsBefore)
            << where << ": no reload without the switch";
        EXPECT_EQ(displayRebuilds(), rebuildsBefore) << where;
    }
}

TEST_F(OptionsScreenTest, ADoubleToggleStillRebuildsTheDisplayOnBack) {
    writeFile(settingsFile(), "1\n1\n1\n");
    click(switchX, switchY);
    EXPECT_EQ(fullscreenSetting, 1);
    EXPECT_EQ(videoModeChanged, 1);
    pushPress(0, 0);
    runTicks(1);
    EXPECT_EQ(fullscreenSetting, 0);
    EXPECT_EQ(videoModeChanged, 1) << "the flag stays until the screen is left";
    EXPECT_EQ(readFile(settingsFile()), "1\n1\n1\n");

    const int loadsBefore = assetLines(window.log());
    const unsigned rebuildsBefore = displayRebuilds();
    click(backX, backY);
    EXPECT_EQ(screen, menuScreen);
    EXPECT_EQ(videoModeChanged, 0);
    EXPECT_EQ(readFile(settingsFile()), "5\n3\n0\n");
    EXPECT_EQ(displayRebuilds(), rebuildsBefore + 1);
    EXPECT_EQ(assetLines(window.log()) - loadsBefore,
              pictureSlotCount + musicSlotCount + effectSlotCount)
        << "the whole catalogue reloaded";
}

TEST_F(OptionsScreenTest, WindowCloseLeavesTheFileUnwritten) {
    writeFile(settingsFile(), "1\n1\n0\n");
    pushMotion(upX, startRowY);
    pushPress(0, 0);
    pushQuit();
    runTicks(3);
    EXPECT_FALSE(running);
    EXPECT_EQ(startLevelSetting, 6);
    EXPECT_EQ(readFile(settingsFile()), "1\n1\n0\n");
}

// The main loop's pace with a paint that costs five ticks, on a stand-in
// clock: the page's fade still ends at its 50th tick, so it is shown whole
// a paint or so after 550 ms, not five times later; and every tick still
// takes its event, so the clicks of the fade all act, once each and in
// their order (down at the first level does nothing, then up twice).
uint32_t stoodInNow = 0;
uint32_t standInClock() {
    return stoodInNow;
}
struct Shown {
    uint32_t at;
    float opacity;
};
std::vector<Shown> shown;
bool slowPresent() {
    stoodInNow += 5 * tickLength;
    shown.push_back({stoodInNow, drawingOpacity()});
    return true;
}

void standInSleep(uint32_t milliseconds) {
    stoodInNow += milliseconds;
}
uint32_t loopStart = 0;
bool forTwoFades() {
    return stoodInNow - loopStart < 2 * fadeInMs;
}

TEST_F(OptionsScreenTest, AFadeKeepsTheClocksPaceWhenAPaintCostsFiveTicks) {
    uint32_t (*const savedClock)() = readClock;
    void (*const savedSleep)(uint32_t) = sleepFor;
    readClock = standInClock;
    sleepFor = standInSleep;
    shown.clear();
    startLevelSetting = 0;
    fadeAlpha = 0.0f;
    pushMotion(downX, startRowY);
    pushPress(0, 0);
    pushMotion(upX, startRowY);
    pushPress(0, 0);
    pushPress(0, 0);

    const uint32_t start = loopStart = stoodInNow = 1000;
    runAtFixedRate(runTick, slowPresent, forTwoFades);
    readClock = savedClock;
    sleepFor = savedSleep;

    EXPECT_EQ(startLevelSetting, 2);
    uint32_t wholeAt = 0;
    for (const Shown& frame : shown)
        if (wholeAt == 0 && frame.opacity >= 1.0f - fadeStep / 2)
            wholeAt = frame.at - start;
    EXPECT_GT(wholeAt, fadeInMs - tickLength) << "0: the page was not shown whole in time";
    EXPECT_LE(wholeAt, fadeInMs + 2 * 5 * tickLength);
    EXPECT_GE(shown.size(), 2 * fadeInMs / (5 * tickLength) - 2) << "a paint whenever one is done";
}

TEST_F(OptionsScreenTest, APressBehindAQueueFullOfMotionTakesEffectWithinTwoTicks) {
    // A quick sweep ending on the start level's up arrow, then the press:
    // together they fill SDL's queue, which holds 127 events (one of its 128
    // slots always stays free).
    const int motions = 126;
    for (int i = 1; i <= motions; ++i)
        pushMotion(upX - motions + i, startRowY - (motions - i) % 3);
    pushPress(0, 0);
    SDL_Event more = {};
    more.type = SDL_USEREVENT;
    ASSERT_NE(SDL_PushEvent(&more), 0) << "the queue has room left, so this is no full queue";

    runTicks(2);
    EXPECT_EQ(startLevelSetting, 6);
    EXPECT_EQ(mouseX, upX);
    EXPECT_EQ(mouseY, startRowY);
    EXPECT_EQ(pendingEvents(), 0);
}

TEST_F(OptionsScreenTest, ThePointedArrowIsLitAndTheCountersShowTheSettings) {
    SKIP_WITHOUT_MEDIA();
    const Picture page = loadPicture("options.jpg");
    fullscreenSetting = 1;
    pushMotion(upX, startRowY);
    runTicks(1);
    // The press is taken after the page is drawn and before the controls,
    // so this very frame shows its result, with the arrow still lit.
    pushPress(0, 0);
    runOptionsScreen(1.0f);
    ASSERT_EQ(startLevelSetting, 6);

    // The counters (x 375 to 471) overlap the arrows' inner sides, so only
    // the part of each arrow clear of them is compared.
    struct Arrow {
        const char* sheet;
        int x, y;
        int clearLeft, clearWidth; // within the 64-pixel frame
        bool lit;
    };
    const Arrow arrows[] = {{"str_l.png", leftArrowX, startLevelRow, 2, 40, false},
                            {"str_r.png", rightArrowX, startLevelRow, 14, 48, true},
                            {"str_l.png", leftArrowX, livesRow, 2, 40, false},
                            {"str_r.png", rightArrowX, livesRow, 14, 48, false}};
    for (const Arrow& a : arrows) {
        const Picture sheet = loadPicture(a.sheet);
        const Picture under = crop(page, a.x + a.clearLeft, a.y + 2, a.clearWidth, 60);
        std::vector<Picture> looks;
        for (int frame : {1, 2}) {
            const Picture look = sheetFramePicture(sheet, 64, 64, frame);
            looks.push_back(paintOver(under, crop(look, a.clearLeft, 2, a.clearWidth, 60)));
        }
        const Picture shown = readWindow(a.x + a.clearLeft, a.y + 2, a.clearWidth, 60);
        EXPECT_EQ(whichLook(shown, looks), a.lit ? 1 : 0)
            << a.sheet << " at " << a.x << ", " << a.y;
    }
    expectCounter("007", optionCounterLeft, startLevelRow + optionCounterDrop, page);
    expectCounter("003", optionCounterLeft, livesRow + optionCounterDrop, page);

    const Picture switchSheet = loadPicture("fullscreen.jpg");
    const std::vector<Picture> switchLooks = {
        crop(sheetFramePicture(switchSheet, 64, 64, 1), 2, 2, 60, 60),
        crop(sheetFramePicture(switchSheet, 64, 64, 2), 2, 2, 60, 60)};
    EXPECT_EQ(whichLook(readWindow(386, 447, 60, 60), switchLooks), 1)
        << "fullscreen shows frame 2";
}
} // namespace
