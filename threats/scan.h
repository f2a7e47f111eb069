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

// The windows with an "x" on the on-board anchor, by direction, then the window ending on the
// anchor first, then table order; `lines`, when given, holds the anchor's keys for the queries
// that share them.
void ScanThrough(const Scan& scan, Square anchor, AnchorLines* lines);
