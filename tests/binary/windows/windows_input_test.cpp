// Standard input read as bytes on Windows as on Linux: a 0x1A byte (Ctrl-Z), which the C runtime's
// text mode takes for the end of the input, is a byte like any other, alone on a line or inside
// one, and so is every other byte. Each Windows engine under wine gets the same lines as the
// native Linux engine of its brain, with CR LF, and must give the same answers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "windows_engine.h"

namespace {

class WindowsInput : public testing::TestWithParam<WindowsBuild> {};

// Sends the lines to an engine one by one, as a manager does: after BEGIN or TURN it waits for
// the move, so that no search is cut short by the next command. Then reads every line the engine
// writes until it ends, which must be with code 0. The speed figures are left out.
std::vector<std::string> Answers(Engine& engine, const std::vector<std::string>& lines) {
    std::vector<std::string> answers;
    for (const std::string& line : lines) {
        engine.Send(line);
        if (line.rfind("BEGIN", 0) != 0 && line.rfind("TURN", 0) != 0) continue;
        auto deadline = Clock::now() + std::chrono::milliseconds(ScaledMs(READ_MS));
        std::optional<std::string> answer;
        while ((answer = engine.Line(RemainingMs(deadline)))) {
            answers.push_back(*answer);
            if (IsMoveLine(*answer)) break;
        }
        if (!answer) break;  // no move: the process has ended, or is stuck
    }
    for (const std::string& line : engine.AllLines(ScaledMs(READ_MS))) answers.push_back(line);
    EXPECT_EQ(engine.process.WaitExit(ScaledMs(READ_MS)), 0);
    return WithoutSpeed(answers);
}

std::vector<std::string> MoveLines(const std::vector<std::string>& lines) {
    std::vector<std::string> moves;
    for (const std::string& line : lines)
        if (IsMoveLine(line)) moves.push_back(line);
    return moves;
}

// The first reproducer: a line holding only 0x1A.
TEST_P(WindowsInput, ReadsOnAfterALineOfCtrlZ) {
    const std::vector<std::string> lines = {"START 15", "\x1a", "ABOUT", "BEGIN", "END"};
    std::unique_ptr<Engine> native = Engine::Native(GetParam());
    std::vector<std::string> expected = Answers(*native, lines);
    ASSERT_EQ(expected.size(), 4u) << testing::PrintToString(expected);
    EXPECT_EQ(expected[0], "OK");
    EXPECT_EQ(expected[1], "UNKNOWN command");
    EXPECT_EQ(expected[2].rfind("name=\"" + GetParam().AboutName() + "\"", 0), 0u) << expected[2];
    EXPECT_EQ(expected[3], "7,7");

    std::unique_ptr<Engine> windows = Engine::Windows(GetParam());
    EXPECT_EQ(Answers(*windows, lines), expected);
}

// The second: 0x1A in the middle of an INFO line, an unknown key then, between two searched
// turns. The depth limit ahead of it makes the searches' lines independent of the speed.
TEST_P(WindowsInput, ReadsOnAfterCtrlZInsideALine) {
    const std::vector<std::string> lines = {
        "INFO max_depth 6",           "START 15", "BEGIN", "TURN 8,8",
        "INFO timeout_\x1aturn 1000", "TURN 9,9", "END"};
    std::unique_ptr<Engine> native = Engine::Native(GetParam());
    std::vector<std::string> expected = Answers(*native, lines);
    ASSERT_EQ(MoveLines(expected).size(), 3u) << testing::PrintToString(expected);
    EXPECT_TRUE(Contains(expected, "DEBUG Depth 6:")) << "the last TURN was not searched";

    std::unique_ptr<Engine> windows = Engine::Windows(GetParam());
    EXPECT_EQ(Answers(*windows, lines), expected);
}

// Every byte but the line feed, 0x00 last (the reader's lines end at a zero byte), in two lines
// that fit the reader's 255 characters: each an unknown command.
TEST_P(WindowsInput, ReadsEveryByteAsLinuxDoes) {
    std::string low = "X", high = "X";
    for (int c = 1; c < 0x80; c++)
        if (c != '\n') low += static_cast<char>(c);
    low += '\0';
    for (int c = 0x80; c < 0x100; c++) high += static_cast<char>(c);
    high += '\0';
    const std::vector<std::string> lines = {low, high,
                                            "\x1a"
                                            "ABOUT",
                                            "ABOUT", "END"};
    std::unique_ptr<Engine> native = Engine::Native(GetParam());
    std::vector<std::string> expected = Answers(*native, lines);
    ASSERT_EQ(expected.size(), 4u) << testing::PrintToString(expected);
    EXPECT_EQ(expected[0], "UNKNOWN command");
    EXPECT_EQ(expected[1], "UNKNOWN command");
    EXPECT_EQ(expected[2], "UNKNOWN command");
    EXPECT_EQ(expected[3].rfind("name=\"" + GetParam().AboutName() + "\"", 0), 0u) << expected[3];

    std::unique_ptr<Engine> windows = Engine::Windows(GetParam());
    EXPECT_EQ(Answers(*windows, lines), expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsInput, testing::ValuesIn(WindowsBuilds()),
                         WindowsBuildName());

}  // namespace
