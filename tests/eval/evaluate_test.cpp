// The incremental evaluation against its worked values and against a recount from scratch.
#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <string>

#include "core/score.h"
#include "position/window.h"
#include "support/board_text.h"
#include "support/recount.h"

namespace {

struct PositionCase {
    const char* name;
    const char* rows;  // four rows of a 15 x 15 board from (3,5), x the engine
    int32_t forEngine;
};

// clang-format off
TEST(EvaluatePosition, WorkedValues) {
    const PositionCase cases[] = {
        {"empty board",
         ". . . . . . . . . ."
         ". . . . . . . . . ."
         ". . . . . . . . . ."
         ". . . . . . . . . .", 0},
        {"one stone",
         ". . . . . . . . . ."
         ". . . . . . . . . ."
         ". . . . x . . . . ."
         ". . . . . . . . . .", 76},
        {"two stones",
         ". . . . . . . . . ."
         ". . . . . . . . . ."
         ". . . . x x . . . ."
         ". . . . . . . . . .", 260},
        {"a stone of each player side by side",
         ". . . . . . . . . ."
         ". . . . . . . . . ."
         ". . . . x . . . . ."
         ". . . . o . . . . .", 0},
        {"four in a row",
         "x x x x . . . . . ."
         ". . . . . . . . . ."
         ". . . . . . . . . ."
         ". . . . . . . . . .", 1095},
        {"four closed on one side",
         "x x x x o . . . . ."
         ". . . . . . . . . ."
         ". . . . . . . . . ."
         ". . . . . . . . . .", 602},
        {"the engine has five",
         ". . o . . . . . . ."
         "x x x x x o . . . ."
         ". . o . . . . . . ."
         ". . . . . . . o . .", SCORE_WIN},
        {"the opponent has five",
         "o o o o o . . . . ."
         ". . . . x . . . . ."
         ". . . . . . . . . ."
         ". . . . . . . . . .", -SCORE_WIN},
        {"two fives offset each other",
         "x x x x x . . . . ."
         "o o o o o . . . . ."
         ". . . . . . . . . ."
         ". . . . . . . . . .", 0},
    };
    // Each case is reached incrementally from the previous one; the results must not show it.
    Position pos(15, 15);
    for (const PositionCase& c : cases) {
        DrawRows(pos, {3, 5}, c.rows, 10);
        EXPECT_EQ(EvaluatePosition(pos, Player::ENGINE), c.forEngine) << c.name;
        EXPECT_EQ(EvaluatePosition(pos, Player::OPPONENT), -c.forEngine) << c.name;
    }
}
// clang-format on

struct Step {
    int x, y;
    Cell cell;
    int32_t forEngine;
};

constexpr int32_t RECOUNTED = INT32_MIN;  // a step on the way, checked against the recount

TEST(EvaluatePosition, FollowsPlacementsAndRemovals) {
    const Step steps[] = {
        {7, 7, CELL_OWN, 76},        {8, 7, CELL_OWN, 260},       {8, 7, CELL_EMPTY, 76},
        {7, 7, CELL_EMPTY, 0},       {3, 5, CELL_OWN, RECOUNTED}, {4, 5, CELL_OWN, RECOUNTED},
        {5, 5, CELL_OWN, RECOUNTED}, {6, 5, CELL_OWN, 1095},      {7, 5, CELL_OPP, 602},
        {7, 5, CELL_EMPTY, 1095},    {7, 5, CELL_OWN, SCORE_WIN}, {7, 5, CELL_WIN, 1095},
    };
    Position pos(15, 15);
    for (const Step& step : steps) {
        pos.Set({step.x, step.y}, step.cell);
        int32_t expected =
            step.forEngine == RECOUNTED ? Recount(pos, Player::ENGINE) : step.forEngine;
        EXPECT_EQ(EvaluatePosition(pos, Player::ENGINE), expected)
            << "after (" << step.x << "," << step.y << ") := " << step.cell;
    }
}

// Many changes between two calls, both players and CELL_WIN, boards of several sizes.
TEST(EvaluatePosition, NeverDriftsFromARecount) {
    std::mt19937 random(7151);
    const int sizes[][2] = {{15, 15}, {5, 5},  {20, 20}, {7, 12},  {20, 6},
                            {20, 20}, {9, 20}, {15, 15}, {22, 22}, {21, 10}};
    Position pos;
    for (const auto& size : sizes) {
        pos.Resize(size[0], size[1]);
        for (int call = 0; call < 1500; call++) {
            int changes = call % 50 == 0 ? 40 : 1 + random() % 4;
            for (int i = 0; i < changes; i++) {
                int x = random() % size[0], y = random() % size[1];
                int r = random() % 10;
                pos.Set({x, y}, r < 6    ? CELL_EMPTY
                                : r < 8  ? Cell(1 + r % 2)
                                : r == 8 ? CELL_OWN
                                         : CELL_WIN);
            }
            if (call % 300 == 150) {
                // A five now and then, taken away again later by the random removals.
                Cell stone = Cell(1 + random() % 2);
                int x = random() % (size[0] - 4), y = random() % size[1];
                for (int i = 0; i < 5; i++) pos.Set({x + i, y}, stone);
            }
            Player p = PLAYERS[random() % 2];
            ASSERT_EQ(EvaluatePosition(pos, p), Recount(pos, p))
                << size[0] << "x" << size[1] << ", call " << call << " for "
                << testing::PrintToString(p) << "\n"
                << BoardToText(pos);
        }
    }
}

struct CaroFiveCase {
    const char* strip;  // along a line; a leading '|' sets it against the board's edge
    Rule rule;
    bool wins;  // x's five decides the evaluation
};

// Under caro a five closed at both ends by the other player, and under caro with exactly five a
// five in a longer line, win nothing: the evaluation must not read them as won, for either
// player, in any direction, and a leaf evaluated with its stone must read the same.
TEST(EvaluatePosition, CaroFivesThatWinNothingDecideNothing) {
    const Rule FREE = Rule::FREESTYLE, EXACT = Rule::EXACT_FIVE, CARO = Rule::CARO,
               CARO_EXACT = Rule::CARO_EXACT;
    const CaroFiveCase cases[] = {
        {"o x x x x x o", CARO, false},         {"o x x x x x o", CARO_EXACT, false},
        {"o x x x x x o", FREE, true},          {"o x x x x x o", EXACT, true},
        {"o x x x x x .", CARO, true},          {"o x x x x x .", CARO_EXACT, true},
        {"|x x x x x o", CARO, true},           {"|x x x x x o", CARO_EXACT, true},
        {"w x x x x x o", CARO, true},          {"w x x x x x o", CARO_EXACT, true},
        {"o x x x x x x o", CARO, true},        {"o x x x x x x o", CARO_EXACT, false},
        {". x x x x x x .", CARO, true},        {". x x x x x x .", CARO_EXACT, false},
        {"o x x x x x o x", CARO_EXACT, false}, {". o x x x x x o .", CARO, false},
    };
    Position pos;
    for (const CaroFiveCase& c : cases)
        for (const LineStep& d : LINE_STEPS)
            for (Player owner : PLAYERS) {
                bool edge = c.strip[0] == '|';
                Square from = {d.dx > 0   ? (edge ? 0 : 3)
                               : d.dx < 0 ? (edge ? 14 : 11)
                                          : 7,
                               d.dy < 0 ? (edge ? 14 : 11) : 7};
                pos.Resize(15, 15);
                DrawStrip(pos, from, d, c.strip + (edge ? 1 : 0));
                if (owner == Player::OPPONENT) SwapPlayers(pos);
                pos.SetRule(c.rule);
                std::string label = std::string(c.strip) + ", rule " + std::to_string(int(c.rule)) +
                                    ", direction (" + std::to_string(d.dx) + "," +
                                    std::to_string(d.dy) + "), " + testing::PrintToString(owner);
                int32_t placed = EvaluatePosition(pos, owner);
                if (c.wins)
                    EXPECT_EQ(placed, SCORE_WIN) << label;
                else
                    EXPECT_LT(std::abs(placed), SCORE_DECISIVE) << label;
                // The five's second stone as a leaf's stone, not yet placed.
                Square second = Along(from, d, edge ? 1 : 2);
                ASSERT_EQ(pos.At(second), StoneOf(owner)) << label;
                pos.Set(second, CELL_EMPTY);
                EXPECT_EQ(EvaluateWithStone(pos, owner, second, owner), placed) << label;
            }
}

// A five along the edge of a 20 x 20 game must not haunt a smaller board that follows.
TEST(EvaluatePosition, StartsAfreshOnASmallerBoard) {
    const int sizes[][2] = {{15, 15}, {20, 15}, {15, 20}, {19, 19}};
    Position pos;
    for (const auto& size : sizes) {
        pos.Resize(20, 20);
        for (int x = 15; x < 20; x++) pos.Set({x, 19}, CELL_OWN);
        ASSERT_EQ(EvaluatePosition(pos, Player::ENGINE), SCORE_WIN);

        pos.Resize(size[0], size[1]);
        pos.Set({7, 7}, CELL_OWN);
        EXPECT_EQ(EvaluatePosition(pos, Player::ENGINE), 76) << size[0] << "x" << size[1];
        pos.Set({8, 7}, CELL_OWN);
        EXPECT_EQ(EvaluatePosition(pos, Player::OPPONENT), -260) << size[0] << "x" << size[1];
    }
}

}  // namespace
