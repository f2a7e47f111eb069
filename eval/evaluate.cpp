#include "eval/evaluate.h"

#include "eval/tracked_board.h"
#include "search/score.h"
#include "search/stats.h"

int32_t EvaluatePosition(int p) {
    SearchStats.evalCalls++;
    uint64_t start = StatsTick();
    // The total follows every stone the search places; a board written otherwise is tracked here.
    TrackIfUntrusted();
    SearchStats.evalMillis += StatsTick() - start;
    int64_t s = Tracked.evalTotal;
    if (s > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (s < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? s : -s);
}
