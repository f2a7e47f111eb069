// The threat-driven negamax node of the search.
#pragma once

#include <cstdint>

#include "core/square.h"

// Score of the position for player p to move, searched depth plies deep. `own` is p's last stone
// and `opp` the other side's; a negative coordinate (NO_SQUARE) makes the node's threat queries
// scan the whole board. Every stone placed is taken back before it returns.
int32_t AlphaBeta(int p, int depth, int32_t alpha, int32_t beta, Square own, Square opp);

// A child's score as its parent sees it: negated, and a decided score one ply further away.
int32_t BackUpScore(int32_t child);
