// Degenerate input through the real binary: every case must get its protocol answers and leave
// an engine that still answers the next command (a PLAY that has to wait for the think thread),
// then ends cleanly on END.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "harness/engine_process.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* ANY_MOVE = "<move>";  // a move line on any square

// A BOARD listing of every square of a width x height board except those listed in holes.
Lines Listing(int width, int height, const std::function<int(int, int)>& who,
              const std::vector<std::pair<int, int>>& holes = {}) {
    Lines lines{"BOARD"};
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++) {
            bool hole = false;
            for (auto [hx, hy] : holes) hole = hole || (hx == x && hy == y);
            if (hole) continue;
            char line[40];
            std::snprintf(line, sizeof line, "%d,%d,%d", x, y, who(x, y));
            lines.push_back(line);
        }
    lines.push_back("DONE");
    return lines;
}

// Stones of both players in stripes two wide: no five anywhere, no threat to answer.
int Stripes(int x, int y) { return 1 + (x + y / 2) % 2; }
int WinStone(int, int) { return 3; }

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct DegenerateCase {
    const char* name;
    Lines input;
    Lines replies;  // every line but DEBUG and MESSAGE, in order
};

void PrintTo(const DegenerateCase& c, std::ostream* out) { *out << c.name; }

std::vector<DegenerateCase> Cases() {
    const std::string digits300(300, '9');
    const std::string zeros240(240, '0');
    return {
        {"FullBoardFromA400StoneListing",
         Join({{"START 20"}, Listing(20, 20, Stripes)}),
         {"OK", "ERROR my move [10,10]", "10,10"}},
        {"FullBoardOfWinStones",
         Join({{"START 20"}, Listing(20, 20, WinStone)}),
         {"OK", "ERROR my move [10,10]", "10,10"}},
        {"WinStonesLeaveOneSquare",
         Join({{"START 20"}, Listing(20, 20, WinStone, {{3, 17}})}),
         {"OK", "3,17"}},
        {"Full5x5Board",
         Join({{"START 5"}, Listing(5, 5, Stripes)}),
         {"OK", "ERROR my move [2,2]", "2,2"}},
        {"Board5x5FilledToTheLastSquare",
         Join({{"START 5"}, Listing(5, 5, Stripes, {{4, 4}}), {"TURN 4,4"}}),
         {"OK", "4,4", "ERROR opponents's move [4,4]", "ERROR my move [2,2]", "2,2"}},
        {"Rect5x20FilledButOne",
         Join({{"RECTSTART 5,20"}, Listing(5, 20, Stripes, {{0, 19}})}),
         {"OK", "0,19"}},
        {"NoStoneNearAnyEmptySquare",
         // Stones played and taken back: past the opening replies, nothing on the board.
         {"START 20", "PLAY 3,3", "TAKEBACK 3,3", "PLAY 3,3", "TAKEBACK 3,3", "PLAY 3,3",
          "TAKEBACK 3,3", "BOARD", "DONE"},
         {"OK", "3,3", "OK", "3,3", "OK", "3,3", "OK", "10,10"}},
        {"CoordinatesAtPlusMinus2To31",
         {"START 20", "TURN 2147483648,0", "TURN -2147483649,5", "TURN 2147483647,-2147483648",
          "PLAY -2147483648,-2147483648", "TAKEBACK 2147483647,2147483647", "START 2147483648",
          "START -2147483648", "RECTSTART -2147483648,2147483647", "RECTSTART 2147483647,5",
          "BOARD", "2147483647,0,1", "BOARD", "0,-2147483648,2"},
         {"OK", "ERROR bad coordinates", "ERROR bad coordinates", "ERROR bad coordinates",
          "ERROR bad coordinates", "ERROR bad coordinates", "ERROR size of the board",
          "ERROR size of the board", "ERROR size of the board", "ERROR size of the board",
          "ERROR x,y,who or DONE expected after BOARD", "10,10",
          "ERROR x,y,who or DONE expected after BOARD", ANY_MOVE}},
        {"NumbersWithHundredsOfDigits",
         {"START 20", "TURN " + digits300, "TURN " + digits300 + "," + digits300,
          "START " + digits300, "RECTSTART " + digits300 + "," + digits300,
          "INFO timeout_turn " + digits300, "INFO time_left -" + digits300,
          "TURN " + zeros240 + "7,7", "BOARD", digits300 + ",1,1"},
         {"OK", "ERROR bad coordinates", "ERROR bad coordinates", "ERROR size of the board",
          "ERROR bad RECTSTART parameters", "8,8", "ERROR x,y,who or DONE expected after BOARD",
          ANY_MOVE}},
        {"TimeLimitsAtThe32BitExtremes",
         // The opponent's squares lie beyond the engine's reach from the stones before them.
         {"START 15", "BOARD", "7,7,1", "8,8,2", "6,8,1", "DONE", "INFO timeout_turn -2147483648",
          "TURN 0,14", "INFO timeout_turn 2147483647", "INFO time_left 2147483647", "TURN 14,0",
          "INFO time_left -2147483648", "TURN 0,0"},
         {"OK", ANY_MOVE, ANY_MOVE, ANY_MOVE, ANY_MOVE}},
        {"LinesBeyondTheBuffer",
         {"START 20", std::string(5000, 'x'), std::string(255, ' ') + "TURN 3,3", "\r", "",
          "TURN 7,7" + std::string(400, ' ') + "junk"},
         {"OK", "UNKNOWN command", "UNKNOWN command", "UNKNOWN command", "UNKNOWN command", "8,8"}},
    };
}

bool IsQuietLine(const std::string& line) {
    return line.rfind("DEBUG ", 0) == 0 || line.rfind("MESSAGE ", 0) == 0;
}

class DegenerateInput : public testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateInput, AnsweredAndStillWorking) {
    const DegenerateCase& c = GetParam();
    EngineProcess engine;
    for (const std::string& line : c.input) engine.SendLine(line);
    // PLAY waits for any running turn first: its answer proves the engine came back to idle.
    engine.SendLine("PLAY -1,-1");
    Lines expected = c.replies;
    expected.push_back("ERROR bad coordinates");

    Lines got;
    while (got.size() < expected.size()) {
        std::optional<std::string> line = engine.ReadLine(ScaledMs(15000));
        if (!line) break;
        if (!IsQuietLine(*line)) got.push_back(*line);
    }
    ASSERT_EQ(got.size(), expected.size()) << testing::PrintToString(got);
    for (size_t i = 0; i < expected.size(); i++) {
        if (expected[i] == ANY_MOVE)
            EXPECT_TRUE(IsMoveLine(got[i])) << "line " << i << ": " << got[i];
        else
            EXPECT_EQ(got[i], expected[i]) << "line " << i;
    }
    engine.SendLine("END");
    EXPECT_EQ(engine.WaitExit(ScaledMs(5000)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DegenerateInput, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<DegenerateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DegenerateInputEnd, EndOfInputInsideA400StoneListing) {
    EngineProcess engine;
    Lines listing = Listing(20, 20, Stripes);
    engine.SendLine("START 20");
    for (size_t i = 0; i + 1 < listing.size(); i++) engine.SendLine(listing[i]);
    engine.Send("0,0");  // a last line without its line feed
    engine.CloseInput();
    EXPECT_EQ(engine.ReadLine(ScaledMs(5000)), "OK");
    EXPECT_EQ(engine.WaitExit(ScaledMs(5000)), 0);
}

}  // namespace
