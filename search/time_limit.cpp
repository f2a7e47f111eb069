/*
 * Derives the time budget afresh from the atomic limits at each clock reading, so a limit changed
 * mid-search counts from the next reading on.
 */
#include "search/time_limit.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>

#include "platform/platform.h"

double TurnTimeLimit(const SearchLimits& limits) {
    int32_t timeoutTurn = limits.timeoutTurn.load(std::memory_order_relaxed);
    if (timeoutTurn >= GUI_UNLIMITED_TURN_MS && limits.guiLevels.load(std::memory_order_relaxed))
        return std::numeric_limits<double>::infinity();
    // Widened to 64 bits first, as INT32_MIN less 100 would overflow.
    double turn = static_cast<double>(int64_t(timeoutTurn) - 100);
    double match = limits.timeLeft.load(std::memory_order_relaxed) / 10.0;
    // A turn of 5000 with 30000 left gives min(4900, 3000) = 3000.
    return std::min(turn, match);
}

bool ClockTimeUp(const SearchContext& ctx) {
    // A limit of zero or less, as from a turn timeout of 100, is used up at the first reading.
    return static_cast<double>(TickMs() - ctx.stats.startTick) >= SearchTimeLimit(ctx);
}

double SearchTimeLimit(const SearchContext& ctx) {
    // No turn limit reaches the uncapped value, so without a cap nothing changes.
    return std::min(TurnTimeLimit(ctx.limits), ctx.timeCap);
}
