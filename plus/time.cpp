#include "plus/time.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// A game of the balanced books ends at some 40 stones, a long one at 80 or more: the time left is
// spread over the moves a game of 40 would still ask, never over fewer than 8, so that a long
// game still finds time for every move (and the hard limit, a tenth of the time left, holds).
constexpr int EXPECTED_STONES = 40;
constexpr int MIN_MOVES_TO_GO = 8;
// The search may run this many budgets in one turn when an iteration under way is worth
// finishing; the turn's hard limit bounds it anyway.
constexpr double STOP_BUDGETS = 3.0;
// With match time to spare, the share of the turn's hard limit a turn may aim at: an iteration
// started later would mostly be cut.
constexpr double PLENTY_SHARE = 0.8;
// Of the increment, what a move spends at once: the rest builds a reserve.
constexpr double INCREMENT_SHARE = 0.8;

}  // namespace

TurnClock ClockOf(const SearchLimits& limits, double hardMs, int stones, int share) {
    return {hardMs,
            limits.timeoutMatch.load(std::memory_order_relaxed),
            limits.timeLeft.load(std::memory_order_relaxed),
            limits.timeIncrement.load(std::memory_order_relaxed),
            stones,
            share};
}

int MovesToGo(int stones) { return std::max(MIN_MOVES_TO_GO, (EXPECTED_STONES - stones) / 2); }

TurnPlan PlanTurn(const TurnClock& clock) {
    double hard = clock.hardMs;
    // The unlimited level, a turn of no time and a spent clock all end where the hard limit does.
    if (std::isinf(hard) || hard <= 0) return {hard, hard};
    double share = clock.share / 100.0;
    // No match clock: the turn is all there is.
    if (clock.timeoutMatch == 0) return {share * hard, hard};
    double left = std::max(0, clock.timeLeft);
    double spread = left / MovesToGo(clock.stones) + INCREMENT_SHARE * std::max(0, clock.increment);
    if (spread < hard) return {share * spread, std::min(hard, STOP_BUDGETS * spread)};
    // A match clock sent with time to spare beyond the turn limit: more of the turn is spent.
    double target = share * hard;
    if (clock.timeoutMatch > 0)
        target = std::max(target, std::min(share * spread, PLENTY_SHARE * hard));
    return {target, hard};
}

double IterationTarget(const TurnPlan& plan, const Unrest& unrest) {
    double target = plan.targetMs;
    if (unrest.changes > 0) target *= 1.0 + 0.5 * std::min(unrest.changes, 3);
    if (unrest.valueDropped) target *= 1.5;
    if (unrest.forced) target *= 0.5;
    return std::min(target, plan.stopMs);
}
