// Threat finders: the threats a player already has, and the moves that would make one.
//
// Records are appended at listCount in a fixed scan order that callers rely on (the root plays
// the gain square of the first record): whole-board scans by start x, start y, direction, table
// order; anchored scans by direction, then the window ending on the anchor first, then table
// order. An anchor with a negative coordinate (NO_SQUARE) means "no anchor": the whole board is
// scanned, and the query counts twice in the statistics, once for the anchored call and once for
// the scan.
#pragma once

#include <cstdint>

#include "position/geometry.h"
#include "threats/patterns.h"

// The squares of the four lines through one anchor, read by the first anchored query that needs
// them and reused by the next ones on the same anchor. Valid only while the board is unchanged:
// a search node shares one per anchor among its threat queries, and drops it before it plays.
constexpr int ANCHOR_REACH = 8;  // squares on each side: patterns of up to 9 squares
struct AnchorLines {
    // Provided, so that a value-initialized one leaves the arrays alone: they are read only once
    // written for the square in `anchor`.
    AnchorLines() {}
    Square anchor = NO_SQUARE;
    bool read = false;
    uint64_t
        cells[DIRECTION_COUNT];  // cell values, two bits a square, from ANCHOR_REACH squares before
    uint64_t on[DIRECTION_COUNT];  // the low bit of each of those squares that is on the board
    // On the search's tracked board: keyPlayer's stones and the blocked squares of the same
    // squares, one bit a square (TrackedOwnKey and TrackedBlockedKey, position/tracked_board.h).
    int keyPlayer = 0;
    uint32_t ownKey[DIRECTION_COUNT], blockedKey[DIRECTION_COUNT];
};

// What the search asks: the player's fives to complete, open fours to make, or moves that make a
// five-threat. Each query takes the table of the rule in force at the moment it is asked.
enum class ThreatQuery { FIVES, FOURS, MOVES };

PatternSet QueryTable(ThreatQuery query, int player);

void RunQuery(ThreatQuery query, int player, ThreatList& list, int& listCount);

// The same through the anchor. Without `lines` the anchor's lines are read for this query
// alone; the whole-board form above is the plain definition the anchored scan is tested against
// (FinderProperty.AnchoredScansAreFilteredWholeBoardScans). Within a search
// (position/tracked_board.h) the scan reads the search's tracked lines and leaves early by tables
// built from the patterns; TrackedBoard.FollowsPlacingAndTakingBack holds it equal to the scan of
// the board.
void RunQueryNear(ThreatQuery query, int player, Square anchor, ThreatList& list, int& listCount,
                  AnchorLines* lines = nullptr);

// The finders behind the queries, for a table given by the caller; `kind` goes into the records.
// The anchored ones read the lines through the anchor for this call alone.
void FindThreats(const PatternSet& set, ThreatList& list, int& listCount, int player, int kind);
void FindThreatsNear(const PatternSet& set, ThreatList& list, int& listCount, int player, int kind,
                     Square anchor);

// Under renju the finders leave out black's threat moves on squares black may not play, and
// black's four-threats whose every gain square black may not play; a four-threat is gained on
// the last gain square black may play.

// Threat moves: windows that match once one empty "x" square, the move, holds the player's stone.
// Their records are five-threats.
void FindThreatMoves(const PatternSet& set, ThreatList& list, int& listCount, int player);
void FindThreatMovesNear(const PatternSet& set, ThreatList& list, int& listCount, int player,
                         Square anchor);
