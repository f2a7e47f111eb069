// Five-square line windows: the one piece of static knowledge the engine has.
#pragma once

#include <cstdint>

#include "protocol/match.h"

struct Direction {
    int dx, dy;
};

// Scan order of the directions; evaluation and move scoring both rely on it.
constexpr Direction DIRECTIONS[4] = {{1, 1}, {0, 1}, {-1, 1}, {1, 0}};

// Indexed by the number of one player's stones in a window; a five is decisive.
constexpr int32_t COUNT_WEIGHT[6] = {0, 1, 4, 9, 16, 1000000};

// Indexed by a square's place in its window: the middle counts most.
constexpr int32_t POSITION_WEIGHT[5] = {1, 4, 9, 4, 1};

using BoardCells = int32_t[MAX_BOARD_SIDE][MAX_BOARD_SIDE];

// Value for player p of the window starting at (sx, sy) in direction (dx, dy), read from cells.
// The caller makes sure all five squares are on the board.
int32_t WindowValue(const BoardCells& cells, int sx, int sy, int dx, int dy, int p);

// How much p's stone on (x, y) adds to p's window score; 0 when the square is not p's.
int32_t ScoreMove(int x, int y, int p);

// ScoreMove for a stone of p on (x, y), whatever the square holds now; (x, y) is on the board.
int32_t ScoreStone(int x, int y, int p);
