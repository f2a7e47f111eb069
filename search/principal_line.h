// A line of play a search holds to be best: each node's best move, then the line of the child it
// played. Kept only when someone shows it, since every node would pay for it.
#pragma once

#include <algorithm>

#include "core/square.h"

// Plies kept of a line, the rest cut: several times the depth a turn's search reaches.
constexpr int LINE_CAPACITY = 128;

struct PrincipalLine {
    int length = 0;
    Square moves[LINE_CAPACITY];

    void Clear() { length = 0; }
    void SetMove(Square move) {
        moves[0] = move;
        length = 1;
    }
    // `move`, then `rest`.
    void SetThrough(Square move, const PrincipalLine& rest) {
        moves[0] = move;
        int kept = std::min(rest.length, LINE_CAPACITY - 1);
        std::copy(rest.moves, rest.moves + kept, moves + 1);
        length = kept + 1;
    }
};
