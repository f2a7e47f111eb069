// The rules as a tournament's enrollment check tries them, through the real binary: the engine
// completes a five that wins under the rule in force and does not mistake one that does not.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness/engine_process.h"

namespace {

using Square = std::pair<int, int>;

// Plays out `moves` (first mover first) as a BOARD listing with the first mover to move, and
// returns the engine's answer.
std::optional<Square> AnswerTo(int side, int rule, const std::vector<Square>& moves) {
    EngineProcess engine;
    engine.SendLine("START " + std::to_string(side));
    if (engine.ReadLine(ScaledMs(3000)) != "OK") return std::nullopt;
    engine.SendLine("INFO timeout_turn 2000");
    engine.SendLine("INFO rule " + std::to_string(rule));
    std::string listing = "BOARD\n";
    for (size_t i = 0; i < moves.size(); i++)
        listing += std::to_string(moves[i].first) + "," + std::to_string(moves[i].second) + "," +
                   (i % 2 == 0 ? "1" : "2") + "\n";
    engine.Send(listing + "DONE\n");
    std::optional<std::string> move = engine.ReadUntil(IsMoveLine, ScaledMs(10000));
    engine.SendLine("END");
    if (!move) return std::nullopt;
    Square square;
    if (std::sscanf(move->c_str(), "%d,%d", &square.first, &square.second) != 2)
        return std::nullopt;
    return square;
}

std::string Show(const std::optional<Square>& s) {
    return s ? std::to_string(s->first) + "," + std::to_string(s->second) : "no move";
}

TEST(RulesProtocol, EveryRuleCompletesItsFive) {
    const std::vector<Square> moves = {{7, 7}, {7, 8}, {8, 7},  {8, 8},
                                       {9, 7}, {9, 8}, {10, 7}, {10, 8}};
    const std::set<Square> fives = {{6, 7}, {11, 7}};
    for (int rule : {0, 1, 4, 8, 9})
        for (int side : {15, 20}) {
            std::optional<Square> answer = AnswerTo(side, rule, moves);
            EXPECT_TRUE(answer && fives.count(*answer))
                << "rule " << rule << ", " << side << "x" << side << ": " << Show(answer);
        }
}

// (10,7) would close a five between the opponent's stones, no win under caro; the opponent's
// open three on x = 5 must be stopped instead.
TEST(RulesProtocol, CaroStopsTheOpenThreeRatherThanCloseAFive) {
    const std::vector<Square> moves = {{7, 7}, {5, 7}, {6, 7}, {5, 8},
                                       {8, 7}, {5, 6}, {9, 7}, {11, 7}};
    const std::set<Square> blocks = {{5, 4}, {5, 5}, {5, 9}, {5, 10}};
    std::optional<Square> answer = AnswerTo(15, 8, moves);
    EXPECT_TRUE(answer && blocks.count(*answer)) << Show(answer);
}

// The opponent's four completes on (4,7) and on (9,7). Under caro (9,7) saves the game: a five
// on (4,7) would then be closed by the engine's stones on (3,7) and (9,7). Mirrored, (5,7) does.
TEST(RulesProtocol, CaroBlocksAFourWhereItsFarEndCloses) {
    const Square corners[] = {{0, 0}, {14, 14}, {0, 14}};
    for (int rule : {8, 9})
        for (bool mirrored : {false, true}) {
            auto at = [&](int x) { return Square(mirrored ? 14 - x : x, 7); };
            std::vector<Square> moves = {at(3)};
            for (int i = 0; i < 3; i++) {
                moves.push_back(at(5 + i));
                moves.push_back(corners[i]);
            }
            moves.push_back(at(8));
            moves.push_back({14, 0});
            moves.push_back({7, 0});
            std::optional<Square> answer = AnswerTo(15, rule, moves);
            EXPECT_EQ(answer, at(9))
                << "rule " << rule << (mirrored ? ", mirrored" : "") << ": " << Show(answer);
        }
}

// (6,8) makes two open threes for black, forbidden under renju; anything else passes.
TEST(RulesProtocol, RenjuBlackAvoidsTheForbiddenDoubleThree) {
    const std::vector<Square> moves = {{7, 7}, {7, 8}, {8, 6},  {8, 8},
                                       {7, 9}, {8, 5}, {8, 10}, {8, 11}};
    std::optional<Square> answer = AnswerTo(15, 4, moves);
    ASSERT_TRUE(answer);
    EXPECT_NE(*answer, Square(6, 8));
}

// Every empty square forbidden: black plays one, and says so.
TEST(RulesProtocol, RenjuBlackWithOnlyForbiddenSquaresSaysSo) {
    EngineProcess engine;
    engine.SendLine("RECTSTART 7,5");
    ASSERT_EQ(engine.ReadLine(ScaledMs(3000)), "OK");
    engine.SendLine("INFO rule 4");
    // x x x . x x w on the first row, winning-line stones everywhere else: (3,0) is the one
    // empty square, and black makes six there. 34 stones: black to move.
    std::string listing = "BOARD\n";
    for (int x = 0; x < 7; x++)
        for (int y = 0; y < 5; y++) {
            if (y == 0 && x == 3) continue;
            bool own = y == 0 && x < 6;
            listing += std::to_string(x) + "," + std::to_string(y) + (own ? ",1\n" : ",3\n");
        }
    engine.Send(listing + "DONE\n");
    std::string before;
    std::optional<std::string> move = engine.ReadUntil(IsMoveLine, ScaledMs(10000), &before);
    ASSERT_TRUE(move);
    EXPECT_EQ(*move, "3,0");
    EXPECT_NE(before.find("MESSAGE every empty square is forbidden for black"), std::string::npos)
        << before;
    engine.SendLine("END");
    EXPECT_EQ(engine.WaitExit(ScaledMs(3000)), 0);
}

}  // namespace
