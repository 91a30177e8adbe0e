#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "board_model.h"
#include "program_state.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"

namespace {
using model::Cell;
using model::Grid;

// One level of each top value 1..9.
const int levelOfTop[10] = {-1, 0, 20, 40, 55, 70, 85, 100, 115, 130};

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProgramState(); }

    // A board of values in 0..top everywhere, ring included.
    Grid randomGrid(int top) {
        std::uniform_int_distribution<int> value(0, top);
        Grid grid{};
        for (auto& column : grid)
            for (int32_t& cell : column)
                cell = value(random);
        return grid;
    }

    std::mt19937 random{2024};
};

TEST_F(BoardTest, PressWrapsZeroToTopAndLowersEveryOtherValueByOne) {
    for (int top = 1; top <= 9; ++top) {
        level = levelOfTop[top];
        Grid start = model::emptyGrid();
        start[6][6] = 0;   // centre at 0 wraps to the top
        start[7][6] = top; // right, at the top
        start[6][7] = 1;   // below
        start[5][6] = 0;   // left
        start[6][5] = top; // above
        start[8][6] = top; // not a neighbour
        start[7][7] = 1;   // diagonal: not a neighbour
        model::load(start);
        movesLeft = 0;

        pressCell(6, 6);

        Grid expected = start;
        expected[6][6] = top;
        expected[7][6] = top - 1;
        expected[6][7] = 0;
        expected[5][6] = top;
        expected[6][5] = top - 1;
        EXPECT_EQ(model::boardDiff(expected), "") << "top value " << top;
        EXPECT_EQ(movesLeft, -1) << "an exhausted budget still pays for the press";
    }
}

TEST_F(BoardTest, PressAtAPlayAreaCornerReachesTheRingAndLeavesTheBoardUnsolved) {
    struct Case {
        Cell press;
        Cell ringA;
        Cell ringB;
    };
    const Case cases[] = {
        {{1, 1}, {0, 1}, {1, 0}},
        {{12, 1}, {13, 1}, {12, 0}},
        {{1, 12}, {0, 12}, {1, 13}},
        {{12, 12}, {13, 12}, {12, 13}},
    };
    level = 20; // top value 2
    for (const Case& c : cases) {
        clearBoard();
        pressCell(c.press.x, c.press.y);

        Grid expected = model::emptyGrid();
        const int inward = c.press.x == 1 ? 1 : -1;
        const int inwardRow = c.press.y == 1 ? 1 : -1;
        expected[c.press.x][c.press.y] = 2;
        expected[c.press.x + inward][c.press.y] = 2;
        expected[c.press.x][c.press.y + inwardRow] = 2;
        expected[c.ringA.x][c.ringA.y] = 2;
        expected[c.ringB.x][c.ringB.y] = 2;
        EXPECT_EQ(model::boardDiff(expected), "") << c.press.x << "," << c.press.y;
        EXPECT_FALSE(boardSolved());
    }
}

TEST_F(BoardTest, SolvedOnlyWhenEveryCellRingIncludedIsZero) {
    clearBoard();
    EXPECT_TRUE(boardSolved());

    // The ring is invisible, yet a value there keeps the board unsolved; the
    // ring's corners are neighbours of no cell but count all the same.
    const Cell oneCellSet[] = {{0, 5},  {13, 7}, {6, 0}, {6, 13},  {0, 0}, {13, 13},
                               {0, 13}, {13, 0}, {1, 1}, {12, 12}, {6, 6}};
    for (const Cell& c : oneCellSet) {
        clearBoard();
        board[c.x][c.y] = 1;
        EXPECT_FALSE(boardSolved()) << "[" << c.x << "][" << c.y << "]";
    }
}

TEST_F(BoardTest, ClearBoardEmptiesRingAndPlayArea) {
    model::load(randomGrid(9));
    board[0][0] = board[13][13] = 9;
    clearBoard();
    EXPECT_EQ(model::boardDiff(model::emptyGrid()), "");
}

TEST_F(BoardTest, ScrambleAndPressUndoEachOtherAtEveryCell) {
    for (int top = 1; top <= 9; ++top) {
        level = levelOfTop[top];
        const Grid start = randomGrid(top);
        model::load(start);
        movesLeft = 10;
        int presses = 0;
        for (int x = 1; x <= 12; ++x) {
            for (int y = 1; y <= 12; ++y) {
                scrambleCell(x, y);
                pressCell(x, y);
                pressCell(x, y);
                scrambleCell(x, y);
                presses += 2;
            }
        }
        EXPECT_EQ(model::boardDiff(start), "") << "top value " << top;
        EXPECT_EQ(movesLeft, 10 - presses) << "only presses cost moves";
    }
}

