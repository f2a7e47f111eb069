// How long the running search may think.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/platform.h"
#include "search/context.h"
#include "search/limits.h"

// Milliseconds one turn may use: the turn limit less 100, at most a tenth of the match time; no
// limit at all on a board GUI's unlimited level.
double TurnTimeLimit(const SearchLimits& limits);

// Milliseconds the search may use: TurnTimeLimit, at most its context's cap.
double SearchTimeLimit(const SearchContext& ctx);

// Whether the search's time is used up, read on the clock.
bool ClockTimeUp(const SearchContext& ctx);

// Time checks between two readings of the clock in a root search: a few microseconds of
// search, where the coarse clock moves every few milliseconds.
constexpr int CLOCK_STRIDE = 16;

// A search starts: fresh statistics, its clock started, no depth reached yet. A test clock moves
// only by hand, at checks a test names: it is read at every one.
inline void StartSearch(SearchContext& ctx) {
    ctx.stats = SearchStats{};
    ctx.stats.startTick = TickMs();
    ctx.clockStride = TestClockSet() ? 1 : CLOCK_STRIDE;
    ctx.clockCountdown = 1;
    ctx.depthReached = 0;
}

// True when the search must stop: its stop flag is set, its node budget is spent, or its time is
// used up, read on the clock at every clockStride-th check. The root checks
// it after every move, so an iteration that spends the budget is the last. Inline: every node
// asks it after every child.
inline bool SearchTimeUp(SearchContext& ctx) {
    if (ctx.stop.load(std::memory_order_relaxed) != 0) return true;
    int32_t maxNode = ctx.limits.maxNode.load(std::memory_order_relaxed);
    if (maxNode > 0 && ctx.stats.nodeCount >= maxNode) return true;
    if (--ctx.clockCountdown > 0) return false;
    ctx.clockCountdown = ctx.clockStride;
    return ClockTimeUp(ctx);
}
