// In-process search tests: a position and a search context of the test's own, a clock the test
// moves by hand, and the DEBUG lines the root's reporter writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/output.h"
#include "engine/report.h"
#include "platform/platform.h"
#include "position/forbidden.h"
#include "position/position.h"
#include "search/alphabeta.h"
#include "search/context.h"
#include "search/root.h"

// The tick the engine reads: frozen at `now` unless `step` advances it on every reading.
// `onReading`, when set, runs at every reading and sees the test's position and statistics as the
// search left them there; a jump of `now` it makes is that reading's time.
struct ManualClock {
    uint64_t now = 0;
    uint64_t step = 0;
    long readings = 0;
    void (*onReading)() = nullptr;
    const Position* position = nullptr;
    const SearchStats* stats = nullptr;
};

// What to do when the n-th line starting with `prefix` is written: move the clock to `jumpTo`
// (a time out) or raise the stop flag (a stop request), before the root's next check.
struct LineTrigger {
    std::string prefix;
    int occurrence = 0;  // 0: never
    bool stop = false;
    uint64_t jumpTo = 0;
    int seen = 0;
    SearchContext* search = nullptr;  // whose stop flag a stop raises
};

inline ManualClock manualClock;
inline LineTrigger lineTrigger;
inline std::vector<std::string> capturedLines;

inline uint64_t ManualTick() {
    manualClock.readings++;
    if (manualClock.onReading) manualClock.onReading();
    uint64_t t = manualClock.now;
    manualClock.now += manualClock.step;
    return t;
}

inline void CaptureLine(const char* line) {
    capturedLines.emplace_back(line);
    LineTrigger& t = lineTrigger;
    if (t.occurrence > 0 && capturedLines.back().rfind(t.prefix, 0) == 0 &&
        ++t.seen == t.occurrence) {
        if (t.stop)
            t.search->stop.store(1, std::memory_order_relaxed);
        else
            manualClock.now = t.jumpTo;
    }
}

class SearchTest : public testing::Test {
protected:
    void SetUp() override {
        manualClock = ManualClock{};
        Watch();
        lineTrigger = LineTrigger{};
        lineTrigger.search = &ctx;
        capturedLines.clear();
        SetTestClock(ManualTick);
        SetLineSink(CaptureLine);
        ctx.reporter = &debugLines;
    }
    void TearDown() override {
        SetLineSink(nullptr);
        SetTestClock(nullptr);
    }

    // Lets the clock's callback see this test's position and statistics.
    void Watch() {
        manualClock.position = &pos;
        manualClock.stats = &ctx.stats;
    }

    // One node of the search on the test's position.
    Value Node(Player p, int depth, Value alpha, Value beta, Square own, Square opp) {
        return AlphaBeta(ctx, pos, p, depth, alpha, beta, {own, opp});
    }

    // The root search on the test's position for `side`, to move; renju's black by the stone
    // count, as the engine takes it.
    Value Root(Square& move, int maxDepth = MAX_SEARCH_DEPTH, Player side = Player::ENGINE) {
        pos.SetBlack(BlackByCount(pos, side));
        return SearchRoot(ctx, pos, side, move, maxDepth);
    }

    const SearchStats& Stats() const { return ctx.stats; }

    Position pos;
    SearchContext ctx;
    DebugLines debugLines;
};
