// The plus brain's board: its stones with a margin of walls, and for every square, line and
// player the ten neighbours along the line as a pattern key, what the player's stone there would
// make along each line and over the four, the counts of those classes over the empty squares, a
// sum of their values and the Zobrist hash, all kept up to date as stones are placed and taken
// back (the codes of an empty square only). Under renju it keeps a Position in step, for
// position/forbidden.h's test of black's squares. PlusBoard.FollowsPlacingAndTakingBack
// (tests/plus/board_test.cpp) holds it equal to a recount from the cells.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/rule.h"
#include "core/square.h"
#include "plus/patterns.h"
#include "position/position.h"

constexpr int PLUS_PAD = 5;
constexpr int PLUS_STRIDE = 32;
constexpr int PLUS_CELLS = PLUS_STRIDE * PLUS_STRIDE;
// Along a row (x), a column (y) and the two diagonals.
constexpr int PLUS_DIRECTIONS[4] = {PLUS_STRIDE, 1, PLUS_STRIDE + 1, PLUS_STRIDE - 1};

constexpr int PlusIndex(Square s) { return (s.x + PLUS_PAD) * PLUS_STRIDE + s.y + PLUS_PAD; }
constexpr Square PlusSquare(int index) {
    return {index / PLUS_STRIDE - PLUS_PAD, index % PLUS_STRIDE - PLUS_PAD};
}

// Sides are player indexes: 0 the engine, 1 its opponent.
enum PlusCell : uint8_t { P_EMPTY, P_SIDE0, P_SIDE1, P_WALL };

class PlusBoard {
public:
    PlusBoard();

    // The stones, size, rule and renju black of `pos`. Under renju the board places and takes
    // back its stones on `pos` too (it must outlive the board's use and be left to it);
    // otherwise `pos` is not touched again.
    void SetUp(Position& pos);

    int Width() const { return width; }
    int Height() const { return height; }
    Rule GameRule() const { return rule; }
    uint8_t At(int sq) const { return cell[sq]; }
    bool IsEmpty(int sq) const { return cell[sq] == P_EMPTY; }
    int EmptyCount() const { return emptyCount; }
    uint64_t Hash() const { return hash; }

    void Place(int sq, int side);
    void TakeBack(int sq);

    // What side's stone on sq makes over its four lines, and along line d.
    uint8_t Class(int side, int sq) const { return cls[side][sq]; }
    uint8_t LineCodeAt(int side, int sq, int d) const { return combo[side][sq] >> 4 * d & 15; }
    uint16_t Combo(int side, int sq) const { return combo[side][sq]; }
    // Empty squares of that class for side.
    int Count(int side, int c) const { return count[side][c]; }
    // The sum of the values of side's classes over the empty squares.
    int32_t ValueSum(int side) const { return valueSum[side]; }

    // Whether renju forbids side's stone on the empty square sq.
    bool Forbidden(int side, int sq) const;
    bool Restricted(int side) const { return side == blackSide && rule == Rule::RENJU; }

    // Stones within two squares, either way, of sq.
    int Neighbours(int sq) const { return near[sq]; }
    // The squares within two of a stone lie in [lowX, highX] x [lowY, highY] (board coordinates).
    int LowX() const { return low.x; }
    int HighX() const { return high.x; }
    int LowY() const { return low.y; }
    int HighY() const { return high.y; }

    // Whether every kept figure equals its recount from the cells.
    bool MatchesRecount() const;

private:
    void PutCell(int sq, uint8_t what);
    // The keys of the squares on sq's lines gain (sign +1) or lose (-1) `what` at sq, and the
    // empty ones among them are classed again. CARO: the keys are caro's.
    template <bool CARO>
    void ShiftNeighbours(int sq, uint8_t what, int sign);
    template <bool CARO>
    void Refresh(int sq, int side, int d);
    template <bool CARO>
    uint16_t Codes(int side, int sq) const;
    // The key of side's line d through sq, read from the cells.
    template <bool CARO>
    int KeyFromCells(int side, int sq, int d) const;
    void Tally(int sq, int sign);

    int width = 0, height = 0;
    Rule rule = Rule::FREESTYLE;
    int blackSide = 0;
    bool exact[2] = {false, false};
    bool caro = false;
    Position* position = nullptr;  // under renju only
    int stones = 0;                // placed since SetUp
    int emptyCount = 0;
    uint64_t hash = 0, baseHash = 0;
    uint8_t cell[PLUS_CELLS];
    uint16_t key[2][4][PLUS_CELLS];      // under every rule but caro
    uint32_t caroKey[2][4][PLUS_CELLS];  // under caro
    uint16_t combo[2][PLUS_CELLS];
    uint8_t cls[2][PLUS_CELLS];
    uint8_t near[PLUS_CELLS];
    int count[2][SQUARE_CLASS_COUNT];
    int32_t valueSum[2];
    Square low{0, 0}, high{-1, -1};
    struct Undo {
        Square low, high;
    } undo[SQUARE_COUNT + 1];
};

// The Zobrist key of side's stone on a square, and of the side to move.
extern uint64_t ZobristStone[2][PLUS_CELLS];
extern uint64_t ZobristSide;
