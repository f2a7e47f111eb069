#include "position/packed_lines.h"

namespace {

constexpr Holder HolderOf(int code) {
    return code == CODE_OWN ? HOLDER_OWN : code == CODE_OTHER ? HOLDER_OTHER : HOLDER_NEITHER;
}

}  // namespace

// What a move adds to the windows through it along one line, by segment index. Windows are
// valued once each by their five squares in the player coding, from WindowValue.
SegmentTable::SegmentTable() {
    int32_t value[WINDOW_MASK + 1];
    bool leaves[WINDOW_MASK + 1];  // the window leaves the board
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
