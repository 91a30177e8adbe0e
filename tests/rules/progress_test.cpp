// Game progress over the real program state. There is no window or mixer
// here: pictures and tunes fail to load from the empty temporary folder, and
// each attempt leaves its line in the log, which is how the tests see them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/settings.h"
#include "board_model.h"
#include "events.h"
#include "program_state.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"
#include "support/log.h"
#include "support/paths.h"
#include "temp_folder.h"
#include "text.h"

namespace {
using model::Cell;

// Pause lengths in call order. Tests compare the whole list, so it proves both how often the game
// paused and for how long, without a real wait.
std::vector<uint32_t> pauses;
void recordPause(uint32_t milliseconds) {
    pauses.push_back(milliseconds);
}

const std::string gameOverTune = "Mix_LoadMUS gameover.ogg ";

class ProgressTest : public ::testing::Test {
  protected:
    // The folder must be set before freshState, which opens the log, and recordPause must be in
    // place before a test can lose a life.
    void SetUp() override {
        savedPause = pauseProgram;
        pauseProgram = recordPause;
        executableDir(folder.path + "kalmora");
        mediaDir = "media/";
        freshState();
    }

    void TearDown() override {
        // pauseProgram is a global that outlives the fixture, so later tests in the same process
        // would otherwise go on recording.
        pauseProgram = savedPause;
        logStream.clear();
    }

    // The state of a player who has just chosen New game from the menu.
    void freshState() {
        // Tests rely on this reset leaving level and lives at 0 unless they set them. screen and
        // overlay come after it so that it cannot overwrite them.
        resetProgramState();
        pauses.clear();
        restartLog();
        screen = gameScreen;
        overlay = noOverlay;
    }

    // Reopening starts the log empty. Tests that count lines inside a loop or after a setup phase
    // need this, or the counts would add up from one pass to the next.
    void restartLog() {
        logStream.clear();
        openLog();
    }

    std::string log() {
        // Lines still in the stream's buffer would be missing from the file read next.
        logStream.flush();
        return readFile(logPath);
    }

    // A left click in the middle of board cell (x, y), coordinates 1..12.
    void clickCell(Cell cell) {
        // Cells count from 1, cellCentre from 0: cell {6, 6} asks for cellCentre(5, 5).
        const Point centre = cellCentre(cell.x - 1, cell.y - 1);
        clickAt(centre.x, centre.y);
    }

    void clickAt(int x, int y) {
        mouseX = x;
        mouseY = y;
        handleBoardClick();
    }

