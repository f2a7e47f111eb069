// Drives the cross-built 64-bit Windows engine under wine through pipes: commands go in with
// CR LF, every answer must come back as a whole CR LF line, and a search must write exactly
// what the Linux build writes for the same game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/engine_process.h"

#if !defined(KELO_BINARY) || !defined(KELO_WINE) || !defined(KELO_WINDOWS_EXE) || \
    !defined(KELO_WINE_PREFIX)
#error "KELO_BINARY, KELO_WINE, KELO_WINDOWS_EXE and KELO_WINE_PREFIX must be defined"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Creating wine's prefix takes many seconds on a fresh machine; later starts take one or two.
const int PREFIX_MS = 240000;
const int READ_MS = 30000;

// A game whose searched turns end on a forced win at depth 6, so their output does not depend
// on the machine's speed: the golden position, then the opponent's block at 6,2.
const char* const FORCED_GAME = "mid15_05_15x15_r3_n21_quiet.in";
const char* const FORCED_TURN = "TURN 6,2";
// A quiet position whose search runs for minutes under the game's ten-minute turn limit.
const char* const QUIET_GAME = "early15_15_15x15_r3_n18_quiet.in";

std::vector<std::string> GameLines(const char* name) {
    std::ifstream file(std::string(KELO_GOLDEN_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    EXPECT_FALSE(lines.empty()) << name;
    return lines;
}

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// One engine, native or under wine; lines are read without their line ending, and the Windows
// engine's lines must end in CR LF (standard output in text mode).
class Engine {
public:
    static std::unique_ptr<Engine> Windows() {
        PrepareWine();
        return std::unique_ptr<Engine>(
            new Engine(std::vector<std::string>{KELO_WINE, KELO_WINDOWS_EXE}, true));
    }
    static std::unique_ptr<Engine> Native() {
        return std::unique_ptr<Engine>(new Engine(std::vector<std::string>{KELO_BINARY}, false));
    }

    void Send(const std::string& line) { process.Send(line + (windows ? "\r\n" : "\n")); }

    std::optional<std::string> Line(int timeoutMs) {
        std::optional<std::string> line = process.ReadLine(timeoutMs);
        if (!line || !windows) return line;
        if (line->empty() || line->back() != '\r') {
            ADD_FAILURE() << "line without CR: " << *line;
            return line;
        }
        line->pop_back();
        return line;
    }

    // Every line up to and including the next move line; nullopt when the deadline passes.
    std::optional<std::vector<std::string>> Turn(int timeoutMs) {
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::vector<std::string> lines;
        for (;;) {
            std::optional<std::string> line = Line(RemainingMs(deadline));
            if (!line) return std::nullopt;
            lines.push_back(*line);
            if (IsMoveLine(*line)) return lines;
        }
    }

    // Reads until a line that begins with prefix; fails on a move line or the deadline.
    void ExpectBeforeMove(const std::string& prefix, int timeoutMs) {
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            std::optional<std::string> line = Line(RemainingMs(deadline));
            ASSERT_TRUE(line) << "no line beginning with " << prefix;
            if (line->rfind(prefix, 0) == 0) return;
            ASSERT_FALSE(IsMoveLine(*line)) << "the turn ended before " << prefix;
        }
    }

    EngineProcess process;

private:
    static void PrepareWine() {
        static bool prepared = false;
        if (prepared) return;
        prepared = true;
        setenv("WINEDEBUG", "-all", 0);
        setenv("WINEPREFIX", KELO_WINE_PREFIX, 0);
        if (std::filesystem::exists(std::filesystem::path(getenv("WINEPREFIX")) / "system.reg"))
            return;
        EngineProcess boot(std::vector<std::string>{KELO_WINE, "wineboot", "--init"});
        boot.CloseInput();
        ASSERT_EQ(boot.WaitExit(ScaledMs(PREFIX_MS)), 0) << "wine could not create its prefix";
    }

    Engine(const std::vector<std::string>& command, bool windows)
        : process(command), windows(windows) {}
    bool windows;
};

bool Contains(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// The lines of the game's two searched turns; the speed figure is the only line that may differ.
std::vector<std::string> PlayForcedGame(Engine& engine) {
    std::vector<std::string> all;
    for (const std::string& line : GameLines(FORCED_GAME)) engine.Send(line);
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
    std::erase_if(all, [](const std::string& line) { return line.rfind("DEBUG Speed:", 0) == 0; });
    return all;
}

TEST(WindowsSmoke, SearchesLikeTheLinuxBuild) {
    std::unique_ptr<Engine> windows = Engine::Windows();
    windows->Send("ABOUT");
    std::optional<std::string> about = windows->Line(ScaledMs(READ_MS));
    ASSERT_TRUE(about) << "wine did not start " KELO_WINDOWS_EXE;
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
    for (const std::string& line : GameLines(QUIET_GAME)) engine.Send(line);
    engine.ExpectBeforeMove("DEBUG Depth 6:", ScaledMs(READ_MS));
}

TEST(WindowsSmoke, AnswersAboutAndInfoWhileThinkingAndEndsAfterTheMove) {
    std::unique_ptr<Engine> engine = Engine::Windows();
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

TEST(WindowsSmoke, EndOfInputDuringAThinkEndsTheProcess) {
    std::unique_ptr<Engine> engine = Engine::Windows();
    ASSERT_NO_FATAL_FAILURE(StartLongThink(*engine));
    engine->process.CloseInput();
    // Whatever the search still writes comes as whole lines, then output ends.
    auto deadline = Clock::now() + std::chrono::milliseconds(ScaledMs(READ_MS));
    while (engine->Line(RemainingMs(deadline))) {
    }
    EXPECT_EQ(engine->process.WaitExit(ScaledMs(READ_MS)), 0);
}

}  // namespace
