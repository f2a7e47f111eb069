#include "plus/search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "plus/board.h"
#include "position/forbidden.h"
#include "support/board_text.h"

namespace {

// Plays a win by fours out: each attacking move must leave the defender one block at most, and
// the line must end in a five. Proves what PlusFindVcf claims.
void PlayOut(Position pos, Player attacker, int fours) {
    for (int move = 0; move <= fours; move++) {
        Square first = NO_SQUARE;
        ASSERT_TRUE(PlusFindVcf(pos, attacker, fours - move, 1000000, first)) << "move " << move;
        ASSERT_TRUE(pos.OnBoard(first) && pos.IsEmpty(first));
        ASSERT_FALSE(ForbiddenFor(pos, attacker, first));
        pos.Set(first, StoneOf(attacker));
        PlusBoard board;
        board.SetUp(pos);
        int side = PlayerIndex(attacker);
        if (board.Count(side, C_FIVE) >= 2) return;  // two fives: one block cannot stop both
        ASSERT_EQ(board.Count(side, C_FIVE), 1) << "move " << move << " is no four";
        ASSERT_EQ(board.Count(1 - side, C_FIVE), 0);
        for (int x = 0; x < pos.Width(); x++)
            for (int y = 0; y < pos.Height(); y++)
                if (board.IsEmpty(PlusIndex({x, y})) &&
                    board.Class(side, PlusIndex({x, y})) == C_FIVE) {
                    if (ForbiddenFor(pos, ~attacker, {x, y})) return;  // renju: no block
                    pos.Set({x, y}, StoneOf(~attacker));
                }
    }
    FAIL() << "no five within the fours";
}

TEST(PlusVcf, FindsAndPlaysOutWinsByFours) {
    // clang-format off
    struct Case {
        const char* name;
        const char* board;
        int fours;
    } cases[] = {
        // A four along the row, then the block leaves a four and an open-four square.
        {"four then double four",
         ". . . . . . . . . . . ."
         ". . . . . . . . . . . ."
         ". . o x x x . . . . . ."
         ". . . . . . . x . . . ."
         ". . . . . . . x . . . ."
         ". . . . . . . x . . . ."
         ". . . . . . . o . . . ."
         ". . . . . . . . . . . ."
         ". . . . . . . . . . . ."
         ". . . . . . . . . . . ."
         ". . . . . . . . . . . ."
         ". . . . . . . . . . . .", 3},
        // A four along the diagonal forces a block; a four and a four make two fives.
        {"four, then two fours",
         ". . . . . . . . . . . ."
         ". o . . . . . . . . . ."
         ". . x . . . . . . . . ."
         ". . . x . . . . . . . ."
         ". . . . x . . . . . . ."
         ". . . . . . . . . . . ."
         ". . . . . . . x . x o ."
         ". . . . . . . . x . . ."
         ". . . . . . . . x . . ."
         ". . . . . . . . x . . ."
         ". . . . . . . . o . . ."
         ". . . . . . . . . . . .", 6},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        SetBoardFromText(pos, 12, 12, c.board);
        PlayOut(pos, Player::ENGINE, c.fours);
    }
}

TEST(PlusVcf, NoWinByFoursWhereThereIsNone) {
    // clang-format off
    Position pos;
    SetBoardFromText(pos, 12, 12,
        ". . . . . . . . . . . ."
        ". . . . . . . . . . . ."
        ". . o x x x . . . . . ."
        ". . . . . . . . . . . ."
        ". . . . . . . x . . . ."
        ". . . . . . . x . . . ."
        ". . . . . . . o . . . ."
        ". . . . . . . . . . . ."
        ". . . . . . . . . . . ."
        ". . . . . . . . . . . ."
        ". . . . . . . . . . . ."
        ". . . . . . . . . . . .");
    // clang-format on
    Square first = NO_SQUARE;
    EXPECT_FALSE(PlusFindVcf(pos, Player::ENGINE, 10, 1000000, first));
    // The defender has none either: no three of its own.
    EXPECT_FALSE(PlusFindVcf(pos, Player::OPPONENT, 10, 1000000, first));
}

TEST(PlusVcf, RenjuWhiteWinsWhereBlacksBlockIsForbidden) {
    // White (x) makes a four whose only completing square is black's double three.
    // clang-format off
    Position pos;
    SetBoardFromText(pos, 15, 15,
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . o . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . x . . . . . . . . . ."
        ". . . . . x . o . . . . . . ."
        ". . . . . . x o . . . . . . ."
        ". . . . . o o . . . . . . . ."
        ". . . . . . . . o . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . .");
    // clang-format on
    pos.SetRule(Rule::RENJU);
    pos.SetBlack(Player::OPPONENT);
    ASSERT_TRUE(IsForbidden(pos, Player::OPPONENT, {7, 7}));
    Square first = NO_SQUARE;
    EXPECT_TRUE(PlusFindVcf(pos, Player::ENGINE, 1, 100000, first));
    EXPECT_EQ(first, (Square{3, 3}));
    // Under freestyle black just blocks.
    pos.SetRule(Rule::FREESTYLE);
    EXPECT_FALSE(PlusFindVcf(pos, Player::ENGINE, 1, 100000, first));
}

// Random positions of every rule the plus search plays: a legal move, never a renju foul, and
// the same move, value and node count from the same position at a fixed depth.
TEST(PlusSearch, LegalAndDeterministicAtFixedDepth) {
    std::mt19937 random(11);
    const Rule rules[] = {Rule::FREESTYLE, Rule::EXACT_FIVE, Rule::RENJU};
    const int sizes[][2] = {{15, 15}, {22, 22}, {6, 6}, {10, 16}, {22, 21}};
    for (Rule rule : rules)
        for (auto& size : sizes)
            for (int trial = 0; trial < 4; trial++) {
                Position pos(size[0], size[1]);
                pos.SetRule(rule);
                int stones = int(random() % 12);
                for (int i = 0; i < stones; i++) {
                    Square s{int(random() % size[0]), int(random() % size[1])};
                    if (pos.IsEmpty(s)) pos.Set(s, i % 2 ? CELL_OPP : CELL_OWN);
                }
                pos.SetBlack(BlackByCount(pos, Player::ENGINE));
                Square moves[2] = {NO_SQUARE, NO_SQUARE};
                Value values[2];
                int64_t nodes[2];
                for (int run = 0; run < 2; run++) {
                    PlusClearTable();
                    SearchContext ctx;
                    ctx.limits.timeoutTurn.store(GUI_UNLIMITED_TURN_MS);
                    ctx.limits.guiLevels.store(true);
                    values[run] = PlusSearchRoot(ctx, pos, Player::ENGINE, moves[run], 4);
                    nodes[run] = ctx.stats.nodeCount;
                }
                SCOPED_TRACE(testing::Message() << "rule " << int(rule) << " size " << size[0]
                                                << "x" << size[1] << " trial " << trial);
                ASSERT_TRUE(pos.OnBoard(moves[0]));
                EXPECT_TRUE(pos.IsEmpty(moves[0]));
                EXPECT_FALSE(ForbiddenFor(pos, Player::ENGINE, moves[0]));
                EXPECT_EQ(moves[0], moves[1]);
                EXPECT_EQ(values[0], values[1]);
                EXPECT_EQ(nodes[0], nodes[1]);
            }
}

TEST(PlusSearch, TakesTheFiveAndBlocksTheOther) {
    // clang-format off
    Position pos;
    SetBoardFromText(pos, 9, 9,
        ". . . . . . . . ."
        ". x x x x . . . ."
        ". . . . . . . . ."
        ". o o o o . . . ."
        ". . . . . . . . ."
        ". . . . . . . . ."
        ". . . . . . . . ."
        ". . . . . . . . ."
        ". . . . . . . . .");
    // clang-format on
    SearchContext ctx;
    Square move = NO_SQUARE;
    EXPECT_EQ(PlusSearchRoot(ctx, pos, Player::ENGINE, move, 4), WinIn(1));
    EXPECT_TRUE(move == (Square{0, 1}) || move == (Square{5, 1}));
    pos.Set({0, 1}, CELL_OPP);
    pos.Set({5, 1}, CELL_OPP);
    PlusSearchRoot(ctx, pos, Player::ENGINE, move, 4);
    EXPECT_TRUE(move == (Square{0, 3}) || move == (Square{5, 3}));
}

// Caro: a five closed at both ends by the other player wins nothing, the board's edge closes
// nothing, and a four one stone can close is no open four.
TEST(PlusSearch, CaroAnswersFivesAndFoursByWhatWins) {
    struct Case {
        const char* name;
        const char* board;
        Square freestyleMove;  // NO_SQUARE: any
        Value freestyleValue;
        Square caroMove;
        bool caroDecided;  // whether caro's value is a win or a loss
    };
    // clang-format off
    const Case cases[] = {
        // The other's four makes a five on either side, but a stone on the left one closes the
        // right one's five against the engine's stone beyond it.
        {"one stone stops both fives",
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . o o o o . x ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . .", NO_SQUARE, LossIn(2), {1, 3}, false},
        // At the edge the same five still wins: the edge is no stone.
        {"the edge closes nothing",
         "x . . . . . . . ."
         "x . . . . . . . ."
         "x . . . . . . . ."
         "x . . . . . . . ."
         ". . . . . . . . ."
         "o . . . . . . . ."
         ". . . . . . . . ."
         ". . . o . . . . ."
         ". . . . . . . . .", {0, 4}, WinIn(1), {0, 4}, true},
        // The engine's five would be closed at both ends: no five, and no block is owed for the
        // other's, whose five is closed too.
        {"closed fives",
         ". . . . . . . . ."
         ". o x x x x . o ."
         ". . . . . . . . ."
         ". x o o o o . x ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . .", {6, 1}, WinIn(1), NO_SQUARE, false},
        // x x x x with a square on either end: open in freestyle, but under caro the other's
        // stone on the left end closes the right one's five against o.
        {"a four one stone closes",
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". x x x . . o . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . ."
         ". . . . . . . . .", {4, 4}, WinIn(3), NO_SQUARE, false},
    };
    // clang-format on
    for (const Case& c : cases)
        for (Rule rule : {Rule::FREESTYLE, Rule::CARO, Rule::CARO_EXACT}) {
            Position pos;
            SetBoardFromText(pos, 9, 9, c.board);
            pos.SetRule(rule);
            SearchContext ctx;
            Square move = NO_SQUARE;
            Value v = PlusSearchRoot(ctx, pos, Player::ENGINE, move, 2);
            SCOPED_TRACE(std::string(c.name) + " rule " + std::to_string(int(rule)));
            ASSERT_TRUE(pos.OnBoard(move) && pos.IsEmpty(move));
            if (rule == Rule::FREESTYLE) {
                EXPECT_EQ(v, c.freestyleValue);
                if (c.freestyleMove != NO_SQUARE) {
                    EXPECT_EQ(move, c.freestyleMove);
                }
            } else {
                EXPECT_EQ(v > SCORE_DECISIVE || v < -SCORE_DECISIVE, c.caroDecided) << v;
                if (c.caroMove != NO_SQUARE) {
                    EXPECT_EQ(move, c.caroMove);
                }
            }
        }
}

// Caro: fours whose fives would be closed at both ends are no fours, so their crossing is no win.
TEST(PlusVcf, CaroClosedFoursWinNothing) {
    // clang-format off
    const char* board =
        ". . . . o . . . ."
        ". . . . x . . . ."
        ". . . . x . . . ."
        ". . . . x . . . ."
        "o x x x . . o . ."
        ". . . . . . . . ."
        ". . . . o . . . ."
        ". . . . . . . . ."
        ". . . . . . . . .";
    // clang-format on
    for (Rule rule : {Rule::FREESTYLE, Rule::CARO, Rule::CARO_EXACT}) {
        Position pos;
        SetBoardFromText(pos, 9, 9, board);
        pos.SetRule(rule);
        Square first = NO_SQUARE;
        bool won = PlusFindVcf(pos, Player::ENGINE, 4, 100000, first);
        EXPECT_EQ(won, rule == Rule::FREESTYLE) << "rule " << int(rule);
        if (won) {
            EXPECT_EQ(first, (Square{4, 4}));
        }
    }
}

// Caro: x at 7,2 makes fives on 7,1 and 7,6, but o on 7,1 closes the one on 7,6 against o on 7,7:
// no win by fours, though there is one in freestyle (a position of the plus brain's own games).
TEST(PlusVcf, CaroFarBlockRefutes) {
    // clang-format off
    const char* board =
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . x . . . . . . ."
        ". . . . o x . x . . . . . . ."
        ". . . . . . o x . . . . . . ."
        ". . . . o . . . . . . . . . ."
        ". . . . . . . o . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . o . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . .";
    // clang-format on
    for (Rule rule : {Rule::FREESTYLE, Rule::CARO}) {
        Position pos;
        SetBoardFromText(pos, 15, 15, board);
        pos.SetRule(rule);
        Square first = NO_SQUARE;
        bool won = PlusFindVcf(pos, Player::ENGINE, 4, 200000, first);
        EXPECT_EQ(won, rule == Rule::FREESTYLE) << "rule " << int(rule);
        if (won) {
            EXPECT_EQ(first, (Square{7, 2}));
        }
    }
}

}  // namespace
