// The main menu, driven through the main loop's dispatch under a real X
// server.
#include <gtest/gtest.h>

#include "SDL_mixer.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/screens.h"
#include "app/settings.h"
#include "app/tick_schedule.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"
#include "screen_driver.h"
#include "support/layout.h"

namespace {
int itemCentreY(int item) {
    return menuTop + menuItemHeight * item + menuItemHeight / 2;
}
const int itemCentreX = menuLeft + menuWidth / 2;

using MenuScreenTest = ScreenTest;

TEST_F(MenuScreenTest, APressOnNoItemOnlyPlaysTheMenuEffect) {
    const float untouchedFade = 0.5f;
    fadeAlpha = untouchedFade;
    const int loadsAtStart = assetLines(window.log());
    auto expectNothingChosen = [&](const char* where) {
        EXPECT_EQ(screen, menuScreen) << where;
        EXPECT_TRUE(running) << where;
        EXPECT_EQ(fadeAlpha, untouchedFade) << where;
        EXPECT_EQ(assetLines(window.log()), loadsAtStart) << where << ": nothing was loaded";
        if (hasMedia()) {
            EXPECT_TRUE(effectPlaying(menuSound)) << where;
        }
        Mix_HaltChannel(0);
    };

    // Before any motion the pointer counts as (0, 0), whatever the press
    // event itself says.
    pushPress(itemCentreX, itemCentreY(0));
    runTicks(1);
    expectNothingChosen("before any motion");

    struct Point {
        int x, y;
    };
    const Point offItems[] = {
        {itemCentreX, 309},
        {itemCentreX, 359},
        {itemCentreX, 409},
        {itemCentreX, 459},
        {itemCentreX, 259},
        {itemCentreX, 509},    // above the first and below the last
        {271, itemCentreY(0)}, // the strip's left edge
        {529, itemCentreY(4)}, // and its right edge
        {100, 100},
    };
    for (const Point& p : offItems) {
        pushMotion(p.x, p.y);
        pushPress(itemCentreX, itemCentreY(4)); // its own position is on Exit
        runTicks(2);
        expectNothingChosen(
            ("pointer at " + std::to_string(p.x) + ", " + std::to_string(p.y)).c_str());
    }
}

TEST_F(MenuScreenTest, OnlyALeftPressActs) {
    pushMotion(itemCentreX, itemCentreY(4)); // Exit
    runTicks(1);
    pushPress(itemCentreX, itemCentreY(4), SDL_BUTTON_RIGHT);
    pushPress(itemCentreX, itemCentreY(4), SDL_BUTTON_MIDDLE);
    pushRelease(itemCentreX, itemCentreY(4));
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    runTicks(6);
    EXPECT_EQ(pendingEvents(), 0);
    EXPECT_TRUE(running);
    EXPECT_EQ(screen, menuScreen);
    EXPECT_EQ(Mix_Playing(0), 0) << "ignored events play no sound";

    pushPress(0, 0);
    runTicks(1);
    EXPECT_FALSE(running) << "Exit ends the loop";
    EXPECT_EQ(screen, menuScreen);
    if (hasMedia()) {
        EXPECT_TRUE(effectPlaying(menuSound));
    }
}

TEST_F(MenuScreenTest, MotionIsTakenInRunsAndEverythingElseInTurn) {
    // Each run of motion costs one poll and leaves its latest position; the
    // key, the press and the close request each take a poll of their own, in
    // the order queued. The press lies between two runs: it is placed off
    // every item, not on Exit, where the motion queued after it ends.
    pushMotion(itemCentreX, itemCentreY(1));
    pushMotion(itemCentreX, itemCentreY(2));
    pushMotion(itemCentreX, itemCentreY(3));
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushMotion(itemCentreX, itemCentreY(0));
    pushMotion(100, 100);
    pushPress(itemCentreX, itemCentreY(4));
    pushMotion(itemCentreX, 500);
    pushMotion(itemCentreX, itemCentreY(4));
    pushQuit();

    struct Tick {
        Uint8 type;
        int mouseX, mouseY;
        int pending;
    };
    const Tick ticks[] = {
        {SDL_MOUSEMOTION, itemCentreX, itemCentreY(3), 7},
        {SDL_KEYDOWN, itemCentreX, itemCentreY(3), 6},
        {SDL_MOUSEMOTION, 100, 100, 4},
        {SDL_MOUSEBUTTONDOWN, 100, 100, 3},
        {SDL_MOUSEMOTION, itemCentreX, itemCentreY(4), 1},
        {SDL_QUIT, itemCentreX, itemCentreY(4), 0},
    };
    for (size_t i = 0; i < sizeof ticks / sizeof ticks[0]; ++i) {
        const Tick& t = ticks[i];
        ASSERT_TRUE(running) << "before tick " << i;
        runTicks(1);
        EXPECT_EQ(lastEvent.type, t.type) << "tick " << i;
        EXPECT_EQ(mouseX, t.mouseX) << "tick " << i;
        EXPECT_EQ(mouseY, t.mouseY) << "tick " << i;
        EXPECT_EQ(pendingEvents(), t.pending) << "tick " << i;
        EXPECT_EQ(screen, menuScreen) << "tick " << i;
    }
    EXPECT_FALSE(running);
    if (hasMedia()) {
        EXPECT_TRUE(effectPlaying(menuSound)) << "the press was taken";
    }
}

TEST_F(MenuScreenTest, AChosenPageFadesInFromTheMenusOwnTick) {
    struct Case {
        const char* item;
        int index;
        const char* opens;
    };
    const Case cases[] = {
        {"Options", 1, optionsScreen},
        {"Instructions", 2, creditsScreen},
        {"Credits", 3, creditsScreen},
    };
    for (const Case& c : cases) {
        screen = menuScreen;
        fadeAlpha = 3.0f; // left from an earlier visit
        pushMotion(itemCentreX, itemCentreY(c.index));
        pushPress(0, 0);
        runTicks(2);
        ASSERT_EQ(screen, c.opens) << c.item;
        EXPECT_EQ(fadeAlpha, fadeStep) << c.item;
        EXPECT_EQ(drawingOpacity(), fadeStep) << c.item << ": the first frame was drawn in the "
                                              << "menu's tick";
        runTicks(1);
        EXPECT_EQ(fadeAlpha, fadeStep + fadeStep) << c.item;
        EXPECT_EQ(drawingOpacity(), fadeStep + fadeStep) << c.item;
    }
}

TEST_F(MenuScreenTest, WindowCloseEndsTheLoopAfterTheTick) {
    pushQuit();
    runTicks(1);
    EXPECT_FALSE(running);
    EXPECT_EQ(screen, menuScreen);
    EXPECT_EQ(Mix_Playing(0), 0);
}

TEST_F(MenuScreenTest, NewGameDealsAndDrawsTheGameInTheSameTick) {
    startLevelSetting = 1;
    livesSetting = 4;
    overlay = levelSolvedBanner; // as a game that ended under its banner leaves it
    cursorPhase = 0.0f;
    // Only the game tune can start: whatever plays afterwards is it.
    Mix_FreeMusic(menuMusic.handle);
    menuMusic.handle = nullptr;
    pushMotion(itemCentreX, itemCentreY(0));
    runTicks(1);
    const size_t logBefore = window.log().size();

    pushPress(700, 20);
    runTicks(1);

    EXPECT_EQ(screen, gameScreen);
    EXPECT_EQ(overlay, noOverlay);
    EXPECT_EQ(fadeAlpha, 0.0f);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(lives, 4);
    EXPECT_EQ(movesLeft, levelScrambleCount[1]);
    // An odd number of scrambles, each changing five cells, cannot cancel out.
    EXPECT_FALSE(boardSolved());
    EXPECT_EQ(cursorPhase, cursorStep) << "the game screen ran in the same tick";
    const std::string loaded = window.log().substr(logBefore);
    EXPECT_EQ(occurrences(loaded, "Texture back1.jpg "), 1) << loaded;
    EXPECT_EQ(assetLines(loaded), 1) << loaded;
    if (hasMedia()) {
        EXPECT_TRUE(effectPlaying(menuSound)) << "the game polled nothing more in that tick";
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }
}

TEST_F(MenuScreenTest, TheItemUnderThePointerIsDrawnLit) {
    SKIP_WITHOUT_MEDIA();
    const Picture unlit = loadPicture("menu1.jpg");
    const Picture lit = loadPicture("menu2.jpg");
    // -1: the pointer on the edge between the first two items.
    for (int hovered : {0, 1, 2, 3, 4, -1}) {
        pushMotion(itemCentreX, hovered < 0 ? 309 : itemCentreY(hovered));
        runTicks(1);
        // The tick drew before it took the motion; the next frame shows it.
        runMenuScreen();
        const Picture strip = readWindow(menuLeft, menuTop, menuWidth, 5 * menuItemHeight);
        for (int item = 0; item < 5; ++item) {
            // The strip pictures hold the five items top to bottom.
            const int top = 50 * item + 2;
            const Picture shown = crop(strip, 2, top, 254, 46);
            const std::vector<Picture> looks = {crop(unlit, 2, top, 254, 46),
                                                crop(lit, 2, top, 254, 46)};
            EXPECT_EQ(whichLook(shown, looks), item == hovered ? 1 : 0)
                << "item " << item << " with the pointer on item " << hovered;
        }
    }
}
} // namespace
