#include "threats/finder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/bits.h"
#include "core/match.h"
#include "core/stats.h"
#include "position/forbidden.h"
#include "position/geometry.h"
#include "position/packed_lines.h"
#include "position/tracked_board.h"

namespace {

// A pattern string turned into bit sets over its positions, so that a window is tested with a
// few masks instead of character by character. Position l is bit 2l: a run of squares is read
// two bits a square, and its sets keep that spacing. The outcome is the same: every character of
// the alphabet is a condition on its own square, and a window matches when all of them hold.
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

// Patterns longer than this are not supported: a near scan holds 2 * length - 1 squares of two
// bits in 64 bits.
constexpr int MAX_PATTERN_LENGTH = 16;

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
    // Anchored scans on the search's tracked lines: the tries, pairs of a window through the
    // anchor and a pattern anchored in it, in record order (anchor place k from length - 1 down,
    // then table order), and which of them the keys of a line leave possible (bit i: try i).
    // The keys are the 2 * length - 1 squares around the anchor, one bit a square: the player's
    // stones (TrackedOwnKey) and the squares holding the other player's stone or off the board
    // (TrackedBlockedKey). Each key is looked up in two halves, its low tryLowBits and the rest:
    // every condition but one is on a single square, so the halves decide apart and their masks
    // are ANDed. The one that is not, that exactly one "x" of a threat move is not yet the
    // player's, is kept as two masks a half, tries missing no "x" there and tries missing one.
    // The keys cannot tell a CELL_WIN square from an empty one, nor, for "#" and "n", the other
    // player's stone from the edge, so a try they leave possible is still matched square by
    // square. Null when the table has too many tries or too long a key: its scans read the board.
    int tryCount = 0;
    int tryLowBits = 0;
    int8_t tryPlace[64] = {}, tryPattern[64] = {};
    const uint64_t* triesByOwn[2] = {};      // [low half, high half]
    const uint64_t* moveTriesByOwn[2] = {};  // pairs: missing no "x", missing one
    const uint64_t* triesByBlocked[2] = {};
};

CompiledTable Compile(const PatternSet& set) {
    CompiledTable compiled;
    const char* const* table = set.table;
    int count = set.count, length = set.length;
    compiled.table = table;
    compiled.count = count;
    compiled.length = length;
    int minThreats = MAX_PATTERN_LENGTH + 1, minMoves = MAX_PATTERN_LENGTH + 1;
    for (int p = 0; p < count; p++) {
        CompiledPattern& c = compiled.patterns[p];
        const char* pattern = table[p];
        for (int l = 0; l < length && !c.never; l++) {
            uint32_t bit = 1u << (2 * l);
            switch (pattern[l]) {
            case 'x':
                c.anchor |= bit;
                [[fallthrough]];
            case 'X':
                c.own |= bit;
                break;
            case 'o':
                c.notOwn |= bit;
                break;
            case 'O':
                c.otherOrOff |= bit;
                break;
            case '#':
                c.other |= bit;
                break;
            case 'n':
                c.notOther |= bit;
                break;
            case '-':
                c.notOwn |= bit;
                c.notOther |= bit;
                break;
            case '_':
                c.empty |= bit;
                break;
            case 'g':
                c.gain = l;
                c.gains |= 1u << l;
                [[fallthrough]];
            case 'c':
                c.empty |= bit;
                if (c.replyCount < MAX_REPLY_SQUARES) c.replies[c.replyCount++] = int8_t(l);
                break;
            case '*':
                break;
            default:  // also the end of a string shorter than the length: nothing is read past it
                c.never = true;
                break;
            }
        }
        for (int l = 0; l < length; l++) {
            uint32_t bit = 1u << (2 * l);
            if (c.anchor & bit) {
                compiled.anchoredAt[l] |= 1u << p;
                compiled.anchorPlaces |= 1u << l;
            }
        }
        if (c.never) continue;
        int stones = BitCount(c.own);
        minThreats = std::min(minThreats, stones);
        minMoves = std::min(minMoves, stones - (c.anchor ? 1 : 0));
    }
    compiled.minOwnThreats = minThreats;
    compiled.minOwnMoves = minMoves;
    return compiled;
}

