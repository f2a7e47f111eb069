// The root search: whole-board threat answers, then iterative deepening within the time limits.
#pragma once

#include <cstdint>

#include "core/score.h"

// Chooses the engine's square (player 1) into x and y and returns its score. Deepens from 6 in
// steps of 2 up to maxDepth. The stop flag is left as the caller set it: protocol turns clear it
// when they start, anything else calling this must clear it first.
int32_t SearchRoot(int& x, int& y, int maxDepth = MAX_SEARCH_DEPTH);
