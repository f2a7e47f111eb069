// The match settings the engine's game is played by, and the stop request.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/rule.h"
#include "core/score.h"

struct MatchStateRecord {
    // Written by INFO while a search may be reading it: the engine's position follows it.
    std::atomic<Rule> rule;
    std::atomic<int32_t> maxDepth;  // INFO max_depth; 0 or less: no limit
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

// The depth the protocol's searches deepen to: the depth limit, lowered by INFO max_depth.
inline int SearchDepth() {
    int limit = MatchState.depthLimit.load(std::memory_order_relaxed);
    int maxDepth = MatchState.maxDepth.load(std::memory_order_relaxed);
    return maxDepth > 0 && maxDepth < limit ? maxDepth : limit;
}

// 1 once the main thread has asked the think thread to stop, until it next queues a request
// (a swap2 listing, a GUI step or analysis). No search sets it, unlike a search's own stop flag,
// so a run of several searches can tell a stop request from one search's own time out. A stop
// sets it before the search's flag, both sequentially consistent, and the think thread clears
// the search's flag before it reads this.
extern std::atomic<int32_t> StopRequested;

// Back to the settings of a fresh process. For tests and fuzzers that drive the engine
// in-process; call only while the engine is idle.
void ResetMatchState();
