// Counters of one search, kept by its context and by the engine after it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct SearchStats {
    int64_t nodeCount = 0;  // wider than the printed figure so that long searches cannot overflow
    int32_t cutoffCount = 0;
    uint64_t evalCalls = 0;
    uint64_t evalMillis = 0;
    uint64_t genCalls = 0;
    uint64_t genMillis = 0;
    uint64_t threatCalls = 0;
    uint64_t threatMillis = 0;
    uint64_t startTick = 0;
};

// The per-call millisecond counters are never printed and would cost two clock readings per
// call, so the real clock is read for them only in an instrumented build (KELO_STATS_TIMING);
// otherwise they follow only a test clock and stay 0 in play. The call counters are always kept.
#ifdef KELO_STATS_TIMING
inline uint64_t StatsTick() { return TickMs(); }
#else
[[gnu::always_inline]] inline uint64_t StatsTick() { return TestClockSet() ? TickMs() : 0; }
#endif

// One call counted in a pair of the counters above: counted at once, its time added when the
// scope ends. What a timed scope calls in other files is noexcept (the position floor throws
// nothing): a call that might throw would make the compiler keep a path that ends the timer on
// unwinding, and the timed loops would lose registers to it.
template <uint64_t SearchStats::*CALLS, uint64_t SearchStats::*MILLIS>
class StatsTimer {
public:
    [[gnu::always_inline]] explicit StatsTimer(SearchStats& stats)
        : stats(stats), start(StatsTick()) {
        stats.*CALLS += 1;
    }
    [[gnu::always_inline]] ~StatsTimer() { stats.*MILLIS += StatsTick() - start; }

    StatsTimer(const StatsTimer&) = delete;
    StatsTimer& operator=(const StatsTimer&) = delete;

private:
    SearchStats& stats;
    uint64_t start;
};

using EvalTimer = StatsTimer<&SearchStats::evalCalls, &SearchStats::evalMillis>;
using CandidateTimer = StatsTimer<&SearchStats::genCalls, &SearchStats::genMillis>;
using ThreatTimer = StatsTimer<&SearchStats::threatCalls, &SearchStats::threatMillis>;
