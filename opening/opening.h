// Fixed replies to the first stones of a game, around the centre of the board.
#pragma once

#include "core/square.h"

// The reply for the match's move count and the opponent's last stone on a board of the given
// size. Non-zero when it has written a square into `move`; 0 leaves it alone.
int OpeningMove(int width, int height, Square& move);
