#include "eval/evaluate.h"

#include "core/score.h"
#include "core/stats.h"
#include "position/tracked_board.h"

namespace {

// The evaluation for p of a window total seen from player 1.
int32_t FromTotal(int p, int64_t s) {
    if (s > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (s < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? s : -s);
}

// Counts the call and tracks a board written otherwise: the total follows every stone the
// search places.
void StartEvaluation() {
    EvalTimer timer;
    TrackIfUntrusted();
}

}  // namespace

int32_t EvaluatePosition(int p) {
    StartEvaluation();
    return FromTotal(p, Tracked.evalTotal);
}

int32_t EvaluateWithStone(int p, Square s, int stone) {
    StartEvaluation();
    return FromTotal(p, Tracked.evalTotal + PlacementChange(s, stone));
}

void CountEvaluation() { StartEvaluation(); }
