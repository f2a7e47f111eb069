// Caro in the search: a five that wins nothing decides nothing, and a four whose two five-squares
// one stone can both leave closed is no lost position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/score.h"
#include "position/geometry.h"
#include "search/alphabeta.h"
#include "search/root.h"
#include "search/threat_answers.h"
#include "search_fixture.h"
#include "support/board_text.h"

namespace {

class CaroSearch : public SearchTest {};

// A dead five of x along the edge (o closes both ends), o's stones beneath it, and as many
// stones each: the side to move has no forced win.
// clang-format off
const Drawing DEAD_FIVE = {
    15, 15, {1, 0}, 8,
    "o x x x x x o ."
    ". o . o . o . ."
    ". . . . . . . ."
    ". . . . . . . ."
    ". . . . . . . ."
    ". . . . . . . ."
    ". . . . . . . ."
    ". . . . . . x ."
    ". . . . . . . o"};
// clang-format on

// An open line of six of x along the edge, and o's stones far apart.
// clang-format off
const Drawing OPEN_SIX = {
    15, 15, {0, 0}, 15,
    ". . x x x x x x . . . . . . ."
    ". . o . . o . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . o"
    ". . . . . . . . o . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    "o . . . . . . . . . . . . . o"};
// clang-format on

// A five that wins nothing stands on the board, for the engine or for the opponent: the search
// runs as on any board, with no decided score and no iteration left without moves.
TEST_F(CaroSearch, FivesThatWinNothingLeaveTheSearchOpen) {
    struct {
        Drawing board;
        int rule;
    } const cases[] = {{DEAD_FIVE, 8}, {DEAD_FIVE, 9}, {OPEN_SIX, 9}};
    for (const auto& c : cases)
        for (bool swapped : {false, true}) {
            SetBoard(pos, c.board);
            if (swapped) SwapPlayers(pos);
            pos.SetRule(PlayedRule(c.rule));
            std::string label = std::string("rule ") + std::to_string(c.rule) +
                                (swapped ? ", the opponent's" : ", the engine's") + "\n" +
                                BoardToText(pos);
            capturedLines.clear();
            Square move = NO_SQUARE;
            int32_t score = Root(move, 8);
            EXPECT_LT(std::abs(score), SCORE_DECISIVE) << label;
            for (const std::string& line : capturedLines)
                EXPECT_NE(line, "DEBUG No moves") << label;
            ASSERT_TRUE(pos.OnBoard(move)) << label;
            EXPECT_TRUE(pos.IsEmpty(move)) << label;
        }
}

struct FourCase {
    const char* strip;  // x to move against o's four
    int rule;
    ThreatVerdict verdict;
    int at = -1;  // the block's place along the strip
};

// o's four completes on two squares with no common block. Under caro x saves the game where its
// stone closes the far end of one five while its other stone already closes the near end; only a
// four open at both ends loses. Every direction, both orientations, the whole board and a node's
// lines through the last stones.
TEST_F(CaroSearch, AFarBlockSavesAFourWithTwoFiveSquares) {
    const FourCase cases[] = {
        {"x . o o o o . .", 8, THREATS_BLOCK, 6},  {". . o o o o . x", 8, THREATS_BLOCK, 1},
        {"x . o o o o . .", 9, THREATS_BLOCK, 6},  {". . o o o o . x", 9, THREATS_BLOCK, 1},
        {". . o o o o . .", 8, THREATS_TWO_FIVES}, {". . o o o o . .", 9, THREATS_TWO_FIVES},
        {"x . o o o o . .", 0, THREATS_TWO_FIVES},
    };
    for (const FourCase& c : cases)
        for (const LineStep& d : LINE_STEPS)
            for (bool wholeBoard : {true, false}) {
                Square from = {d.dx > 0 ? 3 : d.dx < 0 ? 11 : 7, d.dy < 0 ? 11 : 7};
                pos.Resize(15, 15);
                DrawStrip(pos, from, d, c.strip);
                pos.Set({14, 14}, CELL_OWN);  // x's last stone, far away
                pos.SetRule(PlayedRule(c.rule));
                std::string label = std::string(c.strip) + ", rule " + std::to_string(c.rule) +
                                    ", direction (" + std::to_string(d.dx) + "," +
                                    std::to_string(d.dy) + (wholeBoard ? "), whole board" : ")");
                std::string before = BoardToText(pos);
                static MoveLists lists;
                Square opp = Along(from, d, 3);  // one of the four
                ThreatScope scope = wholeBoard ? WholeBoardScope() : NodeScope({{14, 14}, opp});
                Asking at{ctx, pos, scope};
                ThreatAnswer answer = AnswerThreats(at, Player::ENGINE, lists);
                EXPECT_EQ(answer.verdict, c.verdict) << label;
                if (c.verdict == THREATS_BLOCK) {
                    EXPECT_EQ(answer.square, Along(from, d, c.at)) << label;
                    EXPECT_EQ(answer.score, 0) << label;
                } else {
                    EXPECT_EQ(answer.score, SCORE_TWO_FIVES) << label;
                }
                EXPECT_EQ(BoardToText(pos), before) << label;
            }
}

// The attacker's side of the same fours: the move that makes the four is no won game where the
// far block saves it, and still one where nothing does.
TEST_F(CaroSearch, AFourWithASavingBlockIsNoWin) {
    struct {
        const char* strip;  // o has just made the four with its stone on place 2
        bool lost;          // whether x's node is scored lost at once
    } const cases[] = {{"x . o o o o . .", false}, {". . o o o o . .", true}};
    for (const auto& c : cases) {
        pos.Resize(15, 15);
        DrawStrip(pos, {3, 7}, LINE_STEPS[DIR_ROW], c.strip);
        pos.Set({14, 14}, CELL_OWN);
        pos.SetRule(Rule::CARO);
        int32_t score = Node(Player::ENGINE, 2, SCORE_NONE, -SCORE_NONE, {14, 14}, {5, 7});
        if (c.lost)
            EXPECT_EQ(score, SCORE_TWO_FIVES) << c.strip;
        else
            EXPECT_GT(score, -SCORE_DECISIVE) << c.strip;
    }
}

}  // namespace
