// Whole games: the engine plays itself, two processes judged by the test referee, until a win
// under the rule in force or a full board, some after a swap2 opening settled between them. The
// engine must take every win it has and may claim one only where the referee sees it.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/score.h"
#include "harness/engine_process.h"
#include "harness/referee.h"

namespace {

struct GameSetting {
    int size;
    int rule;
    int opening = 0;  // 0: BEGIN; otherwise the seed of four stones placed around the centre
};

std::string NameOf(const GameSetting& setting) {
    std::string name = std::to_string(setting.size) + "x" + std::to_string(setting.size) + "_rule" +
                       std::to_string(setting.rule);
    if (setting.opening) name += "_opening" + std::to_string(setting.opening);
    return name;
}

void PrintTo(const GameSetting& setting, std::ostream* out) { *out << NameOf(setting); }

// The game on the referee's board, whose first mover's stones are CELL_OWN, from `ply` stones
// until a five under the rule or the last ply.
struct Played {
    explicit Played(int n) : board(n, n) {}
    RefereeBoard board;
    int plies = 0;
    Cell winner = CELL_EMPTY;
    std::ostringstream record;
};

// Four stones, alternately the first and the second mover's, within two squares of the centre.
void PlaceOpening(RefereeBoard& board, int n, int seed) {
    uint32_t state = uint32_t(seed);
    for (int placed = 0; placed < 4;) {
        state = state * 1103515245u + 12345u;
        int x = n / 2 - 2 + int(state >> 16) % 5;
        state = state * 1103515245u + 12345u;
        int y = n / 2 - 2 + int(state >> 16) % 5;
        if (board.At({x, y}) != CELL_EMPTY) continue;
        board.Set({x, y}, placed % 2 == 0 ? CELL_OWN : CELL_OPP);
        placed++;
    }
}

// The board as the player of `stones` lists it to a brain: its own stones 1, the other's 2.
std::string Listing(const RefereeBoard& board, Cell stones) {
    std::string listing = "BOARD\n";
    for (int x = 0; x < board.width; x++)
        for (int y = 0; y < board.height; y++)
            if (board.At({x, y}) != CELL_EMPTY)
                listing += std::to_string(x) + "," + std::to_string(y) +
                           (board.At({x, y}) == stones ? ",1\n" : ",2\n");
    return listing + "DONE\n";
}

class SelfPlay : public testing::TestWithParam<GameSetting> {};

// Whether the player of `stones` could win on some empty square now.
bool CanWin(Rule rule, const RefereeBoard& board, Cell stones) {
    RefereeBoard trial = board;
    for (int x = 0; x < board.width; x++)
        for (int y = 0; y < board.height; y++) {
            if (board.At({x, y}) != CELL_EMPTY) continue;
            trial.Set({x, y}, stones);
            bool wins = IsWinningStone(rule, trial, {x, y});
            trial.Set({x, y}, CELL_EMPTY);
            if (wins) return true;
        }
    return false;
}

// engines[blackEngine] plays the first mover. An engine's first turn is BEGIN on an empty board,
// else the whole board when `listFirstTurns`, else a TURN, as are all its later turns.
void PlayOut(EngineProcess (&engines)[2], int blackEngine, Rule rule, int n, bool listFirstTurns,
             Played& game) {
    RefereeBoard& board = game.board;
    bool started[2] = {false, false};
    int lastX = -1, lastY = -1;
    // The renju judge calls a game drawn once 25 squares are empty.
    const int lastPly = rule == Rule::RENJU ? n * n - 25 : n * n;
    int& ply = game.plies;
    for (; ply < lastPly && game.winner == CELL_EMPTY; ply++) {
        Cell player = ply % 2 == 0 ? CELL_OWN : CELL_OPP;
        int side = player == CELL_OWN ? blackEngine : 1 - blackEngine;
        bool couldWin = CanWin(rule, board, player);
        EngineProcess& engine = engines[side];
        if (ply == 0)
            engine.SendLine("BEGIN");
        else if (listFirstTurns && !started[side])
            engine.Send(Listing(board, player));
        else
            engine.SendLine("TURN " + std::to_string(lastX) + "," + std::to_string(lastY));
        started[side] = true;
        // Lateness is not judged here: the deadline only keeps a stuck engine from hanging us.
        std::string before;
        std::optional<std::string> move = engine.ReadUntil(IsMoveLine, ScaledMs(20000), &before);
        ASSERT_TRUE(move) << "no move at ply " << ply + 1 << "\n" << game.record.str();
        std::istringstream lines(before);
        // The engine claims a five when its root threat check answers with one: that score
        // with no search before it. A searched score may be coded the same from the window
        // evaluation, which counts any five in a row whatever the rule.
        bool fiveScore = false, searched = false;
        for (std::string line; std::getline(lines, line);) {
            ASSERT_TRUE(line.rfind("MESSAGE ", 0) == 0 || line.rfind("DEBUG ", 0) == 0)
                << "ply " << ply + 1 << ": " << line;
            fiveScore |= line == "MESSAGE Evalute: " + std::to_string(SCORE_FIVE_NOW);
            searched |= line.rfind("DEBUG ", 0) == 0;
        }
        bool claimsFive = fiveScore && !searched;
        int x = -1, y = -1;
        ASSERT_EQ(std::sscanf(move->c_str(), "%d,%d", &x, &y), 2);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < n && y < n) << *move << " at ply " << ply + 1;
        ASSERT_EQ(board.At({x, y}), CELL_EMPTY) << *move << " taken, ply " << ply + 1 << "\n"
                                                << game.record.str();
        board.Set({x, y}, player);
        game.record << *move << " ";
        // The first mover, CELL_OWN, is black: a foul would lose the game at once.
        ASSERT_NE(JudgeMove(rule, board, {x, y}), Verdict::FOUL)
            << *move << " is forbidden for black, ply " << ply + 1 << "\n"
            << game.record.str();
        if (IsWinningStone(rule, board, {x, y})) game.winner = player;
        EXPECT_EQ(game.winner != CELL_EMPTY, couldWin)
            << (couldWin ? "a win missed" : "") << " at ply " << ply + 1 << "\n"
            << game.record.str();
        EXPECT_FALSE(claimsFive && game.winner == CELL_EMPTY)
            << "a five claimed that does not win, ply " << ply + 1 << "\n"
            << game.record.str();
        lastX = x;
        lastY = y;
    }
}

