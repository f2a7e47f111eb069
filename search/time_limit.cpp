#include "search/time_limit.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "protocol/match.h"
#include "search/stats.h"

double SearchTimeLimit() {
    double turn =
        static_cast<double>(int64_t(MatchState.timeoutTurn.load(std::memory_order_relaxed)) - 100);
    double match = MatchState.timeLeft.load(std::memory_order_relaxed) / 10.0;
    return std::min(turn, match);
}

bool SearchTimeUp() {
    double elapsed = static_cast<double>(TickMs() - SearchStats.startTick);
    int32_t maxNode = MatchState.maxNode.load(std::memory_order_relaxed);
    return elapsed >= SearchTimeLimit() || StopFlag.load(std::memory_order_relaxed) != 0 ||
           (maxNode > 0 && SearchStats.nodeCount >= maxNode);
}
