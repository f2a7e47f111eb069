// The think thread: wakes for each started turn, chooses and places the engine's stone, writes
// the move line and goes idle again; or answers a swap2 listing (engine/swap2.h) instead.
#pragma once

#include "core/square.h"

struct PlatformEvent;

extern PlatformEvent* StartEvent;  // auto-reset: a turn has been started
extern PlatformEvent* IdleEvent;   // manual-reset: set while no turn is being computed

// The turn handshake, for the main thread. StopSearch asks a running search to stop and waits
// until the think thread is idle; StartTurn hands it the next turn.
void StopSearch();
void StartTurn();

// Creates the two events and starts the think thread; safe to call more than once. When the
// system refuses either, writes why to standard error and ends the process with EXIT_FAILURE (1):
// the only exit code other than 0.
void StartEngine();

// The thread's entry; never returns.
void ThinkLoop();

// Chooses, places and writes the engine's move for one started turn.
void ThinkTurn();

// Root search depth for the protocol's turns: 100 in play; tests lower it to reproduce
// fixed transcripts. Set only while the engine is idle.
void SetThinkDepthLimit(int depth);

// The depth the think thread's searches deepen to: that limit, lowered by INFO max_depth.
int ThinkDepth();

// A legal square when neither the openings nor the search name one: the empty square nearest
// the centre that the engine may play. When renju forbids every empty square to the engine as
// black, the nearest of them, said in a MESSAGE line. On a full board it names the centre, which
// the caller reports as taken.
Square LastResortMove();
