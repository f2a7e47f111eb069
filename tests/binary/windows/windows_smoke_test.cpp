// Drives each cross-built Windows engine under wine through pipes: every answer must come back as
// a whole CR LF line, a search must write exactly what the Linux build writes for the same game,
// and the engine must answer while it thinks and end as the Linux build does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/golden.h"
#include "windows_engine.h"

namespace {

// A game whose searched turns end on a forced win at depth 6, so their output does not depend
// on the machine's speed: the golden position, then the opponent's block at 6,2.
const char* const FORCED_GAME = "mid15_05_15x15_r3_n21_quiet";
const char* const FORCED_TURN = "TURN 6,2";
// A quiet position whose search runs for minutes under the game's ten-minute turn limit.
const char* const QUIET_GAME = "early15_15_15x15_r3_n18_quiet";

class WindowsSmoke : public testing::TestWithParam<WindowsBuild> {};

// The lines of the game's two searched turns; the speed figure is the only line that may differ.
std::vector<std::string> PlayForcedGame(Engine& engine) {
    std::vector<std::string> all;
    for (const std::string& line : GoldenInputLines(FORCED_GAME)) engine.Send(line);
    std::optional<std::vector<std::string>> turn = engine.Turn(ScaledMs(READ_MS));
    EXPECT_TRUE(turn) << "no move for the BOARD listing";
    if (!turn) return all;
    all = *turn;
    engine.Send(FORCED_TURN);
    turn = engine.Turn(ScaledMs(READ_MS));
    EXPECT_TRUE(turn) << "no move for " << FORCED_TURN;
    if (!turn) return all;
    EXPECT_TRUE(Contains(*turn, "DEBUG Depth 6:")) << "the TURN was not searched";
    all.insert(all.end(), turn->begin(), turn->end());
    return WithoutSpeed(all);
}

TEST_P(WindowsSmoke, SearchesLikeTheLinuxBuild) {
    std::unique_ptr<Engine> windows = Engine::Windows(GetParam());
    windows->Send("ABOUT");
    std::optional<std::string> about = windows->Line(ScaledMs(READ_MS));
    ASSERT_TRUE(about) << "wine did not start " << GetParam().exe;
    EXPECT_EQ(about->rfind("name=\"kelo\"", 0), 0u) << *about;
    std::vector<std::string> windowsLines = PlayForcedGame(*windows);

    std::unique_ptr<Engine> native = Engine::Native();
    std::vector<std::string> nativeLines = PlayForcedGame(*native);
    ASSERT_GE(nativeLines.size(), 3u);
    EXPECT_EQ(nativeLines.front(), "OK");
    EXPECT_EQ(windowsLines, nativeLines);

    windows->Send("END");
    EXPECT_FALSE(windows->Line(ScaledMs(READ_MS)));
    EXPECT_EQ(windows->process.WaitExit(ScaledMs(READ_MS)), 0);
}

// Starts a search that would run for minutes and returns once it is under way.
void StartLongThink(Engine& engine) {
    for (const std::string& line : GoldenInputLines(QUIET_GAME)) engine.Send(line);
    engine.ExpectBeforeMove("DEBUG Depth 6:", ScaledMs(READ_MS));
}

TEST_P(WindowsSmoke, AnswersAboutAndInfoWhileThinkingAndEndsAfterTheMove) {
    std::unique_ptr<Engine> engine = Engine::Windows(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartLongThink(*engine));

    engine->Send("ABOUT");
    ASSERT_NO_FATAL_FAILURE(engine->ExpectBeforeMove("name=\"kelo\"", ScaledMs(READ_MS)));
    // A shorter limit reaches the running search: it stops at its next time check.
    engine->Send("INFO timeout_turn 1000");
    std::optional<std::vector<std::string>> turn = engine->Turn(ScaledMs(READ_MS));
    ASSERT_TRUE(turn) << "INFO timeout_turn did not end the search";
    EXPECT_TRUE(Contains(*turn, "DEBUG Timeout")) << testing::PrintToString(*turn);
    EXPECT_TRUE(Contains(*turn, "MESSAGE Evalute: "));

    // A corner stone keeps the position quiet, so the next search runs long again.
    engine->Send("INFO timeout_turn 600000");
    engine->Send("TURN 14,14");
    ASSERT_NO_FATAL_FAILURE(engine->ExpectBeforeMove("DEBUG Depth 6:", ScaledMs(READ_MS)));
    engine->Send("END");
    turn = engine->Turn(ScaledMs(READ_MS));
    ASSERT_TRUE(turn) << "END did not stop the search with a move";
    EXPECT_TRUE(Contains(*turn, "DEBUG Timeout")) << testing::PrintToString(*turn);
    EXPECT_FALSE(engine->Line(ScaledMs(READ_MS)));
    EXPECT_EQ(engine->process.WaitExit(ScaledMs(READ_MS)), 0);
}

TEST_P(WindowsSmoke, EndOfInputDuringAThinkEndsTheProcess) {
    std::unique_ptr<Engine> engine = Engine::Windows(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartLongThink(*engine));
    engine->process.CloseInput();
    // Whatever the search still writes comes as whole lines, then output ends.
    engine->AllLines(ScaledMs(READ_MS));
    EXPECT_EQ(engine->process.WaitExit(ScaledMs(READ_MS)), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsSmoke, testing::ValuesIn(WindowsBuilds()),
                         WindowsBuildName());

}  // namespace
