#include "search/time_limit.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/match.h"
#include "core/stats.h"
#include "platform/platform.h"

static std::atomic<int32_t> searchTimeCap{SEARCH_UNCAPPED};

double TurnTimeLimit() {
    double turn =
        static_cast<double>(int64_t(MatchState.timeoutTurn.load(std::memory_order_relaxed)) - 100);
    double match = MatchState.timeLeft.load(std::memory_order_relaxed) / 10.0;
    return std::min(turn, match);
}

double SearchTimeLimit() {
    // No turn limit reaches the uncapped value, so without a cap nothing changes.
    return std::min(TurnTimeLimit(),
                    static_cast<double>(searchTimeCap.load(std::memory_order_relaxed)));
}

void SetSearchTimeCap(int32_t ms) { searchTimeCap.store(ms, std::memory_order_relaxed); }

bool SearchTimeUp() {
    double elapsed = static_cast<double>(TickMs() - SearchStats.startTick);
    int32_t maxNode = MatchState.maxNode.load(std::memory_order_relaxed);
    return elapsed >= SearchTimeLimit() || StopFlag.load(std::memory_order_relaxed) != 0 ||
           (maxNode > 0 && SearchStats.nodeCount >= maxNode);
}