// Try masks of the engine's tables, one pool: the tables of today take 10176 words (80 KB) of
// it, the most for the nine-square exact-five fours.
constexpr int TRY_POOL_WORDS = 10240;
uint64_t tryPool[TRY_POOL_WORDS];
int tryPoolUsed = 0;

// Bit l + shift of the result for each position l whose two-bit place is set in m.
uint32_t OneBitPlaces(uint32_t m, int length, int shift) {
    uint32_t bits = 0;
    for (int l = 0; l < length; l++)
        if (m & (1u << (2 * l))) bits |= 1u << (l + shift);
    return bits;
}

// What a try needs of the squares of a key, one bit a square of the run around the anchor:
// the player's stone (finding threats, finding threat moves), not the player's stone, blocked,
// not blocked; and its "x" squares.
struct TryNeeds {
    uint32_t ownThreats, ownMoves, notOwn, blocked, notBlocked, anchors;
};

// The bits of a key looked up at once: `bits` wide from bit `low`.
struct KeyPart {
    int low, bits;
};

// The masks of the values of one part of the key, `stride` words a value: bit i of word w set
// when the value leaves try i possible and misses w of its "x" squares (each "x" counts as
// missing when stride is 1).
const uint64_t* BuildTryMasks(const TryNeeds* needs, int tries, KeyPart part, int stride,
                              uint32_t TryNeeds::*must, uint32_t TryNeeds::*mustNot) {
    int size = stride << part.bits;
    if (tryPoolUsed + size > TRY_POOL_WORDS) return nullptr;
    uint64_t* masks = tryPool + tryPoolUsed;
    tryPoolUsed += size;
    uint32_t half = ((uint32_t(1) << part.bits) - 1) << part.low;
    for (int v = 0; v < 1 << part.bits; v++) {
        uint32_t key = uint32_t(v) << part.low;
        for (int i = 0; i < tries; i++) {
            if ((needs[i].*must & half & ~key) | (needs[i].*mustNot & key)) continue;
            int missing = stride == 1 ? 0 : BitCount(needs[i].anchors & half & ~key);
            if (missing < stride) masks[stride * v + missing] |= uint64_t(1) << i;
        }
    }
    return masks;
}

// Lists the tries of a table and builds their masks; leaves them null when they do not fit.
void BuildTries(CompiledTable& c) {
    int L = c.length, keyBits = 2 * L - 1;
    if (L <= 0 || L - 1 > ANCHOR_REACH) return;
    TryNeeds needs[64];
    int tries = 0;
    for (int k = L - 1; k >= 0; k--)
        for (int p = 0; p < c.count; p++) {
            const CompiledPattern& pattern = c.patterns[p];
            if (pattern.never || !(c.anchoredAt[k] & (1u << p))) continue;
            if (tries == 64) return;
            int start = L - 1 - k;  // the window's first square in the key
            TryNeeds& n = needs[tries];
            n.ownThreats = OneBitPlaces(pattern.own, L, start);
            n.ownMoves = OneBitPlaces(pattern.own & ~pattern.anchor, L, start);
            n.notOwn = OneBitPlaces(
                pattern.empty | pattern.otherOrOff | pattern.other | pattern.notOwn, L, start);
            n.blocked = OneBitPlaces(pattern.otherOrOff | pattern.other, L, start);
            n.notBlocked = OneBitPlaces(pattern.own | pattern.empty, L, start);
            n.anchors = OneBitPlaces(pattern.anchor, L, start);
            c.tryPlace[tries] = int8_t(k);
            c.tryPattern[tries] = int8_t(p);
            tries++;
        }
    int lowBits = (keyBits + 1) / 2;
    const uint64_t* masks[3][2];
    for (int half = 0; half < 2; half++) {
        KeyPart part = half ? KeyPart{lowBits, keyBits - lowBits} : KeyPart{0, lowBits};
        masks[0][half] =
            BuildTryMasks(needs, tries, part, 1, &TryNeeds::ownThreats, &TryNeeds::notOwn);
        masks[1][half] =
            BuildTryMasks(needs, tries, part, 2, &TryNeeds::ownMoves, &TryNeeds::notOwn);
        masks[2][half] =
            BuildTryMasks(needs, tries, part, 1, &TryNeeds::blocked, &TryNeeds::notBlocked);
    }
    for (const auto& m : masks)
        if (!m[0] || !m[1]) return;
    c.tryCount = tries;
    c.tryLowBits = lowBits;
    for (int half = 0; half < 2; half++) {
        c.triesByOwn[half] = masks[0][half];
        c.moveTriesByOwn[half] = masks[1][half];
        c.triesByBlocked[half] = masks[2][half];
    }
}

