// Setting up the engine's board from the command reader: its size, the stones it is sent, and
// the listings of stones. Main thread, while the think thread is idle, but for a board GUI's
// listings after a start held while a search runs.
#pragma once

#include <iosfwd>

#include "core/player.h"
#include "core/square.h"

class Game;

// A board of the protocol's largest size when no START has set one, said with an OK line.
void EnsureBoardSize();

// The size START or RECTSTART asks for, a width of 0 being the protocol's largest board (said
// with an OK line, as EnsureBoardSize says it): sides of 5 to PROTOCOL_MAX_SIDE, in GUI mode to
// MAX_BOARD_SIDE. A refused size leaves the previous one, so no later command can address a cell
// outside the storage; an accepted one starts a new game on an empty board. False when refused.
bool FinishStart(Game& game, int width, int height);

// Puts a stone of `who` on an on-board square, or writes the error line a taken square calls
// for. A winning-line stone is not a move and is not counted.
void PlaceReceivedStone(Game& game, Square square, Cell who);

// A listing of "x,y,who" lines ended by DONE, for BOARD and its like: each stone placed as
// PlaceReceivedStone places it, beside those already on the board. A line of another form ends the
// listing with the error line "ERROR x,y,who or DONE expected after <command>". False at end of
// input.
bool ReadBoardListing(std::istream& input, const char* command, Game& game);

// A board GUI sends `start W H` before every listing, also while the engine thinks, to re-send
// the position it shows (after a rule change, for an analysis typed in): held, the empty board
// it asks for is set up aside, said with its OK or ERROR line at once, and the running search is
// left alone until what follows tells whether the position changed. False when refused.
bool HoldStart(int width, int height);
bool StartHeld();
// A new input starts with no start held.
void DropHeldStart();
// A held start followed by anything but a listing: the running search ends as a change of
// position ends it, and the engine's board is the empty one asked for.
void ApplyHeldStart();

// BOARD or yxboard, from the stopped search's board as ever, or after a held start: the listing
// is read onto the held board, and when it repeats the position the running search started from,
// the search goes on (`repeatKeeps`: a listing for marks or an analysis) or is withdrawn (a
// listing that asks for a move, answered afresh); a listing of another position ends it as a
// change does. Then the listing is the engine's board, unless `kept`. False at end of input.
bool ReadListing(std::istream& input, const char* command, bool repeatKeeps, bool& kept);
