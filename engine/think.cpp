#include "engine/think.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/match.h"
#include "core/output.h"
#include "engine/analysis.h"
#include "engine/report.h"
#include "engine/swap2.h"
#include "opening/opening.h"
#include "platform/platform.h"
#include "position/forbidden.h"
#include "search/context.h"
#include "search/root.h"

Position Board;
PlayOrder Order;

PlatformEvent* StartEvent = nullptr;
PlatformEvent* IdleEvent = nullptr;

namespace {

// The engine's searches, and what they write.
EngineLines engineLines;
SearchContext engineSearch;

// Handed over by the main thread while the think thread is idle; the turn handshake orders both.
EngineRequest queued;
bool requestQueued = false;

}  // namespace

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

void QueueRequest(const EngineRequest& request) {
    queued = request;
    requestQueued = true;
    StopRequested.store(0);
}

const SearchStats& LastSearchStats() { return engineSearch.stats; }

void ResetEngine() {
    Board.Resize(0, 0);
    Order.Clear();
    ResetMatchState();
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
    engineSearch.reporter = &engineLines;
    IgnoreClosedOutput();
    StartEvent = EventCreate(false, false);
    IdleEvent = EventCreate(true, true);
    if (!StartEvent || !IdleEvent) StartFailed("create the events of the think thread");
    if (!ThreadStart(ThinkLoop)) StartFailed("start the think thread");
}

static bool IsFreeSquare(Square s) { return Board.OnBoard(s) && Board.IsEmpty(s); }

static bool IsPlayable(Square s) {
    return IsFreeSquare(s) && !ForbiddenFor(Board, Player::ENGINE, s);
}

// A legal square when neither the openings nor the search name one.
static Square LastResortMove() {
    bool onlyForbidden;
    Square move = FallbackSquare(Board, Player::ENGINE, onlyForbidden);
    // Renju: black has only forbidden squares left and loses whichever it plays.
    if (onlyForbidden)
        WriteLine("MESSAGE every empty square is forbidden for black: the game is lost");
    return move;
}

void ThinkTurn() {
    // Squares are chosen afresh each turn: a stale square from an earlier turn is never played.
    Square move = NO_SQUARE;
    Board.SetBlack(BlackByCount(Board));
    if (!OpeningMove(Board.Width(), Board.Height(), move) || !IsPlayable(move)) {
        move = NO_SQUARE;
        Value score = SearchRoot(engineSearch, Board, move, SearchDepth());
        WriteLine("MESSAGE Evalute: %d", score);
    } else {
        // A fixed reply is the whole line the engine knows.
        engineLines.BestLine(&move, 1, Board.Width(), Board.Height());
    }
    if (!IsPlayable(move)) move = LastResortMove();
    if (!IsFreeSquare(move)) {
        WriteLine("ERROR my move [%d,%d]", move.x, move.y);
    } else {
        PlayStone(Board, Order, move, Player::ENGINE);
    }
    WriteLine("%d,%d", move.x, move.y);
}

static void AnswerRequest(const EngineRequest& request) {
    switch (request.kind) {
    case EngineRequest::SWAP2_BOARD:
        AnswerSwap2(engineSearch, Board.Width(), Board.Height(), request.listing);
        break;
    case EngineRequest::SWAP2_STEP:
        AnswerSwap2Step(engineSearch, Board, Order, request.number);
        break;
    case EngineRequest::BEST_MOVES:
        AnswerBestMoves(engineSearch, Board, Order, request.number);
        break;
    case EngineRequest::BALANCE_ONE:
        AnswerBalanceOne(engineSearch, Board, Order, request.number);
        break;
    case EngineRequest::BALANCE_TWO:
        AnswerBalanceTwo(engineSearch, Board, Order, request.number);
        break;
    }
}

void ThinkLoop() {
    for (;;) {
        EventWait(StartEvent);
        if (requestQueued) {
            requestQueued = false;
            AnswerRequest(queued);
        } else {
            ThinkTurn();
        }
        EventSet(IdleEvent);
    }
}
