// The four lines through a square, and how squares are numbered along them.
#pragma once

#include <algorithm>

#include "core/square.h"

// Each line is read one way only, in the step of LINE_STEPS: the pattern tables hold both
// orientations of every shape, and every packed line numbers its squares in that step.
enum LineDirection : int {
    DIR_DIAGONAL,      // x and y fall together
    DIR_COLUMN,        // x fixed, y falls
    DIR_ANTIDIAGONAL,  // x rises as y falls
    DIR_ROW,           // y fixed, x rises
};
constexpr int DIRECTION_COUNT = 4;

struct LineStep {
    int dx, dy;
};

constexpr LineStep LINE_STEPS[DIRECTION_COUNT] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}};

// The square k steps from s.
constexpr Square Along(Square s, LineStep step, int k) {
    return {s.x + k * step.dx, s.y + k * step.dy};
}

// How far SquareIndex moves with one step.
constexpr int IndexStep(LineStep step) { return step.dx * MAX_BOARD_SIDE + step.dy; }

// Which line of direction d holds s, on a board `height` squares high; the lines of each
// direction are numbered from 0.
constexpr int LineOf(int d, Square s, int height) {
    switch (d) {
    case DIR_DIAGONAL:
        return s.x - s.y + height - 1;
    case DIR_COLUMN:
        return s.x;
    case DIR_ANTIDIAGONAL:
        return s.x + s.y;
    default:
        return s.y;
    }
}

// Where s lies along its line of direction d, growing by one a step: by x along a row, and by y
// counted down from the largest board's last row along the others, whose steps lower y. The
// threat finder's lines are numbered so.
constexpr int PlaceOnLine(int d, Square s) { return d == DIR_ROW ? s.x : MAX_BOARD_SIDE - 1 - s.y; }

// Where s lies along its line in the packed lines of the move scores (position/packed_lines.h):
// by x along a row and by y along the others, so growing by one a ScoreStep. A window is worth the
// same read either way (POSITION_WEIGHT reads the same backwards), so the order is free; this one
// misses the cache less often in the segment table than PlaceOnLine's order.
constexpr int ScorePlace(int d, Square s) { return d == DIR_ROW ? s.x : s.y; }
constexpr LineStep ScoreStep(int d) {
    return d == DIR_ROW ? LINE_STEPS[d] : LineStep{-LINE_STEPS[d].dx, -LINE_STEPS[d].dy};
}

// Narrows lo..hi to the steps i that keep at + i * step within a side of `size` squares. With
// step 0 the range stays whole when at is on the side and becomes empty when it is off.
inline void StepRange(int at, int step, int size, int& lo, int& hi) {
    if (step > 0) {
        lo = std::max(lo, -at);
        hi = std::min(hi, size - 1 - at);
    } else if (step < 0) {
        lo = std::max(lo, at - (size - 1));
        hi = std::min(hi, at);
    } else if (at < 0 || at >= size) {
        hi = lo - 1;
    }
}
