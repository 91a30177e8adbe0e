// Why the puzzle works
// --------------------
// A press lowers five cells by one and a scramble raises the same five, each
// wrapping within 0..T where T is the level's top value. Seen as counts
// modulo T + 1, both are plain additions (-1 and +1 on five cells), so:
//
//  * moves commute: the order of presses never matters;
//  * T + 1 moves at one cell add T + 1 = 0 to each of its cells: nothing;
//  * a scramble followed by a press at the same cell restores the board.
//
// A board is dealt by N random scrambles on an empty board. Pressing each
// scrambled cell as many times as it was scrambled (modulo T + 1) undoes the
// deal, and that takes at most N presses, so every dealt board is solvable
// within its budget of N.
//
// The hidden ring around the play area also takes part in every move at an
// edge cell, and the solved test looks at it too. Whether clearing the 144
// visible cells always clears the ring depends on T + 1: for top values 1,
// 3, 6 and 7 it does; for 2, 4, 5, 8 and 9 some press patterns empty every
// visible cell yet leave the ring non-zero. (The map from presses to visible
// cells has full rank 144 modulo 2 and 7 but only 138 modulo 3 and 5;
// board_test.cpp derives this.) Such boards look solved but are
// not, which is why the ring must be kept rather than clipped away.
#include "rules/board.h"

#include <cstdlib>

#include "app/app_state.h"
#include "rules/level_tables.h"
#include "rules/progress.h"

Board board;
int32_t movesLeft = 0;
int32_t cellX = 0;
int32_t cellY = 0;

void clearBoard() {
    for (auto& column : board.cells)
        for (int32_t& cell : column)
            cell = 0;
}

void pressCell(int x, int y) {
    --movesLeft;
    const int32_t top = levelTopValue[level];
    for (int i = 0; i < crossCells; ++i) {
        int32_t& cell = board[x + crossDx[i]][y + crossDy[i]];
        cell = cell - 1 == -1 ? top : cell - 1;
    }
}

void scrambleCell(int x, int y) {
    const int32_t top = levelTopValue[level];
    for (int i = 0; i < crossCells; ++i) {
        int32_t& cell = board[x + crossDx[i]][y + crossDy[i]];
        cell = cell + 1 == top + 1 ? 0 : cell + 1;
    }
}

void scrambleBoard() {
    const int32_t count = levelScrambleCount[level];
    for (int32_t i = 0; i < count; ++i) {
        // The column is drawn before the row: a seeded game deals the same.
        const int x = std::rand() % playSize + 1;
        const int y = std::rand() % playSize + 1;
        scrambleCell(x, y);
        // Set here rather than once after the loop: a count of 0 (level 140
        // and up, where a won game lands) must leave movesLeft as the last
        // board left it.
        movesLeft = count;
    }
}

bool boardSolved() {
    for (const auto& column : board.cells)
        for (int32_t cell : column)
            if (cell > 0)
                return false;
    return true;
}

int pickColumn(int pointerX) {
    return (pointerX - boardLeft) / cellPitch;
}

int pickRow(int pointerY) {
    return (pointerY - pickTop) / cellPitch;
}

void pickCell() {
    if (mouseX <= boardLeft || mouseY <= pickTop)
        return;
    cellX = pickColumn(mouseX);
    cellY = pickRow(mouseY);
}
