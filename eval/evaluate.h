// Static evaluation at the leaves of the search, kept up to date incrementally.
#pragma once

#include <cstdint>

// Window total of the board from player p's side, clamped to +-SCORE_WIN once a five decides it.
int32_t EvaluatePosition(int p);
