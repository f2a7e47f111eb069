// Fixed replies to the first stones of a game, around the centre of the board.
#pragma once

// Non-zero when it has written a square into x and y; 0 leaves them alone.
int OpeningMove(int& x, int& y);
