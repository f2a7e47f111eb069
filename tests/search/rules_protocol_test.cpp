// The rules as a tournament's enrollment check tries them, through the real binary: the engine
// completes a five that wins under the rule in force and does not mistake one that does not.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_process.h"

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
    for (int rule : {0, 1, 8, 9})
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

}  // namespace
