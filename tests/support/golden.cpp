/*
 * Loads, writes and compares golden transcripts in two folders named by the build. Both brains
 * share the classic folder's inputs, and only the outputs are looked up by brain. Speed figures
 * vary between runs, so writing masks them and comparing checks just their prefix.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#if !defined(KELO_GOLDEN_DIR) || !defined(KELO_GOLDEN_PLUS_DIR)
#error "KELO_GOLDEN_DIR and KELO_GOLDEN_PLUS_DIR must name the transcript folders"
#endif

namespace {

std::filesystem::path GoldenPath(const std::string& name, const char* extension,
                                 GoldenBrain brain = GoldenBrain::CLASSIC) {
    const char* folder = brain == GoldenBrain::PLUS ? KELO_GOLDEN_PLUS_DIR : KELO_GOLDEN_DIR;
    return std::filesystem::path(folder) / (name + extension);
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    // A file that cannot be opened fails the test but does not stop it; the caller gets an empty
    // list.
    EXPECT_TRUE(file) << path;
    std::vector<std::string> result;
    for (std::string line; std::getline(file, line);) result.push_back(line);
    return result;
}

}  // namespace

std::vector<std::string> GoldenNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KELO_GOLDEN_DIR))
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    // Directory iteration has no fixed order, so sorting keeps the list the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::string GoldenInput(const std::string& name) {
    std::ifstream file(GoldenPath(name, ".in"));
    EXPECT_TRUE(file) << name;
    std::stringstream input;
    input << file.rdbuf();
    return input.str();
}

std::vector<std::string> GoldenInputLines(const std::string& name) {
    return ReadLines(GoldenPath(name, ".in"));
}

std::vector<std::string> GoldenOutput(const std::string& name, GoldenBrain brain) {
    return ReadLines(GoldenPath(name, ".out", brain));
}

bool WriteGoldenOutput(const std::string& name, const std::vector<std::string>& lines,
                       GoldenBrain brain) {
    std::ofstream out(GoldenPath(name, ".out", brain));
    for (const std::string& line : lines)
        out << (line.rfind("DEBUG Speed: ", 0) == 0 ? "DEBUG Speed: *" : line) << "\n";
    // Flushing first brings out errors still held back by buffering. A file that never opened also
    // ends here as false.
    return bool(out.flush());
}

void ExpectGoldenLines(const std::vector<std::string>& lines,
                       const std::vector<std::string>& expected) {
    // Must stop on a size mismatch, as the loop indexes both lists by the expected size. It leaves
    // only this function; the calling test runs on.
    ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
    for (size_t i = 0; i < expected.size(); i++) {
        if (expected[i] == "DEBUG Speed: *")
            EXPECT_EQ(lines[i].rfind("DEBUG Speed: ", 0), 0u) << "line " << i + 1;
        else
            EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
}
