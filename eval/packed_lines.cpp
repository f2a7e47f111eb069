#include "eval/packed_lines.h"

#include <cstring>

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
            // What the stone adds to each window through it: the window's value with the stone
            // less its value with the stone's square empty.
            int32_t sum = 0;
            for (int k = 0; k < 5; k++) {
                Holder with[WINDOW_LENGTH];
                bool off = false;
                for (int i = 0; i < WINDOW_LENGTH; i++) {
                    int c = code[k + i];
                    if (c == SEGMENT_OFF) off = true;
                    with[i] = c == SEGMENT_OWN     ? HOLDER_OWN
                              : c == SEGMENT_OTHER ? HOLDER_OTHER
                                                   : HOLDER_NEITHER;
                }
                if (off) continue;
                Holder without[WINDOW_LENGTH];
                for (int i = 0; i < WINDOW_LENGTH; i++) without[i] = with[i];
                without[4 - k] = HOLDER_NEITHER;
                sum += WindowValue(with) - WindowValue(without);
            }
            gain[index] = sum;
        }
    }
};

const SegmentTable SEGMENTS;

}  // namespace

int32_t ScoreStone(int x, int y, int p) {
    int other = OtherPlayer(p);
    int32_t sum = 0;
    for (const Direction& dir : DIRECTIONS) {
        // Squares lo..hi of the nine around (x, y) are on the board, the rest are coded off.
        int lo = -4, hi = 4;
        StepRange(x, dir.dx, MatchState.width, lo, hi);
        StepRange(y, dir.dy, MatchState.height, lo, hi);
        uint32_t index = (uint32_t(1) << (2 * (lo + 4))) - 1;
        index |= 0xFFFFu & ~((uint32_t(1) << (2 * (hi + 4))) - 1);
        int cx = x + lo * dir.dx, cy = y + lo * dir.dy;
        for (int i = lo; i <= hi; i++, cx += dir.dx, cy += dir.dy) {
            if (i == 0) continue;
            int32_t v = Board[cx][cy];
            uint32_t code = v == p ? SEGMENT_OWN : v == other ? SEGMENT_OTHER : SEGMENT_NEITHER;
            index |= code << (2 * (i < 0 ? i + 4 : i + 3));
        }
        sum += SEGMENTS.gain[index];
    }
    return sum;
}

namespace {

// Lines of an empty board of the given size: off-board squares coded, on-board ones neither.
struct EmptyLines {
    int width = -1, height = -1;
    uint64_t lines[4][PACKED_LINE_COUNT];
};

EmptyLines emptyLines;

void PrepareEmptyLines(int width, int height) {
    emptyLines.width = width;
    emptyLines.height = height;
    for (auto& lines : emptyLines.lines)
        for (uint64_t& line : lines) line = ~uint64_t(0);
    for (int d = 0; d < 4; d++)
        for (int x = 0; x < width; x++)
            for (int y = 0; y < height; y++) {
                int line, place;
                LineOf(d, x, y, height, line, place);
                emptyLines.lines[d][line] &= ~(uint64_t(SEGMENT_OFF) << (2 * (place + 4)));
            }
}

}  // namespace

void PackLines(PackedLines& packed, int p) {
    int width = MatchState.width, height = MatchState.height;
    if (emptyLines.width != width || emptyLines.height != height) PrepareEmptyLines(width, height);
    std::memcpy(packed.lines, emptyLines.lines, sizeof packed.lines);
    packed.height = height;
    int other = OtherPlayer(p);
    for (int x = 0; x < width; x++) {
        uint32_t occupied = 0;
        for (int y = 0; y < height; y++) {
            int32_t v = Board[x][y];
            if (v == CELL_EMPTY) continue;
            occupied |= 1u << y;
            uint64_t code = v == p ? SEGMENT_OWN : v == other ? SEGMENT_OTHER : SEGMENT_NEITHER;
            if (code == SEGMENT_NEITHER) continue;
            for (int d = 0; d < 4; d++) {
                int line, place;
                LineOf(d, x, y, height, line, place);
                packed.lines[d][line] |= code << (2 * (place + 4));
            }
        }
        packed.occupied[x] = occupied;
    }
}

int32_t ScorePacked(const PackedLines& packed, int x, int y) {
    int32_t sum = 0;
    for (int d = 0; d < 4; d++) {
        int line, place;
        LineOf(d, x, y, packed.height, line, place);
        uint64_t bits = packed.lines[d][line];
        uint32_t index = uint32_t((bits >> (2 * place)) & 0xFF) |
                         uint32_t((bits >> (2 * place + 10)) & 0xFF) << 8;
        sum += SEGMENTS.gain[index];
    }
    return sum;
}

int32_t ScoreMove(int x, int y, int p) {
    if (!OnBoard(x, y) || Board[x][y] != p) return 0;
    return ScoreStone(x, y, p);
}
