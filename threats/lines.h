// What the threat scans read of the position: runs of squares along a line as bit sets, and the
// keys of the squares around an anchor.
#pragma once

#include <cstdint>

#include "core/bits.h"
#include "core/player.h"
#include "position/geometry.h"
#include "position/position.h"
#include "threats/compiled.h"

// What the squares of a run along a line hold, one bit per square at bits 2i.
struct Squares {
    uint64_t own = 0, other = 0, empty = 0, off = 0;
};

// The sets of a run of `count` squares for player, from its cells in the coding with an on-board
// mask.
inline Squares SetsOf(uint64_t cells, uint64_t on, int count, Player player) {
    uint64_t all = PAIR_LOW_BITS & SquaresMask(count);
    uint64_t low = cells & PAIR_LOW_BITS, high = (cells >> 1) & PAIR_LOW_BITS;
    uint64_t engine = low & ~high, opponent = high & ~low;
    Squares s;
    s.own = player == Player::ENGINE ? engine : opponent;
    s.other = player == Player::ENGINE ? opponent : engine;
    s.empty = on & ~low & ~high;
    s.off = all & ~on;
    return s;
}

// The `count` squares from `start`, which may lie off the board, along LINE_STEPS[d], for player.
inline Squares ReadRun(const Position& pos, Square start, int d, int count, Player player) {
    LineStep step = LINE_STEPS[d];
    int lo = 0, hi = count - 1;
    StepRange(start.x, step.dx, pos.Width(), lo, hi);
    StepRange(start.y, step.dy, pos.Height(), lo, hi);
    if (lo > hi) return SetsOf(0, 0, count, player);
    uint64_t cells, on;
    pos.CellRun(d, Along(start, step, lo), lo, count, cells, on);
    return SetsOf(cells, on, count, player);
}

// The keys of the player's stones on the ANCHOR_REACH squares on each side of one anchor, read by
// the first anchored query that needs them and reused by the next ones on the same anchor and
// player. Valid only while the position is unchanged: a search node shares one per anchor among
// its threat queries, and drops it before it plays. The keys of the blocked squares are read only
// for the lines the stones leave tries on, which are few.
struct AnchorLines {
    // Provided, so that a value-initialized one leaves the arrays alone: they are read only once
    // written for the square in `anchor`.
    AnchorLines() {}
    Square anchor = NO_SQUARE;
    Player keyPlayer = Player::ENGINE;
    uint32_t ownKey[DIRECTION_COUNT];
};

// The keys of `lines` for player on the anchor, read unless they are already.
inline void ReadKeys(const Position& pos, Player player, Square anchor, AnchorLines& lines) {
    if (lines.keyPlayer == player && lines.anchor == anchor) return;
    for (int d = 0; d < DIRECTION_COUNT; d++)
        lines.ownKey[d] = pos.OwnKey(player, d, anchor, ANCHOR_REACH);
    lines.anchor = anchor;
    lines.keyPlayer = player;
}
