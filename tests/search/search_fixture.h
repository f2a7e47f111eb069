// In-process search tests: a clock the test moves by hand, the DEBUG lines the root writes, and
// a fresh match around every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/match.h"
#include "core/output.h"
#include "core/stats.h"
#include "platform/platform.h"

// The tick the engine reads: frozen at `now` unless `step` advances it on every reading.
// `onReading`, when set, runs at every reading and sees the board as the search left it there;
// a jump of `now` it makes is that reading's time.
struct ManualClock {
    uint64_t now = 0;
    uint64_t step = 0;
    long readings = 0;
    void (*onReading)() = nullptr;
};

// What to do when the n-th line starting with `prefix` is written: move the clock to `jumpTo`
// (a time out) or raise the stop flag (a stop request), before the root's next check.
struct LineTrigger {
    std::string prefix;
    int occurrence = 0;  // 0: never
    bool stop = false;
    uint64_t jumpTo = 0;
    int seen = 0;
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
            StopFlag.store(1, std::memory_order_relaxed);
        else
            manualClock.now = t.jumpTo;
    }
}

class SearchTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMatch();
        SearchStats = SearchStatsRecord{};
        manualClock = ManualClock{};
        lineTrigger = LineTrigger{};
        capturedLines.clear();
        SetTestClock(ManualTick);
        SetLineSink(CaptureLine);
    }
    void TearDown() override {
        SetLineSink(nullptr);
        SetTestClock(nullptr);
        ResetMatch();
    }
};
