#include "core/match.h"

MatchStateRecord MatchState = {1,   {0, 0}, {Rule::FREESTYLE},  {10000}, {1000000000},
                               {0}, {0},    {MAX_SEARCH_DEPTH}, {false}, {false}};

std::atomic<int32_t> StopFlag{0};
std::atomic<int32_t> StopRequested{0};

void ResetMatchState() {
    MatchState.moveCount = 1;
    MatchState.lastOpp = {0, 0};
    MatchState.rule.store(Rule::FREESTYLE, std::memory_order_relaxed);
    MatchState.timeoutTurn.store(10000, std::memory_order_relaxed);
    MatchState.timeLeft.store(1000000000, std::memory_order_relaxed);
    MatchState.maxDepth.store(0, std::memory_order_relaxed);
    MatchState.maxNode.store(0, std::memory_order_relaxed);
    MatchState.depthLimit.store(MAX_SEARCH_DEPTH, std::memory_order_relaxed);
    MatchState.guiMode.store(false, std::memory_order_relaxed);
    MatchState.realtime.store(false, std::memory_order_relaxed);
    StopFlag.store(0, std::memory_order_relaxed);
    StopRequested.store(0, std::memory_order_relaxed);
}
