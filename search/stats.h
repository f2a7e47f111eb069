// Counters of the search that is running or ran last; only the think thread touches them.
#pragma once

#include <cstdint>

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
