#include "eval/evaluate.h"

#include <cstring>

#include "eval/packed_lines.h"
#include "eval/window.h"
#include "search/score.h"
#include "search/stats.h"

// The board as it stood at the previous call and the window total of that board. Both follow the
// board for the life of the process; 64 bits because a board full of fives passes 2^31.
static BoardCells evalCache;
static int64_t evalTotal = 0;
static int evalWidth = 0, evalHeight = 0;
// The cache again, as packed lines in the cell coding (eval/packed_lines.h), so that the nine
// squares around one read as a single field.
static uint64_t cacheLines[4][PACKED_LINE_COUNT];

// Entry [x][y][d] equals markStamp once the window starting at (x, y) in direction d has been
// re-scored in this call; a new stamp per call clears them all at once.
static uint32_t windowMarks[MAX_BOARD_SIDE][MAX_BOARD_SIDE][4];
static uint32_t markStamp = 0;

static bool WindowOnBoard(int sx, int sy, const Direction& dir) {
    return OnBoard(sx, sy) && OnBoard(sx + 4 * dir.dx, sy + 4 * dir.dy);
}

// WindowValue for player 1 by the five squares of a window in the cell coding: player 1 owns
// CELL_OWN, player 2 CELL_OPP, and CELL_EMPTY and CELL_WIN count for neither.
struct WindowTable {
    int32_t value[WINDOW_MASK + 1];

    WindowTable() {
        for (uint32_t index = 0; index <= WINDOW_MASK; index++) {
            Holder squares[WINDOW_LENGTH];
            for (int i = 0; i < WINDOW_LENGTH; i++) {
                int code = (index >> (SQUARE_BITS * i)) & SQUARE_MASK;
                squares[i] = code == CELL_OWN   ? HOLDER_OWN
                             : code == CELL_OPP ? HOLDER_OTHER
                                                : HOLDER_NEITHER;
            }
            value[index] = WindowValue(squares);
        }
    }
};

static const WindowTable WINDOWS;

static void SetCacheSquare(int x, int y, int32_t v) {
    evalCache[x][y] = v;
    for (int d = 0; d < 4; d++) {
        int line, place;
        LineOf(d, x, y, evalHeight, line, place);
        int shift = PlaceShift(place);
        cacheLines[d][line] =
            (cacheLines[d][line] & ~(SQUARE_MASK << shift)) | (uint64_t(v) & SQUARE_MASK) << shift;
    }
}

// A new board size changes which windows count: recount from scratch and take the whole board.
static void Resynchronise() {
    std::memcpy(evalCache, Board, sizeof evalCache);
    evalWidth = MatchState.width;
    evalHeight = MatchState.height;
    std::memset(cacheLines, 0, sizeof cacheLines);
    for (int x = 0; x < evalWidth; x++)
        for (int y = 0; y < evalHeight; y++) SetCacheSquare(x, y, Board[x][y]);
    evalTotal = 0;
    for (int x = 0; x < evalWidth; x++)
        for (int y = 0; y < evalHeight; y++)
            for (const Direction& dir : DIRECTIONS)
                if (WindowOnBoard(x, y, dir))
                    evalTotal += WindowValue(Board, x, y, dir.dx, dir.dy, 1);
}

// A quick test over the whole column, squares out of play included; the squares in play that
// differ are then looked up one by one.
static inline bool ColumnDiffers(const int32_t* a, const int32_t* b) {
    int32_t diff = 0;
    for (int y = 0; y < MAX_BOARD_SIDE; y++) diff |= a[y] ^ b[y];
    return diff != 0;
}

struct Change {
    int x, y;
    int32_t value;
};

// Adds to the total the change of every window through changes[i] not re-scored yet in this
// call. The squares around it are read from the cache lines as they were, and as they are now
// by putting in every change that falls among them.
static void RescoreWindowsThrough(const Change* changes, int count, int i) {
    int x = changes[i].x, y = changes[i].y;
    for (int d = 0; d < 4; d++) {
        int dx = DIRECTIONS[d].dx, dy = DIRECTIONS[d].dy;
        // Squares lo..hi of the nine around (x, y) are on the board; window k holds squares
        // k - 4 .. k and counts only when all of them are.
        int lo = -WINDOW_REACH, hi = WINDOW_REACH;
        StepRange(x, dx, evalWidth, lo, hi);
        StepRange(y, dy, evalHeight, lo, hi);
        if (hi - lo < WINDOW_LENGTH - 1) continue;
        int line, place;
        LineOf(d, x, y, evalHeight, line, place);
        uint32_t before = SquaresAround(cacheLines[d][line], place);
        uint32_t now = before;
        for (int j = 0; j < count; j++) {
            int otherLine, otherPlace;
            LineOf(d, changes[j].x, changes[j].y, evalHeight, otherLine, otherPlace);
            int offset = otherPlace - place;
            if (otherLine != line || offset < -WINDOW_REACH || offset > WINDOW_REACH) continue;
            int shift = SQUARE_BITS * (offset + WINDOW_REACH);
            uint32_t code = uint32_t(changes[j].value) & SQUARE_MASK;
            now = (now & ~uint32_t(SQUARE_MASK << shift)) | code << shift;
        }
        for (int k = lo + WINDOW_REACH; k <= hi; k++) {
            int first = k - WINDOW_REACH;  // the window's first square
            uint32_t& mark = windowMarks[x + first * dx][y + first * dy][d];
            if (mark == markStamp) continue;
            mark = markStamp;
            evalTotal += WINDOWS.value[(now >> (SQUARE_BITS * k)) & WINDOW_MASK] -
                         WINDOWS.value[(before >> (SQUARE_BITS * k)) & WINDOW_MASK];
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
        static Change changes[MAX_BOARD_SIDE * MAX_BOARD_SIDE];
        int changed = 0;
        for (int x = 0; x < MatchState.width; x++) {
            if (!ColumnDiffers(evalCache[x], Board[x])) continue;
            for (int y = 0; y < MatchState.height; y++)
                if (evalCache[x][y] != Board[x][y]) changes[changed++] = {x, y, Board[x][y]};
        }
        if (changed > 0) {
            if (++markStamp == 0) {
                std::memset(windowMarks, 0, sizeof windowMarks);
                markStamp = 1;
            }
            for (int i = 0; i < changed; i++) RescoreWindowsThrough(changes, changed, i);
            for (int i = 0; i < changed; i++)
                SetCacheSquare(changes[i].x, changes[i].y, changes[i].value);
        }
    }
    SearchStats.evalMillis += StatsTick() - start;
    int64_t s = evalTotal;
    if (s > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (s < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? s : -s);
}
