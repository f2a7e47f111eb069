// A square, the one value a move travels as.
#pragma once

#include <cstdint>

// The largest side of a board, which every array holding one has room for: a board GUI offers up
// to 22 squares a side, while the protocol's boards stop at PROTOCOL_MAX_SIDE.
constexpr int PROTOCOL_MAX_SIDE = 20;
constexpr int MAX_BOARD_SIDE = 22;

// (x, y) as the protocol writes it, x the first number. A square may lie off the board: an
// anchor beyond an edge asks about nothing, and NO_SQUARE stands where there is no square.
struct Square {
    int32_t x, y;
    friend constexpr bool operator==(Square, Square) = default;
};

constexpr Square NO_SQUARE = {-1, -1};

// The squares of the largest board, and the place of one of them in arrays that cover it, x major.
constexpr int SQUARE_COUNT = MAX_BOARD_SIDE * MAX_BOARD_SIDE;
constexpr int SquareIndex(Square s) { return s.x * MAX_BOARD_SIDE + s.y; }
constexpr Square SquareAt(int index) { return {index / MAX_BOARD_SIDE, index % MAX_BOARD_SIDE}; }
