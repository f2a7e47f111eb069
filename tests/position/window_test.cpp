// The one rule that values a window, on one-row boards read from either end.
#include "position/window.h"

#include <gtest/gtest.h>

#include "support/board_text.h"
#include "support/recount.h"

namespace {

struct WindowCase {
    const char* row;  // a 5 x 1 board: its only window
    Player player;
    int32_t expected;
};

// clang-format off
TEST(WindowValue, ScoresTheSoleOwnerOfAWindowFromEitherEnd) {
    const WindowCase cases[] = {
        {". . . . .", Player::ENGINE, 0},
        {". . x . .", Player::ENGINE, 9},
        {"x x . . .", Player::ENGINE, 20},    // 4 * (1 + 4)
        {"x . . . .", Player::OPPONENT, -1},
        {"x . o . .", Player::ENGINE, 0},     // both players: dead
        {"x . o . .", Player::OPPONENT, 0},
        {"x x x x .", Player::ENGINE, 288},   // 16 * 18, the largest four
        {"w x x x x", Player::ENGINE, 288},   // CELL_WIN counts for neither
        {"o o w . .", Player::ENGINE, -20},
        {"o o w . .", Player::OPPONENT, 20},
        {"w w w w w", Player::ENGINE, 0},
        {"x x x x x", Player::ENGINE, 19000000},
        {"x x x x x", Player::OPPONENT, -19000000},
    };
    Position pos;
    for (const WindowCase& c : cases) {
        SetBoardFromText(pos, 5, 1, c.row);
        EXPECT_EQ(PlainWindowValue(pos, {0, 0}, {1, 0}, c.player), c.expected)
            << c.row << " for " << testing::PrintToString(c.player);
        EXPECT_EQ(PlainWindowValue(pos, {4, 0}, {-1, 0}, c.player), c.expected)
            << c.row << " read backwards, for " << testing::PrintToString(c.player);
    }
}
// clang-format on

}  // namespace
