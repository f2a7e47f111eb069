// A plain referee for tests and tools: who wins under each rule, and which squares renju forbids
// to black. It reads a board of its own with plain loops and shares nothing with the engine's
// position, pattern tables, finders or forbidden-move check, so that it can judge them.
//
// A CELL_WIN stone belongs to neither player: it breaks every line and, like the board's edge,
// blocks nothing.
#pragma once

#include <string>
#include <vector>

#include "core/player.h"
#include "core/rule.h"
#include "core/square.h"

struct RefereeBoard {
    int width = 0, height = 0;
    Cell cells[MAX_BOARD_SIDE][MAX_BOARD_SIDE] = {};

    RefereeBoard() = default;
    RefereeBoard(int width, int height) : width(width), height(height) {}
    bool OnBoard(Square s) const { return s.x >= 0 && s.y >= 0 && s.x < width && s.y < height; }
    Cell At(Square s) const { return cells[s.x][s.y]; }
    void Set(Square s, Cell cell) { cells[s.x][s.y] = cell; }
};

enum class Verdict { NONE, WIN, FOUL };

// Whether the stone on s, already on the board, wins for its owner. Under renju `black` is the
// player who moved first; the other rules ignore it.
bool IsWinningStone(Rule rule, const RefereeBoard& board, Square s, Player black = Player::ENGINE);

// Whether `player` has a winning line anywhere on the board.
bool HasWin(Rule rule, const RefereeBoard& board, Player player, Player black = Player::ENGINE);

// The stones of the player holding a winning line, or CELL_EMPTY; CELL_OWN when both do.
Cell Winner(Rule rule, const RefereeBoard& board, Player black = Player::ENGINE);

// The stone just played on s, already on the board: a win, a foul (black on a square renju
// forbids, and no five), or neither.
Verdict JudgeMove(Rule rule, const RefereeBoard& board, Square s, Player black = Player::ENGINE);

// Renju: whether `black` may not play on the empty square s: no exact five, and a double four, a
// double three or an overline. An occupied square is never forbidden. Kept plain for tests: the
// engine's fast form, Position::IsForbidden, is held equal to it by
// tests/position/forbidden_test.cpp.
bool IsForbiddenPlain(const RefereeBoard& board, Player black, Square s);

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
