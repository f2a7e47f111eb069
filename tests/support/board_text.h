// Boards drawn as text for tests.
//
//   SetBoardFromText(7, 3,
//       ". . . . . . ."
//       ". . x x x . ."
//       ". . . o . . .");
//
// Rows run along y (first row y = 0), columns along x. 'x' is player 1 (CELL_OWN), 'o' player 2
// (CELL_OPP), 'w' a CELL_WIN stone, '.' empty; blanks and newlines are ignored.
#pragma once

#include <ostream>
#include <string>

#include "core/square.h"
#include "position/geometry.h"

// Sets the board size and the whole board from the drawing; everything outside it is emptied.
void SetBoardFromText(int width, int height, const char* text);

// Draws a line of squares in the same letters from `from` in steps of `step`, over what the board
// holds; blanks are ignored. For one shape tried along every direction.
void DrawStrip(Square from, LineStep step, const char* strip);

// Gives each player's stones to the other: a position seen from the other side.
void SwapPlayers();

// The board in play drawn the same way, one row per line.
std::string BoardToText();

// A square as the tests write it, "(x,y)", in expectations and in failure messages.
std::ostream& operator<<(std::ostream& out, Square s);
