// The swap2 opening (SWAP2BOARD): the engine proposes three stones, or judges the three or five
// stones listed and takes black, adds its stone as white, or adds two and hands the choice back.
#pragma once

#include "core/square.h"
#include "engine/game.h"
#include "position/position.h"
#include "search/context.h"

constexpr int SWAP2_MAX_STONES = 5;

// Stones in the order played, the first black.
struct Swap2Listing {
    int count;  // 0, 3 or 5
    Square stones[SWAP2_MAX_STONES];
};

// What the engine answers: three stones to propose, black (SWAP), its stone as white, or two more
// stones (the fourth white, the fifth black) that hand the choice back; and the answer's line.
struct Swap2Answer {
    enum Kind { PROPOSAL, SWAP, STONE, PAIR };
    Kind kind;
    Square stones[3];  // PROPOSAL: three, STONE: one, PAIR: two
    char text[48];
};

// Judges the listing as AnswerSwap2 does, and returns the answer instead of writing its line.
Swap2Answer ChooseSwap2(SearchContext& ctx, const Position& like, const Swap2Listing& listing);

// Judges the listing on an empty board of the size and rule of `like`, with positions of its own,
// within the time of one turn shared by its searches, and writes a "MESSAGE swap2 <option>
// <value>" line per option weighed, then the answer line. A stop request ends the weighing early;
// the answer still comes. The searches run in `ctx`, which tells its reporter of them.
void AnswerSwap2(SearchContext& ctx, const Position& like, const Swap2Listing& listing);

// A board GUI's swap2 steps, in the engine's game: step 1 proposes three stones on the emptied
// board, step 2 judges the three stones on it and step 3 the five, choosing as AnswerSwap2 does.
// Writes the GUI's "MESSAGE SWAP2 ..." lines and leaves the game as the GUI will hold it: the
// colours as the choice left them, the proposed or added stones played.
void AnswerSwap2Step(SearchContext& ctx, Game& game, int step);
