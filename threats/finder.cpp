#include "threats/finder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "eval/packed_lines.h"
#include "eval/tracked_board.h"
#include "protocol/match.h"
#include "search/stats.h"
#include "threats/forbidden.h"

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
    // One bit a position, for the keyed scans: the squares that must hold the player's stone
    // (in move mode all but the anchors, one of which is the move), and those that must be on
    // the board and not hold the other player's stone.
    uint32_t needOwn[2] = {0, 0};
    uint32_t needFree = 0;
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
    // What every pattern that can match with the anchor at k needs (needOwn, needFree): a window
    // lacking it is passed over without looking at the patterns one by one.
    uint32_t sharedOwn[2][MAX_PATTERN_LENGTH] = {};
    uint32_t sharedFree[MAX_PATTERN_LENGTH] = {};
    // Early exits of anchored scans, for finding threats and threat moves; null when not built.
    // Bit k: a window through the anchor may match when the 2 * length - 1 squares around it,
    // anchor in the middle, hold the player's stones where k has its bits (TrackedOwnKey). Only
    // the player's stones are looked at: a cleared bit rules every pattern out, a set one
    // leaves the scan to decide.
    const uint64_t* mayMatch[2] = {nullptr, nullptr};
    // The same for the squares around the anchor that hold the other player's stone or are off
    // the board (TrackedBlockedKey): bit k is set when some window through the anchor needs none
    // of them free. The same for both modes.
    const uint64_t* mayBeFree = nullptr;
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
            if (c.own & bit) c.needOwn[0] |= 1u << l;
            if (c.own & ~c.anchor & bit) c.needOwn[1] |= 1u << l;
            if ((c.own | c.empty) & bit) c.needFree |= 1u << l;
        }
        if (c.never) continue;
        int stones = __builtin_popcount(c.own);
        minThreats = std::min(minThreats, stones);
        minMoves = std::min(minMoves, stones - (c.anchor ? 1 : 0));
    }
    compiled.minOwnThreats = minThreats;
    compiled.minOwnMoves = minMoves;
    for (int k = 0; k < length; k++) {
        uint32_t own[2] = {~0u, ~0u}, free = ~0u;
        for (int p = 0; p < count; p++) {
            const CompiledPattern& c = compiled.patterns[p];
            if (c.never || !(compiled.anchoredAt[k] & (1u << p))) continue;
            own[0] &= c.needOwn[0];
            own[1] &= c.needOwn[1];
            free &= c.needFree;
        }
        compiled.sharedOwn[0][k] = own[0];
        compiled.sharedOwn[1][k] = own[1];
        compiled.sharedFree[k] = free;
    }
    return compiled;
}

// Early-exit bits of the engine's tables, three sets a table, one pool: the tables of today
// take 11928 words (93 KB) of it, most for the nine-square exact-five fours. A table whose bits do
// not fit simply has no early exit.
constexpr int MAY_MATCH_POOL_WORDS = 12288;
uint64_t mayMatchPool[MAY_MATCH_POOL_WORDS];
int mayMatchUsed = 0;

