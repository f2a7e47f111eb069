#include "engine/think.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/match.h"
#include "core/output.h"
#include "engine/analysis.h"
#include "engine/answer.h"
#include "engine/brain.h"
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
bool queuedAwaited = false;

// Set by the main thread as it starts a search, cleared by the think thread before it signals
// that it is idle: seen clear, the game is the main thread's to read.
std::atomic<bool> busy{false};

// The main thread's own record of the search it started last.
enum class SearchKind { TURN, ANALYSIS, SWAP2_STEP, OTHER };
SearchKind runningKind = SearchKind::TURN;
bool runningAwaited = false;
Game startGame;

SearchKind KindOf(EngineRequest::Kind kind) {
    switch (kind) {
    case EngineRequest::BEST_MOVES:
    case EngineRequest::BALANCE_ONE:
    case EngineRequest::BALANCE_TWO:
        return SearchKind::ANALYSIS;
    case EngineRequest::SWAP2_STEP:
        return SearchKind::SWAP2_STEP;
    default:
        return SearchKind::OTHER;
    }
}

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
    // Seen idle by Searching() alone, the think thread may not yet have signalled it.
    EventWait(IdleEvent);
    startGame = EngineGame;
    runningKind = requestQueued ? KindOf(queued.kind) : SearchKind::TURN;
    runningAwaited = requestQueued ? queuedAwaited : true;
    OpenAnswer();
    busy.store(true);
    engineSearch.stop.store(0, std::memory_order_relaxed);
    EventReset(IdleEvent);
    EventSet(StartEvent);
}

bool Searching() { return busy.load(); }
// Once the answer is written the think thread leaves the game alone: the board shows its move.
const Game& ShownGame() { return Searching() && !AnswerWritten() ? startGame : EngineGame; }
const Game& SearchStart() { return startGame; }

bool WithdrawSearch() {
    bool withdrawn = Searching() &&
                     (runningKind == SearchKind::TURN || runningKind == SearchKind::ANALYSIS) &&
                     WithdrawAnswer();
    StopSearch();
    if (withdrawn) EngineGame = startGame;
    return withdrawn;
}

bool EndSearchForChange() {
    if (!Searching()) return false;
    if (runningAwaited && runningKind == SearchKind::SWAP2_STEP) {
        // The asker drops one move line for the question it left, and would act on the step's
        // own lines: the step's answer gives way to a move line of the board it started from.
        bool open = WithdrawAnswer();
        StopSearch();
        if (open) {
            EngineGame = startGame;
            bool onlyForbidden;
            Square move = FallbackSquare(startGame.Board(), Player::ENGINE, onlyForbidden);
            WriteLine("%d,%d", move.x, move.y);
        }
        return open;
    }
    if (runningAwaited && runningKind != SearchKind::OTHER) {
        bool open = !AnswerWritten();
        StopSearch();
        return open;
    }
    return WithdrawSearch();
}

bool ReplaceSearch() {
    bool awaited = Searching() && runningAwaited;
    return WithdrawSearch() && awaited;
}

void QueueRequest(const EngineRequest& request, bool awaited) {
    queued = request;
    requestQueued = true;
    queuedAwaited = awaited;
    StopRequested.store(0);
}

void SetTurnTimeout(int32_t ms) {
    engineSearch.limits.timeoutTurn.store(ms, std::memory_order_relaxed);
}
void SetTimeLeft(int32_t ms) { engineSearch.limits.timeLeft.store(ms, std::memory_order_relaxed); }
void SetNodeBudget(int32_t nodes) {
    engineSearch.limits.maxNode.store(nodes, std::memory_order_relaxed);
}
void SetMatchTimeout(int32_t ms) {
    engineSearch.limits.timeoutMatch.store(ms, std::memory_order_relaxed);
}
void SetTimeIncrement(int32_t ms) {
    engineSearch.limits.timeIncrement.store(ms, std::memory_order_relaxed);
}
void SetMaxMemory(int64_t bytes) {
    engineSearch.limits.maxMemory.store(bytes, std::memory_order_relaxed);
}
void SetGuiHashSize(int64_t kib) {
    engineSearch.limits.guiHashKib.store(kib, std::memory_order_relaxed);
}
size_t EngineTableBytes() { return BrainTableBytes(engineSearch.limits); }
void SetGuiLevels() { engineSearch.limits.guiLevels.store(true, std::memory_order_relaxed); }

const SearchStats& LastSearchStats() { return engineSearch.stats; }
const SearchLimits& EngineLimits() { return engineSearch.limits; }

void ResetEngine() {
    EngineGame.NewGame(0, 0);
    ForgetAnsweredReply();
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
        Value score = BrainMove(engineSearch, game.Board(), Player::ENGINE, move, SearchDepth());
        WriteLine("MESSAGE Evalute: %d", score);
    } else {
        // A fixed reply is the whole line the engine knows.
        engineLines.BestLine(&move, 1, game.Width(), game.Height());
    }
    if (!IsPlayable(move)) move = LastResortMove();
    PlayAnswer(game, move);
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
        busy.store(false);
        EventSet(IdleEvent);
    }
}
