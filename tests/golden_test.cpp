// Replays fixed search transcripts through the real command reader with the search held to
// depth 10, and compares every line the engine writes. With KELO_REWRITE_GOLDEN set it writes
// the lines as the expected transcripts instead (tools/refresh_expected.sh), for a change meant
// to alter the search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/match.h"
#include "core/score.h"
#include "engine/think.h"
#include "platform/platform.h"
#include "support/in_process.h"

#ifndef KELO_GOLDEN_DIR
#error "KELO_GOLDEN_DIR must name the transcript folder"
#endif

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> result;
    for (std::string line; std::getline(file, line);) result.push_back(line);
    return result;
}

std::vector<std::string> TranscriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KELO_GOLDEN_DIR))
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenTranscript : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTranscript, SearchWritesExactlyTheseLines) {
    std::filesystem::path dir(KELO_GOLDEN_DIR);
    std::ifstream file(dir / (GetParam() + ".in"));
    ASSERT_TRUE(file) << GetParam();
    std::stringstream input;
    input << file.rdbuf();
    std::vector<std::string> expected = ReadLines(dir / (GetParam() + ".out"));

    MatchState.depthLimit.store(10);
    // The input stays "open" until the turn's move line is written.
    std::vector<std::string> lines = RunInProcess(input.str());
    MatchState.depthLimit.store(MAX_SEARCH_DEPTH);

    if (std::getenv("KELO_REWRITE_GOLDEN")) {
        std::ofstream out(dir / (GetParam() + ".out"));
        for (const std::string& line : lines)
            out << (line.rfind("DEBUG Speed: ", 0) == 0 ? "DEBUG Speed: *" : line) << "\n";
        ASSERT_TRUE(out.flush()) << GetParam();
        return;
    }

    ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
    for (size_t i = 0; i < expected.size(); i++) {
        if (expected[i] == "DEBUG Speed: *")
            EXPECT_EQ(lines[i].rfind("DEBUG Speed: ", 0), 0u) << "line " << i + 1;
        else
            EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Transcripts, GoldenTranscript, testing::ValuesIn(TranscriptNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
