/*
 * Values five-square windows: one held by a single player is worth its stone-count weight times
 * the sum of its place weights, positive for p and negative for the other player. At startup the
 * same rule fills SEGMENTS with what a stone adds for each pattern of its eight neighbours on a
 * line. ScoreStone codes the board around a square and sums four lookups; ScoreMove does so only
 * for a stone of p already there.
 */
#include "eval/window.h"

// A window with stones of both players is worth 0, as is an empty one, where s is 0. Own stones at
// places 1 and 2 give 4 * (4 + 9) = 52.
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

namespace {

// The four squares on each side of a stone along one line decide what the stone adds to the
// five windows through it in that direction. Two bits a square: bits 0-7 hold the squares 4 to 1
// before it, bits 8-15 the squares 1 to 4 after it.
enum SegmentCode { SEGMENT_NEITHER = 0, SEGMENT_OWN = 1, SEGMENT_OTHER = 2, SEGMENT_OFF = 3 };

struct SegmentTable {
    int32_t gain[1 << 16];

    SegmentTable() {
        for (int index = 0; index < (1 << 16); index++) {
            int code[9];  // squares -4..4 along the line; the stone itself in the middle
            for (int j = 0; j < 4; j++) {
                code[j] = (index >> (2 * j)) & 3;
                code[5 + j] = (index >> (2 * (4 + j))) & 3;
            }
            code[4] = SEGMENT_OWN;
            int32_t sum = 0;
            for (int k = 0; k < 5; k++) {
                int n = 0, m = 0;
                int32_t s = 0, t = 0;
                bool off = false;
                for (int i = 0; i < 5; i++) {
                    int c = code[k + i];
                    if (c == SEGMENT_OFF) off = true;
                    if (c == SEGMENT_OWN) {
                        n++;
                        s += POSITION_WEIGHT[i];
                    } else if (c == SEGMENT_OTHER) {
                        m++;
                        t += POSITION_WEIGHT[i];
                    }
                }
                // A window reaching off the board can never be filled, so it adds nothing.
                if (off) continue;
                // Window k starts at step k - 4, which puts the stone at place 4 - k. Every window
                // holds it, so n - 1 is never negative.
                int32_t w = POSITION_WEIGHT[4 - k];
                // With eight empty neighbours the gain is 1 + 4 + 9 + 4 + 1 = 19. Blocking gains
                // too: a window with one opposing stone in its middle goes from -9 to 0, adding 9.
                sum += CountValue(n, s, m, t) - CountValue(n - 1, s - w, m, t);
            }
            gain[index] = sum;
        }
    }
};

const SegmentTable SEGMENTS;

inline int SegmentSquare(int x, int y, int p, int other) {
    // This test must precede the read, since steps near an edge give indices outside Board.
    if (!OnBoard(x, y)) return SEGMENT_OFF;
    int32_t v = Board[x][y];
    return v == p ? SEGMENT_OWN : v == other ? SEGMENT_OTHER : SEGMENT_NEITHER;
}

}  // namespace

int32_t ScoreStone(int x, int y, int p) {
    int other = OtherPlayer(p);
    int32_t sum = 0;
    for (const Direction& dir : DIRECTIONS) {
        // The square (x, y) itself is not read; the table assumes a stone of p there.
        int index = 0;
        for (int j = 0; j < 4; j++) {
            index |= SegmentSquare(x - (4 - j) * dir.dx, y - (4 - j) * dir.dy, p, other) << (2 * j);
            index |= SegmentSquare(x + (j + 1) * dir.dx, y + (j + 1) * dir.dy, p, other)
                     << (2 * (4 + j));
        }
        sum += SEGMENTS.gain[index];
    }
    return sum;
}

int32_t ScoreMove(int x, int y, int p) {
    if (!OnBoard(x, y) || Board[x][y] != p) return 0;
    return ScoreStone(x, y, p);
}
