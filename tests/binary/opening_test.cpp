// The opening replies of fresh processes: only a third stone off the centre makes the openings
// draw, so the replies to the third stones of a process depend on those stones alone, whatever
// else it plays in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "harness/engine_process.h"

namespace {

int Deadline() { return ScaledMs(5000); }

// The last of the `lines` move lines the commands are answered with.
std::string MoveAfter(EngineProcess& engine, const std::string& commands, int lines = 1) {
    engine.Send(commands);
    std::optional<std::string> move;
    for (int i = 0; i < lines; i++) {
        move = engine.ReadUntil(IsMoveLine, Deadline());
        EXPECT_TRUE(move.has_value()) << commands;
    }
    return move.value_or("");
}

// Games whose third stone draws: the engine at the centre, then the opponent at (9,9); two move
// lines.
const std::string THIRD_STONE = "START 15\nBEGIN\nTURN 9,9\n";

// Games that must not draw: a first stone, a second, a third on the centre, a fourth; with the
// move lines they are answered with (PLAY's echo is one).
const struct {
    const char* commands;
    int lines;
} NO_DRAW[] = {
    {"START 15\nBEGIN\n", 1},
    {"START 15\nTURN 3,4\n", 1},
    {"START 15\nPLAY 3,3\nTURN 7,7\n", 2},
    {"START 15\nPLAY 3,3\nTURN 7,7\nTURN 1,1\n", 3},
};

TEST(Openings, OnlyThirdStonesOffTheCentreDraw) {
    const int GAMES = 12;
    std::vector<std::string> plain, interleaved;
    {
        EngineProcess engine;
        engine.SendLine("INFO max_depth 6");
        for (int i = 0; i < GAMES; i++) plain.push_back(MoveAfter(engine, THIRD_STONE, 2));
        engine.SendLine("END");
        EXPECT_EQ(engine.WaitExit(Deadline()), 0);
    }
    // The draws give both replies, so one draw too many or too few would show below.
    ASSERT_NE(std::count(plain.begin(), plain.end(), plain[0]), GAMES);
    {
        EngineProcess engine;
        engine.SendLine("INFO max_depth 6");
        for (int i = 0; i < GAMES; i++) {
            MoveAfter(engine, NO_DRAW[i % 4].commands, NO_DRAW[i % 4].lines);
            interleaved.push_back(MoveAfter(engine, THIRD_STONE, 2));
        }
        engine.SendLine("END");
        EXPECT_EQ(engine.WaitExit(Deadline()), 0);
    }
    EXPECT_EQ(interleaved, plain);
}

}  // namespace
