// The incremental evaluation against its worked values and against a recount from scratch.
#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <string>

#include "core/match.h"
#include "core/score.h"
#include "core/stats.h"
#include "position/window.h"
#include "support/board_text.h"
#include "support/positions.h"
#include "support/recount.h"

namespace {

struct PositionCase {
    const char* name;
    const char* board;  // 15 x 15
    int32_t forPlayer1;
    int32_t forPlayer2;
};

// clang-format off
const char* const SIDE_BY_SIDE =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . x . . . . . . ."
    ". . . . . . . o . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const FOUR =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . x x x x . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const FOUR_CLOSED =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . x x x x o . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const FIVE_OWN =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . o . . . . . . . . ."
    ". . . x x x x x o . . . . . ."
    ". . . . . o . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . o . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const FIVE_OPP =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . o o o o o . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . x . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const TWO_FIVES =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . x x x x x . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . o o o o o . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

TEST(EvaluatePosition, WorkedValues) {
    const PositionCase cases[] = {
        {"empty board", EMPTY_15, 0, 0},
        {"one stone", CENTRE_STONE, 76, -76},
        {"two stones", CENTRE_PAIR, 260, -260},
        {"a stone of each player side by side", SIDE_BY_SIDE, 0, 0},
        {"four in a row", FOUR, 1095, -1095},
        {"four closed on one side", FOUR_CLOSED, 602, -602},
        {"player 1 has five", FIVE_OWN, SCORE_WIN, -SCORE_WIN},
        {"player 2 has five", FIVE_OPP, -SCORE_WIN, SCORE_WIN},
        {"two fives offset each other", TWO_FIVES, 0, 0},
    };
    // Each case is reached incrementally from the previous one; the results must not show it.
    for (const PositionCase& c : cases) {
        SetBoardFromText(15, 15, c.board);
        EXPECT_EQ(EvaluatePosition(1), c.forPlayer1) << c.name;
        EXPECT_EQ(EvaluatePosition(2), c.forPlayer2) << c.name;
    }
}

struct Step {
    int x, y, cell;
    int32_t forPlayer1;
};

constexpr int32_t RECOUNTED = INT32_MIN;  // a step on the way, checked against the recount

TEST(EvaluatePosition, FollowsPlacementsAndRemovals) {
    const Step steps[] = {
        {7, 7, CELL_OWN, 76},        {8, 7, CELL_OWN, 260},       {8, 7, CELL_EMPTY, 76},
        {7, 7, CELL_EMPTY, 0},       {3, 5, CELL_OWN, RECOUNTED}, {4, 5, CELL_OWN, RECOUNTED},
        {5, 5, CELL_OWN, RECOUNTED}, {6, 5, CELL_OWN, 1095},      {7, 5, CELL_OPP, 602},
        {7, 5, CELL_EMPTY, 1095},    {7, 5, CELL_OWN, SCORE_WIN}, {7, 5, CELL_WIN, 1095},
    };
    SetBoardFromText(15, 15, EMPTY_15);
    EvaluatePosition(1);
    for (const Step& step : steps) {
        Board[step.x][step.y] = step.cell;
        int32_t expected = step.forPlayer1 == RECOUNTED ? Recount(1) : step.forPlayer1;
        uint64_t calls = SearchStats.evalCalls;
        EXPECT_EQ(EvaluatePosition(1), expected)
            << "after (" << step.x << "," << step.y << ") := " << step.cell;
        EXPECT_EQ(SearchStats.evalCalls, calls + 1);
    }
}

// Many changes between two calls, both players and CELL_WIN, boards of several sizes; a size
// change keeps the stones, as a second START does, so some of them end up outside the board.
TEST(EvaluatePosition, NeverDriftsFromARecount) {
    std::mt19937 random(7151);
    const int sizes[][2] = {{15, 15}, {5, 5},   {20, 20}, {7, 12},
                            {20, 6},  {20, 20}, {9, 20},  {15, 15}};
    ClearBoard();
    for (const auto& size : sizes) {
        MatchState.width = size[0];
        MatchState.height = size[1];
        for (int call = 0; call < 1500; call++) {
            int changes = call % 50 == 0 ? 40 : 1 + random() % 4;
            for (int i = 0; i < changes; i++) {
                int x = random() % size[0], y = random() % size[1];
                int r = random() % 10;
                Board[x][y] = r < 6 ? CELL_EMPTY : r < 8 ? 1 + r % 2 : r == 8 ? CELL_OWN : CELL_WIN;
            }
            if (call % 300 == 150) {
                // A five now and then, taken away again later by the random removals.
                int p = 1 + random() % 2;
                int x = random() % (size[0] - 4), y = random() % size[1];
                for (int i = 0; i < 5; i++) Board[x + i][y] = p;
            }
            int p = 1 + random() % 2;
            ASSERT_EQ(EvaluatePosition(p), Recount(p))
                << size[0] << "x" << size[1] << ", call " << call << " for player " << p << "\n"
                << BoardToText();
        }
    }
}

struct CaroFiveCase {
    const char* strip;  // along a line; a leading '|' sets it against the board's edge
    int rule;
    bool wins;  // x's five decides the evaluation
};

// Under caro a five closed at both ends by the other player, and under caro with exactly five a
// five in a longer line, win nothing: the evaluation must not read them as won, for either
// player, in any direction, and a leaf evaluated with its stone must read the same.
TEST(EvaluatePosition, CaroFivesThatWinNothingDecideNothing) {
    const CaroFiveCase cases[] = {
        {"o x x x x x o", 8, false},   {"o x x x x x o", 9, false},
        {"o x x x x x o", 0, true},    {"o x x x x x o", 1, true},
        {"o x x x x x .", 8, true},    {"o x x x x x .", 9, true},
        {"|x x x x x o", 8, true},     {"|x x x x x o", 9, true},
        {"w x x x x x o", 8, true},    {"w x x x x x o", 9, true},
        {"o x x x x x x o", 8, true},  {"o x x x x x x o", 9, false},
        {". x x x x x x .", 8, true},  {". x x x x x x .", 9, false},
        {"o x x x x x o x", 9, false}, {". o x x x x x o .", 8, false},
    };
    for (const CaroFiveCase& c : cases)
        for (const LineStep& d : LINE_STEPS)
            for (int owner : {CELL_OWN, CELL_OPP}) {
                bool edge = c.strip[0] == '|';
                Square from = {d.dx > 0   ? (edge ? 0 : 3)
                               : d.dx < 0 ? (edge ? 14 : 11)
                                          : 7,
                               d.dy < 0 ? (edge ? 14 : 11) : 7};
                SetBoardFromText(15, 15, EMPTY_15);
                DrawStrip(from, d, c.strip + (edge ? 1 : 0));
                if (owner == CELL_OPP) SwapPlayers();
                MatchState.rule = c.rule;
                std::string label = std::string(c.strip) + ", rule " + std::to_string(c.rule) +
                                    ", direction (" + std::to_string(d.dx) + "," +
                                    std::to_string(d.dy) + "), player " + std::to_string(owner);
                int32_t placed = EvaluatePosition(owner);
                if (c.wins)
                    EXPECT_EQ(placed, SCORE_WIN) << label;
                else
                    EXPECT_LT(std::abs(placed), SCORE_DECISIVE) << label;
                // The five's second stone as a leaf's stone, not yet placed.
                Square second = Along(from, d, edge ? 1 : 2);
                ASSERT_EQ(Board[second.x][second.y], owner) << label;
                Board[second.x][second.y] = CELL_EMPTY;
                EXPECT_EQ(EvaluateWithStone(owner, second, owner), placed) << label;
            }
    MatchState.rule = 0;
}

struct SizeChange {
    int width, height;
    bool keepStones;
};

// A five along the edge of a 20 x 20 game must not haunt a smaller board that follows.
TEST(EvaluatePosition, StartsAfreshOnASmallerBoard) {
    const SizeChange changes[] = {
        {15, 15, true}, {15, 15, false}, {20, 15, true}, {15, 20, true}, {19, 19, false},
    };
    for (const SizeChange& change : changes) {
        ClearBoard();
        MatchState.width = MatchState.height = 20;
        for (int x = 15; x < 20; x++) Board[x][19] = CELL_OWN;
        ASSERT_EQ(EvaluatePosition(1), SCORE_WIN);

        if (!change.keepStones) ClearBoard();
        MatchState.width = change.width;
        MatchState.height = change.height;
        Board[7][7] = CELL_OWN;
        EXPECT_EQ(EvaluatePosition(1), 76) << change.width << "x" << change.height;
        Board[8][7] = CELL_OWN;
        EXPECT_EQ(EvaluatePosition(2), -260) << change.width << "x" << change.height;
    }
}

}  // namespace
