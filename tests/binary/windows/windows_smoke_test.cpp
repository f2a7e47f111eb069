// Drives each cross-built Windows engine under wine through pipes: every answer must come back as
// a whole CR LF line, a search must write exactly what the Linux build of the same brain writes
// for the same game, and the engine must answer while it thinks and end as the Linux build does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/golden.h"
#include "windows_engine.h"

namespace {

// A game of two searched turns whose output does not depend on the machine's speed: the golden
// position, then the opponent's stone. The classic brain's turns end on a forced win at depth 6;
// the plus brain wins that one by fours at once, so it plays a quiet game to its 6th ply.
struct SmokeGame {
    const char* golden;
    const char* turn;
    int maxDepth;  // 0: no INFO max_depth
};
const SmokeGame CLASSIC_GAME = {"mid15_05_15x15_r3_n21_quiet", "TURN 6,2", 0};
const SmokeGame PLUS_GAME = {"small10_00_10x10_r0_n13_quiet", "TURN 1,7", 6};
// A quiet position whose search runs for minutes under the game's ten-minute turn limit.
const char* const QUIET_GAME = "early15_15_15x15_r3_n18_quiet";

// The line of the first iteration: the search is under way.
const char* FirstIteration(const WindowsBuild& build) {
    return build.plus ? "DEBUG Depth 1:" : "DEBUG Depth 6:";
}

class WindowsSmoke : public testing::TestWithParam<WindowsBuild> {};

// The lines of the game's two searched turns; the speed figure is the only line that may differ.
std::vector<std::string> PlayGame(Engine& engine, const WindowsBuild& build) {
    const SmokeGame& game = build.plus ? PLUS_GAME : CLASSIC_GAME;
    std::vector<std::string> all;
    if (game.maxDepth) engine.Send("INFO max_depth " + std::to_string(game.maxDepth));
    for (const std::string& line : GoldenInputLines(game.golden)) engine.Send(line);
    std::optional<std::vector<std::string>> turn = engine.Turn(ScaledMs(READ_MS));
    EXPECT_TRUE(turn) << "no move for the BOARD listing";
    if (!turn) return all;
    all = *turn;
    engine.Send(game.turn);
    turn = engine.Turn(ScaledMs(READ_MS));
    EXPECT_TRUE(turn) << "no move for " << game.turn;
    if (!turn) return all;
    EXPECT_TRUE(Contains(*turn, "DEBUG Depth 6:")) << "the TURN was not searched";
    all.insert(all.end(), turn->begin(), turn->end());
    return WithoutSpeed(all);
}

TEST_P(WindowsSmoke, SearchesLikeTheLinuxBuild) {
    const WindowsBuild& build = GetParam();
    std::unique_ptr<Engine> windows = Engine::Windows(build);
    windows->Send("ABOUT");
    std::optional<std::string> about = windows->Line(ScaledMs(READ_MS));
    ASSERT_TRUE(about) << "wine did not start " << build.exe;
    EXPECT_EQ(about->rfind("name=\"" + build.AboutName() + "\"", 0), 0u) << *about;
    std::vector<std::string> windowsLines = PlayGame(*windows, build);

    std::unique_ptr<Engine> native = Engine::Native(build);
    std::vector<std::string> nativeLines = PlayGame(*native, build);
    ASSERT_GE(nativeLines.size(), 3u);
    EXPECT_EQ(nativeLines.front(), "OK");
    EXPECT_EQ(windowsLines, nativeLines);

    windows->Send("END");
    EXPECT_FALSE(windows->Line(ScaledMs(READ_MS)));
    EXPECT_EQ(windows->process.WaitExit(ScaledMs(READ_MS)), 0);
}

// Starts a search that would run for minutes and returns once it is under way.
void StartLongThink(Engine& engine, const WindowsBuild& build) {
    for (const std::string& line : GoldenInputLines(QUIET_GAME)) engine.Send(line);
    engine.ExpectBeforeMove(FirstIteration(build), ScaledMs(READ_MS));
}

TEST_P(WindowsSmoke, AnswersAboutAndInfoWhileThinkingAndEndsAfterTheMove) {
    const WindowsBuild& build = GetParam();
    std::unique_ptr<Engine> engine = Engine::Windows(build);
    ASSERT_NO_FATAL_FAILURE(StartLongThink(*engine, build));

    engine->Send("ABOUT");
    ASSERT_NO_FATAL_FAILURE(
        engine->ExpectBeforeMove("name=\"" + build.AboutName() + "\"", ScaledMs(READ_MS)));
    // A shorter limit reaches the running search: it stops at its next time check.
    engine->Send("INFO timeout_turn 1000");
    std::optional<std::vector<std::string>> turn = engine->Turn(ScaledMs(READ_MS));
    ASSERT_TRUE(turn) << "INFO timeout_turn did not end the search";
    EXPECT_TRUE(Contains(*turn, "DEBUG Timeout")) << testing::PrintToString(*turn);
    EXPECT_TRUE(Contains(*turn, "MESSAGE Evalute: "));

    // A corner stone keeps the position quiet, so the next search runs long again. The plus
    // brain may see a win by threats after the free move; it gets the quiet position again.
    engine->Send("INFO timeout_turn 600000");
    if (build.plus) {
        for (const std::string& line : GoldenInputLines(QUIET_GAME)) engine->Send(line);
        ASSERT_EQ(engine->Line(ScaledMs(READ_MS)), "OK");
    } else {
        engine->Send("TURN 14,14");
    }
    ASSERT_NO_FATAL_FAILURE(engine->ExpectBeforeMove(FirstIteration(build), ScaledMs(READ_MS)));
    engine->Send("END");
    turn = engine->Turn(ScaledMs(READ_MS));
    ASSERT_TRUE(turn) << "END did not stop the search with a move";
    EXPECT_TRUE(Contains(*turn, "DEBUG Timeout")) << testing::PrintToString(*turn);
    EXPECT_FALSE(engine->Line(ScaledMs(READ_MS)));
    EXPECT_EQ(engine->process.WaitExit(ScaledMs(READ_MS)), 0);
}

TEST_P(WindowsSmoke, EndOfInputDuringAThinkEndsTheProcess) {
    std::unique_ptr<Engine> engine = Engine::Windows(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartLongThink(*engine, GetParam()));
    engine->process.CloseInput();
    // Whatever the search still writes comes as whole lines, then output ends.
    engine->AllLines(ScaledMs(READ_MS));
    EXPECT_EQ(engine->process.WaitExit(ScaledMs(READ_MS)), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsSmoke, testing::ValuesIn(WindowsBuilds()),
                         WindowsBuildName());

}  // namespace
