// The search as the manager sees it, through the real binary: stop requests that arrive while
// a turn starts or while it thinks, commands answered during a think, the root's lines, and the
// fixed-depth and fixed-node play of INFO max_depth and max_node.
#include "plus/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/output.h"
#include "engine/brain.h"
#include "engine/report.h"
#include "harness/engine_process.h"
#include "position/position.h"
#include "search/context.h"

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
    EXPECT_TRUE(StartsWith(*about, ("name=\"" + TestEngineName() + "\"").c_str())) << *about;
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
    // "DEBUG Move *" stands for one root move scored 0, "DEBUG Move ..." for any number of root
    // moves, and "*" for the move line of one of them.
    const struct {
        const char* name;
        std::vector<std::string> input;
        std::vector<std::string> classic, plus;
    } cases[] = {
        {"a single candidate",
         {"START 5", "BOARD", "0,0,1", "1,0,1", "2,0,2", "3,0,2", "4,0,1", "0,1,2", "1,1,2",
          "2,1,1",   "3,1,1", "4,1,2", "0,2,1", "1,2,1", "2,2,2", "3,2,2", "4,2,1", "0,3,2",
          "1,3,2",   "2,3,1", "3,3,1", "4,3,2", "0,4,1", "1,4,1", "2,4,2", "3,4,2", "DONE"},
         {"OK", "DEBUG Depth 6:", "DEBUG One move", "MESSAGE Evalute: -2000000", "4,4"},
         {"OK", "DEBUG One move", "MESSAGE Evalute: 0", "4,4"}},
        {"no time at all: the first root move after its abandoned search",
         {"START 15", "INFO timeout_turn 100", "BOARD", "7,7,1", "8,8,2", "6,8,1", "8,6,2", "DONE"},
         {"OK", "DEBUG Depth 6:", "DEBUG Move *", "DEBUG Timeout", "MESSAGE Evalute: 0", "*"},
         // The plus brain's first iteration is shallow enough to search a few moves first.
         {"OK", "DEBUG Depth 1:", "DEBUG Move ...", "DEBUG Timeout", "MESSAGE Evalute: *", "*"}},
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        for (const std::string& line : c.input) engine.SendLine(line);
        std::vector<std::string> moveLines;
        std::optional<std::string> line;
        bool pending = false;  // a line read past the root moves, not yet compared
        for (const std::string& expected : TestingPlusBrain() ? c.plus : c.classic) {
            if (!pending) line = engine.ReadLine(Prompt());
            pending = false;
            ASSERT_TRUE(line) << c.name << ": waiting for " << expected;
            int x, y, s;
            if (expected == "DEBUG Move *") {
                ASSERT_EQ(std::sscanf(line->c_str(), "DEBUG Move [%d, %d] : %d", &x, &y, &s), 3)
                    << c.name << ": " << *line;
                EXPECT_EQ(s, 0) << c.name;
                moveLines.push_back(std::to_string(x) + "," + std::to_string(y));
            } else if (expected == "DEBUG Move ...") {
                while (line &&
                       std::sscanf(line->c_str(), "DEBUG Move [%d, %d] : %d", &x, &y, &s) == 3) {
                    moveLines.push_back(std::to_string(x) + "," + std::to_string(y));
                    line = engine.ReadLine(Prompt());
                }
                pending = true;
            } else if (expected == "MESSAGE Evalute: *") {
                EXPECT_TRUE(StartsWith(*line, "MESSAGE Evalute: ")) << c.name << ": " << *line;
            } else if (expected == "*") {
                EXPECT_NE(std::find(moveLines.begin(), moveLines.end(), *line), moveLines.end())
                    << c.name << ": " << *line << " is none of the root moves searched";
            } else {
                EXPECT_EQ(*line, expected) << c.name;
            }
        }
        engine.SendLine("END");
        ExpectExitWithoutMoreMoves(engine, c.name);
    }
}

// The lines of a turn without its speed figures, which follow the clock: with the same limits,
// and while no time check fires, they are the same on every run.
std::vector<std::string> Transcript(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!StartsWith(line, "DEBUG Speed: ")) lines.push_back(line);
    return lines;
}

std::vector<std::string> inProcessLines;

// The turn of QUIET_BOARD as the brain under test plays it in this process, deepening to maxDepth
// under a node budget, with no time limit that could fire.
std::vector<std::string> InProcessTurn(int maxDepth, int32_t maxNode) {
    Position pos(15, 15);
    pos.Set({7, 7}, CELL_OWN);
    pos.Set({6, 8}, CELL_OWN);
    pos.Set({8, 8}, CELL_OPP);
    pos.Set({8, 6}, CELL_OPP);
    inProcessLines.clear();
    SetLineSink([](const char* line) { inProcessLines.emplace_back(line); });
    static SearchContext ctx;
    ctx.stop = 0;
    ctx.limits.timeoutTurn = INT_MAX;
    ctx.limits.maxNode = maxNode;
    DebugLines lines;
    ctx.reporter = &lines;
    Square move = NO_SQUARE;
    // A fresh engine process starts with an empty table.
    SelectBrain(TestingPlusBrain() ? Brain::PLUS : Brain::CLASSIC);
    PlusClearTable();
    int32_t score = BrainMove(ctx, pos, Player::ENGINE, move, maxDepth);
    SetLineSink(nullptr);
    std::string text;
    for (const std::string& line : inProcessLines) text += line + "\n";
    text += "MESSAGE Evalute: " + std::to_string(score) + "\n";
    return Transcript(text + std::to_string(move.x) + "," + std::to_string(move.y) + "\n");
}

int DeepestIteration(const std::vector<std::string>& lines) {
    int deepest = 0, depth;
    for (const std::string& line : lines)
        if (std::sscanf(line.c_str(), "DEBUG Depth %d:", &depth) == 1) deepest = depth;
    return deepest;
}

