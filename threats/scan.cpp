#include "threats/scan.h"

#include <algorithm>
#include <cstring>

#include "core/bits.h"
#include "position/forbidden.h"
#include "position/geometry.h"

namespace {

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
    if (moveAt >= 0 && IsForbidden(scan.pos, scan.player, Along(start, step, moveAt))) return;
    if (scan.kind != THREAT_FOUR || scan.moveMode) return Append(scan, c, start, d, moveAt, c.gain);
    for (int l = c.gain; l >= 0; l--)
        if ((c.gains >> l & 1) && !IsForbidden(scan.pos, scan.player, Along(start, step, l)))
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

// The windows through the anchor along one line: the 2L - 1 squares around it, anchor in the
// middle.
void ScanLine(const Scan& scan, Square anchor, int d) {
    int L = scan.table.length;
    uint64_t cells, on;
    scan.pos.CellRun(d, anchor, L - 1, 2 * L - 1, cells, on);
    Squares line = SetsOf(cells, on, 2 * L - 1, scan.player);
    if (BitCount(line.own) < scan.minOwn) return;
    uint64_t window = SquaresMask(L);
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

// The tries the keys left possible (bit i: try i) on the line through the anchor in direction d,
// in record order.
void ScanLineTries(const Scan& scan, Square anchor, int d, uint64_t tries) {
    int L = scan.table.length;
    uint64_t cells, on;
    scan.pos.CellRun(d, anchor, L - 1, 2 * L - 1, cells, on);
    Squares line = SetsOf(cells, on, 2 * L - 1, scan.player);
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

template <bool MOVES>
inline void ScanKeyed(const Scan& scan, const AnchorLines& keys) {
    const CompiledTable& t = scan.table;
    int skip = t.keySkip;
    uint32_t mask = t.keyMask;
    int lowBits = t.tryLowBits;
    uint32_t low = t.tryLowMask;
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
        uint32_t blocked =
            (scan.pos.BlockedKey(scan.player, d, keys.anchor, ANCHOR_REACH) >> skip) & mask;
        tries &= t.triesByBlocked[0][blocked & low] & t.triesByBlocked[1][blocked >> lowBits];
        if (tries) ScanLineTries(scan, keys.anchor, d, tries);
    }
}

}  // namespace

void ScanBoard(const Scan& scan) {
    const Position& pos = scan.pos;
    int L = scan.table.length;
    int width = pos.Width(), height = pos.Height();
    int spanX = width + 2 * L, spanY = height + 2 * L;
    if (L <= 0 || L > MAX_PATTERN_LENGTH) return;
    uint32_t allPatterns = scan.table.count >= 32 ? ~0u : (1u << scan.table.count) - 1;
    if (scan.minOwn <= 0) {
        for (int sx = -L; sx < width + L; sx++)
            for (int sy = -L; sy < height + L; sy++)
                for (int d = 0; d < DIRECTION_COUNT; d++) {
                    Squares w = ReadRun(pos, {sx, sy}, d, L, scan.player);
                    TryPatterns(scan, w, {sx, sy}, d, allPatterns);
                }
        return;
    }
    // Only windows holding enough of the player's stones can match: count, for each start square
    // and direction, the stones in its window, and mark the windows that reach enough of them.
    uint8_t stones[(MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH) *
                   (MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH)][DIRECTION_COUNT];
    // Bit sy + L of entry sx + L: the window starting at (sx, sy) in direction d has enough.
    uint64_t enough[DIRECTION_COUNT][MAX_BOARD_SIDE + 2 * MAX_PATTERN_LENGTH] = {};
    // Only the counts of the windows a stone reaches are cleared: they start at most L - 1
    // columns either side of it.
    int firstX = width, lastX = -1;  // the player's stones' columns
    Cell stone = StoneOf(scan.player);
    for (int x = 0; x < width; x++)
        for (uint32_t column = pos.Column(x); column; column &= column - 1)
            if (pos.At({x, __builtin_ctz(column)}) == stone) {
                firstX = std::min(firstX, x);
                lastX = x;
            }
    if (firstX > lastX) return;
    std::memset(stones[(firstX + 1) * spanY], 0,
                sizeof(stones[0]) * (lastX - firstX + 2 * L - 1) * spanY);
    for (int x = firstX; x <= lastX; x++) {
        for (uint32_t column = pos.Column(x); column; column &= column - 1) {
            int y = __builtin_ctz(column);
            if (pos.At({x, y}) != stone) continue;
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
                Squares w = ReadRun(pos, start, d, L, scan.player);
                TryPatterns(scan, w, start, d, allPatterns);
            }
        }
}

void ScanKeyedThreats(const Scan& scan, const AnchorLines& keys) { ScanKeyed<false>(scan, keys); }

void ScanKeyedMoves(const Scan& scan, const AnchorLines& keys) { ScanKeyed<true>(scan, keys); }

void ScanLines(const Scan& scan, Square anchor) {
    for (int d = 0; d < DIRECTION_COUNT; d++) ScanLine(scan, anchor, d);
}
