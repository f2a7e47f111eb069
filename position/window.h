// Five-square line windows: the one piece of static knowledge the engine has.
#pragma once

#include <cstdint>

#include "core/score.h"

constexpr int WINDOW_LENGTH = 5;

// Indexed by the number of one player's stones in a window; a five is decisive.
constexpr int32_t COUNT_WEIGHT[WINDOW_LENGTH + 1] = {0, 1, 4, 9, 16, FIVE_WEIGHT};

// Indexed by a square's place in its window: the middle counts most.
constexpr int32_t POSITION_WEIGHT[WINDOW_LENGTH] = {1, 4, 9, 4, 1};

// Whose stone a square of a window holds, seen from one player. A winning-line stone belongs to
// neither player, as an empty square does.
enum Holder { HOLDER_NEITHER, HOLDER_OWN, HOLDER_OTHER };

// The rule that values a window, written only here; every table of window values is built from
// it. A window that one side alone holds is worth COUNT_WEIGHT[its stones] times the
// POSITION_WEIGHT of their squares, for the own side and against the other; a window both sides
// hold, or neither, is worth nothing.
int32_t WindowValue(const Holder (&squares)[WINDOW_LENGTH]) noexcept;
