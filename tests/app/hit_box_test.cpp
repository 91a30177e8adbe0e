// Every clickable rectangle of the screens, clicked just inside and just
// outside each of its four edges. The boxes come from the layout header; the
// screens' own tests click the middles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/settings.h"
#include "rules/board.h"
#include "rules/progress.h"
#include "screen_driver.h"
#include "support/layout.h"

namespace {
// The options page's lines: the start level, then lives.
const int startLevelRow = optionLineTop(0), livesRow = optionLineTop(1);

// Sprites (arrows, menu items) hit-test with all four edges outside; the
// quit and Back areas have their left and top edges inside.
enum Edges { openEdges, leftTopInside };

struct Control {
    const char* name;
    const char* screen;
    ScreenBox box;
    Edges edges;
    bool (*reacted)(); // what the screen did on a click there
};

ScreenBox arrowAt(int x, int row) {
    return {x, row, x + arrowSize, row + arrowSize};
}

ScreenBox menuItem(int item) {
    const int top = menuTop + menuItemHeight * item;
    return {menuLeft, top, menuLeft + menuWidth, top + menuItemHeight};
}

// Every click starts from these settings.
const int settingBefore = 5;

const Control controls[] = {
    {"quit area", gameScreen, quitArea, leftTopInside, [] { return overlay == quitQuestion; }},
    {"Back", optionsScreen, backArea, leftTopInside, [] { return screen == menuScreen; }},
    {"start level down", optionsScreen, arrowAt(leftArrowX, startLevelRow), openEdges,
     [] { return startLevelSetting == settingBefore - 1; }},
    {"start level up", optionsScreen, arrowAt(rightArrowX, startLevelRow), openEdges,
     [] { return startLevelSetting == settingBefore + 1; }},
    {"lives down", optionsScreen, arrowAt(leftArrowX, livesRow), openEdges,
     [] { return livesSetting == settingBefore - 1; }},
    {"lives up", optionsScreen, arrowAt(rightArrowX, livesRow), openEdges,
     [] { return livesSetting == settingBefore + 1; }},
    {"New game", menuScreen, menuItem(0), openEdges, [] { return screen == gameScreen; }},
    {"Options", menuScreen, menuItem(1), openEdges, [] { return screen == optionsScreen; }},
    {"Instructions", menuScreen, menuItem(2), openEdges, [] { return screen == creditsScreen; }},
    {"Credits", menuScreen, menuItem(3), openEdges, [] { return screen == creditsScreen; }},
    {"Exit", menuScreen, menuItem(4), openEdges, [] { return !running; }},
};

struct Click {
    const char* where;
    int x, y;
    bool inside;
};

// Eight clicks: on each edge's innermost and outermost pixel rows, halfway
// along the other axis.
std::vector<Click> edgeClicks(const Control& control) {
    const ScreenBox& b = control.box;
    const int midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
    // The first pixel inside each edge, counted from the left and top.
    const int left = control.edges == leftTopInside ? b.left : b.left + 1;
    const int top = control.edges == leftTopInside ? b.top : b.top + 1;
    return {
        {"inside the left edge", left, midY, true},
        {"outside the left edge", left - 1, midY, false},
        {"inside the right edge", b.right - 1, midY, true},
        {"outside the right edge", b.right, midY, false},
        {"inside the top edge", midX, top, true},
        {"outside the top edge", midX, top - 1, false},
        {"inside the bottom edge", midX, b.bottom - 1, true},
        {"outside the bottom edge", midX, b.bottom, false},
    };
}

class HitBoxTest : public ScreenTest {
  protected:
    // The screen as a fresh visit finds it, with a board that no click
    // around the sidebar can solve.
    void startOn(const char* name) {
        screen = name;
        overlay = noOverlay;
        running = true;
        startLevelSetting = livesSetting = settingBefore;
        level = 0;
        lives = 3;
        clearBoard();
        board[1][1] = 1;
        movesLeft = 10;
    }
};

TEST_F(HitBoxTest, EachEdgeBelongsWhereTheLayoutSays) {
    for (const Control& control : controls) {
        for (const Click& click : edgeClicks(control)) {
            startOn(control.screen);
            pushMotion(click.x, click.y);
            runTicks(1);
            pushPress(click.x, click.y);
            runTicks(1);
            EXPECT_EQ(control.reacted(), click.inside)
                << control.name << ", " << click.where << " at (" << click.x << ", " << click.y
                << ")";
        }
    }
}
} // namespace