// The engine's tables are compiled once; any other table is compiled per call.
const CompiledTable* KnownTable(const PatternSet& set) {
    static const std::array<CompiledTable, PATTERN_SET_COUNT> known = [] {
        std::array<CompiledTable, PATTERN_SET_COUNT> compiled;
        for (int i = 0; i < PATTERN_SET_COUNT; i++) {
            compiled[i] = Compile(*ALL_PATTERN_SETS[i]);
            BuildTries(compiled[i]);
        }
        return compiled;
    }();
    for (const CompiledTable& c : known)
        if (c.table == set.table && c.count == set.count && c.length == set.length) return &c;
    return nullptr;
}

// What the squares of a run along a line hold, one bit per square.
struct Squares {
    uint64_t own = 0, other = 0, empty = 0, off = 0;
};

struct Scan {
    const CompiledTable& table;
    ThreatList& list;
    int& listCount;
    int player;
    bool moveMode;
    int kind;
    int minOwn;
    // Renju black: a threat whose move, or every gain, black may not play is no threat.
    bool restricted;
};

// Whether a scan must leave out what renju forbids to black: threat moves and four-threats of
// black. Fives need no check: a square that makes exactly five is always allowed.
bool ChecksForbidden(bool moveMode, int kind, int player) {
    return (moveMode || kind == THREAT_FOUR) && RestrictedPlayer(player);
}

// Every finder sets its scan up here, so that what a scan takes from its table and its player
// (the fewest stones a window needs, renju's check) is decided in one place.
Scan MakeScan(const CompiledTable& table, ThreatList& list, int& listCount, int player,
              bool moveMode, int kind) {
    return {table,
            list,
            listCount,
            player,
            moveMode,
            kind,
            moveMode ? table.minOwnMoves : table.minOwnThreats,
            ChecksForbidden(moveMode, kind, player)};
}

// Tests pattern c against a window whose squares are w. moveAt receives the position of the
// move square in move mode: the one "x" that is still empty.
inline bool Matches(const CompiledPattern& c, const Squares& w, bool moveMode, int& moveAt) {
    if (c.never) return false;
    if (c.empty & ~w.empty) return false;
    if ((c.otherOrOff & ~(w.other | w.off)) | (c.other & ~w.other)) return false;
    if ((c.notOwn & w.own) | (c.notOther & w.other)) return false;
    if (!moveMode) return (c.own & ~w.own) == 0;
    if (c.own & ~c.anchor & ~w.own) return false;
    uint64_t open = c.anchor & ~w.own;
    if (open & ~w.empty) return false;
    if (open == 0 || (open & (open - 1)) != 0) return false;
    moveAt = __builtin_ctzll(open) / 2;
    return true;
}

// The match of pattern c on the window from `start`, its move and gain at those positions of the
// pattern (none when negative).
void Append(const Scan& scan, const CompiledPattern& c, Square start, int d, int moveAt, int gain) {
    LineStep step = LINE_STEPS[d];
    // A full list keeps what it has: later matches are dropped, never written past the end.
    if (scan.listCount < 0 || scan.listCount >= THREAT_LIST_CAPACITY) return;
    ThreatRecord& record = scan.list.records[scan.listCount];
    record.move = moveAt >= 0 ? Along(start, step, moveAt) : NO_SQUARE;
    record.gain = gain >= 0 ? Along(start, step, gain) : NO_SQUARE;
    record.replyCount = c.replyCount;
    for (int r = 0; r < c.replyCount; r++) record.replies[r] = Along(start, step, c.replies[r]);
    record.kind = scan.kind;
    scan.listCount++;
}

// Renju black: appends the match unless its move square is forbidden, or every gain of a
// four-threat is; the gain is then the last one black may play. A five is always allowed.
[[gnu::noinline]] void AppendForBlack(const Scan& scan, const CompiledPattern& c, Square start,
                                      int d, int moveAt) {
    LineStep step = LINE_STEPS[d];
    if (moveAt >= 0 && IsForbidden(Along(start, step, moveAt), scan.player)) return;
    if (scan.kind != THREAT_FOUR || scan.moveMode) return Append(scan, c, start, d, moveAt, c.gain);
    for (int l = c.gain; l >= 0; l--)
        if ((c.gains >> l & 1) && !IsForbidden(Along(start, step, l), scan.player))
            return Append(scan, c, start, d, moveAt, l);
}

