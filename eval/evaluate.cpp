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

// Bit d of an entry: the window starting there in direction d was re-scored in this call.
static uint8_t windowMarks[MAX_BOARD_SIDE][MAX_BOARD_SIDE];

static bool WindowOnBoard(int sx, int sy, const Direction& dir) {
    return OnBoard(sx, sy) && OnBoard(sx + 4 * dir.dx, sy + 4 * dir.dy);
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

int32_t EvaluatePosition(int p) {
    SearchStats.evalCalls++;
    uint64_t start = StatsTick();
    if (MatchState.width != evalWidth || MatchState.height != evalHeight) {
        Resynchronise();
    } else {
        std::memset(windowMarks, 0, sizeof windowMarks);
        for (int x = 0; x < MatchState.width; x++)
            for (int y = 0; y < MatchState.height; y++) {
                int32_t v = Board[x][y];
                if (evalCache[x][y] == v) continue;
                for (int d = 0; d < 4; d++) {
                    const Direction& dir = DIRECTIONS[d];
                    for (int k = 0; k < 5; k++) {
                        int sx = x - 4 * dir.dx + k * dir.dx, sy = y - 4 * dir.dy + k * dir.dy;
                        if (!OnBoard(sx, sy)) continue;
                        if (windowMarks[sx][sy] & (1u << d)) continue;
                        windowMarks[sx][sy] |= static_cast<uint8_t>(1u << d);
                        if (!OnBoard(sx + 4 * dir.dx, sy + 4 * dir.dy)) continue;
                        evalTotal += WindowValue(Board, sx, sy, dir.dx, dir.dy, 1) -
                                     WindowValue(evalCache, sx, sy, dir.dx, dir.dy, 1);
                    }
                }
                evalCache[x][y] = v;
            }
    }
    SearchStats.evalMillis += StatsTick() - start;
    int64_t s = evalTotal;
    if (s > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (s < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? s : -s);
}
