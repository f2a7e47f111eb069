// The swap2 opening (SWAP2BOARD): the engine proposes three stones, or judges the three or five
// stones listed and takes black, adds its stone as white, or adds two and hands the choice back.
#pragma once

#include "core/square.h"
#include "search/context.h"

constexpr int SWAP2_MAX_STONES = 5;

// Stones in the order played, the first black.
struct Swap2Listing {
    int count;  // 0, 3 or 5
    Square stones[SWAP2_MAX_STONES];
};

// Judges the listing on an empty board of the given size, with positions of its own, within the
// time of one turn shared by its searches, and writes a "MESSAGE swap2 <option> <value>" line per
// option weighed, then the answer line. A stop request ends the weighing early; the answer still
// comes. The searches run in `ctx`, which tells its reporter of them.
void AnswerSwap2(SearchContext& ctx, int width, int height, const Swap2Listing& listing);