// Pattern c against the window from `start` in direction d.
inline void TryPattern(const Scan& scan, const CompiledPattern& c, const Squares& w, Square start,
                       int d) {
    int moveAt = -1;
    if (!Matches(c, w, scan.moveMode, moveAt)) return;
    if (scan.restricted)
        AppendForBlack(scan, c, start, d, moveAt);
    else
        Append(scan, c, start, d, moveAt, c.gain);
}

// The patterns of the set `patterns` (bit p for pattern p), in table order, against one window.
void TryPatterns(const Scan& scan, const Squares& w, Square start, int d, uint32_t patterns) {
    if (BitCount(w.own) < scan.minOwn) return;
    for (; patterns; patterns &= patterns - 1)
        TryPattern(scan, scan.table.patterns[__builtin_ctz(patterns)], w, start, d);
}

// The squares of `count` steps from `start`, `start` being bits 0-1: their cell values (0 to 3),
// two bits a square, and the low bit of each square on the board (the coding with an on-board
// mask of position/packed_lines.h).
void ReadCells(Square start, LineStep step, int count, uint64_t& cells, uint64_t& on) {
    int lo = 0, hi = count - 1;
    StepRange(start.x, step.dx, MatchState.width, lo, hi);
    StepRange(start.y, step.dy, MatchState.height, lo, hi);
    cells = on = 0;
    if (lo > hi) return;
    on = PAIR_LOW_BITS & SquaresMask(hi + 1) & ~SquaresMask(lo);
    Square at = Along(start, step, lo);
    for (int i = lo; i <= hi; i++, at = Along(at, step, 1))
        cells |= uint64_t(Board[at.x][at.y] & 3) << (2 * i);
}

// The sets of a run of `count` squares for player, from its cells.
Squares Sets(uint64_t cells, uint64_t on, int count, int player) {
    uint64_t all = PAIR_LOW_BITS & SquaresMask(count);
    uint64_t low = cells & PAIR_LOW_BITS, high = (cells >> 1) & PAIR_LOW_BITS;
    uint64_t byValue[4] = {on & ~low & ~high, low & ~high, high & ~low, low & high};
    Squares s;
    s.own = player >= 0 && player <= 3 ? byValue[player] : 0;
    s.other = byValue[OtherPlayer(player)];
    s.empty = byValue[CELL_EMPTY];
    s.off = all & ~on;
    return s;
}

Squares ReadRun(Square start, LineStep step, int count, int player) {
    uint64_t cells, on;
    ReadCells(start, step, count, cells, on);
    return Sets(cells, on, count, player);
}

// ReadRun along LINE_STEPS[d] on the search's tracked lines, as read from its first square on
// the board.
Squares TrackedReadRun(Square start, int d, int count, int player) {
    LineStep step = LINE_STEPS[d];
    int lo = 0, hi = count - 1;
    StepRange(start.x, step.dx, MatchState.width, lo, hi);
    StepRange(start.y, step.dy, MatchState.height, lo, hi);
    if (lo > hi) return Sets(0, 0, count, player);
    uint64_t cells, on;
    TrackedRun(d, Along(start, step, lo), lo, count, cells, on);
    return Sets(cells, on, count, player);
}

