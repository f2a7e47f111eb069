#include "engine/report.h"

#include "core/output.h"

void DebugLines::IterationStarted(int depth) { WriteLine("DEBUG Depth %d:", depth); }

void DebugLines::NoMoves() { WriteLine("DEBUG No moves"); }

void DebugLines::OneMove(Square) { WriteLine("DEBUG One move"); }

void DebugLines::MoveSearched(Square move, Value value) {
    WriteLine("DEBUG Move [%d, %d] : %d", move.x, move.y, value);
}

void DebugLines::TimedOut() { WriteLine("DEBUG Timeout"); }

void DebugLines::IterationCompleted(int64_t nodes) {
    WriteLine("DEBUG Nodes: %lld", static_cast<long long>(nodes));
}

void DebugLines::Speed(int nodesPerSecond) { WriteLine("DEBUG Speed: %d", nodesPerSecond); }

void DebugLines::NoTimeForNext() { WriteLine("DEBUG Timeout 2"); }
