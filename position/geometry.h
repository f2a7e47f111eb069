// The four lines through a square.
#pragma once

#include "core/square.h"

struct LineStep {
    int dx, dy;
};

// Reading directions: each line through a square is read one way only, so the pattern tables
// hold both orientations of every shape.
constexpr LineStep LINE_STEPS[4] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}};

// The square k steps from s.
constexpr Square Along(Square s, LineStep step, int k) {
    return {s.x + k * step.dx, s.y + k * step.dy};
}