void ScanBoard(const Scan& scan) {
    int L = scan.table.length;
    int width = MatchState.width, height = MatchState.height;
    int spanX = width + 2 * L, spanY = height + 2 * L;
    if (L <= 0 || L > MAX_PATTERN_LENGTH) return;
    uint32_t allPatterns = scan.table.count >= 32 ? ~0u : (1u << scan.table.count) - 1;
    if (scan.minOwn <= 0) {
        for (int sx = -L; sx < width + L; sx++)
            for (int sy = -L; sy < height + L; sy++)
                for (int d = 0; d < DIRECTION_COUNT; d++) {
                    Squares w = ReadRun({sx, sy}, LINE_STEPS[d], L, scan.player);
                    TryPatterns(scan, w, {sx, sy}, d, allPatterns);
                }
        return;
    }
    // Only windows holding enough of the player's stones can match: count, for each start square
    // and direction, the stones in its window, and mark the windows that reach enough of them.
    // The counts are cleared afterwards, so that the next scan finds them at 0.
    static uint8_t stones[(MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH) *
                          (MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH)][DIRECTION_COUNT];
    // Bit sy + L of entry sx + L: the window starting at (sx, sy) in direction d has enough.
    uint64_t enough[DIRECTION_COUNT][MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH] = {};
    // The search's tracked copy tells the squares holding stones without reading every square.
    bool tracked = BoardTrusted;
    int firstX = width, lastX = -1;  // the player's stones' columns
    for (int x = 0; x < width; x++) {
        uint32_t column = tracked ? Tracked.occupied[x] : (height >= 32 ? ~0u : (1u << height) - 1);
        for (; column; column &= column - 1) {
            int y = __builtin_ctz(column);
            if (Board[x][y] != scan.player) continue;
            firstX = std::min(firstX, x);
            lastX = x;
            for (int d = 0; d < DIRECTION_COUNT; d++) {
                int dx = LINE_STEPS[d].dx, dy = LINE_STEPS[d].dy;
                uint8_t* n = &stones[(x + L) * spanY + y + L][d];
                int step = DIRECTION_COUNT * (dx * spanY + dy);
                for (int k = 0; k < L; k++, n -= step)
                    if (++*n == scan.minOwn)
                        enough[d][x - k * dx + L] |= uint64_t(1) << (y - k * dy + L);
            }
        }
    }
    // The same order as a scan of every start x, start y and direction.
    for (int sx = 0; sx < spanX; sx++)
        for (uint64_t any = enough[0][sx] | enough[1][sx] | enough[2][sx] | enough[3][sx]; any;
             any &= any - 1) {
            int sy = __builtin_ctzll(any);
            Square start = {sx - L, sy - L};
            for (int d = 0; d < DIRECTION_COUNT; d++) {
                if (!(enough[d][sx] >> sy & 1)) continue;
                Squares w = tracked ? TrackedReadRun(start, d, L, scan.player)
                                    : ReadRun(start, LINE_STEPS[d], L, scan.player);
                TryPatterns(scan, w, start, d, allPatterns);
            }
        }
    // A stone's windows start at most L - 1 columns either side of it.
    if (firstX <= lastX)
        std::memset(stones[(firstX + 1) * spanY], 0,
                    sizeof(stones[0]) * (lastX - firstX + 2 * L - 1) * spanY);
}

// The windows through the anchor along one line: the 2L - 1 squares around it, anchor in the
// middle.
void ScanLine(const Scan& scan, Square anchor, int d, uint64_t cells, uint64_t on) {
    int L = scan.table.length;
    uint64_t window = SquaresMask(L);
    Squares line = Sets(cells, on, 2 * L - 1, scan.player);
    if (BitCount(line.own) < scan.minOwn) return;
    // The window with the anchor at index k starts L - 1 - k squares into the run.
    for (int k = L - 1; k >= 0; k--) {
        uint32_t patterns = scan.table.anchoredAt[k];
        if (!patterns) continue;
        int shift = 2 * (L - 1 - k);
        Squares w{(line.own >> shift) & window, (line.other >> shift) & window,
                  (line.empty >> shift) & window, (line.off >> shift) & window};
        TryPatterns(scan, w, Along(anchor, LINE_STEPS[d], -k), d, patterns);
    }
}

// The tries the keys left possible (bit i: try i) on the tracked line through the anchor in
// direction d, in record order.
void ScanLineTries(const Scan& scan, Square anchor, int d, uint64_t tries) {
    int L = scan.table.length;
    uint64_t cells, on;
    TrackedRun(d, anchor, L - 1, 2 * L - 1, cells, on);
    Squares line = Sets(cells, on, 2 * L - 1, scan.player);
    uint64_t window = SquaresMask(L);
    LineStep step = LINE_STEPS[d];
    for (; tries; tries &= tries - 1) {
        int i = __builtin_ctzll(tries);
        int k = scan.table.tryPlace[i];
        int shift = 2 * (L - 1 - k);
        Squares w{(line.own >> shift) & window, (line.other >> shift) & window,
                  (line.empty >> shift) & window, (line.off >> shift) & window};
        TryPattern(scan, scan.table.patterns[scan.table.tryPattern[i]], w, Along(anchor, step, -k),
                   d);
    }
}

