// The threat-driven negamax node of the search.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/score.h"
#include "position/position.h"
#include "search/context.h"
#include "search/threat_answers.h"

// Value of the position for player p to move, searched depth plies deep. A last stone of
// NO_SQUARE makes the node's threat queries scan the whole board. Every stone placed is taken
// back before it returns.
Value AlphaBeta(SearchContext& ctx, Position& pos, Player p, int depth, Value alpha, Value beta,
                LastStones last);

// A child's value as its parent sees it: negated, and a decided value one ply further away.
Value BackUpScore(Value child);
