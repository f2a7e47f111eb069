// The swap2 answer in-process: the searches of one answer share one turn.
#include "engine/swap2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "search/search_fixture.h"
#include "search/time_limit.h"

namespace {

bool IsSwap2Chatter(const std::string& line) {
    return line.rfind("DEBUG ", 0) == 0 || line.rfind("MESSAGE swap2 ", 0) == 0;
}

// In-process, on a clock that moves one millisecond at every reading: the searches of one answer
// share one turn, a search that stops itself for time does not end the weighing but a turn used
// up does, and no share outlives the answer.
class Swap2Shares : public SearchTest {};

TEST_F(Swap2Shares, SearchesShareOneTurn) {
    ctx.limits.timeoutTurn = 20100;  // 20000 ms for the whole answer
    manualClock.step = 1;
    const Swap2Listing three = {3, {{7, 7}, {8, 7}, {7, 10}}};
    const Swap2Listing five = {5, {{7, 7}, {8, 7}, {7, 10}, {8, 8}, {6, 9}}};
    const struct {
        const char* name;
        Swap2Listing listing;
        LineTrigger trigger;
        size_t options;
    } cases[] = {
        {"proposal", {0, {}}, {}, 10},
        {"proposal, a search stopped by the flag alone", {0, {}}, {"DEBUG Move", 5, true}, 10},
        {"proposal, the turn used up after three", {0, {}}, {"MESSAGE", 3, false, 1u << 30}, 3},
        {"three stones", three, {}, 2},
        {"five stones", five, {}, 2},
    };
    for (const auto& c : cases) {
        capturedLines.clear();
        lineTrigger = c.trigger;
        lineTrigger.search = &ctx;
        ctx.stop = 0;
        const uint64_t start = manualClock.now;
        AnswerSwap2(ctx, Position(15, 15), c.listing);
        size_t options = std::count_if(
            capturedLines.begin(), capturedLines.end(),
            [](const std::string& line) { return line.rfind("MESSAGE swap2 ", 0) == 0; });
        EXPECT_EQ(options, c.options) << c.name;
        if (c.trigger.jumpTo == 0) {
            // Each search may pass its share by the readings up to its next check: the turn's
            // margin of 100 ms takes them.
            EXPECT_LE(manualClock.now - start, 20100u) << c.name;
        }
        EXPECT_FALSE(IsSwap2Chatter(capturedLines.back())) << c.name;
        EXPECT_EQ(SearchTimeLimit(ctx), 20000) << c.name << ": the share outlived the answer";
    }
}

}  // namespace