TEST_F(BoardTest, TopPlusOneMovesAtOneCellChangeNothing) {
    const Cell cells[] = {{1, 1}, {12, 6}, {7, 7}};
    for (int top = 1; top <= 9; ++top) {
        level = levelOfTop[top];
        const Grid start = randomGrid(top);
        for (const Cell& cell : cells) {
            model::load(start);
            scrambleCell(cell.x, cell.y);
            ASSERT_NE(model::boardDiff(start), "") << "one scramble must change the board";
            for (int i = 1; i < top + 1; ++i)
                scrambleCell(cell.x, cell.y);
            EXPECT_EQ(model::boardDiff(start), "") << "scrambles, top " << top;

            movesLeft = 0;
            for (int i = 0; i < top + 1; ++i)
                pressCell(cell.x, cell.y);
            EXPECT_EQ(model::boardDiff(start), "") << "presses, top " << top;
            EXPECT_EQ(movesLeft, -(top + 1));
        }
    }
}

// The deal adds to whatever the board holds, draws each cell's column
// before its row, and leaves the full budget however the presses fall.
TEST_F(BoardTest, ScrambleBoardAddsTheSeededDealToTheBoard) {
    const int levels[] = {0, 19, 39, 54, 130, 139};
    const unsigned seeds[] = {1, 77, 123456};
    for (int lvl : levels) {
        for (unsigned seed : seeds) {
            level = lvl;
            const int top = levelTopValue[lvl];
            const Grid start = randomGrid(top);
            model::load(start);
            movesLeft = -4;

            std::srand(seed);
            std::vector<Cell> cells = model::drawCells(levelScrambleCount[lvl]);
            std::srand(seed);
            scrambleBoard();

            const Grid expected = model::dealt(start, cells, top);
            for (Cell& cell : cells)
                std::swap(cell.x, cell.y);
            ASSERT_NE(model::dealt(start, cells, top), expected)
                << "this seed cannot tell a column from a row";
            EXPECT_EQ(model::boardDiff(expected), "") << "level " << lvl << " seed " << seed;
            EXPECT_EQ(movesLeft, levelScrambleCount[lvl]);
        }
    }
}

TEST_F(BoardTest, ScrambleBoardBeyondTheLastLevelLeavesEverythingAlone) {
    for (int lvl : {140, 151}) {
        level = lvl;
        const Grid start = randomGrid(3);
        model::load(start);
        movesLeft = 17;
        std::srand(5);
        const int firstDraw = std::rand();
        std::srand(5);

        scrambleBoard();

        EXPECT_EQ(model::boardDiff(start), "") << "level " << lvl;
        EXPECT_EQ(movesLeft, 17);
        EXPECT_EQ(std::rand(), firstDraw) << "no scramble, no draws";
    }
}

TEST_F(BoardTest, PickCellMapsThePointerToAPlayAreaCell) {
    struct Case {
        int mouseX;
        int mouseY;
        int cellX; // -1: the old highlight (5, 7) stays
        int cellY;
    };
    const Case cases[] = {
        {89, 300, -1, -1},  // left border of the picking grid
        {300, 52, -1, -1},  // top border, one row below the drawn one
        {0, 0, -1, -1},     // the window's corner
        {90, 53, 0, 0},     // first picked pixel
        {130, 93, 0, 0},    // y = 93 is drawn in row 1 but picks row 0
        {131, 94, 1, 1},    // first pixel of the next column and row
        {592, 555, 11, 11}, // last picked pixel of the play area
        {593, 556, 12, 12}, // right of and below it: no cell, yet it is set
        {799, 599, 16, 13}, // the window's far corner
        {90, 599, 0, 13},   // below the first column
    };
    for (const Case& c : cases) {
        cellX = 5;
        cellY = 7;
        mouseX = c.mouseX;
        mouseY = c.mouseY;
        pickCell();
        const int wantX = c.cellX < 0 ? 5 : c.cellX;
        const int wantY = c.cellY < 0 ? 7 : c.cellY;
        EXPECT_EQ(cellX, wantX) << "at (" << c.mouseX << ", " << c.mouseY << ")";
        EXPECT_EQ(cellY, wantY) << "at (" << c.mouseX << ", " << c.mouseY << ")";
    }
}

TEST_F(BoardTest, CellsAreDrawnOnA42PixelPitchFromTheBoardOrigin) {
    const int cases[][3] = {{0, 89, 51}, {1, 131, 93}, {11, 551, 513}};
    for (const auto& c : cases) {
        EXPECT_EQ(cellLeft(c[0]), static_cast<float>(c[1])) << "column " << c[0];
        EXPECT_EQ(cellTop(c[0]), static_cast<float>(c[2])) << "row " << c[0];
    }
}

