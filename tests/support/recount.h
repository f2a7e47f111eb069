// The plain form of the engine's evaluation: the window total of the board in play, counted from
// scratch, seen and clamped as EvaluatePosition gives it.
#pragma once

#include <cstdint>

#include "core/match.h"
#include "core/score.h"
#include "position/window.h"

inline int32_t Recount(int p) {
    int64_t total = 0;
    for (int x = 0; x < MatchState.width; x++)
        for (int y = 0; y < MatchState.height; y++)
            for (const LineStep& step : LINE_STEPS)
                if (OnBoard(Along({x, y}, step, 4))) total += WindowValue(Board, {x, y}, step, 1);
    if (total > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (total < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? total : -total);
}
