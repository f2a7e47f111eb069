// Static evaluation at the leaves of the search, kept up to date incrementally.
#pragma once

#include <cstdint>

// Window total of the board from player p's side, clamped to +-SCORE_WIN once a five decides it.
// Kept up to date from the squares changed since the last call; held equal to a recount from
// scratch by EvaluatePosition.NeverDriftsFromARecount (tests/eval/evaluate_test.cpp).
int32_t EvaluatePosition(int p);
