#include "position/packed_lines.h"

namespace {

// WindowValue by the five squares of a window in the player coding, off-board squares as empty.
struct WindowValues {
    int32_t value[WINDOW_MASK + 1];
    bool leaves[WINDOW_MASK + 1];  // the window leaves the board
    WindowValues();
};

constexpr Holder HolderOf(int code) {
    return code == CODE_OWN ? HOLDER_OWN : code == CODE_OTHER ? HOLDER_OTHER : HOLDER_NEITHER;
}

WindowValues::WindowValues() {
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
}

// The window with square i set to the code.
constexpr uint32_t WithSquare(uint32_t window, int i, uint32_t code) {
    return (window & ~(uint32_t(SQUARE_MASK) << (SQUARE_BITS * i))) | code << (SQUARE_BITS * i);
}

}  // namespace

// What a move adds to the windows through it along one line, by segment index. Windows are
// valued once each by their five squares in the player coding, from WindowValue.
SegmentTable::SegmentTable() {
    const WindowValues windows;
    const int32_t* value = windows.value;
    const bool* leaves = windows.leaves;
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

StoneChangeTable::StoneChangeTable() {
    const WindowValues windows;
    for (int stone = 0; stone < WINDOW_LENGTH; stone++)
        for (uint32_t window = 0; window <= WINDOW_MASK; window++) {
            int lane = 0;
            for (int i = 0; i < WINDOW_LENGTH; i++) {
                if (i == stone) continue;
                // The move on square i, with the stone and without it.
                uint32_t with = WithSquare(window, i, CODE_OWN);
                uint32_t empty = WithSquare(window, i, CODE_NEITHER);
                int32_t gain = 0;
                if (!windows.leaves[with]) {
                    uint32_t bare = WithSquare(with, stone, CODE_NEITHER);
                    uint32_t bareEmpty = WithSquare(empty, stone, CODE_NEITHER);
                    gain = (windows.value[with] - windows.value[empty]) -
                           (windows.value[bare] - windows.value[bareEmpty]);
                }
                change[stone][window][lane++] = gain;
            }
        }
}

const StoneChangeTable STONE_CHANGES;
