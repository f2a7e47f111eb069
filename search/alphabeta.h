// The threat-driven negamax node of the search.
#pragma once

#include <cstdint>

// Score of the position for player p to move, searched depth plies deep. (ownX, ownY) is p's
// last stone and (oppX, oppY) the other side's; a negative coordinate makes the node's threat
// queries scan the whole board. Every stone placed is taken back before it returns.
int32_t AlphaBeta(int p, int depth, int32_t alpha, int32_t beta, int ownX, int ownY, int oppX,
                  int oppY);

// A child's score as its parent sees it: negated, and a decided score one ply further away.
int32_t BackUpScore(int32_t child);
