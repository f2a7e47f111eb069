// What the engine writes of its searches: the DEBUG lines, as the search tells its progress, and
// for a board GUI that shows the thinking (INFO show_detail 1) its realtime lines beside them.
#pragma once

#include <string>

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
// root move proven lost, BEST with its VAL for each new best, and the best move's line as PV.
class RealtimeLines : public SearchReporter {
public:
    void IterationStarted(int depth) override;
    void MoveStarted(Square move) override;
    void MoveSearched(Square move, Value value) override;
    void NewBest(Square move, Value value) override;
    bool WantsLines() override { return true; }
    void BestLine(const Square* moves, int count, int width, int height) override;
};

// Yixin-Board's label of a square of the engine's board in GUI mode, where the engine's x is the
// GUI's row and its width the GUI's number of rows: the column's letter from `a`, then the row's
// number counted up from 1 at the bottom row, as the GUI draws them beside its board (in capitals)
// and writes them in its own lines of moves.
std::string GuiSquareLabel(Square s, int rows);

// The DEBUG lines, and the realtime lines while the match settings ask for them.
class EngineLines : public DebugLines {
public:
    void IterationStarted(int depth) override;
    void MoveStarted(Square move) override;
    void MoveSearched(Square move, Value value) override;
    void NewBest(Square move, Value value) override;
    bool WantsLines() override;
    void BestLine(const Square* moves, int count, int width, int height) override;

private:
    RealtimeLines realtime;
};