// The windows through the anchor of the keys on the tracked lines, from the keys around it: a
// line is read only for the tries they leave possible. Out of line, with the anchor read from the
// keys, while the checks before it are inlined into the query: a square passed whole across a call
// costs the search more than the call does.
template <bool MOVES>
[[gnu::noinline]] void ScanKeyed(const Scan& scan, const AnchorLines& keys) {
    const CompiledTable& t = scan.table;
    int reach = t.length - 1, skip = ANCHOR_REACH - reach;
    uint32_t mask = (uint32_t(1) << (2 * reach + 1)) - 1;
    int lowBits = t.tryLowBits;
    uint32_t low = (uint32_t(1) << lowBits) - 1;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        // The player's stones first: they most often rule out every try alone.
        uint32_t own = (keys.ownKey[d] >> skip) & mask;
        uint64_t tries;
        if (!MOVES) {
            tries = t.triesByOwn[0][own & low] & t.triesByOwn[1][own >> lowBits];
        } else {
            const uint64_t* a = t.moveTriesByOwn[0] + 2 * (own & low);
            const uint64_t* b = t.moveTriesByOwn[1] + 2 * (own >> lowBits);
            tries = (a[0] & b[1]) | (a[1] & b[0]);
        }
        if (!tries) continue;
        uint32_t blocked = (keys.blockedKey[d] >> skip) & mask;
        tries &= t.triesByBlocked[0][blocked & low] & t.triesByBlocked[1][blocked >> lowBits];
        if (tries) ScanLineTries(scan, keys.anchor, d, tries);
    }
}

// The windows through the anchor read from the board; lines, when given, holds the squares
// around the anchor read by an earlier query on the same board. A search reads its tracked lines
// instead, so this stays out of the inlined path.
[[gnu::noinline]] void ScanBoardThrough(const Scan& scan, Square anchor, AnchorLines* lines) {
    int L = scan.table.length, reach = L - 1;
    bool shared = lines != nullptr && reach <= ANCHOR_REACH;
    if (shared && !(lines->read && lines->anchor == anchor)) {
        for (int d = 0; d < DIRECTION_COUNT; d++)
            ReadCells(Along(anchor, LINE_STEPS[d], -ANCHOR_REACH), LINE_STEPS[d],
                      2 * ANCHOR_REACH + 1, lines->cells[d], lines->on[d]);
        lines->anchor = anchor;
        lines->read = true;
        lines->keyPlayer = 0;
    }
    uint64_t run = SquaresMask(2 * L - 1);
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint64_t cells, on;
        if (shared) {
            int skip = 2 * (ANCHOR_REACH - reach);
            cells = (lines->cells[d] >> skip) & run;
            on = (lines->on[d] >> skip) & run;
        } else {
            ReadCells(Along(anchor, LINE_STEPS[d], -reach), LINE_STEPS[d], 2 * L - 1, cells, on);
        }
        ScanLine(scan, anchor, d, cells, on);
    }
}

// The windows through the anchor: on the search's tracked lines when it runs, else on the board.
// lines, when given, is shared by the queries on one anchor while the board is unchanged.
inline void ScanThrough(const Scan& scan, Square anchor, AnchorLines* lines) {
    int L = scan.table.length;
    if (L <= 0 || L > MAX_PATTERN_LENGTH) return;
    // Every window tried has an "x" on the anchor, so the anchor must hold the player's stone,
    // or, when looking for threat moves, may be the empty move square.
    if (!OnBoard(anchor)) return;
    int32_t held = Board[anchor.x][anchor.y];
    if (held != scan.player && !(scan.moveMode && held == CELL_EMPTY)) return;
    int reach = L - 1;
    bool player = scan.player == CELL_OWN || scan.player == CELL_OPP;
    if (BoardTrusted && player && reach <= ANCHOR_REACH && scan.table.tryCount > 0) {
        // The search's tracked lines: the keys around the anchor most often rule out every try.
        // The keys of the whole reach, read once for the node's queries on this anchor.
        AnchorLines local;
        AnchorLines& keys = lines ? *lines : local;
        if (keys.keyPlayer != scan.player || keys.anchor != anchor) {
            for (int d = 0; d < DIRECTION_COUNT; d++) {
                keys.ownKey[d] = TrackedOwnKey(scan.player, d, anchor, ANCHOR_REACH);
                keys.blockedKey[d] = TrackedBlockedKey(scan.player, d, anchor, ANCHOR_REACH);
            }
            keys.anchor = anchor;
            keys.read = false;
            keys.keyPlayer = scan.player;
        }
        if (scan.moveMode)
            ScanKeyed<true>(scan, keys);
        else
            ScanKeyed<false>(scan, keys);
        return;
    }
    ScanBoardThrough(scan, anchor, lines);
}

