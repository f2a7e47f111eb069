// The golden search transcripts of tests/data/golden: each NAME.in holds the commands of one game
// up to a searched turn, NAME.out every line the engine writes for them with the search held to
// depth 10 (GOLDEN_DEPTH), its speed figures written as "DEBUG Speed: *". The plus brain's lines
// for the same commands are in tests/data/golden-plus/NAME.out, its search held to 6 plies.
#pragma once

#include <string>
#include <vector>

constexpr int GOLDEN_DEPTH = 10;
constexpr int GOLDEN_PLUS_DEPTH = 6;

enum class GoldenBrain { CLASSIC, PLUS };

// The depth a brain's transcripts hold its search to.
constexpr int GoldenDepth(GoldenBrain brain) {
    return brain == GoldenBrain::PLUS ? GOLDEN_PLUS_DEPTH : GOLDEN_DEPTH;
}

// The transcripts' names, sorted.
std::vector<std::string> GoldenNames();

// The text of NAME.in, and its lines.
std::string GoldenInput(const std::string& name);
std::vector<std::string> GoldenInputLines(const std::string& name);

// The lines of the brain's NAME.out.
std::vector<std::string> GoldenOutput(const std::string& name,
                                      GoldenBrain brain = GoldenBrain::CLASSIC);

// Writes `lines` as the brain's NAME.out, speed figures as "DEBUG Speed: *"; false when it cannot.
bool WriteGoldenOutput(const std::string& name, const std::vector<std::string>& lines,
                       GoldenBrain brain = GoldenBrain::CLASSIC);

// The one comparison rule: every line equals the transcript's, but that a speed figure may be any.
void ExpectGoldenLines(const std::vector<std::string>& lines,
                       const std::vector<std::string>& expected);
