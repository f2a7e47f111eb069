// The golden search transcripts of tests/data/golden: each NAME.in holds the commands of one game
// up to a searched turn, NAME.out every line the engine writes for them with the search held to
// depth 10 (GOLDEN_DEPTH), its speed figures written as "DEBUG Speed: *".
#pragma once

#include <string>
#include <vector>

constexpr int GOLDEN_DEPTH = 10;

// The transcripts' names, sorted.
std::vector<std::string> GoldenNames();

// The text of NAME.in, and its lines.
std::string GoldenInput(const std::string& name);
std::vector<std::string> GoldenInputLines(const std::string& name);

// The lines of NAME.out.
std::vector<std::string> GoldenOutput(const std::string& name);

// Writes `lines` as NAME.out, speed figures as "DEBUG Speed: *"; false when it cannot.
bool WriteGoldenOutput(const std::string& name, const std::vector<std::string>& lines);

// The one comparison rule: every line equals the transcript's, but that a speed figure may be any.
void ExpectGoldenLines(const std::vector<std::string>& lines,
                       const std::vector<std::string>& expected);
