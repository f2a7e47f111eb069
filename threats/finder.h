// The threat finder: the threats a player already has, and the moves that would make one.
//
// Records are appended at listCount in a fixed scan order that callers rely on (the root plays
// the gain square of the first record): whole-board scans by start x, start y, direction, table
// order; anchored scans by direction, then the window ending on the anchor first, then table
// order. Under renju the finder leaves out black's threat moves on squares black may not play,
// and black's four-threats whose every gain square black may not play; a four-threat is gained
// on the last gain square black may play.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/square.h"
#include "position/position.h"
#include "threats/lines.h"
#include "threats/patterns.h"

// What the search asks: the player's fives to complete, open fours to make, or moves that make a
// five-threat (threat moves: windows that match once one empty "x" square, the move, holds the
// player's stone; their records are five-threats).
enum class Threats { FIVES, FOURS, MOVES };

struct ThreatQuery {
    Threats what;
    Player player;
    // The windows with an "x" on this square; an anchor with a negative coordinate (NO_SQUARE)
    // means the whole board, and one on no square of the board finds nothing.
    Square anchor = NO_SQUARE;
    // The table of the position's rule, read afresh at each query, unless the query names its own.
    const PatternSet* patterns = nullptr;
};

inline bool WholeBoard(Square anchor) { return anchor.x < 0 || anchor.y < 0; }

// The table a query reads.
PatternSet QueryTable(const Position& pos, const ThreatQuery& query);

// Appends what the query finds. `lines`, when given, keeps the anchor's keys for the next queries
// on the same anchor while the position is unchanged. The whole-board scan is the plain
// definition the anchored scan is held equal to, filtered to the windows through the anchor, by
// FinderProperty.AnchoredScansAreFilteredWholeBoardScans (tests/threats/finder_property_test.cpp)
// and, along the search's own placing and taking back, by Position.FollowsPlacingAndTakingBack.
// The query's fields one by one, so that they travel in registers: a query built on the caller's
// stack field by field and read back whole would wait for the stores to reach the cache.
void FindThreatsOf(const Position& pos, Rule rule, Threats what, Player player, Square anchor,
                   const PatternSet* patterns, ThreatList& list, int& listCount,
                   AnchorLines* lines);

// `rule` stands for the position's rule, for a caller that must know which rule its query read.
inline void FindThreats(const Position& pos, Rule rule, const ThreatQuery& query, ThreatList& list,
                        int& listCount, AnchorLines* lines = nullptr) {
    FindThreatsOf(pos, rule, query.what, query.player, query.anchor, query.patterns, list,
                  listCount, lines);
}

inline void FindThreats(const Position& pos, const ThreatQuery& query, ThreatList& list,
                        int& listCount, AnchorLines* lines = nullptr) {
    FindThreats(pos, pos.GameRule(), query, list, listCount, lines);
}
