// Renju: the squares black may not play, and whom the rule in force restricts.
#pragma once

#include "core/player.h"
#include "core/rule.h"
#include "core/square.h"
#include "position/position.h"

// Whether `black`, as renju's black, may not play the empty square s. A move that makes
// exactly five is always allowed. Otherwise it is forbidden when it makes
//   - two or more fours: lines through the move where one more stone makes exactly five. A
//     line holds one four (a straight four too), or two when the move completes two
//     different fives on it: X X X . M . X X X, X X . M X . X X, X . M X X . X;
//   - two or more threes, on different lines: lines through the move where one more stone
//     makes a straight four, on a square black may then play, judged by these same rules
//     with the move in place, except that a square where black would make five counts as not
//     allowed;
//   - an overline: six or more black stones in a row through the move.
// Winning-line stones and the board's edge block lines like the other player's stones. An
// occupied square is never forbidden. No allocation, for the search's hot path. Held equal to the
// test referee's plain form (harness/referee.h) by tests/position/forbidden_test.cpp.
bool IsForbidden(const Position& pos, Player black, Square s) noexcept;

// Whether the position's rule restricts player p: renju, and p is the position's black.
inline bool IsRestricted(const Position& pos, Player p) {
    return p == pos.Black() && IsRenju(pos.GameRule());
}

// Whether player p may not play on s: renju forbids it to black. Decides the rule afresh.
inline bool ForbiddenFor(const Position& pos, Player p, Square s) {
    return IsRestricted(pos, p) && IsForbidden(pos, p, s);
}

// Renju's black as the stones tell it when players alternate: the side to move when the board
// holds an even number of stones, winning-line stones included, else the other.
inline Player BlackByCount(const Position& pos, Player toMove) {
    return pos.StoneCount() % 2 == 0 ? toMove : ~toMove;
}
