// What the engine writes of its searches: the DEBUG lines, as the search tells its progress.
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