// Runs fn with the compiled form of the table.
template <typename Fn>
void WithTable(const PatternSet& set, Fn fn) {
    if (set.count > PATTERN_SLOTS || set.length > MAX_PATTERN_LENGTH) return;
    if (const CompiledTable* known = KnownTable(set)) {
        fn(*known);
        return;
    }
    fn(Compile(set));
}

bool NoAnchor(Square anchor) { return anchor.x < 0 || anchor.y < 0; }

int KindOf(ThreatQuery query) { return query == ThreatQuery::FOURS ? THREAT_FOUR : THREAT_FIVE; }

}  // namespace

void FindThreats(const PatternSet& set, ThreatList& list, int& listCount, int player, int kind) {
    ThreatTimer timer;
    WithTable(set, [&](const CompiledTable& compiled) {
        ScanBoard(MakeScan(compiled, list, listCount, player, false, kind));
    });
}

void FindThreatsNear(const PatternSet& set, ThreatList& list, int& listCount, int player, int kind,
                     Square anchor) {
    if (NoAnchor(anchor)) {
        // Counted here and by the whole-board scan, which adds the time.
        SearchStats.threatCalls++;
        FindThreats(set, list, listCount, player, kind);
        return;
    }
    ThreatTimer timer;
    WithTable(set, [&](const CompiledTable& compiled) {
        ScanThrough(MakeScan(compiled, list, listCount, player, false, kind), anchor, nullptr);
    });
}

void FindThreatMoves(const PatternSet& set, ThreatList& list, int& listCount, int player) {
    ThreatTimer timer;
    WithTable(set, [&](const CompiledTable& compiled) {
        ScanBoard(MakeScan(compiled, list, listCount, player, true, THREAT_FIVE));
    });
}

void FindThreatMovesNear(const PatternSet& set, ThreatList& list, int& listCount, int player,
                         Square anchor) {
    if (NoAnchor(anchor)) {
        // Counted here and by the whole-board scan, which adds the time.
        SearchStats.threatCalls++;
        FindThreatMoves(set, list, listCount, player);
        return;
    }
    ThreatTimer timer;
    WithTable(set, [&](const CompiledTable& compiled) {
        ScanThrough(MakeScan(compiled, list, listCount, player, true, THREAT_FIVE), anchor,
                    nullptr);
    });
}

PatternSet QueryTable(ThreatQuery query, int player) {
    return query == ThreatQuery::FOURS ? FourThreatTable(player) : FiveThreatTable(player);
}

void RunQuery(ThreatQuery query, int player, ThreatList& list, int& listCount) {
    if (query == ThreatQuery::MOVES)
        FindThreatMoves(QueryTable(query, player), list, listCount, player);
    else
        FindThreats(QueryTable(query, player), list, listCount, player, KindOf(query));
}

void RunQueryNear(ThreatQuery query, int player, Square anchor, ThreatList& list, int& listCount,
                  AnchorLines* lines) {
    PatternSet set = QueryTable(query, player);
    bool moves = query == ThreatQuery::MOVES;
    const CompiledTable* known = NoAnchor(anchor) ? nullptr : KnownTable(set);
    if (known) {
        // The anchored scan of FindThreatsNear or FindThreatMovesNear, counted as they count it,
        // without their dispatch, and reading the lines a node's queries share.
        ThreatTimer timer;
        ScanThrough(MakeScan(*known, list, listCount, player, moves, KindOf(query)), anchor, lines);
        return;
    }
    if (moves)
        FindThreatMovesNear(set, list, listCount, player, anchor);
    else
        FindThreatsNear(set, list, listCount, player, KindOf(query), anchor);
}
