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
// scope ends.
class StatsTimer {
public:
    StatsTimer(uint64_t& calls, uint64_t& millis) : millis(millis), start(StatsTick()) { calls++; }
    ~StatsTimer() { millis += StatsTick() - start; }

    StatsTimer(const StatsTimer&) = delete;
    StatsTimer& operator=(const StatsTimer&) = delete;

private:
    uint64_t& millis;
    uint64_t start;
};
