// Boards drawn as text for tests.
//
//   SetBoardFromText(pos, 7, 3,
//       ". . . . . . ."
//       ". . x x x . ."
//       ". . . o . . .");
//
// Rows run along y (first row y = 0), columns along x. 'x' is the engine's stone (CELL_OWN), 'o'
// the opponent's (CELL_OPP), 'w' a CELL_WIN stone, '.' empty; blanks and newlines are ignored.
#pragma once

#include <ostream>
#include <string>

#include "core/player.h"
#include "core/square.h"
#include "harness/referee.h"
#include "position/geometry.h"
#include "position/position.h"

// Sets the position to the drawing: its size and every cell.
void SetBoardFromText(Position& pos, int width, int height, const char* text);

// A board of `width` x `height`, empty but for rows `rowWidth` squares wide drawn from `at`: for
// a shape that needs only a few rows of a large board.
struct Drawing {
    int width, height;
    Square at;
    int rowWidth;
    const char* rows;
};
void SetBoard(Position& pos, const Drawing& drawing);

// The rows drawn over what the board holds, the rest left as it is.
void DrawRows(Position& pos, Square at, const char* rows, int rowWidth);

// Draws a line of squares in the same letters from `from` in steps of `step`, over what the board
// holds; blanks are ignored. For one shape tried along every direction.
void DrawStrip(Position& pos, Square from, LineStep step, const char* strip);

// Gives each player's stones to the other: a position seen from the other side.
void SwapPlayers(Position& pos);

// The board in play drawn the same way, one row per line.
std::string BoardToText(const Position& pos);

// The cells of the position as the test referee reads them.
RefereeBoard RefereeView(const Position& pos);

// A square as the tests write it, "(x,y)", in expectations and in failure messages.
std::ostream& operator<<(std::ostream& out, Square s);

// The players as the tests name them in failure messages.
void PrintTo(Player p, std::ostream* out);
