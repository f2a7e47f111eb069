/*
 * Turns a threat query into one scan of one compiled pattern table. FindThreatsOf picks the table,
 * by rule and colour or from the caller's own set, and ScanTable bundles it with the player and
 * list into a Scan, which goes to the whole board or to the lines through the anchor. Matches are
 * appended to the caller's list.
 */
#include "threats/finder.h"

#include "position/forbidden.h"
#include "threats/compiled.h"
#include "threats/scan.h"

// Reads the rule from the position, while FindThreatsOf trusts its argument; the two agree only
// when the caller passes the position's own rule.
PatternSet QueryTable(const Position& pos, const ThreatQuery& query) {
    if (query.patterns) return *query.patterns;
    Rule rule = pos.GameRule();
    bool black = query.player == pos.Black();
    return query.what == Threats::FOURS ? FourThreatTable(rule, black)
                                        : FiveThreatTable(rule, black);
}

namespace {

inline void ScanTable(const Position& pos, Rule rule, const CompiledTable& table,
                      const ThreatQuery& query, ThreatList& list, int& listCount,
                      AnchorLines* lines) {
    bool moves = query.what == Threats::MOVES;
    int kind = query.what == Threats::FOURS ? THREAT_FOUR : THREAT_FIVE;
    // Fives need no renju check: a square that makes exactly five is always allowed.
    bool restricted =
        (moves || kind == THREAT_FOUR) && query.player == pos.Black() && IsRenju(rule);
    // Scan holds listCount by reference, so each append advances the caller's count.
    Scan scan{pos,          table, list, listCount,
              query.player, moves, kind, moves ? table.minOwnMoves : table.minOwnThreats,
              restricted};
    if (WholeBoard(query.anchor))
        ScanBoard(scan);
    else
        ScanThrough(scan, query.anchor, lines);
}

}  // namespace

void FindThreatsOf(const Position& pos, Rule rule, Threats what, Player player, Square anchor,
                   const PatternSet* patterns, ThreatList& list, int& listCount,
                   AnchorLines* lines) {
    const ThreatQuery query{what, player, anchor, patterns};
    if (!query.patterns) {
        // The rule's table, picked directly.
        bool black = query.player == pos.Black();
        // MOVES shares the fives' table: under CARO_EXACT, FOURS gives index 7, FIVES and MOVES
        // give 6.
        int index = query.what == Threats::FOURS ? FourThreatIndex(rule, black)
                                                 : FiveThreatIndex(rule, black);
        ScanTable(pos, rule, COMPILED_TABLES.tables[index], query, list, listCount, lines);
        return;
    }
    const PatternSet& set = *query.patterns;
    // An oversized set finds nothing and leaves the list and count as they were.
    if (set.count > PATTERN_SLOTS || set.length > MAX_PATTERN_LENGTH) return;
    if (const CompiledTable* known = KnownTable(set)) {
        ScanTable(pos, rule, *known, query, list, listCount, lines);
        return;
    }
    ScanTable(pos, rule, Compile(set), query, list, listCount, lines);
}
