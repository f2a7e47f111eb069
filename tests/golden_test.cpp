// Replays fixed search transcripts through the real command reader with the search held to
// depth 10, and compares every line the engine writes. With KELO_REWRITE_GOLDEN set it writes
// the lines as the expected transcripts instead (tools/refresh_expected.sh), for a change meant
// to alter the search.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/match.h"
#include "core/score.h"
#include "support/in_process.h"

namespace {

class GoldenTranscript : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTranscript, SearchWritesExactlyTheseLines) {
    std::string input = GoldenInput(GetParam());
    std::vector<std::string> expected = GoldenOutput(GetParam());
    ASSERT_FALSE(input.empty()) << GetParam();

    MatchState.depthLimit.store(GOLDEN_DEPTH);
    // The input stays "open" until the turn's move line is written.
    std::vector<std::string> lines = RunInProcess(input);
    MatchState.depthLimit.store(MAX_SEARCH_DEPTH);

    if (std::getenv("KELO_REWRITE_GOLDEN")) {
        ASSERT_TRUE(WriteGoldenOutput(GetParam(), lines)) << GetParam();
        return;
    }
    ExpectGoldenLines(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Transcripts, GoldenTranscript, testing::ValuesIn(GoldenNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