// Marks every key that holds one of the patterns' stone sets, then every key holding a marked one.
const uint64_t* BuildMayMatch(const CompiledTable& c, bool moveMode) {
    int keyBits = 2 * c.length - 1;
    if (keyBits > 20) return nullptr;
    int words = std::max(1, (1 << keyBits) / 64);
    if (mayMatchUsed + words > MAY_MATCH_POOL_WORDS) return nullptr;
    uint64_t* bits = mayMatchPool + mayMatchUsed;
    mayMatchUsed += words;
    auto mark = [&](uint32_t key) { bits[key / 64] |= uint64_t(1) << (key % 64); };
    for (int p = 0; p < c.count; p++) {
        const CompiledPattern& pattern = c.patterns[p];
        if (pattern.never) continue;
        uint32_t own = 0, anchors = 0;  // one bit a position
        for (int l = 0; l < c.length; l++) {
            if (pattern.own & (1u << (2 * l))) own |= 1u << l;
            if (pattern.anchor & (1u << (2 * l))) anchors |= 1u << l;
        }
        for (int k = 0; k < c.length; k++) {
            if (!(anchors & (1u << k))) continue;
            int shift = c.length - 1 - k;  // the window's first square in the key
            if (!moveMode) {
                mark(own << shift);
                continue;
            }
            // The move fills one of the anchors.
            for (uint32_t a = anchors; a; a &= a - 1) mark((own & ~(a & -a)) << shift);
        }
    }
    constexpr uint64_t BELOW[6] = {0x5555555555555555ull, 0x3333333333333333ull,
                                   0x0F0F0F0F0F0F0F0Full, 0x00FF00FF00FF00FFull,
                                   0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};
    for (int b = 0; b < keyBits; b++) {
        if (b < 6) {
            for (int w = 0; w < words; w++) bits[w] |= (bits[w] & BELOW[b]) << (1 << b);
        } else {
            int step = 1 << (b - 6);
            for (int w = 0; w < words; w++)
                if (w & step) bits[w] |= bits[w ^ step];
        }
    }
    return bits;
}

// Positions of a pattern that need the player's stone or an empty square, one bit a position.
uint32_t NeedFree(const CompiledPattern& pattern, int length) {
    uint32_t free = 0;
    for (int l = 0; l < length; l++)
        if ((pattern.own | pattern.empty) & (1u << (2 * l))) free |= 1u << l;
    return free;
}

// Marks the keys that leave free every square of some window through the anchor that its
// pattern needs free, then every key below a marked one.
const uint64_t* BuildMayBeFree(const CompiledTable& c) {
    int keyBits = 2 * c.length - 1;
    if (keyBits > 20) return nullptr;
    int words = std::max(1, (1 << keyBits) / 64);
    if (mayMatchUsed + words > MAY_MATCH_POOL_WORDS) return nullptr;
    uint64_t* bits = mayMatchPool + mayMatchUsed;
    mayMatchUsed += words;
    uint32_t all = (uint32_t(1) << keyBits) - 1;
    for (int p = 0; p < c.count; p++) {
        const CompiledPattern& pattern = c.patterns[p];
        if (pattern.never) continue;
        uint32_t free = NeedFree(pattern, c.length);
        for (int k = 0; k < c.length; k++) {
            if (!(pattern.anchor & (1u << (2 * k)))) continue;
            uint32_t key = all & ~(free << (c.length - 1 - k));
            bits[key / 64] |= uint64_t(1) << (key % 64);
        }
    }
    constexpr uint64_t BELOW[6] = {0x5555555555555555ull, 0x3333333333333333ull,
                                   0x0F0F0F0F0F0F0F0Full, 0x00FF00FF00FF00FFull,
                                   0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};
    for (int b = 0; b < keyBits; b++) {
        if (b < 6) {
            for (int w = 0; w < words; w++) bits[w] |= (bits[w] >> (1 << b)) & BELOW[b];
        } else {
            int step = 1 << (b - 6);
            for (int w = 0; w < words; w++)
                if (w & step) bits[w ^ step] |= bits[w];
        }
    }
    return bits;
}

