#include "eval/window.h"

static int32_t CountValue(int n, int32_t s, int m, int32_t t) {
    if (m == 0) return COUNT_WEIGHT[n] * s;
    if (n == 0) return -COUNT_WEIGHT[m] * t;
    return 0;
}

int32_t WindowValue(const BoardCells& cells, int sx, int sy, int dx, int dy, int p) {
    int other = OtherPlayer(p);
    int n = 0, m = 0;
    int32_t s = 0, t = 0;
    for (int i = 0; i < 5; i++) {
        int32_t v = cells[sx + i * dx][sy + i * dy];
        if (v == p) {
            n++;
            s += POSITION_WEIGHT[i];
        } else if (v == other) {
            m++;
            t += POSITION_WEIGHT[i];
        }
    }
    return CountValue(n, s, m, t);
}

int32_t ScoreMove(int x, int y, int p) {
    if (!OnBoard(x, y) || Board[x][y] != p) return 0;
    int other = OtherPlayer(p);
    int32_t sum = 0;
    for (const Direction& dir : DIRECTIONS) {
        for (int k = 0; k < 5; k++) {
            int sx = x - 4 * dir.dx + k * dir.dx, sy = y - 4 * dir.dy + k * dir.dy;
            if (!OnBoard(sx, sy) || !OnBoard(sx + 4 * dir.dx, sy + 4 * dir.dy)) continue;
            int n = 0, m = 0;
            int32_t s = 0, t = 0;
            for (int i = 0; i < 5; i++) {
                int32_t v = Board[sx + i * dir.dx][sy + i * dir.dy];
                if (v == p) {
                    n++;
                    s += POSITION_WEIGHT[i];
                } else if (v == other) {
                    m++;
                    t += POSITION_WEIGHT[i];
                }
            }
            int32_t w = POSITION_WEIGHT[4 - k];
            sum += CountValue(n, s, m, t) - CountValue(n - 1, s - w, m, t);
        }
    }
    return sum;
}
