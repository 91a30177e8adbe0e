// A model of the board worked out apart from the game's own moves: cell
// values as counts modulo T + 1, the deal predicted from the rand() sequence.
// The tests compare the real board with it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "rules/board.h"

namespace model {

using Grid = std::array<std::array<int32_t, 14>, 14>; // [column][row]

struct Cell {
    int x; // board coordinates 1..12
    int y;
};

inline Grid emptyGrid() {
    Grid grid{};
    return grid;
}

inline Grid snapshot() {
    Grid grid{};
    for (int x = 0; x < 14; ++x)
        for (int y = 0; y < 14; ++y)
            grid[x][y] = board[x][y];
    return grid;
}

inline void load(const Grid& grid) {
    for (int x = 0; x < 14; ++x)
        for (int y = 0; y < 14; ++y)
            board[x][y] = grid[x][y];
}

// Adds `delta` to the cross centred on (x, y), modulo top + 1.
inline void addCross(Grid& grid, Cell at, int delta, int top) {
    const int modulus = top + 1;
    const int dx[5] = {0, 1, -1, 0, 0};
    const int dy[5] = {0, 0, 0, 1, -1};
    for (int i = 0; i < 5; ++i) {
        int32_t& cell = grid[at.x + dx[i]][at.y + dy[i]];
        cell = ((cell + delta) % modulus + modulus) % modulus;
    }
}

// The next `count` scramble cells the game will draw: the column from one
// rand() call, then the row from the next.
inline std::vector<Cell> drawCells(int count) {
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i) {
        const int x = std::rand() % 12 + 1;
        const int y = std::rand() % 12 + 1;
        cells.push_back({x, y});
    }
    return cells;
}

inline Grid dealt(Grid start, const std::vector<Cell>& cells, int top) {
    for (const Cell& cell : cells)
        addCross(start, cell, +1, top);
    return start;
}

// The presses that undo a deal: each scrambled cell as often as it was
// scrambled, modulo top + 1.
inline std::vector<Cell> solution(const std::vector<Cell>& cells, int top) {
    std::map<std::pair<int, int>, int> times;
    for (const Cell& cell : cells)
        ++times[{cell.x, cell.y}];
    std::vector<Cell> presses;
    for (const auto& [at, count] : times)
        for (int i = 0; i < count % (top + 1); ++i)
            presses.push_back({at.first, at.second});
    return presses;
}

// "" when the board matches; otherwise the cells that differ.
inline std::string boardDiff(const Grid& expected) {
    std::ostringstream out;
    for (int x = 0; x < 14; ++x)
        for (int y = 0; y < 14; ++y)
            if (board[x][y] != expected[x][y])
                out << "[" << x << "][" << y << "] is " << board[x][y] << ", expected "
                    << expected[x][y] << "; ";
    return out.str();
}

} // namespace model
