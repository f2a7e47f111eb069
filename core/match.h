// The match settings the whole engine shares, and the flags that stop a search.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/rule.h"
#include "core/score.h"
#include "core/square.h"

struct MatchStateRecord {
    int32_t moveCount;
    Square lastOpp;
    // Written by INFO while a search may be reading them.
    std::atomic<Rule> rule;
    std::atomic<int32_t> timeoutTurn;
    std::atomic<int32_t> timeLeft;
    std::atomic<int32_t> maxDepth;  // INFO max_depth and max_node; 0 or less: no limit
    std::atomic<int32_t> maxNode;
    // The deepest iteration of the protocol's searches: MAX_SEARCH_DEPTH in play; tests lower it
    // to reproduce fixed transcripts. Set only while the engine is idle.
    std::atomic<int32_t> depthLimit;
    // Driven by a board GUI (yxshowinfo, INFO show_detail), for the rest of the process: its rule
    // numbering and its unlimited level hold. With `realtime` (INFO show_detail 1) every search
    // writes the GUI's lines of what it is weighing.
    std::atomic<bool> guiMode;
    std::atomic<bool> realtime;
};

extern MatchStateRecord MatchState;

// The rule in force; a rule sent during a search takes effect where the search next reads it.
inline Rule CurrentRule() { return MatchState.rule.load(std::memory_order_relaxed); }

// A board GUI's unlimited level: a turn of this many milliseconds or more thinks until it is
// stopped, or until the search ends by itself.
constexpr int32_t GUI_UNLIMITED_TURN_MS = 2000000;

// The depth the protocol's searches deepen to: the depth limit, lowered by INFO max_depth.
inline int SearchDepth() {
    int limit = MatchState.depthLimit.load(std::memory_order_relaxed);
    int maxDepth = MatchState.maxDepth.load(std::memory_order_relaxed);
    return maxDepth > 0 && maxDepth < limit ? maxDepth : limit;
}

// 1 asks a running search to stop as soon as it looks.
extern std::atomic<int32_t> StopFlag;

// 1 once the main thread has asked the think thread to stop, until it next hands over a swap2
// listing. No search sets it, unlike StopFlag, so a run of several searches can tell a stop
// request from one search's own time out. A stop sets it before StopFlag, both sequentially
// consistent, and the think thread clears StopFlag before it reads this.
extern std::atomic<int32_t> StopRequested;

// Back to the settings of a fresh process. For tests and fuzzers that drive the engine
// in-process; call only while the engine is idle.
void ResetMatchState();
