// Replays fixed search transcripts through the real command reader, each brain's search held to
// its transcripts' depth (10 for the classic brain, 6 plies for the plus brain), and compares
// every line the engine writes. With KELO_REWRITE_GOLDEN set it writes the lines as the expected
// transcripts instead (tools/refresh_expected.sh), for a change meant to alter the search.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/match.h"
#include "core/score.h"
#include "engine/brain.h"
#include "plus/search.h"
#include "support/in_process.h"

namespace {

void ReplayTranscript(const std::string& name, GoldenBrain brain) {
    std::string input = GoldenInput(name);
    std::vector<std::string> expected = GoldenOutput(name, brain);
    ASSERT_FALSE(input.empty()) << name;

    SelectBrain(brain == GoldenBrain::PLUS ? Brain::PLUS : Brain::CLASSIC);
    // Each transcript as a fresh process plays it: the plus brain's table starts empty.
    PlusClearTable();
    MatchState.depthLimit.store(GoldenDepth(brain));
    // The input stays "open" until the turn's move line is written.
    std::vector<std::string> lines = RunInProcess(input);
    MatchState.depthLimit.store(MAX_SEARCH_DEPTH);
    SelectBrain(Brain::CLASSIC);

    if (std::getenv("KELO_REWRITE_GOLDEN")) {
        ASSERT_TRUE(WriteGoldenOutput(name, lines, brain)) << name;
        return;
    }
    ExpectGoldenLines(lines, expected);
}

class GoldenTranscript : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTranscript, SearchWritesExactlyTheseLines) {
    ReplayTranscript(GetParam(), GoldenBrain::CLASSIC);
}

class PlusGoldenTranscript : public testing::TestWithParam<std::string> {};

TEST_P(PlusGoldenTranscript, SearchWritesExactlyTheseLines) {
    ReplayTranscript(GetParam(), GoldenBrain::PLUS);
}

std::string TranscriptName(const testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Transcripts, GoldenTranscript, testing::ValuesIn(GoldenNames()),
                         TranscriptName);
INSTANTIATE_TEST_SUITE_P(Transcripts, PlusGoldenTranscript, testing::ValuesIn(GoldenNames()),
                         TranscriptName);

}  // namespace