    void (*savedPause)(uint32_t) = nullptr;
    TempFolder folder;
};

TEST_F(ProgressTest, NewGameClampsTheStartLevelAndDealsAFreshBoard) {
    const int cases[][2] = {{-5, 0}, {0, 0}, {45, 45}, {139, 139}, {140, 139}, {500, 139}};
    for (const auto& c : cases) {
        freshState();
        // The deal is compared with one made on an empty grid, so the test fails if these marks
        // survive the start of a game.
        board[3][3] = board[0][0] = 1; // left over from an earlier game
        startLevelSetting = c[0];
        livesSetting = 4;

        // Seeding twice predicts the deal: the model draws first, then the game repeats the same
        // draws from the same seed. Nothing between the second seeding and the deal may call rand.
        std::srand(31);
        const std::vector<Cell> deal = model::drawCells(levelScrambleCount[c[1]]);
        std::srand(31);
        startNewGame();

        EXPECT_EQ(level, c[1]) << "start level " << c[0];
        EXPECT_EQ(lives, 4);
        EXPECT_EQ(movesLeft, levelScrambleCount[c[1]]);
        EXPECT_EQ(model::boardDiff(model::dealt(model::emptyGrid(), deal, levelTopValue[c[1]])), "")
            << "start level " << c[0];
        EXPECT_EQ(occurrences(log(), "Texture"), 0) << "the menu has loaded the picture";
    }
}

TEST_F(ProgressTest, ThePressAfterTheBudgetCostsALifeAndDealsTheLevelAgain) {
    livesSetting = 2;
    std::srand(11);
    const std::vector<Cell> firstDeal = model::drawCells(3);
    // The deal after the lost life continues the same random sequence, so it is drawn right after
    // the first one. This holds only while presses draw no random numbers.
    const std::vector<Cell> secondDeal = model::drawCells(3);
    std::srand(11);
    startNewGame();
    ASSERT_EQ(movesLeft, 3);

    const Cell spot{6, 6};
    // The budget goes 3, 2, 1, 0 here and no life is lost: reaching 0 is still allowed. Only the
    // fourth press below takes it under 0.
    for (int press = 1; press <= 3; ++press) {
        clickCell(spot);
        ASSERT_EQ(overlay, noOverlay) << "the fixed seed must not be solved by these presses";
        EXPECT_EQ(movesLeft, 3 - press);
        EXPECT_EQ(lives, 2);
    }
    EXPECT_TRUE(pauses.empty());

    clickCell(spot);

    EXPECT_EQ(lives, 1);
    EXPECT_EQ(pauses, std::vector<uint32_t>{1000});
    EXPECT_EQ(level, 0);
    EXPECT_EQ(movesLeft, 3) << "the fresh board comes with the full budget";
    EXPECT_EQ(model::boardDiff(model::dealt(model::emptyGrid(), secondDeal, 1)), "");
    EXPECT_EQ(screen, gameScreen);
    EXPECT_EQ(overlay, noOverlay);
    EXPECT_EQ(occurrences(log(), gameOverTune), 0);
}

// A dealt board cannot be solved by its overdrawing press: the presses that
// solve it match the deal modulo T + 1, so their number does as well. The
// position is therefore laid out by hand.
TEST_F(ProgressTest, AnOverdrawingPressThatSolvesLeavesTheBannerOverTheFreshBoard) {
    lives = 1;
    level = 0;
    clearBoard();
    // One scramble is undone by one press of the same cell, so the click both solves the board and
    // overdraws the budget of 0.
    scrambleCell(4, 4);
    movesLeft = 0;
    std::srand(3);
    const std::vector<Cell> freshDeal = model::drawCells(levelScrambleCount[0]);
    const std::vector<Cell> nextDeal = model::drawCells(levelScrambleCount[1]);
    std::srand(3);

    clickCell({4, 4});

    // The solved test must see the pressed board before the lost life replaces it. In the other
    // order it would meet the fresh deal, which three scrambles at top value 1 can never leave
    // empty, and no banner would show.
    EXPECT_EQ(overlay, levelSolvedBanner);
    // Zero lives left still means the game goes on; it ends at -1.
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(pauses, std::vector<uint32_t>{1000});
    EXPECT_EQ(movesLeft, levelScrambleCount[0]);
    const model::Grid fresh = model::dealt(model::emptyGrid(), freshDeal, 1);
    EXPECT_EQ(model::boardDiff(fresh), "");

    // The banner's click goes on to the next level, dealt over that board.
    advanceLevel();

    EXPECT_EQ(level, 1);
    EXPECT_EQ(overlay, noOverlay);
    EXPECT_EQ(movesLeft, levelScrambleCount[1]);
    // advanceLevel does not clear the board first, unlike startNewGame. After a normal win the
    // board is empty and this makes no difference; here the crosses of both deals add up modulo 2.
    EXPECT_EQ(model::boardDiff(model::dealt(fresh, nextDeal, 1)), "");
}

TEST_F(ProgressTest, AGameWithLLivesEndsOnTheLPlusFirstLostBoard) {
    for (int startLives : {0, 1, 2}) {
        freshState();
        livesSetting = startLives;
        std::srand(100 + startLives);
        startNewGame();

        for (int lost = 1; lost <= startLives + 1; ++lost) {
            ASSERT_EQ(screen, gameScreen) << startLives << " lives, board " << lost;
            EXPECT_EQ(occurrences(log(), gameOverTune), 0);
            // Level 0 has a budget of 3, so the fourth press loses the board. The seeds must give
            // deals that these repeated presses do not solve.
            for (int press = 0; press < 4; ++press)
                clickCell({9, 2});
            EXPECT_EQ(lives, startLives - lost);
        }

        EXPECT_EQ(screen, gameOverScreen) << startLives << " lives";
        EXPECT_EQ(lives, -1);
        EXPECT_EQ(level, 0);
        EXPECT_EQ(overlay, noOverlay);
        // The final loss pauses too: starting with 2 lives gives three pauses of 1000.
        EXPECT_EQ(pauses, std::vector<uint32_t>(startLives + 1, 1000));
        EXPECT_EQ(occurrences(log(), gameOverTune), 1) << log();
    }
}

TEST_F(ProgressTest, SolvingTheLastLevelWinsTheGame) {
    startLevelSetting = 139;
    livesSetting = 3;
    std::srand(8);
    const std::vector<Cell> deal = model::drawCells(levelScrambleCount[139]);
    std::srand(8);
    startNewGame();

    const std::vector<Cell> presses = model::solution(deal, 9);
    // The model presses each cell as often as it was drawn, modulo 10 for top value 9. The overlay
    // check before each click shows that only the last press solves the board.
    for (const Cell& cell : presses) {
        ASSERT_EQ(overlay, noOverlay) << "solved before the last press";
        clickCell(cell);
    }
    ASSERT_EQ(overlay, levelSolvedBanner);
    const int32_t kept = movesLeft;
    EXPECT_EQ(kept, levelScrambleCount[139] - static_cast<int>(presses.size()));
    // From here the log holds only what winning writes, so the counts below are not mixed with the
    // start of the game.
    restartLog();

    advanceLevel();

    EXPECT_EQ(level, 140);
    EXPECT_EQ(screen, gameOverScreen);
    EXPECT_EQ(overlay, noOverlay);
    // An unchanged budget and a board that is still solved show that no deal is made for level
    // 140, which exists in the tables only as an end marker.
    EXPECT_EQ(movesLeft, kept);
    EXPECT_TRUE(boardSolved());
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(occurrences(log(), gameOverTune), 1) << log();
    EXPECT_EQ(occurrences(log(), "Texture"), 0) << log();
}

TEST_F(ProgressTest, EachAdvanceLoadsTheNewLevelsBandPicture) {
    // The picture of the level reached: none in band 1, which keeps the
    // menu's picture, nor once the game is won.
    auto pictureFor = [](int reached) -> std::string {
        // Each pair of neighbours bounds one band, so nine numbers describe eight pictures. Level
        // 20 gives back2.jpg, 139 gives back9.jpg, and 140 falls past the last band and gives an
        // empty name.
        const int bandStarts[] = {20, 40, 55, 70, 85, 100, 115, 130, 140};
        for (int band = 0; band < 8; ++band)
            if (reached >= bandStarts[band] && reached < bandStarts[band + 1])
                return "back" + std::to_string(band + 2) + ".jpg";
        return "";
    };
    for (int from = 0; from < levelCount; ++from) {
        freshState();
        level = from;
        overlay = levelSolvedBanner;
        restartLog();

        advanceLevel();

        const std::string wanted = pictureFor(from + 1);
        const std::string written = log();
        if (wanted.empty()) {
            EXPECT_EQ(occurrences(written, "Texture"), 0) << "from level " << from;
        } else {
            // The picture is loaded on every advance from band 2 on, even when the band stays the
            // same: going from 20 to 21 loads back2.jpg again.
            EXPECT_EQ(occurrences(written, "Texture"), 1) << "from level " << from;
            EXPECT_EQ(occurrences(written, "Texture " + wanted + " "), 1)
                << "from level " << from << ": " << written;
        }
        EXPECT_EQ(level, from + 1);
        EXPECT_EQ(overlay, noOverlay);
        // No deal happens when level 140 is reached, yet this still holds: the table has 0 there
        // and the budget is still 0 from the reset.
        EXPECT_EQ(movesLeft, levelScrambleCount[from + 1]);
        EXPECT_EQ(screen, from == 139 ? gameOverScreen : gameScreen);
        EXPECT_TRUE(pauses.empty()) << "no lost life on an advance";
    }
}

TEST_F(ProgressTest, AClickThatPressesNothingStillRunsBothTests) {
    // Right of the board: no cell; the empty board counts as solved.
    clearBoard();
    movesLeft = 5;
    clickAt(700, 300);
    EXPECT_EQ(overlay, levelSolvedBanner);
    EXPECT_EQ(movesLeft, 5);
    EXPECT_EQ(lives, 0);

    // Below the board, with the budget already overdrawn: a life goes.
    freshState();
    lives = 2;
    // Keeps the board unsolved, so that only the budget test has something to act on.
    board[5][5] = 1;
    movesLeft = -1;
    clickAt(300, 590);
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(pauses, std::vector<uint32_t>{1000});
    EXPECT_EQ(movesLeft, levelScrambleCount[0]);
}

TEST_F(ProgressTest, AClickLeftOfOrAboveTheBoardPressesTheLastHighlight) {
    const int margins[][2] = {{50, 300}, {89, 300}, {300, 20}, {300, 52}};
    for (const auto& m : margins) {
        freshState();
        // These count from 0, so the cell pressed is {4, 5} in the model's numbering.
        cellX = 3;
        cellY = 4;
        movesLeft = 10;

        clickAt(m[0], m[1]);

        model::Grid expected = model::emptyGrid();
        // A press lowers the cross by one. With top value 1 an empty cell wraps from 0 to 1.
        model::addCross(expected, {4, 5}, -1, 1);
        EXPECT_EQ(model::boardDiff(expected), "") << "at (" << m[0] << ", " << m[1] << ")";
        EXPECT_EQ(movesLeft, 9);
        // The margin click uses the highlight without moving it.
        EXPECT_EQ(cellX, 3);
        EXPECT_EQ(cellY, 4);
    }
}

// The deal is N random scrambles, so pressing each scrambled cell as often
// as it was scrambled, modulo T + 1, clears it within the budget of N.
TEST_F(ProgressTest, EveryDealtBoardIsSolvableWithinItsBudget) {
    const unsigned seeds[] = {1, 2024, 987654321};
    for (int lvl = 0; lvl < levelCount; ++lvl) {
        for (unsigned seed : seeds) {
            freshState();
            startLevelSetting = lvl;
            std::srand(seed);
            const std::vector<Cell> deal = model::drawCells(levelScrambleCount[lvl]);
            std::srand(seed);
            startNewGame();

            const std::vector<Cell> presses = model::solution(deal, levelTopValue[lvl]);
            for (const Cell& cell : presses)
                clickCell(cell);

            const std::string where =
                "level " + std::to_string(lvl) + " seed " + std::to_string(seed);
            EXPECT_TRUE(boardSolved()) << where;
            // A deal in which every cell was drawn a multiple of T + 1 times is solved already. It
            // needs no click, and without a click nothing raises the banner.
            EXPECT_EQ(overlay, presses.empty() ? noOverlay : levelSolvedBanner) << where;
            EXPECT_GE(movesLeft, 0) << where;
            // Full turns are saved moves: if level 0 draws one cell three times, one press solves
            // it and 2 of the 3 moves remain.
            EXPECT_EQ(movesLeft, levelScrambleCount[lvl] - static_cast<int>(presses.size()))
                << where;
            // The game started with 0 lives, so a single overdrawn budget would have ended it at
            // -1.
            EXPECT_EQ(lives, 0) << where;
            EXPECT_TRUE(pauses.empty()) << where;
        }
    }
}
} // namespace
