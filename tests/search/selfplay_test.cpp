// Whole games: the engine plays itself, two processes refereed by a small driver that keeps the
// board, until a five (exactly five under the exact-five rule) or a full board.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

struct GameSetting {
    int size;
    int rule;
};

class SelfPlay : public testing::TestWithParam<GameSetting> {};

// Length of the line of the player's stones through (x, y) along (dx, dy).
int RunThrough(const std::vector<std::vector<int>>& board, int x, int y, int dx, int dy) {
    int size = static_cast<int>(board.size());
    int player = board[x][y], run = 1;
    for (int sign : {1, -1}) {
        int cx = x + sign * dx, cy = y + sign * dy;
        while (cx >= 0 && cy >= 0 && cx < size && cy < size && board[cx][cy] == player) {
            run++;
            cx += sign * dx;
            cy += sign * dy;
        }
    }
    return run;
}

bool MakesFive(const std::vector<std::vector<int>>& board, int x, int y, int rule) {
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& step : steps) {
        int run = RunThrough(board, x, y, step[0], step[1]);
        if (rule == 1 ? run == 5 : run >= 5) return true;
    }
    return false;
}

TEST_P(SelfPlay, EveryMoveIsLegalAndEveryTurnHasOneMoveLine) {
    const GameSetting setting = GetParam();
    const int n = setting.size;
    EngineProcess engines[2];
    for (EngineProcess& engine : engines) {
        engine.SendLine("START " + std::to_string(n));
        ASSERT_EQ(engine.ReadLine(ScaledMs(3000)), "OK");
        engine.SendLine("INFO rule " + std::to_string(setting.rule));
        engine.SendLine("INFO timeout_turn 300");
    }

    std::vector<std::vector<int>> board(n, std::vector<int>(n, 0));
    std::ostringstream record;
    int winner = 0, ply = 0, lastX = -1, lastY = -1;
    for (; ply < n * n && !winner; ply++) {
        int side = ply % 2;
        EngineProcess& engine = engines[side];
        if (ply == 0)
            engine.SendLine("BEGIN");
        else
            engine.SendLine("TURN " + std::to_string(lastX) + "," + std::to_string(lastY));
        // Lateness is not judged here: the deadline only keeps a stuck engine from hanging us.
        std::string before;
        std::optional<std::string> move = engine.ReadUntil(IsMoveLine, ScaledMs(20000), &before);
        ASSERT_TRUE(move) << "no move at ply " << ply + 1 << "\n" << record.str();
        std::istringstream lines(before);
        for (std::string line; std::getline(lines, line);)
            ASSERT_TRUE(line.rfind("MESSAGE ", 0) == 0 || line.rfind("DEBUG ", 0) == 0)
                << "ply " << ply + 1 << ": " << line;
        int x = -1, y = -1;
        ASSERT_EQ(std::sscanf(move->c_str(), "%d,%d", &x, &y), 2);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < n && y < n) << *move << " at ply " << ply + 1;
        ASSERT_EQ(board[x][y], 0) << *move << " taken, ply " << ply + 1 << "\n" << record.str();
        board[x][y] = side + 1;
        record << *move << " ";
        if (MakesFive(board, x, y, setting.rule)) winner = side + 1;
        lastX = x;
        lastY = y;
    }
    std::cout << n << "x" << n << " rule " << setting.rule << ": " << ply << " plies, "
              << (winner ? "five by engine " + std::to_string(winner) : "full board") << "\n";

    // A second move line for any turn would still be waiting in the output.
    for (EngineProcess& engine : engines) {
        engine.SendLine("END");
        EXPECT_EQ(engine.WaitExit(ScaledMs(3000)), 0);
        while (std::optional<std::string> line = engine.ReadLine(ScaledMs(3000)))
            EXPECT_FALSE(IsMoveLine(*line)) << *line;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, SelfPlay,
                         testing::Values(GameSetting{15, 0}, GameSetting{15, 1},
                                         GameSetting{20, 0}, GameSetting{20, 1},
                                         // small boards fill up before anyone has five
                                         GameSetting{5, 0}, GameSetting{7, 1}),
                         [](const testing::TestParamInfo<GameSetting>& info) {
                             return std::to_string(info.param.size) + "x" +
                                    std::to_string(info.param.size) + "_rule" +
                                    std::to_string(info.param.rule);
                         });

}  // namespace
