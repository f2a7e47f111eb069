#include "search/time_limit.h"

#include <algorithm>
#include <cstdint>

#include "core/match.h"
#include "core/stats.h"
#include "platform/platform.h"

double SearchTimeLimit() {
    double turn =
        static_cast<double>(int64_t(MatchState.timeoutTurn.load(std::memory_order_relaxed)) - 100);
    double match = MatchState.timeLeft.load(std::memory_order_relaxed) / 10.0;
    return std::min(turn, match);
}

bool SearchTimeUp() {
    double elapsed = static_cast<double>(TickMs() - SearchStats.startTick);
    return elapsed >= SearchTimeLimit() || StopFlag.load(std::memory_order_relaxed) != 0;
}
