#include "search/time_limit.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/match.h"
#include "core/stats.h"
#include "platform/platform.h"

// Set and read by the think thread alone, so no atomic; kept as the double it is compared as.
static double searchTimeCap = SEARCH_UNCAPPED;

double TurnTimeLimit() {
    double turn =
        static_cast<double>(int64_t(MatchState.timeoutTurn.load(std::memory_order_relaxed)) - 100);
    double match = MatchState.timeLeft.load(std::memory_order_relaxed) / 10.0;
    return std::min(turn, match);
}

double SearchTimeLimit() {
    // No turn limit reaches the uncapped value, so without a cap nothing changes.
    return std::min(TurnTimeLimit(), searchTimeCap);
}

void SetSearchTimeCap(int32_t ms) { searchTimeCap = ms; }

bool SearchTimeUp() {
    double elapsed = static_cast<double>(TickMs() - SearchStats.startTick);
    if (elapsed >= SearchTimeLimit() || StopFlag.load(std::memory_order_relaxed) != 0) return true;
    int32_t maxNode = MatchState.maxNode.load(std::memory_order_relaxed);
    return maxNode > 0 && SearchStats.nodeCount >= maxNode;
}
