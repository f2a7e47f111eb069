// The position's move scores against the window difference they stand for: worked values on
// drawn boards, and every square of random boards.
#include <gtest/gtest.h>

#include <random>

#include "position/position.h"
#include "support/board_text.h"
#include "support/recount.h"

namespace {

struct ScoreCase {
    const char* name;
    const char* rows;  // three rows drawn on a 15 x 15 board from (6,6)
    Square square;
    Player player;
    int32_t expected;
};

// What stands on the square itself does not enter its score: the empty (7,8) beside a stone and
// the second stone of a pair both give 184, and the player's own stone, the other's or a
// winning-line stone alone in the centre all give 76.
TEST(MoveScores, WorkedValues) {
    const Player X = Player::ENGINE, O = Player::OPPONENT;
    // clang-format off
    const ScoreCase cases[] = {
        {"alone in the centre",            ". . .  . x .  . . .", {7, 7}, X, 76},
        {"alone in the centre, player 2",  ". . .  . o .  . . .", {7, 7}, O, 76},
        {"second of a pair",               ". . .  . x x  . . .", {8, 7}, X, 184},
        {"first of a pair",                ". . .  . x x  . . .", {7, 7}, X, 184},
        {"beside an opponent stone",       ". . .  . o .  . x .", {7, 8}, X, 76},
        {"the opponent stone beside it",   ". . .  . o .  . x .", {7, 7}, O, 76},
        {"an empty neighbour",             ". . .  . x .  . . .", {7, 8}, X, 184},
        {"near the other player's stone",  ". . .  . x .  . . .", {7, 8}, O, 76},
        {"the other player's stone",       ". . .  . x .  . . .", {7, 7}, O, 76},
        {"a winning-line stone's square",  ". . .  . w .  . . .", {7, 7}, X, 76},
        {"beside a winning-line stone",    ". . .  . w .  . . .", {8, 7}, X, 76},
    };
    // clang-format on
    Position pos;
    for (const ScoreCase& c : cases) {
        // The rows are three wide and start at (6,6), so the middle character lands on the centre,
        // (7,7).
        SetBoard(pos, {15, 15, {6, 6}, 3, c.rows});
        pos.ApplyScores(c.player);
        EXPECT_EQ(pos.Score(c.player, c.square), c.expected) << c.name;
        // The plain recount is held to the same written numbers, because the random test below has
        // nothing else to compare with.
        EXPECT_EQ(ScoreStone(pos, c.player, c.square), c.expected) << c.name << ", plain";
    }
    SetBoard(pos, {15, 15, {0, 0}, 1, "x"});
    // Scores are brought up to date for one player at a time, so this comes after each change of
    // the board and before reading them.
    pos.ApplyScores(Player::ENGINE);
    EXPECT_EQ(pos.Score(Player::ENGINE, {0, 0}), 3) << "alone in the corner";
}

// Every square, empty or not, of boards of every shape from sparse to crowded.
TEST(MoveScores, EqualTheWindowScoreDifferenceOnRandomBoards) {
    std::mt19937 random(20261216);
    const int sizes[][2] = {{5, 5},  {15, 15}, {20, 20}, {6, 13},
                            {20, 8}, {5, 20},  {22, 22}, {21, 7}};
    Position pos;
    for (const auto& size : sizes) {
        for (int round = 0; round < 30; round++) {
            pos.Resize(size[0], size[1]);
            // Rounds 0 to 29 fill from 10 to 68 percent of the squares on average.
            int percent = 10 + round * 2;
            for (int x = 0; x < size[0]; x++)
                for (int y = 0; y < size[1]; y++)
                    if (int(random() % 100) < percent) pos.Set({x, y}, Cell(1 + random() % 3));
            // Both players are checked on the same cells, occupied squares included, and the first
            // mismatch ends the test with the board printed.
            for (Player p : PLAYERS) {
                pos.ApplyScores(p);
                for (int x = 0; x < size[0]; x++)
                    for (int y = 0; y < size[1]; y++)
                        ASSERT_EQ(pos.Score(p, {x, y}), ScoreStone(pos, p, {x, y}))
                            << Square{x, y} << " for " << testing::PrintToString(p) << "\n"
                            << BoardToText(pos);
            }
        }
    }
}

}  // namespace
