// The think thread: wakes for each started turn, chooses and places the engine's stone, writes
// the move line and goes idle again; or answers a request queued for it instead: a swap2 listing
// (engine/swap2.h), a board GUI's swap2 step or analysis (engine/analysis.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/square.h"
#include "engine/game.h"
#include "engine/swap2.h"
#include "search/stats.h"

struct PlatformEvent;
struct SearchLimits;

// The engine's game: written by the command reader only while the think thread is idle, and by
// the think thread and its searches while it thinks.
extern Game EngineGame;

extern PlatformEvent* StartEvent;  // auto-reset: a turn has been started
extern PlatformEvent* IdleEvent;   // manual-reset: set while no turn is being computed

// The turn handshake, for the main thread. StopSearch asks a running search to stop and waits
// until the think thread is idle, its answer written; StartTurn hands it the next turn, or the
// request queued. The answer of a turn is awaited: who asks counts on one move from it.
void StopSearch();
void StartTurn();

// Asks a running search to stop as its time would, without waiting: its answer follows.
void RequestStop();

// Main thread: a search was started and the think thread has not been seen idle since.
bool Searching();
// Main thread: the engine's game as the running search found it until the search has answered,
// else the game itself; what a diagnostic reads, never a position the search is changing.
const Game& ShownGame();
// Main thread: the game the last search started from.
const Game& SearchStart();

// Main thread. The running turn or analysis is stopped with no answer written or played, the
// game as the search found it: true; false when it had answered already (it is then waited for)
// or when nothing ran. Other requests are stopped with their answer.
bool WithdrawSearch();
// Main thread: what the running search answers has changed under it. An awaited answer is still
// written (the asker counts on it and drops it), any other withdrawn; an awaited swap2 step's
// lines give way to a move line, the one the asker drops. True when the search had not answered
// before the call, so that its question was still open when the change came.
bool EndSearchForChange();
// Main thread: a new question replaces the running search's, about the same position: the search
// is withdrawn, and true when its answer was awaited, the new question's then being awaited.
bool ReplaceSearch();

// The limits of every turn, as INFO sets them; a running search takes them at its next check.
void SetTurnTimeout(int32_t ms);
void SetTimeLeft(int32_t ms);
void SetNodeBudget(int32_t nodes);
// Read by the plus brain alone: the match's time and increment, the memory the process may take
// and a board GUI's hash setting (SearchLimits says what each value means).
void SetMatchTimeout(int32_t ms);
void SetTimeIncrement(int32_t ms);
void SetMaxMemory(int64_t bytes);
void SetGuiHashSize(int64_t kib);
// The bytes of the plus brain's table at the next search, under the limits INFO set.
size_t EngineTableBytes();
// A board GUI drives the engine: its unlimited level holds.
void SetGuiLevels();

// What the think thread answers at its next start instead of playing a turn.
struct EngineRequest {
    enum Kind { SWAP2_BOARD, SWAP2_STEP, BEST_MOVES, BALANCE_ONE, BALANCE_TWO };
    Kind kind;
    Swap2Listing listing;  // SWAP2_BOARD
    int number;            // the swap2 step, the number of best moves, the balance's target
};

// Main thread, while the think thread is idle: its next start answers the request instead of
// playing a turn. An analysis's answer is awaited when it replaces an awaited one, a swap2 step's
// when the asker waits for it.
void QueueRequest(const EngineRequest& request, bool awaited = false);

// Creates the two events and starts the think thread; safe to call more than once. When the
// system refuses either, writes why to standard error and ends the process with EXIT_FAILURE (1):
// the only exit code other than 0.
void StartEngine();

// The thread's entry; never returns.
void ThinkLoop();

// Chooses, places and writes the engine's move for one started turn.
void ThinkTurn();

// The statistics of the engine's last search, kept until the next one starts. Read only while
// the engine is idle.
const SearchStats& LastSearchStats();

// The limits as the engine's searches read them, for tests.
const SearchLimits& EngineLimits();

// Back to a fresh process: no board size, an empty board, the default settings. For tests and
// fuzzers that drive the engine in-process; call only while the engine is idle.
void ResetEngine();
