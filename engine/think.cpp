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

Game EngineGame;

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

void RequestStop() {
    // Before the search's own flag, so that a run of searches that sees its flag set can tell a
    // stop request from one search's own time out.
    StopRequested.store(1);
    engineSearch.stop.store(1);
}

void StopSearch() {
    RequestStop();
    EventWait(IdleEvent);
}

void StartTurn() {
    engineSearch.stop.store(0, std::memory_order_relaxed);
    EventReset(IdleEvent);
    EventSet(StartEvent);
}

void QueueRequest(const EngineRequest& request) {
    queued = request;
    requestQueued = true;
    StopRequested.store(0);
}

void SetTurnTimeout(int32_t ms) {
    engineSearch.limits.timeoutTurn.store(ms, std::memory_order_relaxed);
}
void SetTimeLeft(int32_t ms) { engineSearch.limits.timeLeft.store(ms, std::memory_order_relaxed); }
void SetNodeBudget(int32_t nodes) {
    engineSearch.limits.maxNode.store(nodes, std::memory_order_relaxed);
}
void SetGuiLevels() { engineSearch.limits.guiLevels.store(true, std::memory_order_relaxed); }

const SearchStats& LastSearchStats() { return engineSearch.stats; }
const SearchLimits& EngineLimits() { return engineSearch.limits; }

void ResetEngine() {
    EngineGame.NewGame(0, 0);
    ResetMatchState();
    engineSearch.limits.Reset();
    engineSearch.stop.store(0, std::memory_order_relaxed);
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
    SetUpStandardStreams();
    StartEvent = EventCreate(false, false);
    IdleEvent = EventCreate(true, true);
    if (!StartEvent || !IdleEvent) StartFailed("create the events of the think thread");
    if (!ThreadStart(ThinkLoop)) StartFailed("start the think thread");
}

static bool IsFreeSquare(Square s) { return EngineGame.OnBoard(s) && EngineGame.IsEmpty(s); }

static bool IsPlayable(Square s) {
    return IsFreeSquare(s) && !ForbiddenFor(EngineGame.Board(), Player::ENGINE, s);
}

// A legal square when neither the openings nor the search name one.
static Square LastResortMove() {
    bool onlyForbidden;
    Square move = FallbackSquare(EngineGame.Board(), Player::ENGINE, onlyForbidden);
    // Renju: black has only forbidden squares left and loses whichever it plays.
    if (onlyForbidden)
        WriteLine("MESSAGE every empty square is forbidden for black: the game is lost");
    return move;
}

void ThinkTurn() {
    // Squares are chosen afresh each turn: a stale square from an earlier turn is never played.
    Square move = NO_SQUARE;
    Game& game = EngineGame;
    game.PrepareSearch(Player::ENGINE);
    if (!OpeningMove(game.Width(), game.Height(), game.MoveCount(), game.LastOpponentStone(),
                     move) ||
        !IsPlayable(move)) {
        move = NO_SQUARE;
        Value score = SearchRoot(engineSearch, game.Board(), Player::ENGINE, move, SearchDepth());
        WriteLine("MESSAGE Evalute: %d", score);
    } else {
        // A fixed reply is the whole line the engine knows.
        engineLines.BestLine(&move, 1, game.Width(), game.Height());
    }
    if (!IsPlayable(move)) move = LastResortMove();
    if (!IsFreeSquare(move)) {
        WriteLine("ERROR my move [%d,%d]", move.x, move.y);
    } else {
        game.Play(move, Player::ENGINE);
    }
    WriteLine("%d,%d", move.x, move.y);
}

static void AnswerRequest(const EngineRequest& request) {
    switch (request.kind) {
    case EngineRequest::SWAP2_BOARD:
        AnswerSwap2(engineSearch, EngineGame.Board(), request.listing);
        break;
    case EngineRequest::SWAP2_STEP:
        AnswerSwap2Step(engineSearch, EngineGame, request.number);
        break;
    case EngineRequest::BEST_MOVES:
        AnswerBestMoves(engineSearch, EngineGame, request.number);
        break;
    case EngineRequest::BALANCE_ONE:
        AnswerBalanceOne(engineSearch, EngineGame, request.number);
        break;
    case EngineRequest::BALANCE_TWO:
        AnswerBalanceTwo(engineSearch, EngineGame, request.number);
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
