// The game screen, its two dialogs and its counters, driven through the main
// loop's dispatch under a real X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "SDL_mixer.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/screens.h"
#include "app/tick_schedule.h"
#include "render/display.h"
#include "render/display_list.h"
#include "render/present.h"
#include "render/sprite.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"
#include "screen_driver.h"
#include "support/layout.h"

namespace {
const int quitX = (quitArea.left + quitArea.right) / 2;
const int quitY = (quitArea.top + quitArea.bottom) / 2;
const int yesX = yesLeft + yesWidth / 2, yesY = yesTop + buttonHeight / 2;
const int noX = noLeft + noWidth / 2, noY = noTop + buttonHeight / 2;

bool sameBoard(const Board& a, const Board& b) {
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// An empty level-0 board after one press at play-area (column, row): the
// five cells wrap from 0 to the top value 1.
Board pressedOnce(int column, int row) {
    Board expected = {};
    const int x = column + 1, y = row + 1;
    expected[x][y] = expected[x + 1][y] = expected[x - 1][y] = expected[x][y + 1] =
        expected[x][y - 1] = 1;
    return expected;
}

class GameScreenTest : public ScreenTest {
  protected:
    GameScreenTest() {
        screen = gameScreen;
        level = 0;
        lives = 3;
        clearBoard();
        movesLeft = 10;
    }

    void openQuitDialog() {
        pushMotion(quitX, quitY);
        runTicks(1);
        pushPress(cellCentre(5, 5));
        runTicks(1);
        ASSERT_EQ(overlay, quitQuestion);
    }
};

TEST_F(GameScreenTest, AClickPressesTheCellUnderTheLastMotion) {
    pushMotion(cellCentre(3, 4));
    runTicks(1);
    pushPress(cellCentre(8, 8)); // the event's own position is not read
    runTicks(1);
    EXPECT_TRUE(sameBoard(board, pressedOnce(3, 4)));
    EXPECT_EQ(movesLeft, 9);
    EXPECT_EQ(overlay, noOverlay);
    if (hasMedia()) {
        EXPECT_TRUE(effectPlaying(clickSound));
    }
}

TEST_F(GameScreenTest, ClicksOffTheBoardPressTheOldHighlightOnlyLeftOrAbove) {
    struct Case {
        const char* name;
        int x, y;
        bool pressesOldHighlight;
    };
    const Case cases[] = {
        {"left of the board", 40, 300, true},
        {"on the board's left edge", 89, 300, true},
        {"above the board", 300, 20, true},
        {"on the first picking row's top edge", 300, 52, true},
        {"right of the board", 700, 300, false},
        {"first column past the board", 593, 300, false},
        {"below the board", 300, 590, false},
        {"first row past the board", 300, 556, false},
    };
    for (const Case& c : cases) {
        clearBoard();
        movesLeft = 10;
        overlay = noOverlay;
        pushMotion(cellCentre(2, 2));
        runTicks(1); // draws the highlight there
        pushMotion(c.x, c.y);
        pushPress(cellCentre(9, 9));
        runTicks(2);
        if (c.pressesOldHighlight) {
            EXPECT_TRUE(sameBoard(board, pressedOnce(2, 2))) << c.name;
            EXPECT_EQ(movesLeft, 9) << c.name;
            EXPECT_EQ(overlay, noOverlay) << c.name;
        } else {
            EXPECT_TRUE(boardSolved()) << c.name;
            EXPECT_EQ(movesLeft, 10) << c.name;
            EXPECT_EQ(overlay, levelSolvedBanner) << c.name << ": the solved test still ran";
        }
    }
}

TEST_F(GameScreenTest, TwoQueuedClicksSolveAndAdvanceInOneTick) {
    scrambleCell(5, 6);
    movesLeft = 1;
    pushMotion(cellCentre(4, 5));
    runTicks(1);
    pushPress(0, 0);
    pushPress(0, 0);
    runTicks(1);
    EXPECT_EQ(pendingEvents(), 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(overlay, noOverlay);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(movesLeft, levelScrambleCount[1]);
    EXPECT_FALSE(boardSolved()) << "the next level is dealt";
    if (hasMedia()) {
        EXPECT_TRUE(effectPlaying(wellDoneSound)) << "the banner's click plays nothing";
    }
}

// Fullscreen's mapping without a fullscreen display: each test's window is
// new, so saying the surface is a 1920x1080 screen touches no other test.
// There the picture is 1440x1080 at x = 240.
TEST_F(GameScreenTest, OnAScreenSizedSurfaceEventsArriveInTheGamesPixels) {
    surfaceWidth = 1920;
    surfaceHeight = 1080;
    const auto onScreen = [](Point p) {
        return Point{240 + (2 * p.x + 1) * 1440 / 1600, (2 * p.y + 1) * 1080 / 1200};
    };
    const Point cell = cellCentre(3, 4);
    pushMotion(onScreen(cell));
    runTicks(1);
    EXPECT_EQ(mouseX, cell.x);
    EXPECT_EQ(mouseY, cell.y);

    const Point press = cellCentre(8, 8);
    pushPress(onScreen(press));
    runTicks(1);
    EXPECT_TRUE(sameBoard(board, pressedOnce(3, 4)));
    ASSERT_EQ(lastEvent.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(lastEvent.button.x, press.x) << "the press is mapped too";
    EXPECT_EQ(lastEvent.button.y, press.y);

    pushMotion(1919, 0); // the right bar's top corner
    runTicks(1);
    EXPECT_EQ(mouseX, 799);
    EXPECT_EQ(mouseY, 0);
}

TEST_F(GameScreenTest, TheQuitDialogReadsTheNextEventAndAnswersYes) {
    scrambleCell(6, 6);
    const Board dealt = board;
    // Only the menu tune can start: whatever plays after Yes is it.
    Mix_FreeMusic(gameMusic.handle);
    gameMusic.handle = nullptr;

    pushMotion(quitX, quitY);
    runTicks(1);
    pushPress(cellCentre(5, 5));
    pushMotion(500, 450);
    runTicks(1);
    EXPECT_EQ(overlay, quitQuestion);
    EXPECT_EQ(pendingEvents(), 0) << "the dialog took the second event in the same tick";
    EXPECT_EQ(lastEvent.type, SDL_MOUSEMOTION);
    EXPECT_EQ(mouseX, quitX) << "the dialog takes motion from the event polled before it";
    EXPECT_TRUE(sameBoard(board, dealt)) << "the quit button picks no cell";
    EXPECT_EQ(movesLeft, 10);
    if (hasMedia()) {
        EXPECT_TRUE(effectPlaying(askSound));
    }

    pushMotion(yesX, yesY);
    runTicks(1);
    EXPECT_EQ(mouseX, 500) << "one tick late";
    EXPECT_EQ(mouseY, 450);
    EXPECT_EQ(overlay, quitQuestion);

    // This tick takes the pointer onto Yes before it reads the press.
    pushPress(0, 0);
    runTicks(1);
    EXPECT_EQ(mouseX, yesX);
    EXPECT_EQ(screen, menuScreen);
    EXPECT_EQ(overlay, noOverlay);
    EXPECT_EQ(Mix_Playing(0), 0) << "the question's effect is cut off";
    if (hasMedia()) {
        EXPECT_EQ(Mix_PlayingMusic(), 1) << "the menu tune";
    }
    EXPECT_TRUE(sameBoard(board, dealt)) << "the game is left as it stood";
}

TEST_F(GameScreenTest, NoResumesTheGameWithTheBoardUnchanged) {
    scrambleCell(6, 6);
    const Board dealt = board;
    openQuitDialog();

    // A press on neither button keeps the dialog up.
    pushMotion(100, 100);
    pushPress(noX, noY);
    runTicks(2);
    EXPECT_EQ(overlay, quitQuestion);

    pushMotion(noX, noY);
    pushPress(0, 0);
    runTicks(2);
    EXPECT_EQ(overlay, noOverlay);
    EXPECT_EQ(screen, gameScreen);
    EXPECT_EQ(Mix_Playing(0), 0);
    EXPECT_TRUE(sameBoard(board, dealt));
    EXPECT_EQ(movesLeft, 10);
    EXPECT_EQ(lives, 3);

    // The board takes clicks again, at the pointer the dialog left.
    pushPress(0, 0);
    runTicks(1);
    EXPECT_EQ(movesLeft, 9);
    EXPECT_FALSE(sameBoard(board, dealt));
}

TEST_F(GameScreenTest, WindowCloseIsIgnoredWhileADialogIsUp) {
    scrambleCell(6, 6);
    for (const char* shown : {quitQuestion, levelSolvedBanner, noOverlay}) {
        running = true;
        overlay = shown;
        pushQuit();
        runTicks(1);
        EXPECT_EQ(pendingEvents(), 0) << "overlay '" << shown << "'";
        EXPECT_EQ(running, !std::string(shown).empty()) << "overlay '" << shown << "'";
        EXPECT_EQ(overlay, shown);
    }
}

// Which frame of the cursor sheet the described frame shows: the digit of
// the frame whose quad has the same texture corners, the same for all the
// cross's quads; "-" for none or a mix.
std::string cursorFrameShown() {
    // The quads drawFrame describes for each frame, in a list of their own.
    DisplayList sheet;
    clearDisplayList(sheet);
    DisplayList* const described = describedList;
    describedList = &sheet;
    for (int n = 0; n < cursorFrameCount; ++n) {
        Sprite probe = cursorSprite;
        drawFrame(probe, n);
    }
    describedList = described;

    std::string shown;
    for (int i = 0; i < described->count; ++i) {
        const SpriteDraw& quad = described->draws[i];
        if (quad.texture != cursorSprite.textureId)
            continue;
        std::string frame = "-";
        for (int n = 0; n < sheet.count; ++n) {
            const SpriteDraw& probe = sheet.draws[n];
            if (quad.texLeft == probe.texLeft && quad.texRight == probe.texRight &&
                quad.texTop == probe.texTop && quad.texBottom == probe.texBottom)
                frame = std::to_string(n);
        }
        if (!shown.empty() && frame != shown)
            return "-";
        shown = frame;
    }
    return shown.empty() ? "-" : shown;
}

TEST_F(GameScreenTest, TheCursorFrameCyclesEveryTwentyTicks) {
    SKIP_WITHOUT_MEDIA(); // an unloaded cursor describes no quads
    // The phase is advanced before the first frame, so the first cycle shows
    // frame 0 for four ticks only.
    const std::string expected = "0000111112222233333"
                                 "00000111112222233333"
                                 "00000111112222233333";
    std::string shown;
    for (size_t tick = 0; tick < expected.size(); ++tick) {
        runTicks(1);
        shown += cursorFrameShown();
    }
    EXPECT_EQ(shown, expected);
}

// The cells the cursor's quads mark, as "column,row" in reading order.
std::string cursorCellsShown() {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < describedList->count; ++i) {
        const SpriteDraw& quad = describedList->draws[i];
        if (quad.texture == cursorSprite.textureId)
            cells.push_back({(static_cast<int>(quad.y) - drawTop) / cellPitch,
                             (static_cast<int>(quad.x) - boardLeft) / cellPitch});
    }
    std::sort(cells.begin(), cells.end());
    std::string shown;
    for (const auto& [row, column] : cells)
        shown += (shown.empty() ? "" : " ") + std::to_string(column) + "," + std::to_string(row);
    return shown;
}

TEST_F(GameScreenTest, TheCursorMarksTheCellsAPressChangesWithinThePlayArea) {
    SKIP_WITHOUT_MEDIA(); // an unloaded cursor describes no quads
    struct Case {
        int column, row;
        const char* marked;
    };
    const Case cases[] = {
        {5, 5, "5,4 4,5 5,5 6,5 5,6"},  {0, 0, "0,0 1,0 0,1"},     {11, 11, "11,10 10,11 11,11"},
        {11, 4, "11,3 10,4 11,4 11,5"}, {3, 0, "2,0 3,0 4,0 3,1"},
    };
    for (const Case& c : cases) {
        pushMotion(cellCentre(c.column, c.row));
        // The board is drawn before the tick reads the motion.
        runTicks(2);
        EXPECT_EQ(cursorCellsShown(), c.marked) << c.column << "," << c.row;
    }
}

TEST_F(GameScreenTest, TheCountersShowLevelMovesAndLives) {
    SKIP_WITHOUT_MEDIA();
    const Picture background = loadPicture("back1.jpg");
    struct Case {
        int level, moves, lives;
        const char *levelShown, *movesShown, *livesShown;
    };
    const Case cases[] = {
        {136, 58, 409, "137", "058", "409"},
        {61, 216, 2, "062", "216", "002"},
    };
    for (const Case& c : cases) {
        level = c.level;
        movesLeft = c.moves;
        lives = c.lives;
        runGameScreen();
        expectCounter(c.levelShown, counterLeft, levelCounterTop, background);
        expectCounter(c.movesShown, counterLeft, movesCounterTop, background);
        expectCounter(c.livesShown, counterLeft, livesCounterTop, background);
    }
}

TEST_F(GameScreenTest, TheDialogLightsTheButtonUnderThePointerOneTickLate) {
    SKIP_WITHOUT_MEDIA();
    scrambleCell(6, 6);
    overlay = quitQuestion;
    mouseX = 500;
    mouseY = 450;
    runGameScreen();
    const Picture plainYes = readWindow(292, 302, 96, 28);
    const Picture plainNo = readWindow(422, 302, 76, 28);
    // The lit frame is drawn over the plain one.
    const Picture litYes = paintOver(
        plainYes, crop(sheetFramePicture(loadPicture("yes.png"), 100, 32, 1), 2, 2, 96, 28));
    const Picture litNo =
        paintOver(plainNo, crop(sheetFramePicture(loadPicture("no.png"), 80, 32, 1), 2, 2, 76, 28));
    ASSERT_GT(difference(plainYes, litYes), 4.0) << "the two looks of Yes differ";
    ASSERT_GT(difference(plainNo, litNo), 4.0) << "the two looks of No differ";

    struct Step {
        int x, y;
        bool yesLit, noLit;
    };
    // Each motion shows one frame later than the tick that took it.
    const Step steps[] = {{yesX, yesY, false, false},
                          {noX, noY, true, false},
                          {100, 100, false, true},
                          {100, 100, false, false}};
    for (const Step& s : steps) {
        pushMotion(s.x, s.y);
        runGameScreen();
        const Picture yes = readWindow(292, 302, 96, 28);
        const Picture no = readWindow(422, 302, 76, 28);
        EXPECT_EQ(whichLook(yes, {plainYes, litYes}), s.yesLit ? 1 : 0)
            << "after motion to " << s.x;
        EXPECT_EQ(whichLook(no, {plainNo, litNo}), s.noLit ? 1 : 0) << "after motion to " << s.x;
    }
}
} // namespace
