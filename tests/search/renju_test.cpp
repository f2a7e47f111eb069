// Renju in the search: black is told from the stones on the board, and a block it may not play is
// no block.
#include <gtest/gtest.h>

#include "core/score.h"
#include "harness/referee.h"
#include "position/forbidden.h"
#include "search/alphabeta.h"
#include "search/root.h"
#include "search/threat_answers.h"
#include "search_fixture.h"
#include "support/board_text.h"

namespace {

// White threatens five on (7,10), where black would make two open threes: on x = 7 and on the
// diagonal through (8,11). Ten stones, so black (x) is to move.
// clang-format off
const Drawing BLOCK_FORBIDDEN = {
    15, 15, {0, 0}, 10,
    "o . . . . . . . . ."
    ". . . . . . . . . ."
    ". . . . . . . . . ."
    ". . . . . . . . . ."
    ". . . . . . . . . ."
    ". . . . . . . . . ."
    ". . . . . . . . . ."
    ". . . . . . . . . ."
    ". . . . . . . x . ."
    ". . . . . . . x . ."
    ". . x o o o o . . ."
    ". . . . . . . . x ."
    ". . . . . . . . . x"};
// clang-format on

class RenjuSearch : public SearchTest {};

TEST_F(RenjuSearch, ABlockBlackMayNotPlayLosesTheGame) {
    SetBoard(pos, BLOCK_FORBIDDEN);
    ASSERT_TRUE(IsForbiddenPlain(RefereeView(pos), Player::ENGINE, {7, 10}));
    Square move = NO_SQUARE;
    EXPECT_EQ(Root(move, 6), 0) << "freestyle blocks";
    EXPECT_EQ(move.x, 7);
    EXPECT_EQ(move.y, 10);
    for (int rule : {4, 5}) {
        pos.SetRule(PlayedRule(rule));
        EXPECT_EQ(Root(move, 6), SCORE_TWO_FIVES) << "rule " << rule;
        EXPECT_EQ(pos.Black(), Player::ENGINE);
        EXPECT_EQ(Node(Player::ENGINE, 2, SCORE_NONE, -SCORE_NONE, NO_SQUARE, {6, 10}),
                  SCORE_TWO_FIVES)
            << "rule " << rule;
    }
}

// The same stones with white to move: the colour follows the count, so white may block.
TEST_F(RenjuSearch, TheColourFollowsTheStoneCount) {
    SetBoard(pos, BLOCK_FORBIDDEN);
    pos.Set({14, 14}, CELL_WIN);  // eleven stones: the engine is white
    pos.SetRule(Rule::RENJU);
    Square move = NO_SQUARE;
    EXPECT_EQ(Root(move, 6), 0);
    EXPECT_EQ(pos.Black(), Player::OPPONENT);
}

// White (x) makes a four on the diagonal with (5,5); it completes only on (7,7), where black (o)
// would make two open threes.
// clang-format off
const Drawing FOUR_ON_A_DOUBLE_THREE = {
    15, 15, {2, 2}, 11,
    "o . . . . . . . . . ."
    ". x . . . . . . . . ."
    ". . x . . . . . . . ."
    ". . . . . o . . . . ."
    ". . . . x o . . . . ."
    ". . . o o . . . . . ."
    ". . . . . . . . . . ."
    ". . . . . . . . . . ."
    ". . . . . . . . . . ."
    ". . . . . . . . . . ."
    ". . . . . . . . . . x"};
// clang-format on

// The same four; on (7,7) black would make two fours.
// clang-format off
const Drawing FOUR_ON_A_DOUBLE_FOUR = {
    15, 15, {1, 1}, 13,
    ". . . . . . . . . . . . x"
    ". o . . . . . . . . . . ."
    ". . x . . . . . . . . . ."
    ". . . x . . o . . . . . ."
    ". . . . . . o . . . . . ."
    ". . . . . x o . . . . . ."
    ". . . o o o . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . x ."
    "x . . . . . . . . . . . ."};
// clang-format on

// White's (4,6) makes a four completing only on (4,7), where black would make six in a row.
// clang-format off
const Drawing FOUR_ON_AN_OVERLINE = {
    15, 15, {1, 1}, 13,
    ". . . . . . . . . . . . x"
    ". . . o . . . . . . . . ."
    ". . . x . . . . . . . . ."
    ". . . x . . . . . . . . ."
    ". . . x . . . . . . . . ."
    ". . . . . . . . . . . . ."
    "o o o . o o . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . x ."};
// clang-format on

// White's (7,6) makes a four completing on (7,7), where black makes exactly five, which it may
// always play: black threatens it, and white must block there.
// clang-format off
const Drawing FOUR_ON_BLACKS_FIVE = {
    15, 15, {1, 1}, 13,
    ". . . . . . . . . . . . x"
    ". . . . . . o . . . . . ."
    ". . . . . . x . . . . . ."
    ". . . o . . x . . . . . ."
    ". . . . o . x . . . . . ."
    ". . . . . o . . . . . . ."
    ". x o o o o . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . . ."
    ". . . . . . . . . . . x ."
    "x . . . . . . . . . . . ."};
// clang-format on

// FOUR_ON_A_DOUBLE_THREE with a black four on x = 10 completing on (10,14): white must block it.
// clang-format off
const Drawing FOUR_AGAINST_BLACKS_FOUR = {
    15, 15, {0, 0}, 15,
    ". . . . . . . . . . . . . . x"
    ". . . . . . . . . . . . . . ."
    ". . o . . . . . . . . . . . ."
    ". . . x . . . . . . . . . x ."
    ". . . . x . . . . . . . . . ."
    ". . . . . . . o . . . . . . ."
    ". . . . . . x o . . . . . . ."
    ". . . . . o o . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . x . . . ."
    ". . . . . . . . . . o . . . ."
    ". . . . . . . . . . o . . . ."
    ". . . . . . . . . . o . x . ."
    ". . . . . . . . . . o . . . ."
    "x . . . . . . . . . . . . . ."};
// clang-format on

struct ForbiddenFourCase {
    const char* name;
    Drawing board;  // white (x) to move: an odd count of stones
    int rule;
    ThreatVerdict verdict;
    Square answer;
    Square own, opp;          // the last stones, for a node's lines through them
    Square gain = NO_SQUARE;  // where the four completes, forbidden to black
};

// A white four whose completing square black may not play cannot be blocked: white makes it as
// it would an open four, at the root and at a node, unless it must answer black first.
TEST_F(RenjuSearch, WhiteMakesAFourBlackMayNotBlock) {
    // clang-format off
    const ForbiddenFourCase cases[] = {
        {"double three", FOUR_ON_A_DOUBLE_THREE, 4, THREATS_OPEN_FOUR, {5, 5}, {4, 4}, {7, 6}, {7, 7}},
        {"double four", FOUR_ON_A_DOUBLE_FOUR, 4, THREATS_OPEN_FOUR, {5, 5}, {4, 4}, {7, 6}, {7, 7}},
        {"overline", FOUR_ON_AN_OVERLINE, 4, THREATS_OPEN_FOUR, {4, 6}, {4, 4}, {3, 7}, {4, 7}},
        {"exact five on the square", FOUR_ON_BLACKS_FIVE, 4, THREATS_BLOCK, {7, 7}, {7, 4}, {5, 7}},
        {"black's own four", FOUR_AGAINST_BLACKS_FOUR, 4, THREATS_BLOCK, {10, 14}, {4, 4}, {10, 12}},
        {"freestyle", FOUR_ON_A_DOUBLE_THREE, 0, THREATS_OPEN, NO_SQUARE, {4, 4}, {7, 6}},
    };
    // clang-format on
    for (const ForbiddenFourCase& c : cases) {
        SetBoard(pos, c.board);
        pos.SetRule(PlayedRule(c.rule));
        pos.SetBlack(BlackByCount(pos, Player::ENGINE));
        ASSERT_EQ(pos.Black(), Player::OPPONENT) << c.name;
        std::string before = BoardToText(pos);
        for (bool wholeBoard : {true, false}) {
            std::string label = std::string(c.name) + (wholeBoard ? ", whole board" : ", node");
            static MoveLists lists;
            ThreatScope scope = wholeBoard ? WholeBoardScope() : NodeScope({c.own, c.opp});
            Asking at{ctx, pos, scope};
            ThreatAnswer answer = AnswerThreats(at, Player::ENGINE, lists);
            EXPECT_EQ(answer.verdict, c.verdict) << label;
            if (c.verdict == THREATS_OPEN) continue;
            EXPECT_EQ(answer.square, c.answer) << label;
            EXPECT_EQ(answer.score, c.verdict == THREATS_OPEN_FOUR ? SCORE_OPEN_FOUR_NOW : 0)
                << label;
            EXPECT_EQ(BoardToText(pos), before) << label;
        }
        if (c.verdict != THREATS_OPEN_FOUR) continue;
        // The four's square is what the judge forbids to black once white's stone stands.
        RefereeBoard judged = RefereeView(pos);
        judged.Set(c.answer, CELL_OWN);
        EXPECT_TRUE(IsForbiddenPlain(judged, Player::OPPONENT, c.gain)) << c.name;
        // The root plays it at once; a node scores it as won without a child.
        capturedLines.clear();
        Square move = NO_SQUARE;
        EXPECT_EQ(Root(move, 6), SCORE_OPEN_FOUR_NOW) << c.name;
        EXPECT_EQ(move, c.answer) << c.name;
        EXPECT_TRUE(capturedLines.empty()) << c.name;
        ctx.stats = SearchStats{};
        EXPECT_EQ(Node(Player::ENGINE, 4, SCORE_NONE, -SCORE_NONE, c.own, c.opp),
                  SCORE_OPEN_FOUR_NOW)
            << c.name;
        EXPECT_EQ(Stats().nodeCount, 1) << c.name;
    }
}

}  // namespace
