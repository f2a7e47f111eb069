// Static evaluation at the leaves of the search, kept up to date incrementally.
#pragma once

#include <cstdint>

#include "core/square.h"

// Window total of the board from player p's side, clamped to +-SCORE_WIN once a five decides it.
// Read from the tracked board (position/tracked_board.h); held equal to a recount from scratch by
// EvaluatePosition.NeverDriftsFromARecount (tests/eval/evaluate_test.cpp) and, along the
// search's own placing and taking back, by TrackedBoard.FollowsPlacingAndTakingBack
// (tests/position/tracked_board_test.cpp).
int32_t EvaluatePosition(int p);

// EvaluatePosition(p) of the board with `stone`'s stone (CELL_OWN or CELL_OPP) on the empty
// square s, which stays empty: a leaf of the search, with no stone placed and taken back. Held
// equal to placing the stone and evaluating by TrackedBoard.FollowsPlacingAndTakingBack.
int32_t EvaluateWithStone(int p, Square s, int stone);

// Counts an evaluation whose value the caller already knows, as EvaluatePosition would.
void CountEvaluation();
