// The one rule that values a window, on one-row boards read from either end.
#include "position/window.h"

#include <gtest/gtest.h>

#include "core/match.h"
#include "support/board_text.h"

namespace {

struct WindowCase {
    const char* row;  // a 5 x 1 board: its only window
    int player;
    int32_t expected;
};

// clang-format off
TEST(WindowValue, ScoresTheSoleOwnerOfAWindowFromEitherEnd) {
    const WindowCase cases[] = {
        {". . . . .", 1, 0},
        {". . x . .", 1, 9},
        {"x x . . .", 1, 20},    // 4 * (1 + 4)
        {"x . . . .", 2, -1},
        {"x . o . .", 1, 0},     // both players: dead
        {"x . o . .", 2, 0},
        {"x x x x .", 1, 288},   // 16 * 18, the largest four
        {"w x x x x", 1, 288},   // CELL_WIN counts for neither
        {"o o w . .", 1, -20},
        {"o o w . .", 2, 20},
        {"w w w w w", 1, 0},
        {"x x x x x", 1, 19000000},
        {"x x x x x", 2, -19000000},
    };
    for (const WindowCase& c : cases) {
        SetBoardFromText(5, 1, c.row);
        EXPECT_EQ(WindowValue(Board, {0, 0}, {1, 0}, c.player), c.expected)
            << c.row << " for player " << c.player;
        EXPECT_EQ(WindowValue(Board, {4, 0}, {-1, 0}, c.player), c.expected)
            << c.row << " read backwards, for player " << c.player;
    }
}
// clang-format on

}  // namespace
