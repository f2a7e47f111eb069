// What one search needs besides the position: its limits and its stop flag, its statistics, its
// working lists, the bars of its candidate lists, its time cap and its reporter. A search takes
// one; the engine keeps its own after the search for the lines and tools that read its
// statistics.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/square.h"
#include "eval/candidates.h"
#include "search/limits.h"
#include "search/principal_line.h"
#include "search/reporter.h"
#include "search/stats.h"
#include "search/threat_lists.h"
#include "threats/patterns.h"

// Working lists of one node or of the root.
struct MoveLists {
    ThreatList threats;
    ThreatList threatMoves;
    Square moves[SQUARE_LIST_CAPACITY];
    Square candidates[SQUARE_LIST_CAPACITY];
    bool countCut;        // the candidates were counted only as far as the node usually needs
    bool fromCandidates;  // the moves are candidates, not the answers to open-four threats
};

// Nesting never exceeds the squares of the board.
constexpr int MAX_PLY = SQUARE_COUNT + 8;

// No cap on a search's time beyond the turn's: no turn limit reaches it.
constexpr int32_t SEARCH_UNCAPPED = INT32_MAX;

struct ScoredMove {
    Square move;
    Value score;
};

constexpr int NEXT_LIST_CAPACITY = 20;

// Whether `excluded` (bit y of entry x, or nullptr for none) leaves the square out.
inline bool IsExcludedIn(const uint32_t* excluded, Square s) {
    return excluded && (excluded[s.x] >> s.y & 1);
}

struct SearchContext {
    SearchContext() : plies(new MoveLists[MAX_PLY]) {}

    // Set by whoever runs the search; the engine's are written by the command reader while its
    // search runs, and read at every time check.
    SearchLimits limits;
    // 1 asks the search to stop as soon as it looks. The search sets it itself when it abandons,
    // so that every node above returns at once; whoever runs a search clears it first.
    std::atomic<int32_t> stop{0};
    SearchStats stats;
    // The clock is read at every clockStride-th time check; each check counts down to the next
    // reading. One, reading it at every check, unless a root search sets more.
    int clockCountdown = 1;
    int clockStride = 1;
    SearchReporter* reporter = nullptr;  // none: nothing is told
    // Caps the search's time for searches that share one turn, each counted from its own start.
    double timeCap = SEARCH_UNCAPPED;
    ListHints hints;
    int ply = 0;
    std::unique_ptr<MoveLists[]> plies;  // one per ply, allocated once
    // The root's lists, and the moves of the iteration under way that do not lose, best first:
    // the next iteration's.
    MoveLists root;
    ScoredMove next[NEXT_LIST_CAPACITY];
    int nextCount = 0;
    // Squares the root may not play, bit y of entry x, for analyses that list one move after
    // another; none while `anyExcluded` is false. Set by whoever asks, and cleared by it after.
    uint32_t excluded[MAX_BOARD_SIDE] = {};
    bool anyExcluded = false;
    // Each node's line, by the ply it is entered at, kept only while `keepLines` is set (the
    // reporter shows them): MAX_PLY + 1 of them, allocated when first wanted. The root keeps its
    // best move's line in `line` either way, the move alone without them.
    bool keepLines = false;
    std::unique_ptr<PrincipalLine[]> lines;
    PrincipalLine line;
    // The depth of the last iteration the root completed, or of the one a win ended; 0 when the
    // move came without one.
    int depthReached = 0;
};