// The move is the one the brain's search returns under the same limits, as the bench's fixed-depth
// search plays it; a budget past 32 bits saturates rather than wrapping round to a tiny one.
TEST(SearchProtocol, MaxDepthAndMaxNodePlayTheSearchOfThoseLimits) {
    struct Case {
        std::vector<std::string> info;
        int maxDepth;
        int32_t maxNode;
        int deepest;
    };
    const std::vector<Case> classic = {
        {{"INFO max_depth 1"}, 1, 0, 6},  // the first iteration always runs
        {{"INFO max_depth 7"}, 7, 0, 6},
        {{"INFO max_depth 10"}, 10, 0, 10},
        {{"INFO max_depth 6", "INFO max_depth 8"}, 8, 0, 8},
        {{"INFO max_node 20000"}, MAX_SEARCH_DEPTH, 20000, 0},
        {{"INFO max_node 20000", "INFO max_depth 12"}, 12, 20000, 0},
        {{"INFO max_node 4294967297", "INFO max_depth 8"}, 8, 0, 8},
        {{"INFO max_node 20000", "INFO max_node -5", "INFO max_depth 8"}, 8, 0, 8},
    };
    // The plus brain deepens one ply at a time, and its depth 8 here takes seconds.
    const std::vector<Case> plus = {
        {{"INFO max_depth 1"}, 1, 0, 1},
        {{"INFO max_depth 6"}, 6, 0, 6},
        {{"INFO max_depth 4", "INFO max_depth 5"}, 5, 0, 5},
        {{"INFO max_node 20000"}, MAX_SEARCH_DEPTH, 20000, 0},
        {{"INFO max_node 20000", "INFO max_depth 12"}, 12, 20000, 0},
        {{"INFO max_node 4294967297", "INFO max_depth 6"}, 6, 0, 6},
        {{"INFO max_node 20000", "INFO max_node -5", "INFO max_depth 6"}, 6, 0, 6},
    };
    const std::vector<Case>& cases = TestingPlusBrain() ? plus : classic;
    for (const auto& c : cases) {
        std::string label = testing::PrintToString(c.info);
        std::vector<std::string> expected = InProcessTurn(c.maxDepth, c.maxNode);
        if (c.deepest) {
            EXPECT_EQ(DeepestIteration(expected), c.deepest) << label;
        } else {
            EXPECT_EQ(expected[expected.size() - 3], "DEBUG Timeout") << label;
        }
        EngineProcess engine;
        SetUpLongThinks(engine);
        for (const std::string& line : c.info) engine.SendLine(line);
        engine.Send(QUIET_BOARD);
        std::string before;
        std::optional<std::string> move = engine.ReadUntil(IsMoveLine, Prompt(), &before);
        ASSERT_TRUE(move) << label;
        EXPECT_EQ(Transcript(before + *move + "\n"), expected) << label;
        engine.SendLine("END");
        ExpectExitWithoutMoreMoves(engine, label);
    }
}

// A turn after INFO max_depth 0 deepens as far as its time allows again.
TEST(SearchProtocol, MaxDepthZeroLiftsTheLimit) {
    EngineProcess engine;
    engine.SendLine("START 15");
    ASSERT_EQ(engine.ReadLine(Prompt()), "OK");
    engine.SendLine("INFO timeout_turn " + std::to_string(ScaledMs(600)));
    const int bound = TestingPlusBrain() ? 5 : 8;
    const std::string bounded = "INFO max_depth " + std::to_string(bound);
    for (const std::string& info : {bounded, std::string("INFO max_depth 0")}) {
        engine.SendLine(info);
        engine.SendLine("START 15");
        ASSERT_EQ(engine.ReadLine(Prompt()), "OK");
        engine.Send(QUIET_BOARD);
        std::string before;
        ASSERT_TRUE(engine.ReadUntil(IsMoveLine, Prompt(), &before)) << info;
        int deepest = DeepestIteration(Transcript(before));
        if (info == bounded) {
            EXPECT_EQ(deepest, bound) << before;
        } else {
            EXPECT_GT(deepest, bound) << before;
        }
    }
    engine.SendLine("END");
    ExpectExitWithoutMoreMoves(engine, "max_depth 0");
}

// Limits that have not bound yet leave a stop request its effect: the iteration under way ends
// at once and the turn still writes its move.
TEST(SearchProtocol, StopInsideAnIterationUnderDepthAndNodeLimits) {
    for (const char* command : {"TURN 0,0", "END"}) {
        EngineProcess engine;
        SetUpLongThinks(engine);
        engine.SendLine("INFO max_depth 60");
        engine.SendLine("INFO max_node 2000000000");
        engine.Send(QUIET_BOARD);
        // An iteration of a second or more on either brain.
        static const std::string deep = TestingPlusBrain() ? "DEBUG Depth 7:" : "DEBUG Depth 12:";
        std::optional<std::string> searching = engine.ReadUntil(
            [](const std::string& l) { return l == deep || IsMoveLine(l); }, Prompt());
        ASSERT_TRUE(searching) << command;
        ASSERT_EQ(*searching, deep) << command;
        engine.SendLine(command);
        std::string before;
        std::optional<std::string> move = engine.ReadUntil(IsMoveLine, Prompt(), &before);
        ASSERT_TRUE(move) << command;
        EXPECT_NE(before.find("DEBUG Timeout"), std::string::npos) << command << "\n" << before;
        if (std::string(command) != "END") {
            engine.SendLine("END");
            EXPECT_TRUE(engine.ReadUntil(IsMoveLine, Prompt())) << command;
        }
        ExpectExitWithoutMoreMoves(engine, std::string("after ") + command);
    }
}

}  // namespace
