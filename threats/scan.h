// The scans behind every threat query: whole-board scans and scans through one anchor, both
// appending records in the order threats/finder.h gives.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "position/position.h"
#include "threats/compiled.h"
#include "threats/lines.h"
#include "threats/patterns.h"

// One scan of one compiled table for one player, into a list.
struct Scan {
    const Position& pos;
    const CompiledTable& table;
    ThreatList& list;
    int& listCount;
    Player player;
    bool moveMode;  // threat moves: one "x" of a window may be the empty move square
    int kind;
    int minOwn;  // fewest of the player's stones a window needs to match
    // Renju black: a threat whose move, or every gain, black may not play is no threat.
    bool restricted;
};

// Every window of the board, by start x, start y, direction, table order.
void ScanBoard(const Scan& scan);

// The windows through the anchor of the keys, read from the keys around it: a line is read only
// for the tries they leave possible; for tables with tries. Out of line, with the anchor read from
// the keys, while the checks before it are inlined into the query: a square passed whole across a
// call costs the search more than the call does.
void ScanKeyedThreats(const Scan& scan, const AnchorLines& keys);
void ScanKeyedMoves(const Scan& scan, const AnchorLines& keys);

// The windows through the anchor read line by line: for tables without tries.
void ScanLines(const Scan& scan, Square anchor);

// The windows with an "x" on the anchor, by direction, then the window ending on the anchor
// first, then table order; `lines`, when given, holds the anchor's keys for the queries that
// share them. An anchor on no square of the board finds nothing.
inline void ScanThrough(const Scan& scan, Square anchor, AnchorLines* lines) {
    int L = scan.table.length;
    if (L <= 0 || L > MAX_PATTERN_LENGTH) return;
    const Position& pos = scan.pos;
    // Every window tried has an "x" on the anchor, so the anchor must hold the player's stone,
    // or, when looking for threat moves, may be the empty move square.
    if (!pos.OnBoard(anchor)) return;
    Cell held = pos.At(anchor);
    if (held != StoneOf(scan.player) && !(scan.moveMode && held == CELL_EMPTY)) return;
    if (L - 1 > ANCHOR_REACH || scan.table.tryCount == 0) return ScanLines(scan, anchor);
    // The keys around the anchor most often rule out every try; those of the whole reach are read
    // once for the node's queries on this anchor.
    AnchorLines local;
    AnchorLines& keys = lines ? *lines : local;
    ReadKeys(pos, scan.player, anchor, keys);
    if (scan.moveMode)
        ScanKeyedMoves(scan, keys);
    else
        ScanKeyedThreats(scan, keys);
}
