// Board lines packed two bits a square, and the segment table the move scores are read from.
//
// Layout. LineOf (position/geometry.h) numbers the lines of each direction and ScorePlace gives
// a square's place along its line, places growing by one a ScoreStep. A packed line is one
// uint64_t holding the square at place p in bits PlaceShift(p) = 2 * (p + LINE_MARGIN). The
// LINE_MARGIN squares kept before place 0 let the nine squares p - 4 .. p + 4, all that the
// windows through p reach, be read with one shift and one mask (SquaresAround), square p - 4
// lowest. A line of 22 squares and its two margins take 60 bits.
//
// Codings. Two bits a square hold one of two codings, and 3 means off the board in one but a
// winning-line stone in the other:
// - Player coding (PlayerCode), for move scores and the window total: relative to the player whose
//   moves are scored, 0 an empty square or a winning-line stone, 1 the player's stone, 2 the
//   other's, 3 off the board. A move score is for one player, and a winning-line stone counts for
//   neither, as an empty square does; what the score must see is where the board ends, since a
//   window leaving it does not count. A segment (below) indexes the table of move scores. The
//   position keeps its score lines so coded for the engine, and reads the opponent's through
//   SwapPlayers.
// - Cell coding with an on-board mask, for the threat finder and the renju check (the position's
//   cell lines): the cell value itself, CELL_EMPTY 0, CELL_OWN 1, CELL_OPP 2, CELL_WIN 3, square i
//   of a run in bits 2i, beside a mask holding the low bit of each square on the board. Threat
//   patterns tell five things apart (empty, either player's stone, a winning-line stone, off the
//   board), one more than two bits hold, and raw cells let one read serve the queries of both
//   players.
#pragma once

#include <cstdint>

#include "core/bits.h"
#include "position/geometry.h"
#include "position/window.h"

constexpr int SQUARE_BITS = 2;
constexpr uint64_t SQUARE_MASK = 3;

// The low bits of n squares.
constexpr uint64_t SquaresMask(int n) { return (uint64_t(1) << (SQUARE_BITS * n)) - 1; }

// Squares on each side of a square that the windows through it reach.
constexpr int WINDOW_REACH = WINDOW_LENGTH - 1;
constexpr int SQUARES_AROUND = 2 * WINDOW_REACH + 1;
constexpr uint32_t WINDOW_MASK = uint32_t(SquaresMask(WINDOW_LENGTH));

constexpr int LINE_MARGIN = WINDOW_REACH;

// Shift of the square at `place` of a packed line.
constexpr int PlaceShift(int place) { return SQUARE_BITS * (place + LINE_MARGIN); }

// The nine squares place - WINDOW_REACH .. place + WINDOW_REACH of a packed line, lowest first.
// The window whose first square is square k of them is (around >> SQUARE_BITS * k) & WINDOW_MASK.
inline uint32_t SquaresAround(uint64_t line, int place) {
    return uint32_t(line >> PlaceShift(place - WINDOW_REACH)) &
           uint32_t(SquaresMask(SQUARES_AROUND));
}

// The player coding: the squares as the player whose moves are scored sees them.
enum PlayerCode : uint32_t { CODE_NEITHER = 0, CODE_OWN = 1, CODE_OTHER = 2, CODE_OFF = 3 };

constexpr int PACKED_LINE_COUNT = 2 * MAX_BOARD_SIDE - 1;

// A move's segment along one line: squares -4..4 in bits 0-17, in the player coding, the move's
// own square (SEGMENT_MIDDLE) cleared; its gain is what the move adds to the windows through it
// along that line. Cut out of a packed line with one mask, a segment needs no packing of its
// own. Only the entries with SEGMENT_MIDDLE clear, a quarter of the table's 1 MB, are filled and
// read.
constexpr int SEGMENT_INDEX_BITS = SQUARE_BITS * SQUARES_AROUND;
constexpr uint32_t SEGMENT_MIDDLE = uint32_t(SQUARE_MASK) << (SQUARE_BITS * WINDOW_REACH);
constexpr uint32_t SEGMENT_MASK = uint32_t(SquaresMask(SQUARES_AROUND)) & ~SEGMENT_MIDDLE;
struct SegmentTable {
    int32_t gain[1 << SEGMENT_INDEX_BITS];
    SegmentTable();
};
extern const SegmentTable SEGMENTS;

// What a stone changes in the move scores of the other four squares of one window through it,
// by the stone's place in the window and the window's five squares in the player coding (the
// stone's own among them): for each of those squares in order, what the stone adds to the value
// a move there adds to the window. Summed over the windows through both, it is the change of the
// square's segment gain, a window leaving the board counting nothing; the other square's own
// code is not read, as a segment leaves out its middle.
struct StoneChangeTable {
    alignas(16) int32_t change[WINDOW_LENGTH][WINDOW_MASK + 1][WINDOW_LENGTH - 1];
    StoneChangeTable();
};
extern const StoneChangeTable STONE_CHANGES;

// The segment index of the square at `place` of a packed line.
inline uint32_t SegmentAt(uint64_t line, int place) {
    return uint32_t(line >> PlaceShift(place - WINDOW_REACH)) & SEGMENT_MASK;
}

// The same squares seen from the other player: own and other swapped, neither and off kept.
template <typename T>
constexpr T SwapPlayers(T codes) {
    constexpr T low = T(PAIR_LOW_BITS);
    return (codes & low) << 1 | (codes >> 1 & low);
}
