// What a root search tells as it goes, to whoever installed a reporter in its context: the engine
// turns it into its DEBUG lines, and a board GUI's lines. The search formats no text itself.
#pragma once

#include <cstdint>

#include "core/score.h"
#include "core/square.h"

class SearchReporter {
public:
    virtual ~SearchReporter() = default;

    // An iteration of the deepening starts, at its nominal depth.
    virtual void IterationStarted(int /*depth*/) {}
    // It has no move to search, or a single one, which is played unsearched.
    virtual void NoMoves() {}
    virtual void OneMove(Square /*move*/) {}
    // A root move's search starts, and ends with its backed-up value (0 when it was abandoned).
    virtual void MoveStarted(Square /*move*/) {}
    virtual void MoveSearched(Square /*move*/, Value /*value*/) {}
    // A root move beats every one searched before it in the iteration.
    virtual void NewBest(Square /*move*/, Value /*value*/) {}
    // Whether the search keeps the line of play below its root moves, which every node pays for.
    virtual bool WantsLines() { return false; }
    // The line of the best move, in the order played, on a board of width by height: after each
    // NewBest, and at the end for a move chosen otherwise. The move alone unless WantsLines.
    virtual void BestLine(const Square* /*moves*/, int /*count*/, int /*width*/, int /*height*/) {}
    // Time ran out, or a stop was asked for, inside an iteration.
    virtual void TimedOut() {}
    // An iteration completed without deciding the game, with the nodes searched so far, then the
    // nodes per second.
    virtual void IterationCompleted(int64_t /*nodes*/) {}
    virtual void Speed(int /*nodesPerSecond*/) {}
    // No further iteration starts: too little time is left, or a stop was asked for.
    virtual void NoTimeForNext() {}
};
