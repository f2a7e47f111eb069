// Threat shapes as pattern strings, and the records the finders fill.
//
// Pattern alphabet, one character per square (off-board squares pass "o", "O", "n", "-", "*"):
//   x, X  the player's stone (the threat-move finder also lets one "x" be empty: the move)
//   o     anything but the player's stone        O  the other player's stone
//   n     anything but the other player's stone  #  the other player's stone, on the board
//   -     neither player's stone
//   _     empty                                  c  empty, a reply square
//   g     empty, a reply square and the gain     *  anything
// A winning-line stone is neither player's.
#pragma once

#include <cstdint>

#include "core/rule.h"
#include "core/square.h"

constexpr int PATTERN_SLOTS = 10;
constexpr int THREAT_FIVE = 2;  // one more stone on the gain square makes five
constexpr int THREAT_FOUR = 1;  // one more stone on the gain square makes an open four
constexpr int MAX_REPLY_SQUARES = 5;
constexpr int THREAT_LIST_CAPACITY = 50;

using PatternTable = const char* const[PATTERN_SLOTS];

extern PatternTable FIVE_FREE;
extern PatternTable FOUR_FREE;
extern PatternTable FIVE_EXACT;
extern PatternTable FOUR_EXACT;
extern PatternTable FIVE_CARO;
extern PatternTable FOUR_CARO;
extern PatternTable FIVE_CARO_EXACT;
extern PatternTable FOUR_CARO_EXACT;

// A table with its pattern count and length: the finders take the three together.
struct PatternSet {
    const char* const* table;
    int count;
    int length;
};

// The tables with their sizes, written only here.
extern const PatternSet FIVE_FREE_SET;
extern const PatternSet FOUR_FREE_SET;
extern const PatternSet FIVE_EXACT_SET;
extern const PatternSet FOUR_EXACT_SET;
extern const PatternSet FIVE_CARO_SET;
extern const PatternSet FOUR_CARO_SET;
extern const PatternSet FIVE_CARO_EXACT_SET;
extern const PatternSet FOUR_CARO_EXACT_SET;

// Every table above, compiled once by the finders, in this order.
enum PatternSetIndex {
    FIVE_FREE_INDEX,
    FOUR_FREE_INDEX,
    FIVE_EXACT_INDEX,
    FOUR_EXACT_INDEX,
    FIVE_CARO_INDEX,
    FOUR_CARO_INDEX,
    FIVE_CARO_EXACT_INDEX,
    FOUR_CARO_EXACT_INDEX,
    PATTERN_SET_COUNT
};
extern const PatternSet* const ALL_PATTERN_SETS[PATTERN_SET_COUNT];

// The tables of `rule` for a player who is renju's black or not, by their place above: under
// renju black's differ from white's.
constexpr PatternSetIndex FiveThreatIndex(Rule rule, bool black) {
    if (IsCaro(rule)) return rule == Rule::CARO_EXACT ? FIVE_CARO_EXACT_INDEX : FIVE_CARO_INDEX;
    return ExactFiveFor(rule, black) ? FIVE_EXACT_INDEX : FIVE_FREE_INDEX;
}
constexpr PatternSetIndex FourThreatIndex(Rule rule, bool black) {
    if (IsCaro(rule)) return rule == Rule::CARO_EXACT ? FOUR_CARO_EXACT_INDEX : FOUR_CARO_INDEX;
    return ExactFiveFor(rule, black) ? FOUR_EXACT_INDEX : FOUR_FREE_INDEX;
}

inline PatternSet FiveThreatTable(Rule rule, bool black) {
    return *ALL_PATTERN_SETS[FiveThreatIndex(rule, black)];
}
inline PatternSet FourThreatTable(Rule rule, bool black) {
    return *ALL_PATTERN_SETS[FourThreatIndex(rule, black)];
}

struct ThreatRecord {
    Square move;  // NO_SQUARE unless made by a threat-move finder
    Square gain;
    Square replies[MAX_REPLY_SQUARES];
    int32_t replyCount;
    int32_t kind;
};

// Records are held by value; the caller keeps the count. A full list keeps its first
// THREAT_LIST_CAPACITY records and drops later matches.
struct ThreatList {
    ThreatRecord records[THREAT_LIST_CAPACITY];
};
