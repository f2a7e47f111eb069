// The four lines through a square.
#pragma once

// Reading directions: each line through a square is read one way only, so the pattern tables
// hold both orientations of every shape.
constexpr int LINE_STEPS[4][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}};
