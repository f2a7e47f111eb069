// Fixed replies to the first stones of a game, around the centre of the board.
#pragma once

#include <cstdint>

#include "core/square.h"

// The reply on a board of the given size for the number of the move to play (1 the game's
// first) and the opponent's last stone. Non-zero when it has written a square into `move`; 0
// leaves it alone.
int OpeningMove(int width, int height, int32_t moveCount, Square lastOpp, Square& move);
