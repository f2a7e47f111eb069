#include "plus/time.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// The time left is spread over the moves a game of 24 stones would still ask, never fewer than
// 8: the early moves, which decide most games, get the most (spreading the clock over a game of
// 40 stones measured 42.5 % against a tenth of it).
constexpr int EXPECTED_STONES = 24;
constexpr int MIN_MOVES_TO_GO = 8;
// Of the match time, kept for the moves of a long game, each of which costs a few milliseconds
// however fast it is answered: a twentieth of the match, at most a second.
constexpr double RESERVE_SHARE = 0.05;
constexpr double MAX_RESERVE_MS = 1000;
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
    double reserve = std::min(MAX_RESERVE_MS, RESERVE_SHARE * std::max(0, clock.timeoutMatch));
    double left = std::max(0.0, clock.timeLeft - reserve);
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