// Both engines on an empty n x n board under `rule`, with short turns.
void StartEngines(EngineProcess (&engines)[2], int n, int rule) {
    for (EngineProcess& engine : engines) {
        engine.SendLine("START " + std::to_string(n));
        ASSERT_EQ(engine.ReadLine(ScaledMs(3000)), "OK");
        engine.SendLine("INFO rule " + std::to_string(rule));
        engine.SendLine("INFO timeout_turn 300");
    }
}

// A second move line for any turn would still be waiting in the output.
void EndWithoutMoreMoves(EngineProcess (&engines)[2]) {
    for (EngineProcess& engine : engines) {
        engine.SendLine("END");
        EXPECT_EQ(engine.WaitExit(ScaledMs(3000)), 0);
        while (std::optional<std::string> line = engine.ReadLine(ScaledMs(3000)))
            EXPECT_FALSE(IsMoveLine(*line)) << *line;
    }
}

TEST_P(SelfPlay, EveryMoveIsLegalAndEveryTurnHasOneMoveLine) {
    const GameSetting setting = GetParam();
    const int n = setting.size;
    EngineProcess engines[2];
    StartEngines(engines, n, setting.rule);
    if (HasFatalFailure()) return;

    // The first mover's stones are CELL_OWN on the referee's board.
    const Rule rule = PlayedRule(setting.rule);
    Played game(n);
    if (setting.opening) {
        PlaceOpening(game.board, n, setting.opening);
        game.plies = 4;
    }
    PlayOut(engines, 0, rule, n, setting.opening != 0, game);
    if (HasFatalFailure()) return;
    std::cout << n << "x" << n << " rule " << setting.rule << ": " << game.plies << " plies, "
              << (game.winner != CELL_EMPTY ? "five by engine " + std::to_string(game.winner)
                                            : "full board")
              << "\n";
    EndWithoutMoreMoves(engines);
}

