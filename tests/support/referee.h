// A plain referee for tests: who wins under each rule, and which squares renju forbids to
// black. It reads the global board with plain loops and shares nothing with the engine's
// pattern tables, finders or forbidden-move check, so that it can judge them.
//
// Players are the cell values CELL_OWN and CELL_OPP. A CELL_WIN stone belongs to neither: it
// breaks every line and, like the board's edge, blocks nothing.
#pragma once

#include <string>
#include <vector>

#include "core/match.h"

enum class Rule {
    FREESTYLE,   // five or more in a row
    EXACT_FIVE,  // exactly five
    CARO,        // six or more, or exactly five not blocked at both ends by the other player
    CARO_EXACT,  // exactly five, not blocked at both ends by the other player
    RENJU,       // black exactly five, white five or more; black must not play forbidden squares
};

enum class Verdict { NONE, WIN, FOUL };

// Whether the stone on s, already on the board, wins for its owner. Under renju `black` is the
// player who moved first; the other rules ignore it.
bool IsWinningStone(Rule rule, Square s, int black = CELL_OWN);

// Whether `player` has a winning line anywhere on the board.
bool HasWin(Rule rule, int player, int black = CELL_OWN);

// The player holding a winning line, or CELL_EMPTY; CELL_OWN when both do.
int Winner(Rule rule, int black = CELL_OWN);

// The stone just played on s, already on the board: a win, a foul (black on a square renju
// forbids, and no five), or neither.
Verdict JudgeMove(Rule rule, Square s, int black = CELL_OWN);

// Renju: whether `black` may not play on the empty square s: no exact five, and a double four, a
// double three or an overline. The board is left as found; an occupied square is never
// forbidden. Kept plain for tests: the engine's fast form, position/forbidden.h, is held equal to
// it by tests/position/forbidden_test.cpp.
bool IsForbiddenPlain(Square s, int black);

// The swap2 opening as the tournament judge runs it between players 0 and 1. Player 0 proposes
// three stones (black, white, black). Player 1 answers them: SWAP takes black, and player 0 plays
// the fourth stone as white; one square is the fourth stone and keeps white; two squares add the
// fourth and fifth stones and hand the choice to player 0, who answers the five: SWAP takes
// black, and player 1 plays the sixth stone as white; one square is the sixth stone and keeps
// white. Once the colours are settled, black moves when the stone count is even.
struct Swap2Opening {
    std::vector<Square> stones;  // in the order placed: black, white, black, ...
    int toAnswer = 0;            // who answers the next listing; -1 once settled
    int black = -1;              // who plays black once settled
};

// Applies the answer of the player to answer. False, and the opening unchanged, when it is no
// answer to the stones listed: malformed for their count, a square off the width x height board
// or taken, or a proposed stone more than 4 squares from the centre in x or y.
bool ApplySwap2Answer(Swap2Opening& opening, const std::string& answer, int width, int height);
