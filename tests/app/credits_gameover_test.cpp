// The credits and instructions page and the game-over page, driven through
// the main loop's dispatch under a real X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SDL_mixer.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/screens.h"
#include "app/tick_schedule.h"
#include "rules/board.h"
#include "rules/progress.h"
#include "screen_driver.h"
#include "support/layout.h"

namespace {
// The Instructions and Credits items of the menu.
const int itemX = menuLeft + menuWidth / 2;
const int instructionsY = menuTop + menuItemHeight * 2 + menuItemHeight / 2;
const int creditsY = menuTop + menuItemHeight * 3 + menuItemHeight / 2;

// The page area clear of the window's border pixels.
Picture pageShown() {
    return readWindow(4, 4, 792, 592);
}
Picture pageOf(const Picture& picture) {
    return crop(picture, 4, 4, 792, 592);
}

using CreditsScreenTest = ScreenTest;

TEST_F(CreditsScreenTest, InstructionsThenCreditsShowsTheCreditsPicture) {
    pushMotion(itemX, instructionsY);
    pushPress(0, 0);
    runTicks(2);
    EXPECT_EQ(screen, creditsScreen);
    EXPECT_EQ(fadeAlpha, fadeStep);
    EXPECT_EQ(occurrences(window.log(), "Texture instrukcja.jpg "), 1);
    if (hasMedia()) {
        runCreditsScreen(1.0f);
        const std::vector<Picture> pages = {pageOf(loadPicture("instrukcja.jpg")),
                                            pageOf(loadPicture("credits.jpg"))};
        EXPECT_EQ(whichLook(pageShown(), pages), 0) << "the instructions";
    }

    Mix_HaltChannel(0);
    const int creditsLoads = occurrences(window.log(), "Texture credits.jpg ");
    pushPress(700, 580);
    runTicks(2); // the press leaves; the menu then draws a tick of its own
    EXPECT_EQ(screen, menuScreen);
    EXPECT_EQ(occurrences(window.log(), "Texture credits.jpg "), creditsLoads + 1);
    EXPECT_EQ(Mix_Playing(0), 0) << "the press that leaves is not the menu's";

    pushMotion(itemX, creditsY);
    pushPress(0, 0);
    runTicks(2);
    EXPECT_EQ(screen, creditsScreen);
    EXPECT_EQ(fadeAlpha, fadeStep);
    if (hasMedia()) {
        runCreditsScreen(1.0f);
        const std::vector<Picture> pages = {pageOf(loadPicture("instrukcja.jpg")),
                                            pageOf(loadPicture("credits.jpg"))};
        EXPECT_EQ(whichLook(pageShown(), pages), 1) << "the credits";
    }
}

// The steps of the fade itself are the menu's tests: it starts them.
TEST_F(CreditsScreenTest, ThePageIsLaidOverTheMenuAtItsOpacity) {
    SKIP_WITHOUT_MEDIA();
    // Left of the menu items only the menu picture lies under the page.
    const Picture menu = crop(loadPicture("intro.jpg"), 4, 4, 260, 592);
    const Picture page = crop(loadPicture("credits.jpg"), 4, 4, 260, 592);
    ASSERT_GT(difference(menu, page), 4.0) << "the page differs from the menu picture";
    for (float alpha : {fadeStep, 0.5f, 1.0f}) {
        runCreditsScreen(alpha);
        const Picture shown = readWindow(4, 4, 260, 592);
        EXPECT_LT(difference(shown, paintOver(menu, page, alpha)), 2.0) << "opacity " << alpha;
    }
}

TEST_F(CreditsScreenTest, OnlyALeftPressLeavesAndCloseEndsTheLoop) {
    screen = creditsScreen;
    pushPress(400, 300, SDL_BUTTON_RIGHT);
    pushRelease(400, 300);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    runTicks(3);
    EXPECT_EQ(screen, creditsScreen);
    pushQuit();
    runTicks(1);
    EXPECT_FALSE(running);
    EXPECT_EQ(screen, creditsScreen);
}

std::vector<uint32_t> pauses;
void recordPause(uint32_t milliseconds) {
    pauses.push_back(milliseconds);
}

using GameOverScreenTest = ScreenTest;

TEST_F(GameOverScreenTest, IgnoresCloseAndMotionAndItsClickBringsBackTheMenuTune) {
    // The last life is lost by overdrawing the budget.
    pauses.clear();
    pauseProgram = recordPause;
    screen = gameScreen;
    level = 0;
    lives = 0;
    clearBoard();
    scrambleCell(6, 6);
    movesLeft = 0;
    pushMotion(200, 200);
    pushPress(0, 0);
    runTicks(2);
    ASSERT_EQ(screen, gameOverScreen);
    EXPECT_EQ(lives, -1);
    EXPECT_EQ(pauses, std::vector<uint32_t>{1000});
    EXPECT_EQ(occurrences(window.log(), "Mix_LoadMUS gameover.ogg"), 1);

    // A click that solved the board as it overdrew it leaves the banner set.
    overlay = levelSolvedBanner;
    pushQuit();
    pushMotion(10, 10);
    pushPress(10, 10, SDL_BUTTON_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    runTicks(4);
    EXPECT_EQ(pendingEvents(), 0);
    EXPECT_TRUE(running) << "the window cannot be closed here";
    EXPECT_EQ(mouseX, 200) << "motion is not recorded";
    EXPECT_EQ(mouseY, 200);
    EXPECT_EQ(screen, gameOverScreen);
    EXPECT_EQ(overlay, levelSolvedBanner);

    if (hasMedia()) {
        runGameOverScreen();
        const std::vector<Picture> pages = {pageOf(loadPicture("gameover.jpg")),
                                            pageOf(loadPicture("intro.jpg"))};
        EXPECT_EQ(whichLook(pageShown(), pages), 0);
    }

    Mix_HaltMusic();
    const size_t logBefore = window.log().size();
    pushPress(400, 300);
    runTicks(1);
    EXPECT_EQ(screen, menuScreen);
    EXPECT_EQ(overlay, noOverlay);
    const std::string loaded = window.log().substr(logBefore);
    if (hasMedia()) {
        EXPECT_EQ(loaded, "Mix_LoadMUS m1.ogg OK\n");
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    } else {
        EXPECT_EQ(occurrences(loaded, "Mix_LoadMUS m1.ogg "), 1) << loaded;
    }

    pushQuit();
    runTicks(1);
    EXPECT_FALSE(running) << "back on the menu, closing works again";
}
} // namespace
