// Static evaluation at the leaves of the search, kept up to date incrementally.
#pragma once

#include <cstdint>

#include "core/match.h"
#include "core/score.h"
#include "core/square.h"
#include "position/tracked_board.h"

// Window total of the board from player p's side, clamped to +-SCORE_WIN once a five decides it.
// Under caro a five that wins nothing (closed at both ends by the other player, or under exact
// five part of a longer line) decides nothing: its window is worth 0.
// Read from the tracked board (position/tracked_board.h); held equal to a recount from scratch by
// EvaluatePosition.NeverDriftsFromARecount (tests/eval/evaluate_test.cpp) and, along the
// search's own placing and taking back, by TrackedBoard.FollowsPlacingAndTakingBack
// (tests/position/tracked_board_test.cpp).
int32_t EvaluatePosition(int p);

// EvaluatePosition(p) of the board with `stone`'s stone (CELL_OWN or CELL_OPP) on the empty
// square s, which stays empty: a leaf of the search, with no stone placed and taken back. Held
// equal to placing the stone and evaluating by TrackedBoard.FollowsPlacingAndTakingBack.
int32_t EvaluateWithStone(int p, Square s, int stone);

// Under caro, what player p's stone on the empty square s is worth less than its move score
// says, from p's side: the fives it makes that win nothing, less the fives whose status it
// changes. 0 under every other rule, and wherever the stone makes no five and none stands. The
// candidate lists take it off the rare square that makes a five, so that they rank every square
// by the change it makes to the evaluation.
int32_t DeadFiveDiscount(Square s, int p);

// Whether EvaluateWithStone for any stone is the window total plus the stone's move score as the
// candidate lists rank it: always, except under caro while a five stands on the board, whose
// status a stone can change. The search's nodes above the leaves rely on it.
inline bool LeafValuesFollowMoveScores() {
    if (!CaroRule(MatchState.rule.load(std::memory_order_relaxed))) return true;
    TrackIfUntrusted();
    return Tracked.evalTotal >= -SCORE_DECISIVE && Tracked.evalTotal <= SCORE_DECISIVE;
}

// Counts an evaluation whose value the caller already knows, as EvaluatePosition would.
void CountEvaluation();
