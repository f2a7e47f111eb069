#include "threats/finder.h"

#include <algorithm>
#include <array>
#include <cstring>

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
        int stones = __builtin_popcount(c.own);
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

// The masks of the key values `bits` wide from bit `low` of the key, `stride` words a value:
// bit i of word w set when the value leaves try i possible and misses w of its "x" squares
// (each "x" counts as missing when stride is 1).
const uint64_t* BuildTryMasks(const TryNeeds* needs, int tries, int low, int bits, int stride,
                              uint32_t TryNeeds::*must, uint32_t TryNeeds::*mustNot) {
    int size = stride << bits;
    if (tryPoolUsed + size > TRY_POOL_WORDS) return nullptr;
    uint64_t* masks = tryPool + tryPoolUsed;
    tryPoolUsed += size;
    uint32_t half = ((uint32_t(1) << bits) - 1) << low;
    for (int v = 0; v < 1 << bits; v++) {
        uint32_t key = uint32_t(v) << low;
        for (int i = 0; i < tries; i++) {
            if ((needs[i].*must & half & ~key) | (needs[i].*mustNot & key)) continue;
            int missing = stride == 1 ? 0 : __builtin_popcount(needs[i].anchors & half & ~key);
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
        int low = half ? lowBits : 0, bits = half ? keyBits - lowBits : lowBits;
        masks[0][half] =
            BuildTryMasks(needs, tries, low, bits, 1, &TryNeeds::ownThreats, &TryNeeds::notOwn);
        masks[1][half] =
            BuildTryMasks(needs, tries, low, bits, 2, &TryNeeds::ownMoves, &TryNeeds::notOwn);
        masks[2][half] =
            BuildTryMasks(needs, tries, low, bits, 1, &TryNeeds::blocked, &TryNeeds::notBlocked);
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

// Bits set in v, without relying on a processor instruction for it.
inline int CountBits(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((v * 0x0101010101010101ull) >> 56);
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

void Append(const Scan& scan, const CompiledPattern& c, int sx, int sy, int dx, int dy, int moveAt,
            int gain) {
    // A full list keeps what it has: later matches are dropped, never written past the end.
    if (scan.listCount < 0 || scan.listCount >= THREAT_LIST_CAPACITY) return;
    ThreatRecord& record = scan.list.records[scan.listCount];
    record.moveX = moveAt >= 0 ? sx + moveAt * dx : -1;
    record.moveY = moveAt >= 0 ? sy + moveAt * dy : -1;
    record.gainX = gain >= 0 ? sx + gain * dx : -1;
    record.gainY = gain >= 0 ? sy + gain * dy : -1;
    record.replyCount = c.replyCount;
    for (int r = 0; r < c.replyCount; r++) {
        record.replyX[r] = sx + c.replies[r] * dx;
        record.replyY[r] = sy + c.replies[r] * dy;
    }
    record.kind = scan.kind;
    scan.listCount++;
}

// Renju black: appends the match unless its move square is forbidden, or every gain of a
// four-threat is; the gain is then the last one black may play. A five is always allowed.
[[gnu::noinline]] void AppendForBlack(const Scan& scan, const CompiledPattern& c, int sx, int sy,
                                      int dx, int dy, int moveAt) {
    if (moveAt >= 0 && IsForbidden(sx + moveAt * dx, sy + moveAt * dy, scan.player)) return;
    if (scan.kind != THREAT_FOUR || scan.moveMode)
        return Append(scan, c, sx, sy, dx, dy, moveAt, c.gain);
    for (int l = c.gain; l >= 0; l--)
        if ((c.gains >> l & 1) && !IsForbidden(sx + l * dx, sy + l * dy, scan.player))
            return Append(scan, c, sx, sy, dx, dy, moveAt, l);
}

// Pattern c against the window starting at (sx, sy).
inline void TryPattern(const Scan& scan, const CompiledPattern& c, const Squares& w, int sx, int sy,
                       int dx, int dy) {
    int moveAt = -1;
    if (!Matches(c, w, scan.moveMode, moveAt)) return;
    if (scan.restricted)
        AppendForBlack(scan, c, sx, sy, dx, dy, moveAt);
    else
        Append(scan, c, sx, sy, dx, dy, moveAt, c.gain);
}

// The patterns of the set `patterns` (bit p for pattern p), in table order, against one window.
void TryPatterns(const Scan& scan, const Squares& w, int sx, int sy, int d, uint32_t patterns) {
    if (CountBits(w.own) < scan.minOwn) return;
    int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
    for (; patterns; patterns &= patterns - 1)
        TryPattern(scan, scan.table.patterns[__builtin_ctz(patterns)], w, sx, sy, dx, dy);
}

constexpr uint64_t EVEN_BITS = 0x5555555555555555ull;

// The squares of `count` steps from (x, y) in direction (dx, dy), (x, y) being bits 0-1: their
// cell values (0 to 3), two bits a square, and the low bit of each square on the board (the
// coding with an on-board mask of position/packed_lines.h).
void ReadCells(int x, int y, int dx, int dy, int count, uint64_t& cells, uint64_t& on) {
    int lo = 0, hi = count - 1;
    StepRange(x, dx, MatchState.width, lo, hi);
    StepRange(y, dy, MatchState.height, lo, hi);
    cells = on = 0;
    if (lo > hi) return;
    on = EVEN_BITS & ((uint64_t(1) << (2 * (hi + 1))) - 1) & ~((uint64_t(1) << (2 * lo)) - 1);
    int cx = x + lo * dx, cy = y + lo * dy;
    for (int i = lo; i <= hi; i++, cx += dx, cy += dy)
        cells |= uint64_t(Board[cx][cy] & 3) << (2 * i);
}

// The sets of a run of `count` squares for player, from its cells.
Squares Sets(uint64_t cells, uint64_t on, int count, int player) {
    uint64_t all = EVEN_BITS & ((uint64_t(1) << (2 * count)) - 1);
    uint64_t low = cells & EVEN_BITS, high = (cells >> 1) & EVEN_BITS;
    uint64_t byValue[4] = {on & ~low & ~high, low & ~high, high & ~low, low & high};
    Squares s;
    s.own = player >= 0 && player <= 3 ? byValue[player] : 0;
    s.other = byValue[OtherPlayer(player)];
    s.empty = byValue[CELL_EMPTY];
    s.off = all & ~on;
    return s;
}

Squares ReadRun(int x, int y, int dx, int dy, int count, int player) {
    uint64_t cells, on;
    ReadCells(x, y, dx, dy, count, cells, on);
    return Sets(cells, on, count, player);
}

// ReadRun along LINE_STEPS[d] on the search's tracked lines, as read from its first square on
// the board.
Squares TrackedReadRun(int x, int y, int d, int count, int player) {
    int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
    int lo = 0, hi = count - 1;
    StepRange(x, dx, MatchState.width, lo, hi);
    StepRange(y, dy, MatchState.height, lo, hi);
    if (lo > hi) return Sets(0, 0, count, player);
    int firstX = x + lo * dx, firstY = y + lo * dy;
    int line = Tracked.squareLines[SquareIndex(firstX, firstY)].line[d];
    int start = 2 * (FinderPlace(d, firstX, firstY) - lo);
    uint64_t c = Tracked.cellLines[d][line], o = Tracked.onLines[d][line];
    uint64_t mask = SquaresMask(count);
    uint64_t cells = start >= 0 ? (c >> start) & mask : (c << -start) & mask;
    uint64_t on = start >= 0 ? (o >> start) & mask : (o << -start) & mask;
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
                for (int d = 0; d < 4; d++) {
                    Squares w = ReadRun(sx, sy, LINE_STEPS[d][0], LINE_STEPS[d][1], L, scan.player);
                    TryPatterns(scan, w, sx, sy, d, allPatterns);
                }
        return;
    }
    // Only windows holding enough of the player's stones can match: count, for each start square
    // and direction, the stones in its window, and mark the windows that reach enough of them.
    // The counts are cleared afterwards, so that the next scan finds them at 0.
    static uint8_t stones[(MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH) *
                          (MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH)][4];
    // Bit sy + L of entry sx + L: the window starting at (sx, sy) in direction d has enough.
    uint64_t enough[4][MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH] = {};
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
            for (int d = 0; d < 4; d++) {
                int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
                uint8_t* n = &stones[(x + L) * spanY + y + L][d];
                int step = 4 * (dx * spanY + dy);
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
            for (int d = 0; d < 4; d++) {
                if (!(enough[d][sx] >> sy & 1)) continue;
                Squares w = tracked ? TrackedReadRun(sx - L, sy - L, d, L, scan.player)
                                    : ReadRun(sx - L, sy - L, LINE_STEPS[d][0], LINE_STEPS[d][1], L,
                                              scan.player);
                TryPatterns(scan, w, sx - L, sy - L, d, allPatterns);
            }
        }
    // A stone's windows start at most L - 1 columns either side of it.
    if (firstX <= lastX)
        std::memset(stones[(firstX + 1) * spanY], 0,
                    sizeof(stones[0]) * (lastX - firstX + 2 * L - 1) * spanY);
}

// The windows through the anchor along one line: the 2L - 1 squares around it, anchor in the
// middle.
void ScanLine(const Scan& scan, int x, int y, int d, uint64_t cells, uint64_t on) {
    int L = scan.table.length;
    int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
    uint64_t window = (uint64_t(1) << (2 * L)) - 1;
    Squares line = Sets(cells, on, 2 * L - 1, scan.player);
    if (CountBits(line.own) < scan.minOwn) return;
    // The window with the anchor at index k starts L - 1 - k squares into the run.
    for (int k = L - 1; k >= 0; k--) {
        uint32_t patterns = scan.table.anchoredAt[k];
        if (!patterns) continue;
        int shift = 2 * (L - 1 - k);
        Squares w{(line.own >> shift) & window, (line.other >> shift) & window,
                  (line.empty >> shift) & window, (line.off >> shift) & window};
        TryPatterns(scan, w, x - k * dx, y - k * dy, d, patterns);
    }
}

// The tries the keys left possible (bit i: try i) on the tracked line through the anchor in
// direction d, in record order.
void ScanLineTries(const Scan& scan, int x, int y, int d, uint64_t tries) {
    int L = scan.table.length;
    uint64_t cells, on;
    TrackedRun(d, x, y, L - 1, cells, on);
    Squares line = Sets(cells, on, 2 * L - 1, scan.player);
    uint64_t window = (uint64_t(1) << (2 * L)) - 1;
    int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
    for (; tries; tries &= tries - 1) {
        int i = __builtin_ctzll(tries);
        int k = scan.table.tryPlace[i];
        int shift = 2 * (L - 1 - k);
        Squares w{(line.own >> shift) & window, (line.other >> shift) & window,
                  (line.empty >> shift) & window, (line.off >> shift) & window};
        TryPattern(scan, scan.table.patterns[scan.table.tryPattern[i]], w, x - k * dx, y - k * dy,
                   dx, dy);
    }
}

// The windows through the anchor on the tracked lines, from the keys around it: a line is read
// only for the tries they leave possible.
template <bool MOVES>
void ScanKeyed(const Scan& scan, const AnchorLines& keys, int x, int y) {
    const CompiledTable& t = scan.table;
    int reach = t.length - 1, skip = ANCHOR_REACH - reach;
    uint32_t mask = (uint32_t(1) << (2 * reach + 1)) - 1;
    int lowBits = t.tryLowBits;
    uint32_t low = (uint32_t(1) << lowBits) - 1;
    for (int d = 0; d < 4; d++) {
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
        if (tries) ScanLineTries(scan, x, y, d, tries);
    }
}

// lines, when given, holds the squares around (x, y) read by an earlier query on the same board.
void ScanThrough(const Scan& scan, int x, int y, AnchorLines* lines) {
    int L = scan.table.length;
    if (L <= 0 || L > MAX_PATTERN_LENGTH) return;
    // Every window tried has an "x" on the anchor, so the anchor must hold the player's stone,
    // or, when looking for threat moves, may be the empty move square.
    if (!OnBoard(x, y)) return;
    int32_t anchor = Board[x][y];
    if (anchor != scan.player && !(scan.moveMode && anchor == CELL_EMPTY)) return;
    int reach = L - 1;
    bool player = scan.player == CELL_OWN || scan.player == CELL_OPP;
    if (BoardTrusted && player && reach <= ANCHOR_REACH && scan.table.tryCount > 0) {
        // The search's tracked lines: the keys around the anchor most often rule out every try.
        // The keys of the whole reach, read once for the node's queries on this anchor.
        AnchorLines local;
        AnchorLines& keys = lines ? *lines : local;
        if (keys.keyPlayer != scan.player || keys.x != x || keys.y != y) {
            for (int d = 0; d < 4; d++) {
                keys.ownKey[d] = TrackedOwnKey(scan.player, d, x, y, ANCHOR_REACH);
                keys.blockedKey[d] = TrackedBlockedKey(scan.player, d, x, y, ANCHOR_REACH);
            }
            keys.x = x;
            keys.y = y;
            keys.read = false;
            keys.keyPlayer = scan.player;
        }
        if (scan.moveMode)
            ScanKeyed<true>(scan, keys, x, y);
        else
            ScanKeyed<false>(scan, keys, x, y);
        return;
    }
    bool shared = lines != nullptr && reach <= ANCHOR_REACH;
    if (shared && !(lines->read && lines->x == x && lines->y == y)) {
        for (int d = 0; d < 4; d++) {
            int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
            ReadCells(x - ANCHOR_REACH * dx, y - ANCHOR_REACH * dy, dx, dy, 2 * ANCHOR_REACH + 1,
                      lines->cells[d], lines->on[d]);
        }
        lines->x = x;
        lines->y = y;
        lines->read = true;
        lines->keyPlayer = 0;
    }
    uint64_t run = (uint64_t(1) << (2 * (2 * L - 1))) - 1;
    for (int d = 0; d < 4; d++) {
        int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
        uint64_t cells, on;
        if (shared) {
            int skip = 2 * (ANCHOR_REACH - reach);
            cells = (lines->cells[d] >> skip) & run;
            on = (lines->on[d] >> skip) & run;
        } else {
            ReadCells(x - reach * dx, y - reach * dy, dx, dy, 2 * L - 1, cells, on);
        }
        ScanLine(scan, x, y, d, cells, on);
    }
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

int KindOf(ThreatQuery query) { return query == ThreatQuery::FOURS ? THREAT_FOUR : THREAT_FIVE; }

// Whether a scan must leave out what renju forbids to black: threat moves and four-threats of
// black. Fives need no check: a square that makes exactly five is always allowed.
bool ChecksForbidden(bool moveMode, int kind, int player) {
    return (moveMode || kind == THREAT_FOUR) && RestrictedPlayer(player);
}

// Counts the call and its time in the statistics around one scan. An anchorless near query hands
// over to the whole-board scan, which counts itself again; the handing call adds no time.
template <typename Fn>
void Counted(Fn scan) {
    uint64_t start = StatsTick();
    SearchStats.threatCalls++;
    if (!scan()) return;
    SearchStats.threatMillis += StatsTick() - start;
}

}  // namespace

void FindThreats(const PatternSet& set, ThreatList& list, int& listCount, int player, int kind) {
    Counted([&] {
        WithTable(set, [&](const CompiledTable& compiled) {
            ScanBoard({compiled, list, listCount, player, false, kind, compiled.minOwnThreats,
                       ChecksForbidden(false, kind, player)});
        });
        return true;
    });
}

void FindThreatsNear(const PatternSet& set, ThreatList& list, int& listCount, int player, int kind,
                     int x, int y, AnchorLines* lines) {
    Counted([&] {
        if (x < 0 || y < 0) {
            FindThreats(set, list, listCount, player, kind);
            return false;
        }
        WithTable(set, [&](const CompiledTable& compiled) {
            ScanThrough({compiled, list, listCount, player, false, kind, compiled.minOwnThreats,
                         ChecksForbidden(false, kind, player)},
                        x, y, lines);
        });
        return true;
    });
}

void FindThreatMoves(const PatternSet& set, ThreatList& list, int& listCount, int player) {
    Counted([&] {
        WithTable(set, [&](const CompiledTable& compiled) {
            ScanBoard({compiled, list, listCount, player, true, THREAT_FIVE, compiled.minOwnMoves,
                       ChecksForbidden(true, THREAT_FIVE, player)});
        });
        return true;
    });
}

void FindThreatMovesNear(const PatternSet& set, ThreatList& list, int& listCount, int player, int x,
                         int y, AnchorLines* lines) {
    Counted([&] {
        if (x < 0 || y < 0) {
            FindThreatMoves(set, list, listCount, player);
            return false;
        }
        WithTable(set, [&](const CompiledTable& compiled) {
            ScanThrough({compiled, list, listCount, player, true, THREAT_FIVE, compiled.minOwnMoves,
                         ChecksForbidden(true, THREAT_FIVE, player)},
                        x, y, lines);
        });
        return true;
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

void RunQueryNear(ThreatQuery query, int player, int x, int y, ThreatList& list, int& listCount,
                  AnchorLines* lines) {
    PatternSet set = QueryTable(query, player);
    const CompiledTable* known = x >= 0 && y >= 0 ? KnownTable(set) : nullptr;
    if (known) {
        // The anchored scan of FindThreatsNear or FindThreatMovesNear, counted as they count it,
        // without their dispatch: a search node asks several of these.
        bool moves = query == ThreatQuery::MOVES;
        uint64_t start = StatsTick();
        SearchStats.threatCalls++;
        ScanThrough({*known, list, listCount, player, moves, KindOf(query),
                     moves ? known->minOwnMoves : known->minOwnThreats,
                     ChecksForbidden(moves, KindOf(query), player)},
                    x, y, lines);
        SearchStats.threatMillis += StatsTick() - start;
        return;
    }
    if (query == ThreatQuery::MOVES)
        FindThreatMovesNear(QueryTable(query, player), list, listCount, player, x, y, lines);
    else
        FindThreatsNear(QueryTable(query, player), list, listCount, player, KindOf(query), x, y,
                        lines);
}
