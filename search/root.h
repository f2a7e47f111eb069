// The root search: whole-board threat answers, then iterative deepening within the time limits.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/score.h"
#include "core/square.h"
#include "position/position.h"
#include "search/context.h"

// Chooses the square of `side`, to move, into `move` and returns its value for that side; `move`
// is left alone when there is no move at all. Renju's black is the position's, as whoever set it
// up said. Deepens from 6 in steps of 2 up to maxDepth, telling the context's reporter as it goes.
// The context's stop flag is left as the caller set it: whoever starts a search clears it first.
// The position is left as found; the context keeps the statistics.
Value SearchRoot(SearchContext& ctx, Position& pos, Player side, Square& move,
                 int maxDepth = MAX_SEARCH_DEPTH);

// The empty square nearest the centre that `allowed` accepts (squared distance, ties in scan
// order); false, with the centre named, when there is none.
template <typename Allowed>
bool NearestToCentre(const Position& pos, Square& nearest, Allowed allowed) {
    int cx = pos.Width() / 2, cy = pos.Height() / 2;
    nearest = {cx, cy};
    long best = -1;
    for (int i = 0; i < pos.Width(); i++)
        for (int j = 0; j < pos.Height(); j++) {
            if (!pos.IsEmpty({i, j}) || !allowed(Square{i, j})) continue;
            long distance = long(i - cx) * (i - cx) + long(j - cy) * (j - cy);
            if (best < 0 || distance < best) {
                best = distance;
                nearest = {i, j};
            }
        }
    return best >= 0;
}

// A legal square for p when neither the openings nor the search name one: the empty square
// nearest the centre that p may play (squared distance, ties in scan order). When renju forbids
// every empty square to p as black, the nearest of them, with `onlyForbidden` set. On a full
// board the centre, which the caller finds taken.
Square FallbackSquare(const Position& pos, Player p, bool& onlyForbidden);
