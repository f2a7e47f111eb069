#include "position/packed_lines.h"

#include <cstring>

namespace {

constexpr uint32_t NINE_MASK = uint32_t(SquaresMask(SQUARES_AROUND));

constexpr Holder HolderOf(int code) {
    return code == CODE_OWN ? HOLDER_OWN : code == CODE_OTHER ? HOLDER_OTHER : HOLDER_NEITHER;
}

}  // namespace

// What a move adds to the windows through it along one line, by segment index. Windows are
// valued once each by their five squares in the player coding, from WindowValue.
SegmentTable::SegmentTable() {
    static int32_t value[WINDOW_MASK + 1];
    static bool leaves[WINDOW_MASK + 1];  // the window leaves the board
    for (uint32_t window = 0; window <= WINDOW_MASK; window++) {
        Holder squares[WINDOW_LENGTH];
        leaves[window] = false;
        for (int i = 0; i < WINDOW_LENGTH; i++) {
            int code = (window >> (SQUARE_BITS * i)) & SQUARE_MASK;
            leaves[window] |= code == CODE_OFF;
            squares[i] = HolderOf(code);
        }
        value[window] = WindowValue(squares);
    }
    for (uint32_t index = 0; index < (1u << SEGMENT_INDEX_BITS); index++) {
        if (index & SEGMENT_MIDDLE) continue;
        // Squares -4..4 along the line, the move in the middle. Window k holds squares
        // k - 4 .. k; the move adds its value with the move less its value with the move's
        // square empty. Windows leaving the board do not count.
        uint32_t nine = index | CODE_OWN << (SQUARE_BITS * WINDOW_REACH);
        int32_t sum = 0;
        for (int k = 0; k < WINDOW_LENGTH; k++) {
            uint32_t with = (nine >> (SQUARE_BITS * k)) & WINDOW_MASK;
            if (leaves[with]) continue;
            uint32_t without =
                with & ~(uint32_t(SQUARE_MASK) << (SQUARE_BITS * (WINDOW_REACH - k)));
            sum += value[with] - value[without];
        }
        gain[index] = sum;
    }
}

const SegmentTable SEGMENTS;

int32_t ScoreStone(Square s, int p) noexcept {
    int other = OtherPlayer(p);
    int32_t sum = 0;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        LineStep step = ScoreStep(d);
        // Squares lo..hi of the nine around s are on the board, square i in slot i + 4. The
        // others are coded off: those before lo fill the lowest lo + 4 slots, those after hi the
        // slots from hi + 5 on.
        int lo = -WINDOW_REACH, hi = WINDOW_REACH;
        StepRange(s.x, step.dx, MatchState.width, lo, hi);
        StepRange(s.y, step.dy, MatchState.height, lo, hi);
        uint32_t index = uint32_t(SquaresMask(lo + WINDOW_REACH));
        index |= NINE_MASK & ~uint32_t(SquaresMask(hi + WINDOW_REACH + 1));
        int cx = s.x + lo * step.dx, cy = s.y + lo * step.dy;
        for (int i = lo; i <= hi; i++, cx += step.dx, cy += step.dy) {
            if (i == 0) continue;
            index |= PlayerCodeOf(Board[cx][cy], p, other) << (SQUARE_BITS * (i + WINDOW_REACH));
        }
        sum += SEGMENTS.gain[index];
    }
    return sum;
}

namespace {

// Lines of an empty board of the given size: squares on the board neither, all others off.
struct EmptyLines {
    int width = -1, height = -1;
    uint64_t lines[DIRECTION_COUNT][PACKED_LINE_COUNT];
};

EmptyLines emptyLines;

void PrepareEmptyLines(int width, int height) {
    emptyLines.width = width;
    emptyLines.height = height;
    for (auto& lines : emptyLines.lines)
        for (uint64_t& line : lines) line = ~uint64_t(0);
    for (int d = 0; d < DIRECTION_COUNT; d++)
        for (int x = 0; x < width; x++)
            for (int y = 0; y < height; y++) {
                Square s = {x, y};
                emptyLines.lines[d][LineOf(d, s, height)] &=
                    ~(uint64_t(CODE_OFF) << PlaceShift(ScorePlace(d, s)));
            }
}

}  // namespace

void PackLines(PackedLines& packed, int p) noexcept {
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
            uint64_t code = PlayerCodeOf(v, p, other);
            if (code == CODE_NEITHER) continue;
            for (int d = 0; d < DIRECTION_COUNT; d++)
                packed.lines[d][LineOf(d, {x, y}, height)] |= code
                                                              << PlaceShift(ScorePlace(d, {x, y}));
        }
        packed.occupied[x] = occupied;
    }
}

int32_t ScorePacked(const PackedLines& packed, Square s) noexcept {
    int32_t sum = 0;
    for (int d = 0; d < DIRECTION_COUNT; d++)
        sum += SEGMENTS
                   .gain[SegmentAt(packed.lines[d][LineOf(d, s, packed.height)], ScorePlace(d, s))];
    return sum;
}

int32_t ScoreMove(Square s, int p) noexcept {
    if (!OnBoard(s) || Board[s.x][s.y] != p) return 0;
    return ScoreStone(s, p);
}
