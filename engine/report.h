// What the engine writes of its searches: the DEBUG lines, as the search tells its progress, and
// for a board GUI that shows the thinking (INFO show_detail 1) its realtime lines beside them.
#pragma once

#include "search/reporter.h"

class DebugLines : public SearchReporter {
public:
    void IterationStarted(int depth) override;
    void NoMoves() override;
    void OneMove(Square move) override;
    void MoveSearched(Square move, Value value) override;
    void TimedOut() override;
    void IterationCompleted(int64_t nodes) override;
    void Speed(int nodesPerSecond) override;
    void NoTimeForNext() override;
};

// The GUI's lines: REFRESH as an iteration starts, POS and DONE around each root move, LOSE for a
// root move proven lost, BEST with its VAL and a PV of the best move for each new best.
class RealtimeLines : public SearchReporter {
public:
    void IterationStarted(int depth) override;
    void MoveStarted(Square move) override;
    void MoveSearched(Square move, Value value) override;
    void NewBest(Square move, Value value) override;
};

// The DEBUG lines, and the realtime lines while the match settings ask for them.
class EngineLines : public DebugLines {
public:
    void IterationStarted(int depth) override;
    void MoveStarted(Square move) override;
    void MoveSearched(Square move, Value value) override;
    void NewBest(Square move, Value value) override;

private:
    RealtimeLines realtime;
};
