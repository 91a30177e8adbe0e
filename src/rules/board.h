// The board of numbered cells and the two moves that change it.
//
// The board is 14 by 14, indexed [column][row]. The 12 by 12 play area is
// 1..12 on both axes; the ring around it is never drawn or pressed, but a
// move at an edge cell changes its outward neighbour there, and the ring
// counts in the solved test. The moves and the deal read the top value and
// scramble count of the current `level`, which belongs to the progress.
#pragma once

#include <cstdint>

#include "support/layout.h"

const int boardSize = 14;
const int playSize = 12;

struct Board {
    int32_t cells[boardSize][boardSize];
    int32_t* operator[](int x) { return cells[x]; }
    const int32_t* operator[](int x) const { return cells[x]; }
};

extern Board board;
extern int32_t movesLeft; // presses left on this board; -1 once overdrawn
extern int32_t cellX;     // play-area column and row under the pointer; they
extern int32_t cellY;     // may exceed 11 right of or below the board

// The cells a move changes, as steps from the one pressed: itself, right,
// below, left and above.
const int crossCells = 5;
const int crossDx[crossCells] = {0, 1, 0, -1, 0};
const int crossDy[crossCells] = {0, 0, 1, 0, -1};

void clearBoard();
// The player's move at board coordinates 1..12: costs one from the budget,
// then lowers the cell and its four neighbours, 0 wrapping to the top value.
void pressCell(int x, int y);
// The exact inverse of pressCell on the board, without touching the budget.
void scrambleCell(int x, int y);
// Deals the level's scramble on top of whatever the board holds.
void scrambleBoard();
bool boardSolved();
// Whether play-area column and row (0..11 each) name a cell of the board;
// the picked cell lies outside right of or below it.
inline bool inPlayArea(int column, int row) {
    return column >= 0 && column < playSize && row >= 0 && row < playSize;
}
// Highlights the cell under (mouseX, mouseY); left of or above the board the
// old highlight stays.
void pickCell();

// The cell the pointer picks. Picking rows start at y = 52, one pixel below
// the drawn rows, so a cell's top pixel row belongs to the row above it.
int pickColumn(int pointerX);
int pickRow(int pointerY);
// Top-left window pixel at which play-area cell (c, r) is drawn.
inline float cellLeft(int column) {
    return static_cast<float>(boardLeft + cellPitch * column);
}
inline float cellTop(int row) {
    return static_cast<float>(drawTop + cellPitch * row);
}
