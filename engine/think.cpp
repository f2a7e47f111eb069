#include "engine/think.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/match.h"
#include "core/output.h"
#include "opening/opening.h"
#include "platform/platform.h"
#include "position/forbidden.h"
#include "search/root.h"

PlatformEvent* StartEvent = nullptr;
PlatformEvent* IdleEvent = nullptr;

static std::atomic<int> thinkDepthLimit{MAX_SEARCH_DEPTH};

void StopSearch() {
    StopFlag.store(1, std::memory_order_relaxed);
    EventWait(IdleEvent);
}

void StartTurn() {
    StopFlag.store(0, std::memory_order_relaxed);
    EventReset(IdleEvent);
    EventSet(StartEvent);
}

void SetThinkDepthLimit(int depth) { thinkDepthLimit.store(depth, std::memory_order_relaxed); }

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

static bool IsFreeSquare(int x, int y) { return OnBoard(x, y) && Board[x][y] == CELL_EMPTY; }

static bool IsPlayable(int x, int y) { return IsFreeSquare(x, y) && !ForbiddenFor(CELL_OWN, x, y); }

// The empty square nearest the centre that `allowed` accepts (squared distance, ties in scan
// order); false, with the centre named, when there is none.
static bool NearestToCentre(int& x, int& y, bool (*allowed)(int, int)) {
    int cx = MatchState.width / 2, cy = MatchState.height / 2;
    x = cx;
    y = cy;
    long best = -1;
    for (int i = 0; i < MatchState.width; i++)
        for (int j = 0; j < MatchState.height; j++) {
            if (!allowed(i, j)) continue;
            long distance = long(i - cx) * (i - cx) + long(j - cy) * (j - cy);
            if (best < 0 || distance < best) {
                best = distance;
                x = i;
                y = j;
            }
        }
    return best >= 0;
}

void LastResortMove(int& x, int& y) {
    if (NearestToCentre(x, y, IsPlayable)) return;
    // Renju: black has only forbidden squares left and loses whichever it plays.
    if (NearestToCentre(x, y, IsFreeSquare))
        WriteLine("MESSAGE every empty square is forbidden for black: the game is lost");
}

void ThinkTurn() {
    // Squares are chosen afresh each turn: a stale square from an earlier turn is never played.
    int x = -1, y = -1;
    RenjuBlack = BlackOfBoard();
    if (!OpeningMove(x, y) || !IsPlayable(x, y)) {
        x = y = -1;
        int score = SearchRoot(x, y, thinkDepthLimit.load(std::memory_order_relaxed));
        WriteLine("MESSAGE Evalute: %d", score);
    }
    if (!IsPlayable(x, y)) LastResortMove(x, y);
    if (!IsFreeSquare(x, y)) {
        WriteLine("ERROR my move [%d,%d]", x, y);
    } else {
        Board[x][y] = CELL_OWN;
        MatchState.moveCount++;
    }
    WriteLine("%d,%d", x, y);
}

void ThinkLoop() {
    for (;;) {
        EventWait(StartEvent);
        ThinkTurn();
        EventSet(IdleEvent);
    }
}