INSTANTIATE_TEST_SUITE_P(
    Games, SelfPlay,
    testing::Values(GameSetting{15, 0}, GameSetting{15, 1}, GameSetting{20, 0}, GameSetting{20, 1},
                    GameSetting{15, 4}, GameSetting{15, 4, 1}, GameSetting{15, 4, 2},
                    GameSetting{15, 4, 3}, GameSetting{15, 4, 4}, GameSetting{15, 4, 5},
                    GameSetting{15, 8}, GameSetting{15, 9}, GameSetting{20, 8}, GameSetting{20, 9},
                    // small boards fill up before anyone has five
                    GameSetting{5, 0}, GameSetting{7, 1}),
    [](const testing::TestParamInfo<GameSetting>& info) { return NameOf(info.param); });

struct Swap2Setting {
    const char* name;
    int size;
    int rule;
    std::vector<std::string> info;
};

void PrintTo(const Swap2Setting& setting, std::ostream* out) { *out << setting.name; }

class Swap2Game : public testing::TestWithParam<Swap2Setting> {};

// The opening as the judge runs it: the listing to the player who answers, then whoever the
// answers make black moves first with the whole board.
TEST_P(Swap2Game, OpeningSettledThroughSwap2BoardThenPlayedOut) {
    const Swap2Setting& setting = GetParam();
    const int n = setting.size;
    EngineProcess engines[2];
    StartEngines(engines, n, setting.rule);
    if (HasFatalFailure()) return;
    for (EngineProcess& engine : engines)
        for (const std::string& line : setting.info) engine.SendLine(line);
    Swap2Opening opening;
    Played game(n);
    while (opening.toAnswer >= 0) {
        std::string listing = "INFO time_left 1000000\nSWAP2BOARD\n";
        for (const auto& [x, y] : opening.stones)
            listing += std::to_string(x) + "," + std::to_string(y) + "\n";
        EngineProcess& engine = engines[opening.toAnswer];
        engine.Send(listing + "DONE\n");
        std::string before;
        std::optional<std::string> answer = engine.ReadUntil(
            [](const std::string& line) {
                return line.rfind("DEBUG ", 0) != 0 && line.rfind("MESSAGE swap2 ", 0) != 0;
            },
            ScaledMs(20000), &before);
        ASSERT_TRUE(answer) << "no answer to " << opening.stones.size() << " stones";
        game.record << "[" << opening.toAnswer << ": " << *answer << "] ";
        ASSERT_TRUE(ApplySwap2Answer(opening, *answer, n, n)) << game.record.str();
    }
    for (size_t i = 0; i < opening.stones.size(); i++)
        game.board.Set(opening.stones[i], i % 2 == 0 ? CELL_OWN : CELL_OPP);
    game.plies = static_cast<int>(opening.stones.size());
    const std::string answers = game.record.str();
    PlayOut(engines, opening.black, PlayedRule(setting.rule), n, true, game);
    if (HasFatalFailure()) return;
    std::cout << setting.name << ": " << answers << "engine " << opening.black << " black, "
              << game.plies << " plies, "
              << (game.winner == CELL_OWN   ? "five by black"
                  : game.winner == CELL_OPP ? "five by white"
                                            : "full board")
              << "\n";
    EndWithoutMoreMoves(engines);
}

INSTANTIATE_TEST_SUITE_P(
    Games, Swap2Game,
    testing::Values(Swap2Setting{"freestyle_15x15", 15, 0, {}},
                    Swap2Setting{"renju_15x15", 15, 4, {}},
                    Swap2Setting{"exact_five_20x20", 20, 1, {}},
                    // Every search scores 0: both hand the choice on, to five and six stones.
                    Swap2Setting{"even_colours_15x15", 15, 0, {"INFO max_node 1"}}),
    [](const testing::TestParamInfo<Swap2Setting>& info) { return std::string(info.param.name); });

}  // namespace
