// The swap2 opening (SWAP2BOARD): the engine proposes three stones, or judges the three or five
// stones listed and takes black, adds its stone as white, or adds two and hands the choice back.
#pragma once

#include "core/square.h"

constexpr int SWAP2_MAX_STONES = 5;

// Stones in the order played, the first black.
struct Swap2Listing {
    int count;  // 0, 3 or 5
    Square stones[SWAP2_MAX_STONES];
};

// Main thread, while the think thread is idle: its next start answers the listing instead of
// playing a turn.
void QueueSwap2(const Swap2Listing& listing);

// Think thread, at a start: answers a queued listing and returns true; false when the start is a
// turn.
bool AnswerQueuedSwap2();

// Judges the listing on an empty board of the current size, within the time of one turn shared
// by its searches, and writes a "MESSAGE swap2 <option> <value>" line per option weighed, then
// the answer line. A stop request ends the weighing early; the answer still comes. The board is
// left as found.
void AnswerSwap2(const Swap2Listing& listing);
