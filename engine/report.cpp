/*
 * Turns the progress calls of a search into output lines. EngineLines writes the DEBUG form
 * through its base class and hands the event to its RealtimeLines member while the realtime flag
 * is set. The flag is read anew at each event, so a change during a search takes effect from the
 * next one. Starting a move, a new best and the best line have no DEBUG form and write nothing
 * while it is off.
 */
#include "engine/report.h"

#include "core/match.h"
#include "core/output.h"

void DebugLines::IterationStarted(int depth) { WriteLine("DEBUG Depth %d:", depth); }

void DebugLines::NoMoves() { WriteLine("DEBUG No moves"); }

void DebugLines::OneMove(Square) { WriteLine("DEBUG One move"); }

void DebugLines::MoveSearched(Square move, Value value) {
    WriteLine("DEBUG Move [%d, %d] : %d", move.x, move.y, value);
}

void DebugLines::TimedOut() { WriteLine("DEBUG Timeout"); }

void DebugLines::IterationCompleted(int64_t nodes) {
    // int64_t is plain long on some platforms, while %lld needs long long.
    WriteLine("DEBUG Nodes: %lld", static_cast<long long>(nodes));
}

void DebugLines::Speed(int nodesPerSecond) { WriteLine("DEBUG Speed: %d", nodesPerSecond); }

void DebugLines::NoTimeForNext() { WriteLine("DEBUG Timeout 2"); }

void RealtimeLines::IterationStarted(int) { WriteLine("MESSAGE REALTIME REFRESH"); }

void RealtimeLines::MoveStarted(Square move) {
    WriteLine("MESSAGE REALTIME POS %d,%d", move.x, move.y);
}

void RealtimeLines::MoveSearched(Square move, Value value) {
    WriteLine("MESSAGE REALTIME DONE %d,%d", move.x, move.y);
    // Strictly below: a value of exactly -SCORE_DECISIVE gets no LOSE line.
    if (value < -SCORE_DECISIVE) WriteLine("MESSAGE REALTIME LOSE %d,%d", move.x, move.y);
}

void RealtimeLines::NewBest(Square move, Value value) {
    WriteLine("MESSAGE REALTIME BEST %d,%d", move.x, move.y);
    WriteLine("MESSAGE REALTIME VAL %d", value);
}

void RealtimeLines::BestLine(const Square* moves, int count, int width, int) {
    std::string text;
    for (int i = 0; i < count; i++) {
        if (i > 0) text += ' ';
        text += GuiSquareLabel(moves[i], width);
    }
    WriteLine("MESSAGE REALTIME PV %s", text.c_str());
}

std::string GuiSquareLabel(Square s, int rows) {
    // The char cast is needed, as 'a' + s.y is an int and can't be joined to a string. With 15
    // rows, {0, 2} gives c15 and {14, 2} gives c1.
    return char('a' + s.y) + std::to_string(rows - s.x);
}

static bool ShowsThinking() { return MatchState.realtime.load(std::memory_order_relaxed); }

void EngineLines::IterationStarted(int depth) {
    DebugLines::IterationStarted(depth);
    if (ShowsThinking()) realtime.IterationStarted(depth);
}

void EngineLines::MoveStarted(Square move) {
    if (ShowsThinking()) realtime.MoveStarted(move);
}

void EngineLines::MoveSearched(Square move, Value value) {
    DebugLines::MoveSearched(move, value);
    if (ShowsThinking()) realtime.MoveSearched(move, value);
}

void EngineLines::NewBest(Square move, Value value) {
    if (ShowsThinking()) realtime.NewBest(move, value);
}

// BestLine tests the flag again, since it may change between the two calls.
bool EngineLines::WantsLines() { return ShowsThinking(); }

void EngineLines::BestLine(const Square* moves, int count, int width, int height) {
    if (ShowsThinking()) realtime.BestLine(moves, count, width, height);
}
