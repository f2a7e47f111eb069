// Setting up the engine's board from the command reader: its size, the stones it is sent, and
// the listings of stones. Main thread, while the think thread is idle.
#pragma once

#include <iosfwd>

#include "core/player.h"
#include "core/square.h"

// A board of the protocol's largest size when no START has set one, said with an OK line.
void EnsureBoardSize();

// The size START or RECTSTART asks for, a width of 0 being the protocol's largest board (said
// with an OK line, as EnsureBoardSize says it): sides of 5 to PROTOCOL_MAX_SIDE, in GUI mode to
// MAX_BOARD_SIDE. A refused size leaves the previous one, so no later command can address a cell
// outside the storage; an accepted one starts a new game on an empty board.
void FinishStart(int width, int height);

// Puts a stone of `who` on an on-board square, or writes the error line a taken square calls
// for. A winning-line stone is not a move and is not counted.
void PlaceReceivedStone(Square square, Cell who);

// A listing of "x,y,who" lines ended by DONE, for BOARD and its like: each stone placed as
// PlaceReceivedStone places it, beside those already on the board. A line of another form ends the
// listing with the error line "ERROR x,y,who or DONE expected after <command>". False at end of
// input.
bool ReadBoardListing(std::istream& input, const char* command);
