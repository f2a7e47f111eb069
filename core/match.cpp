/*
 * Holds the process-wide match settings and stop request, and can restore their starting values.
 */
#include "core/match.h"

// ResetMatchState repeats these values, so change both together.
MatchStateRecord MatchState = {{Rule::FREESTYLE}, {0}, {MAX_SEARCH_DEPTH}, {false}, {false}};

std::atomic<int32_t> StopRequested{0};

void ResetMatchState() {
    // Relaxed order suffices: the engine must be idle here.
    MatchState.rule.store(Rule::FREESTYLE, std::memory_order_relaxed);
    MatchState.maxDepth.store(0, std::memory_order_relaxed);
    MatchState.depthLimit.store(MAX_SEARCH_DEPTH, std::memory_order_relaxed);
    MatchState.guiMode.store(false, std::memory_order_relaxed);
    MatchState.realtime.store(false, std::memory_order_relaxed);
    StopRequested.store(0, std::memory_order_relaxed);
}
