// How long the running search may think.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/match.h"
#include "platform/platform.h"
#include "search/context.h"

// Milliseconds one turn may use: the turn limit less 100, at most a tenth of the match time; no
// limit at all on a board GUI's unlimited level.
double TurnTimeLimit();

// Milliseconds the search may use: TurnTimeLimit, at most its context's cap.
double SearchTimeLimit(const SearchContext& ctx);

// True when the search must stop: its time is used up, its node budget (INFO max_node) is
// spent or a stop was requested. The root checks it after every move, so an iteration that
// spends the budget is the last. Inline: every node asks it after every child.
inline bool SearchTimeUp(const SearchContext& ctx) {
    double elapsed = static_cast<double>(TickMs() - ctx.stats.startTick);
    if (elapsed >= SearchTimeLimit(ctx) || StopFlag.load(std::memory_order_relaxed) != 0)
        return true;
    int32_t maxNode = MatchState.maxNode.load(std::memory_order_relaxed);
    return maxNode > 0 && ctx.stats.nodeCount >= maxNode;
}
