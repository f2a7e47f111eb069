#include "search/time_limit.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/match.h"
#include "platform/platform.h"

double TurnTimeLimit() {
    double turn =
        static_cast<double>(int64_t(MatchState.timeoutTurn.load(std::memory_order_relaxed)) - 100);
    double match = MatchState.timeLeft.load(std::memory_order_relaxed) / 10.0;
    return std::min(turn, match);
}

double SearchTimeLimit(const SearchContext& ctx) {
    // No turn limit reaches the uncapped value, so without a cap nothing changes.
    return std::min(TurnTimeLimit(), ctx.timeCap);
}
