// What the bench uses of the engine, as a few calls. tools/compare_baseline.sh builds the bench
// against older commits too, so each call is given here for each interface the engine has had:
// - a position that carries its rule, searched for a side with a context that carries its limits
//   and stop flag (engine/game.h);
// - before that, a position passed to the search with a search context, the rule, limits and stop
//   flag process-wide (position/position.h);
// - before that, one global board and match state read by every query, the ground in core/;
// - before the folders stood on floors, the ground in protocol/ and search/, squares as x and y.
#pragma once

#include <cstdint>
#include <istream>
#include <sstream>

#if __has_include("engine/game.h")
#include "core/output.h"
#include "core/rule.h"
#include "core/score.h"
#include "engine/report.h"
#include "position/forbidden.h"
#include "search/context.h"
#include "search/root.h"

namespace bench {

struct Counters {
    int64_t nodes;
    uint64_t cutoffs, evaluations, candidateLists, threatQueries;
};

inline Position& BenchPosition() {
    static Position position;
    return position;
}

inline SearchContext& BenchSearch() {
    static SearchContext context;
    static DebugLines lines;
    context.reporter = &lines;
    return context;
}

// The rule as INFO rule reads its value outside a board GUI.
inline void SetRule(int rule) { BenchPosition().SetRule(PlayedRule(rule)); }

inline void NewPosition(int width, int height) {
    BenchPosition().Resize(width, height);
    BenchSearch().limits.Reset();
}

inline void SetTimes(int32_t timeoutTurn, int32_t timeLeft) {
    BenchSearch().limits.timeoutTurn.store(timeoutTurn);
    BenchSearch().limits.timeLeft.store(timeLeft);
}

inline void PutStone(Square s, int who) {
    if (BenchPosition().OnBoard(s)) BenchPosition().Set(s, Cell(who));
}

// The engine's side to move; renju's black by the stone count, as the engine takes it.
inline int32_t Search(Square& move, int depth) {
    Position& pos = BenchPosition();
    pos.SetBlack(BlackByCount(pos, Player::ENGINE));
    BenchSearch().stop.store(0);
    return SearchRoot(BenchSearch(), pos, Player::ENGINE, move, depth);
}

inline Counters LastCounters() {
    const SearchStats& s = BenchSearch().stats;
    return {s.nodeCount, uint64_t(s.cutoffCount), s.evalCalls, s.genCalls, s.threatCalls};
}

}  // namespace bench

#elif __has_include("position/position.h")
#include "core/match.h"
#include "core/output.h"
#include "core/score.h"
#include "engine/report.h"
#include "protocol/command.h"
#include "search/context.h"
#include "search/root.h"

namespace bench {

struct Counters {
    int64_t nodes;
    uint64_t cutoffs, evaluations, candidateLists, threatQueries;
};

inline Position& BenchPosition() {
    static Position position;
    return position;
}

inline SearchContext& BenchSearch() {
    static SearchContext context;
    static DebugLines lines;
    context.reporter = &lines;
    return context;
}

// The rule goes through the engine's own INFO reading, so the bench plays it as a game would.
inline void SetRule(int rule) {
    char line[64];
    std::snprintf(line, sizeof line, "INFO rule %d", rule);
    std::istringstream noListing;
    DispatchCommand(line, noListing);
}

inline void NewPosition(int width, int height) {
    ResetMatchState();
    BenchPosition().Resize(width, height);
}

inline void SetTimes(int32_t timeoutTurn, int32_t timeLeft) {
    MatchState.timeoutTurn.store(timeoutTurn);
    MatchState.timeLeft.store(timeLeft);
}

inline void PutStone(Square s, int who) {
    if (BenchPosition().OnBoard(s)) BenchPosition().Set(s, Cell(who));
}

inline int32_t Search(Square& move, int depth) {
    StopFlag.store(0);
    return SearchRoot(BenchSearch(), BenchPosition(), move, depth);
}

inline Counters LastCounters() {
    const SearchStats& s = BenchSearch().stats;
    return {s.nodeCount, uint64_t(s.cutoffCount), s.evalCalls, s.genCalls, s.threatCalls};
}

}  // namespace bench

#else
#if __has_include("core/square.h")
#include "core/match.h"
#include "core/output.h"
#include "core/score.h"
#include "core/stats.h"
#include "protocol/command.h"
#include "search/root.h"
#else
#include "protocol/command.h"
#include "protocol/match.h"
#include "search/root.h"
#include "search/stats.h"

struct Square {
    int32_t x, y;
};

constexpr Square NO_SQUARE = {-1, -1};

inline bool OnBoard(Square s) { return OnBoard(s.x, s.y); }

inline int32_t SearchRoot(Square& move, int maxDepth) {
    return SearchRoot(move.x, move.y, maxDepth);
}
#endif

namespace bench {

struct Counters {
    int64_t nodes;
    uint64_t cutoffs, evaluations, candidateLists, threatQueries;
};

inline void SetRule(int rule) {
    std::snprintf(commandLine, COMMAND_LINE_SIZE, "INFO rule %d", rule);
    std::istringstream noListing;
    DispatchCommand(noListing);
}

inline void NewPosition(int width, int height) {
    ResetMatch();
    MatchState.width = width;
    MatchState.height = height;
}

inline void SetTimes(int32_t timeoutTurn, int32_t timeLeft) {
    MatchState.timeoutTurn.store(timeoutTurn);
    MatchState.timeLeft.store(timeLeft);
}

inline void PutStone(Square s, int who) {
    if (OnBoard(s)) Board[s.x][s.y] = who;
}

inline int32_t Search(Square& move, int depth) {
    StopFlag.store(0);
    return SearchRoot(move, depth);
}

inline Counters LastCounters() {
    return {SearchStats.nodeCount, uint64_t(SearchStats.cutoffCount), SearchStats.evalCalls,
            SearchStats.genCalls, SearchStats.threatCalls};
}

}  // namespace bench
#endif
