#include "opening/opening.h"

#include <cstdint>

// Private to the openings, seeded once per process; only the parity of a draw is used.
static uint32_t openingRandomState = 1;

static int OpeningDraw() {
    openingRandomState = openingRandomState * 214013u + 2531011u;
    return static_cast<int>((openingRandomState >> 16) & 32767);
}

int OpeningMove(int width, int height, int32_t moveCount, Square lastOpp, Square& move) {
    int cx = width / 2, cy = height / 2;
    int ox = lastOpp.x, oy = lastOpp.y;
    switch (moveCount) {
    case 1:
        move = {cx, cy};
        return 1;
    case 2:
        move = {ox > cx ? ox - 1 : ox + 1, oy > cy ? oy - 1 : oy + 1};
        return 1;
    case 3: {
        int dx = ox - cx, dy = oy - cy;
        // The opponent took the centre: no fixed reply, the search decides.
        if (dx == 0 && dy == 0) return 0;
        bool even = OpeningDraw() % 2 == 0;
        if ((dx > 0 && dy > 0) || (dx < 0 && dy < 0))
            move = {even ? cx - 1 : cx + 1, even ? cy + 1 : cy - 1};
        else if ((dx > 0 && dy < 0) || (dx < 0 && dy > 0))
            move = {even ? cx + 1 : cx - 1, even ? cy + 1 : cy - 1};
        else if (dx == 0)
            move = {even ? cx + 1 : cx - 1, dy < 0 ? cy - 1 : cy + 1};
        else
            move = {dx > 0 ? cx + 1 : cx - 1, even ? cy + 1 : cy - 1};
        return 1;
    }
    default:
        return 0;
    }
}
