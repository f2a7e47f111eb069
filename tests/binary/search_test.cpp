// The search as the manager sees it, through the real binary: stop requests that arrive while
// a turn starts or while it thinks, commands answered during a think, and the root's lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

// Quiet enough that the engine would think for many seconds: a lost stop request shows as a
// missing move line long before the think could end on its own.
const char* QUIET_BOARD = "BOARD\n7,7,1\n8,8,2\n6,8,1\n8,6,2\nDONE\n";

int Prompt() { return ScaledMs(3000); }

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// A fresh engine on an empty 15 x 15 board whose turns may last about a quarter of an hour.
void SetUpLongThinks(EngineProcess& engine) {
    engine.SendLine("START 15");
    ASSERT_EQ(engine.ReadLine(Prompt()), "OK");
    engine.SendLine("INFO timeout_turn 1000000");
}

// Reads the rest of the output after END: the process exits at once with code 0 and writes no
// further move line.
void ExpectExitWithoutMoreMoves(EngineProcess& engine, const std::string& label) {
    EXPECT_EQ(engine.WaitExit(Prompt()), 0) << label;
    while (std::optional<std::string> line = engine.ReadLine(Prompt()))
        EXPECT_FALSE(IsMoveLine(*line)) << label << ": " << *line;
}

TEST(SearchProtocol, StopRightAfterATurnStartsIsNeverLost) {
    for (int round = 0; round < 50; round++) {
        std::string label = "round " + std::to_string(round);
        {
            EngineProcess engine;
            SetUpLongThinks(engine);
            engine.Send(std::string(QUIET_BOARD) + "END\n");
            EXPECT_TRUE(engine.ReadUntil(IsMoveLine, Prompt())) << label << ", BOARD then END";
            ExpectExitWithoutMoreMoves(engine, label + ", BOARD then END");
        }
        {
            EngineProcess engine;
            SetUpLongThinks(engine);
            // Every turn is stopped by the command right behind it.
            engine.Send(std::string(QUIET_BOARD) + "TURN 0,0\nTURN 14,14\nEND\n");
            for (int turn = 0; turn < 3; turn++)
                ASSERT_TRUE(engine.ReadUntil(IsMoveLine, Prompt()))
                    << label << ", TURN then TURN, move " << turn + 1;
            ExpectExitWithoutMoreMoves(engine, label + ", TURN then TURN");
        }
        if (testing::Test::HasFailure()) break;  // each lost stop costs the full deadline
    }
}

TEST(SearchProtocol, AboutDuringAThinkIsAnsweredAtOnce) {
    EngineProcess engine;
    SetUpLongThinks(engine);
    engine.Send(QUIET_BOARD);
    ASSERT_TRUE(engine.ReadUntil(
        [](const std::string& line) { return StartsWith(line, "DEBUG Move"); }, Prompt()));
    engine.SendLine("ABOUT");
    std::string before;
    std::optional<std::string> about = engine.ReadUntil(
        [](const std::string& line) { return StartsWith(line, "name=") || IsMoveLine(line); },
        Prompt(), &before);
    ASSERT_TRUE(about);
    EXPECT_TRUE(StartsWith(*about, "name=\"kelo\"")) << *about;
    engine.SendLine("END");
    EXPECT_TRUE(engine.ReadUntil(IsMoveLine, Prompt()));
    ExpectExitWithoutMoreMoves(engine, "after ABOUT");
}

TEST(SearchProtocol, TurnAndEndDuringALongThinkEachGetOneMoveLine) {
    // A fresh engine for each: after a stopped turn the opponent's stray stone leaves a position
    // the engine may win by force within milliseconds, too soon to stop.
    for (const char* command : {"TURN 0,0", "END"}) {
        EngineProcess engine;
        SetUpLongThinks(engine);
        engine.Send(QUIET_BOARD);
        // Stop the search once it is under way; it reports the stop as a time out. A second move
        // line for the board's turn would show up here.
        std::optional<std::string> searching = engine.ReadUntil(
            [](const std::string& l) { return StartsWith(l, "DEBUG Move") || IsMoveLine(l); },
            Prompt());
        ASSERT_TRUE(searching) << command;
        ASSERT_TRUE(StartsWith(*searching, "DEBUG Move")) << command << ": " << *searching;
        engine.SendLine(command);
        std::string before;
        std::optional<std::string> move = engine.ReadUntil(IsMoveLine, Prompt(), &before);
        ASSERT_TRUE(move) << command;
        // "DEBUG Timeout 2" when the stop lands between an iteration's last move and its end.
        EXPECT_NE(before.find("DEBUG Timeout"), std::string::npos) << command << "\n" << before;
        EXPECT_NE(before.find("MESSAGE Evalute: "), std::string::npos) << command << "\n" << before;
        if (std::string(command) != "END") {
            // The turn's own move, whether its search ends first or END stops it.
            engine.SendLine("END");
            EXPECT_TRUE(engine.ReadUntil(IsMoveLine, Prompt())) << command;
        }
        ExpectExitWithoutMoreMoves(engine, std::string("after ") + command);
    }
}

TEST(SearchProtocol, RootLinesOfShortTurns) {
    const struct {
        const char* name;
        std::vector<std::string> input;
        std::vector<std::string> lines;  // "*" stands for the move line of the "DEBUG Move" line
    } cases[] = {
        {"a single candidate",
         {"START 5", "BOARD", "0,0,1", "1,0,1", "2,0,2", "3,0,2", "4,0,1", "0,1,2", "1,1,2",
          "2,1,1",   "3,1,1", "4,1,2", "0,2,1", "1,2,1", "2,2,2", "3,2,2", "4,2,1", "0,3,2",
          "1,3,2",   "2,3,1", "3,3,1", "4,3,2", "0,4,1", "1,4,1", "2,4,2", "3,4,2", "DONE"},
         {"OK", "DEBUG Depth 6:", "DEBUG One move", "MESSAGE Evalute: -2000000", "4,4"}},
        {"no time at all: the first root move after its abandoned search",
         {"START 15", "INFO timeout_turn 100", "BOARD", "7,7,1", "8,8,2", "6,8,1", "8,6,2", "DONE"},
         {"OK", "DEBUG Depth 6:", "DEBUG Move *", "DEBUG Timeout", "MESSAGE Evalute: 0", "*"}},
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        for (const std::string& line : c.input) engine.SendLine(line);
        std::string moveLine;
        for (const std::string& expected : c.lines) {
            std::optional<std::string> line = engine.ReadLine(Prompt());
            ASSERT_TRUE(line) << c.name << ": waiting for " << expected;
            if (expected == "DEBUG Move *") {
                int x, y, s;
                ASSERT_EQ(std::sscanf(line->c_str(), "DEBUG Move [%d, %d] : %d", &x, &y, &s), 3)
                    << c.name << ": " << *line;
                EXPECT_EQ(s, 0) << c.name;
                moveLine = std::to_string(x) + "," + std::to_string(y);
            } else {
                EXPECT_EQ(*line, expected == "*" ? moveLine : expected) << c.name;
            }
        }
        engine.SendLine("END");
        ExpectExitWithoutMoreMoves(engine, c.name);
    }
}

}  // namespace
