// Positions that more than one test file draws, kept here once under one name each. Drawn as in
// support/board_text.h: x the engine, o the opponent; a large board as the rows holding stones.
#pragma once

#include "support/board_text.h"

// 15 x 15 boards.

inline const Drawing EMPTY_15 = {15, 15, {0, 0}, 1, ""};

// The engine alone on (7,7).
inline const Drawing CENTRE_STONE = {15, 15, {7, 7}, 1, "x"};

// The engine on (7,7) and (8,7).
inline const Drawing CENTRE_PAIR = {15, 15, {7, 7}, 2, "x x"};

// The engine on (3,7), (4,7), (5,7), (6,7) and (8,7): a four and one stone beyond its gap.
inline const Drawing FOUR_AND_ONE = {15, 15, {3, 7}, 6, "x x x x . x"};

// An early game with nothing threatened, quiet and slow enough that every iteration of a root
// search tries all ten root moves.
inline const Drawing QUIET_EARLY_GAME = {15,
                                         15,
                                         {6, 6},
                                         3,
                                         ". . o"
                                         ". x ."
                                         "x . o"};

// 9 x 9 boards.

// o: two open threes whose reply squares are all different; x has nothing to counter with.
inline const char* const TWO_OPEN_THREES =
    ". . . . . . . . ."
    ". . . o o o . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . x"
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . o o o . . ."
    ". . . . . . . . .";
