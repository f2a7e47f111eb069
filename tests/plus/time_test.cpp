// The plus brain's turn plans: what a turn aims at and where it stops, from the turn's hard
// limit, the match clock and the increment.
#include "plus/time.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct PlanCase {
    const char* name;
    TurnClock clock;  // hard limit, timeout_match, time_left, increment, stones, share
    double targetLow, targetHigh, stopLow, stopHigh;
};

TEST(PlusTime, PlansStayWithinTheTurnAndSpreadTheMatch) {
    // The hard limits are the context's: timeout_turn less 100, at most a tenth of time_left.
    const PlanCase cases[] = {
        {"turn only: its share, up to the hard limit",
         {900, 0, 1000000000, 0, 3, 60},
         540,
         540,
         900,
         900},
        {"no timeout_match sent: a huge time_left changes nothing",
         {900, -1, 1000000000, 0, 3, 60},
         540,
         540,
         900,
         900},
        {"timeout_match 0 ignores a small time_left", {900, 0, 100, 0, 3, 60}, 540, 540, 900, 900},
        // 119 s (a second kept) over the 10 moves a game of 24 stones still asks: past the turn
        // limit, so more of the turn.
        {"5 s / 120 s at the start", {4900, 120000, 120000, 0, 3, 60}, 2940, 3920, 4900, 4900},
        // 179 s over 10 moves, under the 18 s hard limit.
        {"30 s / 180 s at the start", {18000, 180000, 180000, 0, 3, 60}, 9000, 11000, 17000, 18000},
        {"3 s / 18 s at the start", {1800, 18000, 18000, 0, 3, 60}, 900, 1100, 1700, 1800},
        // Late, 8 moves to go over what the reserve leaves.
        {"5 s / 120 s, 2 s left late", {200, 120000, 2000, 0, 60, 60}, 50, 100, 200, 200},
        {"below the reserve: at once", {80, 18000, 800, 0, 60, 60}, 0, 0, 0, 0},
        {"time_left not sent with timeout_match",
         {4900, 120000, 1000000000, 0, 3, 60},
         3900,
         3920,
         4900,
         4900},
        // An increment of 2 s makes a 5 s clock worth 1.6 s a move beyond its share.
        {"increment", {500, 60000, 5000, 2000, 3, 60}, 300, 400, 500, 500},
        {"no increment, the same clock", {500, 60000, 5000, 0, 3, 60}, 200, 300, 500, 500},
        {"a spent clock", {0, 60000, 0, 0, 20, 60}, -1, 0, -1, 0},
        {"a negative time_left counts as none", {-10, 60000, -100, 0, 20, 60}, -1e9, 0, -1e9, 0},
    };
    for (const PlanCase& c : cases) {
        TurnPlan plan = PlanTurn(c.clock);
        EXPECT_GE(plan.targetMs, c.targetLow) << c.name;
        EXPECT_LE(plan.targetMs, c.targetHigh) << c.name;
        EXPECT_GE(plan.stopMs, c.stopLow) << c.name;
        EXPECT_LE(plan.stopMs, c.stopHigh) << c.name;
        EXPECT_LE(plan.targetMs, plan.stopMs) << c.name;
        EXPECT_LE(plan.stopMs, c.clock.hardMs) << c.name;
    }
}

TEST(PlusTime, UnlimitedLevelNeverStopsBetweenIterations) {
    double unlimited = std::numeric_limits<double>::infinity();
    TurnPlan plan = PlanTurn({unlimited, 100000000, 99000000, 0, 10, 60});
    EXPECT_EQ(plan.targetMs, unlimited);
    EXPECT_EQ(plan.stopMs, unlimited);
    EXPECT_EQ(IterationTarget(plan, {0, false, true}), unlimited);
}

// A whole game spent at every move's stop, each move costing 5 ms more however fast it is (the
// clock's step, the pipes): the clock never runs out, even in a game of 200 stones.
TEST(PlusTime, AGameSpentAtEveryStopKeepsTimeLeft) {
    for (int increment : {0, 500}) {
        double left = 18000;
        for (int stones = 3; stones < 200; stones += 2) {
            double hard = std::min(2900.0, left / 10);
            TurnPlan plan = PlanTurn({hard, 18000, int32_t(left), increment, stones, 60});
            left -= std::max(0.0, plan.stopMs) + 5;
            ASSERT_GT(left, 0) << "stones " << stones << ", increment " << increment;
            left += increment;
        }
    }
}

TEST(PlusTime, UnrestMovesTheTargetWithinTheStop) {
    TurnPlan plan{600, 1800};
    struct {
        Unrest unrest;
        double target;
    } cases[] = {
        {{0, false, false}, 600},  {{1, false, false}, 900}, {{3, false, false}, 1500},
        {{9, false, false}, 1500}, {{0, true, false}, 900},  {{3, true, false}, 1800},
        {{0, false, true}, 300},   {{1, true, true}, 675},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(IterationTarget(plan, c.unrest), c.target)
            << c.unrest.changes << " changes, dropped " << c.unrest.valueDropped << ", forced "
            << c.unrest.forced;
}

TEST(PlusTime, MovesToGoShrinkToAFloor) {
    EXPECT_EQ(MovesToGo(0), 12);
    EXPECT_EQ(MovesToGo(3), 10);
    EXPECT_EQ(MovesToGo(24), 8);
    EXPECT_EQ(MovesToGo(200), 8);
}

}  // namespace