// The press map from the 144 play-area presses to the 144 visible cells,
// modulo a prime: Gaussian elimination gives its rank and, when that falls
// short, a press pattern the visible cells do not see.
struct PressMap {
    static const int cells = playSize * playSize;
    int rank = 0;
    std::vector<int> unseenPresses; // [column * 12 + row]; empty at full rank
};

PressMap pressMapModulo(int prime) {
    const int n = PressMap::cells;
    std::vector<std::vector<int>> a(n, std::vector<int>(n, 0));
    for (int c = 0; c < playSize; ++c) {
        for (int r = 0; r < playSize; ++r) {
            const int press = c * playSize + r;
            const int reach[5][2] = {{c, r}, {c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
            for (const auto& cell : reach)
                if (cell[0] >= 0 && cell[0] < playSize && cell[1] >= 0 && cell[1] < playSize)
                    a[cell[0] * playSize + cell[1]][press] = 1;
        }
    }
    const auto inverse = [prime](int v) {
        for (int i = 1; i < prime; ++i)
            if (v * i % prime == 1)
                return i;
        return 0;
    };
    PressMap map;
    std::vector<int> pivotColumnOfRow;
    std::vector<bool> isPivot(n, false);
    for (int column = 0; column < n && map.rank < n; ++column) {
        int pivot = map.rank;
        while (pivot < n && a[pivot][column] == 0)
            ++pivot;
        if (pivot == n)
            continue;
        std::swap(a[pivot], a[map.rank]);
        const int scale = inverse(a[map.rank][column]);
        for (int& v : a[map.rank])
            v = v * scale % prime;
        for (int row = 0; row < n; ++row) {
            const int factor = a[row][column];
            if (row == map.rank || factor == 0)
                continue;
            for (int k = 0; k < n; ++k)
                a[row][k] = ((a[row][k] - factor * a[map.rank][k]) % prime + prime) % prime;
        }
        pivotColumnOfRow.push_back(column);
        isPivot[column] = true;
        ++map.rank;
    }
    if (map.rank == n)
        return map;
    // One free press set to 1, the pivot presses solved from the reduced rows.
    int free = 0;
    while (isPivot[free])
        ++free;
    map.unseenPresses.assign(n, 0);
    map.unseenPresses[free] = 1;
    for (int row = 0; row < map.rank; ++row)
        map.unseenPresses[pivotColumnOfRow[row]] = (prime - a[row][free]) % prime;
    return map;
}

bool ringClear() {
    for (int i = 0; i < boardSize; ++i)
        if (board[i][0] != 0 || board[i][boardSize - 1] != 0 || board[0][i] != 0 ||
            board[boardSize - 1][i] != 0)
            return false;
    return true;
}

// Derives the statement at the top of board.cpp. Clearing the visible cells
// forces the ring clear exactly when the press map is invertible modulo
// top value + 1, that is modulo each prime factor of it: a press pattern
// that leaves the visible cells as they were must then be no presses at
// all. Where it is not invertible, such a pattern, pressed on an empty
// board through the game's own pressCell, empties every visible cell and
// leaves the ring non-zero.
TEST_F(BoardTest, TheRingStaysAfterClearingTheVisibleCellsForTheTopValuesBoardCppNames) {
    std::map<int, PressMap> byPrime;
    for (int prime : {2, 3, 5, 7})
        byPrime[prime] = pressMapModulo(prime);
    const std::set<int> ringCanStay = {2, 4, 5, 8, 9}; // as board.cpp states
    for (int top = 1; top <= 9; ++top) {
        const int cycle = top + 1;
        int singularPrime = 0;
        for (const auto& [prime, map] : byPrime)
            if (cycle % prime == 0 && map.rank < PressMap::cells)
                singularPrime = prime;
        EXPECT_EQ(singularPrime != 0, ringCanStay.count(top) == 1) << "top value " << top;
        if (singularPrime == 0)
            continue;

        level = levelOfTop[top];
        clearBoard();
        const std::vector<int>& presses = byPrime[singularPrime].unseenPresses;
        for (int c = 0; c < playSize; ++c)
            for (int r = 0; r < playSize; ++r)
                for (int i = 0; i < presses[c * playSize + r] * (cycle / singularPrime); ++i)
                    pressCell(c + 1, r + 1);
        bool visibleClear = true;
        for (int x = 1; x <= playSize; ++x)
            for (int y = 1; y <= playSize; ++y)
                visibleClear = visibleClear && board[x][y] == 0;
        EXPECT_TRUE(visibleClear) << "top value " << top;
        EXPECT_FALSE(ringClear()) << "top value " << top;
        EXPECT_FALSE(boardSolved()) << "top value " << top;
    }
}
} // namespace