// The engine's tables are compiled once; any other table is compiled per call.
const CompiledTable* KnownTable(const PatternSet& set) {
    static const std::array<CompiledTable, PATTERN_SET_COUNT> known = [] {
        std::array<CompiledTable, PATTERN_SET_COUNT> compiled;
        for (int i = 0; i < PATTERN_SET_COUNT; i++) {
            compiled[i] = Compile(*ALL_PATTERN_SETS[i]);
            compiled[i].mayMatch[0] = BuildMayMatch(compiled[i], false);
            compiled[i].mayMatch[1] = BuildMayMatch(compiled[i], true);
            compiled[i].mayBeFree = BuildMayBeFree(compiled[i]);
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

// The patterns of the set `patterns` (bit p for pattern p), in table order, against one window.
void TryPatterns(const Scan& scan, const Squares& w, int sx, int sy, int d, uint32_t patterns) {
    if (CountBits(w.own) < scan.minOwn) return;
    int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
    for (; patterns; patterns &= patterns - 1) {
        const CompiledPattern& c = scan.table.patterns[__builtin_ctz(patterns)];
        int moveAt = -1;
        if (!Matches(c, w, scan.moveMode, moveAt)) continue;
        if (scan.restricted)
            AppendForBlack(scan, c, sx, sy, dx, dy, moveAt);
        else
            Append(scan, c, sx, sy, dx, dy, moveAt, c.gain);
    }
}

constexpr uint64_t EVEN_BITS = 0x5555555555555555ull;

// The squares of `count` steps from (x, y) in direction (dx, dy), (x, y) being bits 0-1: their
// cell values (0 to 3), two bits a square, and the low bit of each square on the board (the
// coding with an on-board mask of eval/packed_lines.h).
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

// ScanLine on the tracked lines, with the player's stones and the blocked squares of the run as
// keys (bit i for square i): a pattern is tried on a window only when the keys leave it possible.
void ScanLineKeyed(const Scan& scan, int x, int y, int d, uint32_t own, uint32_t blocked) {
    int L = scan.table.length;
    uint32_t windowMask = (1u << L) - 1;
    bool read = false;
    Squares line;
    for (uint32_t places = scan.table.anchorPlaces; places;) {
        int k = 31 - __builtin_clz(places);
        places &= ~(1u << k);
        uint32_t patterns = scan.table.anchoredAt[k];
        int start = L - 1 - k;
        uint32_t ownW = (own >> start) & windowMask, blockedW = (blocked >> start) & windowMask;
        if ((scan.table.sharedOwn[scan.moveMode][k] & ~ownW) |
            (scan.table.sharedFree[k] & blockedW))
            continue;
        uint32_t possible = 0;
        for (uint32_t left = patterns; left; left &= left - 1) {
            int p = __builtin_ctz(left);
            const CompiledPattern& c = scan.table.patterns[p];
            if (!(c.needOwn[scan.moveMode] & ~ownW) && !(c.needFree & blockedW))
                possible |= 1u << p;
        }
        if (!possible) continue;
        if (!read) {
            uint64_t cells, on;
            TrackedRun(d, x, y, L - 1, cells, on);
            line = Sets(cells, on, 2 * L - 1, scan.player);
            read = true;
        }
        int shift = 2 * start;
        uint64_t window = (uint64_t(1) << (2 * L)) - 1;
        int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
        Squares w{(line.own >> shift) & window, (line.other >> shift) & window,
                  (line.empty >> shift) & window, (line.off >> shift) & window};
        TryPatterns(scan, w, x - k * dx, y - k * dy, d, possible);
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
    if (BoardTrusted && player && reach <= ANCHOR_REACH) {
        // The search's tracked lines: the player's stones around the anchor first, which most
        // often rule out every pattern at once.
        const uint64_t* mayMatch = scan.table.mayMatch[scan.moveMode];
        const uint64_t* mayBeFree = scan.table.mayBeFree;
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
        int skip = ANCHOR_REACH - reach;
        uint32_t mask = (uint32_t(1) << (2 * reach + 1)) - 1;
        for (int d = 0; d < 4; d++) {
            uint32_t own = (keys.ownKey[d] >> skip) & mask;
            if (mayMatch && !(mayMatch[own / 64] >> (own % 64) & 1)) continue;
            uint32_t blocked = (keys.blockedKey[d] >> skip) & mask;
            if (mayBeFree && !(mayBeFree[blocked / 64] >> (blocked % 64) & 1)) continue;
            ScanLineKeyed(scan, x, y, d, own, blocked);
        }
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
