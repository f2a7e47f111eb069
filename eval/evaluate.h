// Static evaluation at the leaves of the search, read from the position's window total.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/rule.h"
#include "core/score.h"
#include "core/square.h"
#include "position/position.h"

// Window total of the position from player p's side, clamped to +-SCORE_WIN once a five decides
// it. Under caro a five that wins nothing (closed at both ends by the other player, or under exact
// five part of a longer line) decides nothing: its window is worth 0. Held equal to a recount from
// scratch by EvaluatePosition.NeverDriftsFromARecount (tests/eval/evaluate_test.cpp) and, along the
// search's own placing and taking back, by Position.FollowsPlacingAndTakingBack
// (tests/position/position_test.cpp).
Value EvaluatePosition(const Position& pos, Player p);

// EvaluatePosition(pos, p) with `stone`'s stone on the empty square s, which stays empty: a leaf
// of the search, with no stone placed and taken back. Held equal to placing the stone and
// evaluating by Position.FollowsPlacingAndTakingBack.
Value EvaluateWithStone(const Position& pos, Player p, Square s, Player stone);

// Under caro, what player p's stone on the empty square s is worth less than its move score
// says, from p's side: the fives it makes that win nothing, less the fives whose status it
// changes. 0 under every other rule, and wherever the stone makes no five and none stands. The
// candidate lists take it off the rare square that makes a five, so that they rank every square
// by the change it makes to the evaluation.
MoveScore DeadFiveDiscount(const Position& pos, Player p, Square s);

// Whether EvaluateWithStone for any stone is the window total plus the stone's move score as the
// candidate lists rank it: always, except under caro while a five stands on the board, whose
// status a stone can change. The search's nodes above the leaves rely on it.
inline bool LeafValuesFollowMoveScores(const Position& pos) {
    if (!IsCaro(pos.GameRule())) return true;
    return pos.Total() >= -SCORE_DECISIVE && pos.Total() <= SCORE_DECISIVE;
}
