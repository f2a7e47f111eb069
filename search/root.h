// The root search: whole-board threat answers, then iterative deepening within the time limits.
#pragma once

#include <cstdint>

#include "core/score.h"
#include "core/square.h"

// Chooses the engine's square (player 1) into `move` and returns its score; `move` is left alone
// when there is no move at all. Deepens from 6 in steps of 2 up to maxDepth. The stop flag is
// left as the caller set it: protocol turns clear it when they start, anything else calling this
// must clear it first.
int32_t SearchRoot(Square& move, int maxDepth = MAX_SEARCH_DEPTH);
