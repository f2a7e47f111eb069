// Renju: the squares black may not play.
//
// A move that makes exactly five is always allowed. Otherwise it is forbidden when it makes
//   - two or more fours: lines through the move where one more stone makes exactly five. A line
//     holds one four (a straight four too), or two when the move completes two different fives
//     on it: X X X . M . X X X, X X . M X . X X, X . M X X . X;
//   - two or more threes, on different lines: lines through the move where one more stone makes
//     a straight four, on a square black may then play, judged by these same rules with the move
//     in place, except that a square where black would make five counts as not allowed;
//   - an overline: six or more black stones in a row through the move.
// Winning-line stones and the board's edge block lines like the other player's stones.
#pragma once

#include <cstdint>

#include "core/match.h"

// Whether the player whose cell value is `black` (CELL_OWN or CELL_OPP) may not play on the
// empty square s of the global board. Trial stones are placed and taken back, so the board
// is left exactly as found; an occupied square is never forbidden. No allocation, for the
// search's hot path. Held equal to the test referee's plain form (tests/support/referee.h) by
// tests/position/forbidden_test.cpp.
bool IsForbidden(Square s, int black) noexcept;

// Whether `player` may not play on s: renju forbids it to black. Decides the rule afresh.
inline bool ForbiddenFor(int player, Square s) {
    return RestrictedPlayer(player) && IsForbidden(s, player);
}
