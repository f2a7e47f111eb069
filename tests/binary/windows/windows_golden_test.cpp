// The golden search transcripts through each Windows engine under wine, each brain against its
// own: every transcript's commands in a process of its own, the search held to the brain's
// transcript depth by INFO max_depth, and every line written up to the move compared with the
// transcript by golden_test's rule.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/golden.h"
#include "windows_engine.h"

namespace {

using Transcript = std::tuple<WindowsBuild, std::string>;

class WindowsGolden : public testing::TestWithParam<Transcript> {};

TEST_P(WindowsGolden, SearchWritesExactlyTheseLines) {
    const auto& [build, name] = GetParam();
    GoldenBrain brain = build.plus ? GoldenBrain::PLUS : GoldenBrain::CLASSIC;
    std::vector<std::string> expected = GoldenOutput(name, brain);
    std::unique_ptr<Engine> engine = Engine::Windows(build);
    engine->Send("INFO max_depth " + std::to_string(GoldenDepth(brain)));
    for (const std::string& line : GoldenInputLines(name)) engine->Send(line);
    // The input stays open until the turn's move line is written, as in golden_test.
    std::optional<std::vector<std::string>> lines = engine->Turn(ScaledMs(READ_MS));
    ASSERT_TRUE(lines) << "no move from " << build.exe;
    ExpectGoldenLines(*lines, expected);

    engine->Send("END");
    EXPECT_FALSE(engine->Line(ScaledMs(READ_MS)));
    EXPECT_EQ(engine->process.WaitExit(ScaledMs(READ_MS)), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsGolden,
                         testing::Combine(testing::ValuesIn(WindowsBuilds()),
                                          testing::ValuesIn(GoldenNames())),
                         [](const testing::TestParamInfo<Transcript>& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param);
                         });

}  // namespace
