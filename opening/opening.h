// Fixed replies to the first stones of a game, around the centre of the board.
#pragma once

#include "core/square.h"

// Non-zero when it has written a square into `move`; 0 leaves it alone.
int OpeningMove(Square& move);
