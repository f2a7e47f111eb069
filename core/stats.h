// Counters of the search that is running or ran last; only the think thread touches them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct SearchStatsRecord {
    int64_t nodeCount;  // wider than the printed figure so that long searches cannot overflow
    int32_t cutoffCount;
    uint64_t evalCalls;
    uint64_t evalMillis;
    uint64_t genCalls;
    uint64_t genMillis;
    uint64_t threatCalls;
    uint64_t threatMillis;
    uint64_t startTick;
};

extern SearchStatsRecord SearchStats;

// The per-call millisecond counters are never printed and would cost two clock readings per
// call, so the real clock is read for them only in an instrumented build (KELO_STATS_TIMING);
// otherwise they follow only a test clock and stay 0 in play. The call counters are always kept.
#ifdef KELO_STATS_TIMING
inline uint64_t StatsTick() { return TickMs(); }
#else
inline uint64_t StatsTick() { return TestClockSet() ? TickMs() : 0; }
#endif

// One call counted in a pair of the counters above: counted at once, its time added when the
// scope ends. The counters are template arguments, so that the timer holds nothing but its start.
// What a timed scope calls in other files is noexcept (the position floor throws nothing): a call
// that might throw would make the compiler keep a path that ends the timer on unwinding, and the
// timed loops would lose registers to it.
template <uint64_t SearchStatsRecord::*CALLS, uint64_t SearchStatsRecord::*MILLIS>
class StatsTimer {
public:
    StatsTimer() : start(StatsTick()) { SearchStats.*CALLS += 1; }
    ~StatsTimer() { SearchStats.*MILLIS += StatsTick() - start; }

    StatsTimer(const StatsTimer&) = delete;
    StatsTimer& operator=(const StatsTimer&) = delete;

private:
    uint64_t start;
};

using EvalTimer = StatsTimer<&SearchStatsRecord::evalCalls, &SearchStatsRecord::evalMillis>;
using CandidateTimer = StatsTimer<&SearchStatsRecord::genCalls, &SearchStatsRecord::genMillis>;
using ThreatTimer = StatsTimer<&SearchStatsRecord::threatCalls, &SearchStatsRecord::threatMillis>;
