#include "eval/evaluate.h"

#include <cstring>

#include "eval/window.h"
#include "search/score.h"
#include "search/stats.h"

// The board as it stood at the previous call and the window total of that board. Both follow the
// board for the life of the process; 64 bits because a board full of fives passes 2^31.
static BoardCells evalCache;
static int64_t evalTotal = 0;
static int evalWidth = 0, evalHeight = 0;

// Entry [x][y][d] equals markStamp once the window starting at (x, y) in direction d has been
// re-scored in this call; a new stamp per call clears them all at once.
static uint32_t windowMarks[MAX_BOARD_SIDE][MAX_BOARD_SIDE][4];
static uint32_t markStamp = 0;

static bool WindowOnBoard(int sx, int sy, const Direction& dir) {
    return OnBoard(sx, sy) && OnBoard(sx + 4 * dir.dx, sy + 4 * dir.dy);
}

// WindowValue for player 1 by the squares of a window, two bits each, the cell values: 1 player 1,
// 2 player 2, 0 and 3 (a winning-line stone) neither.
struct WindowTable {
    int32_t value[1 << 10];

    WindowTable() {
        for (int index = 0; index < (1 << 10); index++) {
            int n = 0, m = 0;
            int32_t s = 0, t = 0;
            for (int i = 0; i < 5; i++) {
                int code = (index >> (2 * i)) & 3;
                if (code == 1) {
                    n++;
                    s += POSITION_WEIGHT[i];
                } else if (code == 2) {
                    m++;
                    t += POSITION_WEIGHT[i];
                }
            }
            value[index] = m == 0 ? COUNT_WEIGHT[n] * s : n == 0 ? -COUNT_WEIGHT[m] * t : 0;
        }
    }
};

static const WindowTable WINDOWS;

// Squares lo..hi along (dx, dy) from (x, y), all on the board, two bits each at 2 * (i + 4).
static uint32_t ReadSegment(const BoardCells& cells, int x, int y, int dx, int dy, int lo,
                            int hi) {
    uint32_t segment = 0;
    int cx = x + lo * dx, cy = y + lo * dy;
    for (int i = lo; i <= hi; i++, cx += dx, cy += dy)
        segment |= uint32_t(cells[cx][cy] & 3) << (2 * (i + 4));
    return segment;
}

// A new board size changes which windows count: recount from scratch and take the whole board.
static void Resynchronise() {
    std::memcpy(evalCache, Board, sizeof evalCache);
    evalWidth = MatchState.width;
    evalHeight = MatchState.height;
    evalTotal = 0;
    for (int x = 0; x < evalWidth; x++)
        for (int y = 0; y < evalHeight; y++)
            for (const Direction& dir : DIRECTIONS)
                if (WindowOnBoard(x, y, dir)) evalTotal += WindowValue(Board, x, y, dir.dx, dir.dy, 1);
}

// Adds to the total the change of every window through (x, y) not re-scored yet in this call.
static void RescoreWindowsThrough(int x, int y) {
    for (int d = 0; d < 4; d++) {
        int dx = DIRECTIONS[d].dx, dy = DIRECTIONS[d].dy;
        // Squares lo..hi of the nine around (x, y) are on the board; window k holds squares
        // k - 4 .. k and counts only when all of them are.
        int lo = -4, hi = 4;
        StepRange(x, dx, MatchState.width, lo, hi);
        StepRange(y, dy, MatchState.height, lo, hi);
        if (hi - lo < 4) continue;
        uint32_t now = ReadSegment(Board, x, y, dx, dy, lo, hi);
        uint32_t before = ReadSegment(evalCache, x, y, dx, dy, lo, hi);
        for (int k = lo + 4; k <= hi; k++) {
            uint32_t& mark = windowMarks[x + (k - 4) * dx][y + (k - 4) * dy][d];
            if (mark == markStamp) continue;
            mark = markStamp;
            evalTotal += WINDOWS.value[(now >> (2 * k)) & 0x3FF] -
                         WINDOWS.value[(before >> (2 * k)) & 0x3FF];
        }
    }
}

int32_t EvaluatePosition(int p) {
    SearchStats.evalCalls++;
    uint64_t start = StatsTick();
    if (MatchState.width != evalWidth || MatchState.height != evalHeight) {
        Resynchronise();
    } else {
        // Every window through a changed square is re-scored once, from the board as it was at
        // the previous call (the cache) and as it is now; the cache follows afterwards.
        int changedX[MAX_BOARD_SIDE * MAX_BOARD_SIDE], changedY[MAX_BOARD_SIDE * MAX_BOARD_SIDE];
        int changed = 0;
        size_t columnBytes = size_t(MatchState.height) * sizeof(int32_t);
        for (int x = 0; x < MatchState.width; x++) {
            if (std::memcmp(evalCache[x], Board[x], columnBytes) == 0) continue;
            for (int y = 0; y < MatchState.height; y++)
                if (evalCache[x][y] != Board[x][y]) {
                    changedX[changed] = x;
                    changedY[changed] = y;
                    changed++;
                }
        }
        if (changed > 0) {
            if (++markStamp == 0) {
                std::memset(windowMarks, 0, sizeof windowMarks);
                markStamp = 1;
            }
            for (int i = 0; i < changed; i++) RescoreWindowsThrough(changedX[i], changedY[i]);
            for (int i = 0; i < changed; i++)
                evalCache[changedX[i]][changedY[i]] = Board[changedX[i]][changedY[i]];
        }
    }
    SearchStats.evalMillis += StatsTick() - start;
    int64_t s = evalTotal;
    if (s > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (s < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? s : -s);
}
