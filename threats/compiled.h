// Pattern tables compiled into bit sets, so that a window is tested with a few masks instead of
// character by character, and into the try masks of the anchored scans.
#pragma once

#include <array>
#include <cstdint>

#include "threats/patterns.h"

// Squares on each side of an anchor that the anchored scans read: patterns of up to 9 squares.
constexpr int ANCHOR_REACH = 8;

// Patterns longer than this are not supported: a near scan holds 2 * length - 1 squares of two
// bits in 64 bits.
constexpr int MAX_PATTERN_LENGTH = 16;

// One pattern string as bit sets over its positions. Position l is bit 2l: a run of squares is
// read two bits a square, and its sets keep that spacing. The outcome is the same: every
// character of the alphabet is a condition on its own square, and a window matches when all of
// them hold.
struct CompiledPattern {
    uint32_t own = 0;         // "x" and "X": the player's stone
    uint32_t anchor = 0;      // "x" alone: anchors the near scans, and may be the move square
    uint32_t empty = 0;       // "_", "c" and "g"
    uint32_t otherOrOff = 0;  // "O": the other player's stone, or off the board
    uint32_t other = 0;       // "#": the other player's stone
    uint32_t notOwn = 0;      // "o" and "-": not the player's stone, off the board included
    uint32_t notOther = 0;    // "n" and "-": not the other player's stone, off the board included
    bool never = false;       // a character outside the alphabet fails on every square
    int gain = -1;            // position of the last "g"
    uint32_t gains = 0;       // every "g", one bit per position
    int replyCount = 0;
    int8_t replies[MAX_REPLY_SQUARES] = {};  // "c" and "g" positions in pattern order
};

struct CompiledTable {
    const char* const* table = nullptr;
    int count = 0;
    int length = 0;
    CompiledPattern patterns[PATTERN_SLOTS];
    // Fewest of the player's stones that a window needs to match any pattern: finding threats,
    // and finding threat moves (one "x" may be empty). 0 means every window must be tried.
    int minOwnThreats = 0;
    int minOwnMoves = 0;
    // Bit p of entry k: pattern p has an "x" at position k, so an anchored scan tries it on the
    // window that holds the anchor at k.
    uint32_t anchoredAt[MAX_PATTERN_LENGTH] = {};
    uint32_t anchorPlaces = 0;  // bit k: some pattern is anchored at k
    // Anchored scans on the position's lines: the tries, pairs of a window through the anchor and
    // a pattern anchored in it, in record order (anchor place k from length - 1 down, then table
    // order), and which of them the keys of a line leave possible (bit i: try i). The keys are
    // the 2 * length - 1 squares around the anchor, one bit a square: the player's stones
    // (Position::OwnKey) and the squares holding the other player's stone or off the board
    // (Position::BlockedKey). Each key is looked up in two halves, its low tryLowBits and the
    // rest: every condition but one is on a single square, so the halves decide apart and their
    // masks are ANDed. The one that is not, that exactly one "x" of a threat move is not yet the
    // player's, is kept as two masks a half, tries missing no "x" there and tries missing one.
    // The keys cannot tell a CELL_WIN square from an empty one, nor, for "#" and "n", the other
    // player's stone from the edge, so a try they leave possible is still matched square by
    // square. Null when the table has too many tries or too long a key: its scans read every
    // window through the anchor.
    int tryCount = 0;
    int tryLowBits = 0;
    // What a scan keeps of an anchor's keys of the whole reach: the key >> keySkip & keyMask,
    // looked up as its low tryLowMask bits and the rest.
    uint32_t tryLowMask = 0;
    int keySkip = 0;
    uint32_t keyMask = 0;
    int8_t tryPlace[64] = {}, tryPattern[64] = {};
    const uint64_t* triesByOwn[2] = {};      // [low half, high half]
    const uint64_t* moveTriesByOwn[2] = {};  // pairs: missing no "x", missing one
    const uint64_t* triesByBlocked[2] = {};
};

// Try masks of the engine's tables, one pool: the tables of today take 10176 words (80 KB) of
// it, the most for the nine-square exact-five fours.
constexpr int TRY_POOL_WORDS = 10240;
struct TryPool {
    uint64_t words[TRY_POOL_WORDS] = {};
    int used = 0;
};

// The engine's tables, ALL_PATTERN_SETS compiled once in its order with their try masks, built in
// place: the tables point into the pool beside them.
struct CompiledTables {
    CompiledTables();
    CompiledTables(const CompiledTables&) = delete;
    CompiledTables& operator=(const CompiledTables&) = delete;
    std::array<CompiledTable, PATTERN_SET_COUNT> tables;
    TryPool pool;
};
extern const CompiledTables COMPILED_TABLES;

// The compiled form of a table given by its strings, counts and length: one of the engine's, or
// nullptr for any other table.
const CompiledTable* KnownTable(const PatternSet& set);

// Any table compiled, without try masks: its anchored scans read every window through the anchor.
CompiledTable Compile(const PatternSet& set);
