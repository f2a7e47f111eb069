#include "engine/think.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/match.h"
#include "core/output.h"
#include "engine/swap2.h"
#include "opening/opening.h"
#include "platform/platform.h"
#include "position/forbidden.h"
#include "search/root.h"

PlatformEvent* StartEvent = nullptr;
PlatformEvent* IdleEvent = nullptr;

static std::atomic<int> thinkDepthLimit{MAX_SEARCH_DEPTH};

void StopSearch() {
    StopRequested.store(1);
    StopFlag.store(1);
    EventWait(IdleEvent);
}

void StartTurn() {
    StopFlag.store(0, std::memory_order_relaxed);
    EventReset(IdleEvent);
    EventSet(StartEvent);
}

void SetThinkDepthLimit(int depth) { thinkDepthLimit.store(depth, std::memory_order_relaxed); }

int ThinkDepth() {
    int limit = thinkDepthLimit.load(std::memory_order_relaxed);
    int maxDepth = MatchState.maxDepth.load(std::memory_order_relaxed);
    return maxDepth > 0 && maxDepth < limit ? maxDepth : limit;
}

// Without the think thread or its events the first stop would wait forever: better said and ended.
[[noreturn]] static void StartFailed(const char* what) {
    std::fprintf(stderr, "pbrain-kelo: cannot %s\n", what);
    EndProcess(EXIT_FAILURE);
}

void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    IgnoreClosedOutput();
    StartEvent = EventCreate(false, false);
    IdleEvent = EventCreate(true, true);
    if (!StartEvent || !IdleEvent) StartFailed("create the events of the think thread");
    if (!ThreadStart(ThinkLoop)) StartFailed("start the think thread");
}

static bool IsFreeSquare(Square s) { return OnBoard(s) && Board[s.x][s.y] == CELL_EMPTY; }

static bool IsPlayable(Square s) { return IsFreeSquare(s) && !ForbiddenFor(CELL_OWN, s); }

// The empty square nearest the centre that `allowed` accepts (squared distance, ties in scan
// order); false, with the centre named, when there is none.
static bool NearestToCentre(Square& nearest, bool (*allowed)(Square)) {
    int cx = MatchState.width / 2, cy = MatchState.height / 2;
    nearest = {cx, cy};
    long best = -1;
    for (int i = 0; i < MatchState.width; i++)
        for (int j = 0; j < MatchState.height; j++) {
            if (!allowed({i, j})) continue;
            long distance = long(i - cx) * (i - cx) + long(j - cy) * (j - cy);
            if (best < 0 || distance < best) {
                best = distance;
                nearest = {i, j};
            }
        }
    return best >= 0;
}

Square LastResortMove() {
    Square move;
    if (NearestToCentre(move, IsPlayable)) return move;
    // Renju: black has only forbidden squares left and loses whichever it plays.
    if (NearestToCentre(move, IsFreeSquare))
        WriteLine("MESSAGE every empty square is forbidden for black: the game is lost");
    return move;
}

void ThinkTurn() {
    // Squares are chosen afresh each turn: a stale square from an earlier turn is never played.
    Square move = NO_SQUARE;
    RenjuBlack = BlackOfBoard();
    if (!OpeningMove(move) || !IsPlayable(move)) {
        move = NO_SQUARE;
        int score = SearchRoot(move, ThinkDepth());
        WriteLine("MESSAGE Evalute: %d", score);
    }
    if (!IsPlayable(move)) move = LastResortMove();
    if (!IsFreeSquare(move)) {
        WriteLine("ERROR my move [%d,%d]", move.x, move.y);
    } else {
        Board[move.x][move.y] = CELL_OWN;
        MatchState.moveCount++;
    }
    WriteLine("%d,%d", move.x, move.y);
}

void ThinkLoop() {
    for (;;) {
        EventWait(StartEvent);
        if (!AnswerQueuedSwap2()) ThinkTurn();
        EventSet(IdleEvent);
    }
}
