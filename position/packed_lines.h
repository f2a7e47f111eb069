// Board lines packed two bits a square, and the move scores read from them.
//
// Layout. LineOf (position/geometry.h) numbers the lines of each direction and ScorePlace gives
// a square's place along its line, places growing by one a ScoreStep. A packed line is one
// uint64_t holding the square at place p in bits PlaceShift(p) = 2 * (p + LINE_MARGIN). The
// LINE_MARGIN squares kept before place 0 let the nine squares p - 4 .. p + 4, all that the
// windows through p reach, be read with one shift and one mask (SquaresAround), square p - 4
// lowest. A line of 20 squares and its two margins take 56 bits.
//
// Codings. Two bits a square hold one of two codings, and 3 means off the board in one but a
// winning-line stone in the other:
// - Player coding (PlayerCode), for move scores and the window total: relative to the player whose
//   moves are scored, 0 an empty square or a winning-line stone, 1 the player's stone, 2 the
//   other's, 3 off the board. A move score is for one player, and a winning-line stone counts for
//   neither, as an empty square does; what the score must see is where the board ends, since a
//   window leaving it does not count. PackLines packs the whole board so; ScoreStone and
//   ScorePacked index a table by a segment: the nine squares -4..4 around the move along one line
//   as they lie in the line, the move's own square cleared. The tracked board keeps its lines so
//   coded for player 1, and reads player 2's through SwapPlayers.
// - Cell coding with an on-board mask, for the threat finder (ReadCells in threats/finder.cpp, and
//   the tracked board's cell lines): the cell value itself, CELL_EMPTY 0, CELL_OWN 1, CELL_OPP 2,
//   CELL_WIN 3, square i of a run in bits 2i, beside a mask holding the low bit of each square on
//   the board. Threat patterns tell five things apart (empty, either player's stone, a
//   winning-line stone, off the board), one more than two bits hold, and raw cells let one read
//   serve the queries of both players.
#pragma once

#include <cstdint>

#include "core/bits.h"
#include "core/match.h"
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

// The player coding of a cell on the board, for player p whose opponent is `other`.
inline uint32_t PlayerCodeOf(int32_t cell, int p, int other) {
    return cell == p ? CODE_OWN : cell == other ? CODE_OTHER : CODE_NEITHER;
}

// Every line of the board in the four directions in the player coding, margins and squares past
// the board's end coded off, for scoring many squares of one position.
constexpr int PACKED_LINE_COUNT = 2 * MAX_BOARD_SIDE - 1;
struct PackedLines {
    uint64_t lines[DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint32_t occupied[MAX_BOARD_SIDE];  // bit y of entry x: (x, y) holds a stone
    int height;
};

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

// Packs the board as it stands now, coded for player p.
void PackLines(PackedLines& packed, int p) noexcept;

// ScoreStone for a stone of the packed player on the empty square s of the packed board.
// Held equal to the window difference by MoveScores.EqualTheWindowScoreDifferenceOnEmptySquares
// (tests/position/packed_lines_test.cpp).
int32_t ScorePacked(const PackedLines& packed, Square s) noexcept;

// How much p's stone on s adds to p's window score, whatever the square holds now; s is on the
// board. Held equal to the window difference, on empty squares and on p's stones, by
// MoveScores.EqualTheWindowScoreDifferenceOnEmptySquares and
// ScoreMove.EqualsTheWindowScoreDifferenceOnRandomBoards (tests/position/packed_lines_test.cpp).
int32_t ScoreStone(Square s, int p) noexcept;

// Only tests call it: ScoreStone where p's stone stands, 0 anywhere else (off the board
// included). The candidate tests rank squares by it; it is no plain form itself, the plain form
// being the window difference that tests/position/packed_lines_test.cpp computes.
int32_t ScoreMove(Square s, int p) noexcept;
