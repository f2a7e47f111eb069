// Board lines packed two bits a square, and the move scores read from them.
#pragma once

#include <cstdint>

#include "eval/window.h"
#include "protocol/match.h"

// How much p's stone on (x, y) adds to p's window score; 0 when the square is not p's.
int32_t ScoreMove(int x, int y, int p);

// Steps i from lo to hi keep at + i * step within a side of `size` squares, at being on it.
inline void StepRange(int at, int step, int size, int& lo, int& hi) {
    if (step > 0) {
        lo = lo > -at ? lo : -at;
        hi = hi < size - 1 - at ? hi : size - 1 - at;
    } else if (step < 0) {
        lo = lo > at - (size - 1) ? lo : at - (size - 1);
        hi = hi < at ? hi : at;
    }
}

// ScoreMove for a stone of p on (x, y), whatever the square holds now; (x, y) is on the board.
int32_t ScoreStone(int x, int y, int p);

// Line and place along it of (x, y) for each of DIRECTIONS on a board `height` squares high.
// Places grow in the direction's step.
inline void LineOf(int d, int x, int y, int height, int& line, int& place) {
    switch (d) {
    case 0:  // (1, 1)
        line = x - y + height - 1;
        place = y;
        break;
    case 1:  // (0, 1)
        line = x;
        place = y;
        break;
    case 2:  // (-1, 1)
        line = x + y;
        place = y;
        break;
    default:  // (1, 0)
        line = y;
        place = x;
        break;
    }
}

// Every line of the board in the four directions, two bits a square with four off-board squares
// of margin at each end, for scoring many squares of one position.
constexpr int PACKED_LINE_COUNT = 2 * MAX_BOARD_SIDE - 1;
struct PackedLines {
    uint64_t lines[4][PACKED_LINE_COUNT];
    uint32_t occupied[MAX_BOARD_SIDE];  // bit y of entry x: (x, y) holds a stone
    int height;
};

// Packs the board as it stands now, coded for player p.
void PackLines(PackedLines& packed, int p);

// ScoreStone for a stone of the packed player on the empty square (x, y) of the packed board.
int32_t ScorePacked(const PackedLines& packed, int x, int y);
