// Fixed-depth root searches over a fixed set of positions: nodes per second, and a signature
// (the total node count) that changes whenever any search result changes.
//
//   kelo_bench [--depth N] [--positions DIR] [--repeat R] [--expect FILE] [--quiet]
//   kelo_bench --timed [--positions DIR] [--rule N]
//
// Positions are protocol listings (START or RECTSTART, INFO rule, BOARD ... DONE), one per file,
// searched in file-name order. --expect compares the signature and the checksum of the search
// lines with a file holding "depth signature checksum" lines and fails on any difference.
// --timed searches each position as a turn of 1 s and of 5 s would, with the engine's own time
// management, and prints the last depth each completed; it uses only what the engine has long
// offered, so that it builds against older commits too.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_api.h"

#ifndef KELO_BENCH_POSITIONS
#define KELO_BENCH_POSITIONS "positions"
#endif

namespace {

struct Stone {
    int x, y, who;
};

struct BenchCase {
    std::string name;
    int width = 0, height = 0, rule = 0;
    std::vector<Stone> stones;
};

bool ParsePosition(const std::filesystem::path& path, BenchCase& position) {
    std::ifstream file(path);
    if (!file) return false;
    position.name = path.stem().string();
    bool inBoard = false, done = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string word;
        std::istringstream in(line);
        in >> word;
        std::transform(word.begin(), word.end(), word.begin(), ::toupper);
        if (inBoard) {
            if (word == "DONE") {
                inBoard = false;
                done = true;
                continue;
            }
            Stone stone;
            if (std::sscanf(line.c_str(), "%d,%d,%d", &stone.x, &stone.y, &stone.who) != 3)
                return false;
            position.stones.push_back(stone);
        } else if (word == "START") {
            in >> position.width;
            position.height = position.width;
        } else if (word == "RECTSTART") {
            char comma;
            in >> position.width >> comma >> position.height;
        } else if (word == "INFO") {
            std::string key;
            int value;
            if (in >> key >> value && key == "rule") position.rule = value;
        } else if (word == "BOARD") {
            inBoard = true;
        }
    }
    return done && position.width >= 5 && position.width <= MAX_BOARD_SIDE &&
           position.height >= 5 && position.height <= MAX_BOARD_SIDE;
}

// FNV-1a over every line the searches write, so that a changed score or move order shows even
// when the node count happens to stay the same. The speed lines carry timing and are left out.
uint64_t lineChecksum = 1469598103934665603ull;

void HashText(const char* text) {
    for (const char* c = text; *c; c++)
        lineChecksum = (lineChecksum ^ uint8_t(*c)) * 1099511628211ull;
    lineChecksum = (lineChecksum ^ '\n') * 1099511628211ull;
}

void CaptureLine(const char* line) {
    if (std::strncmp(line, "DEBUG Speed:", 12) != 0) HashText(line);
}

struct Result {
    bench::Counters counters;
    double ms;
    Square move;
    int32_t score;
};

// Without turnMs no time check may fire, however slow the build; with it the search has a turn
// of that many milliseconds.
Result SearchPosition(const BenchCase& position, int depth, const int* ruleOverride,
                      int turnMs = 0) {
    bench::NewPosition(position.width, position.height);
    bench::SetRule(ruleOverride ? *ruleOverride : position.rule);
    bench::SetTimes(turnMs > 0 ? turnMs + 100 : INT32_MAX, INT32_MAX);
    for (const Stone& stone : position.stones) bench::PutStone({stone.x, stone.y}, stone.who);

    Square move = NO_SQUARE;
    auto start = std::chrono::steady_clock::now();
    int32_t score = bench::Search(move, depth);
    auto end = std::chrono::steady_clock::now();
    char summary[64];
    std::snprintf(summary, sizeof summary, "move %d,%d score %d", move.x, move.y, score);
    HashText(summary);
    return {bench::LastCounters(), std::chrono::duration<double, std::milli>(end - start).count(),
            move, score};
}

// The iteration under way and the last one completed, read from the DEBUG lines of a timed turn.
int startedDepth = 0, completedDepth = 0;

void TimedLine(const char* line) {
    int depth;
    if (std::sscanf(line, "DEBUG Depth %d:", &depth) == 1)
        startedDepth = depth;
    else if (std::strncmp(line, "DEBUG Nodes:", 12) == 0)
        completedDepth = startedDepth;
}

// Per position the last depth completed in a turn of 1 s and of 5 s. An iteration that decides
// the game prints no node line and ends the turn: its depth is given, marked "*"; "-" is a turn
// decided without any iteration (a forced answer, a single move).
int RunTimed(const std::vector<BenchCase>& positions, const int* ruleOverride) {
    const int TURNS_MS[] = {1000, 5000};
    SetLineSink(TimedLine);
    std::printf("%-36s %8s %8s\n", "position", "1 s", "5 s");
    for (const BenchCase& position : positions) {
        std::string cells[2];
        for (int t = 0; t < 2; t++) {
            startedDepth = completedDepth = 0;
            Result result = SearchPosition(position, MAX_SEARCH_DEPTH, ruleOverride, TURNS_MS[t]);
            bool forced = result.score > SCORE_DECISIVE || result.score < -SCORE_DECISIVE;
            cells[t] = startedDepth == 0 ? std::string("-")
                       : forced          ? std::to_string(startedDepth) + "*"
                                         : std::to_string(completedDepth);
        }
        std::printf("%-36s %8s %8s\n", position.name.c_str(), cells[0].c_str(), cells[1].c_str());
        std::fflush(stdout);
    }
    SetLineSink(nullptr);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kelo_bench [--depth N] [--positions DIR] [--rule N] [--repeat R] "
                 "[--expect FILE] [--quiet] [--timed]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int depth = 10, repeat = 1, rule = 0;
    bool quiet = false, overrideRule = false, timed = false;
    std::string positionsDir = KELO_BENCH_POSITIONS, expectFile;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--depth" && hasValue)
            depth = std::atoi(argv[++i]);
        else if (arg == "--positions" && hasValue)
            positionsDir = argv[++i];
        else if (arg == "--rule" && hasValue) {
            overrideRule = true;
            rule = std::atoi(argv[++i]);
        } else if (arg == "--repeat" && hasValue)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--expect" && hasValue)
            expectFile = argv[++i];
        else if (arg == "--quiet")
            quiet = true;
        else if (arg == "--timed")
            timed = true;
        else
            return Usage();
    }
    if (depth < 6) {
        std::fprintf(stderr, "depth must be 6 or more (iterations run at 6, 8, 10, ...)\n");
        return 2;
    }

    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(positionsDir, error))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    if (error || files.empty()) {
        std::fprintf(stderr, "no positions (*.txt) in %s\n", positionsDir.c_str());
        return 2;
    }
    std::sort(files.begin(), files.end());
    std::vector<BenchCase> positions(files.size());
    for (size_t i = 0; i < files.size(); i++)
        if (!ParsePosition(files[i], positions[i])) {
            std::fprintf(stderr, "cannot read position %s\n", files[i].string().c_str());
            return 2;
        }

    if (timed) return RunTimed(positions, overrideRule ? &rule : nullptr);

    SetLineSink(CaptureLine);
    int64_t signature = 0;
    double totalMs = 0;
    uint64_t checksum = 0;
    if (!quiet)
        std::printf("%-36s %5s %12s %10s %12s %7s %8s\n", "position", "depth", "nodes", "ms",
                    "nodes/s", "move", "score");
    // The statistics counters beyond the node count, summed: a speed change must leave them as
    // they are too, and the comparison script checks them against the baseline engine.
    unsigned long long cutoffs = 0, evals = 0, candidates = 0, threats = 0;
    for (int round = 0; round < repeat; round++) {
        lineChecksum = 1469598103934665603ull;
        signature = 0;
        cutoffs = evals = candidates = threats = 0;
        for (const BenchCase& position : positions) {
            Result result = SearchPosition(position, depth, overrideRule ? &rule : nullptr);
            int64_t nodes = result.counters.nodes;
            signature += nodes;
            cutoffs += result.counters.cutoffs;
            evals += result.counters.evaluations;
            candidates += result.counters.candidateLists;
            threats += result.counters.threatQueries;
            totalMs += result.ms;
            double nps = result.ms > 0 ? nodes * 1000.0 / result.ms : 0;
            if (!quiet)
                std::printf("%-36s %5d %12lld %10.2f %12.0f %3d,%-3d %8d\n", position.name.c_str(),
                            depth, static_cast<long long>(nodes), result.ms, nps, result.move.x,
                            result.move.y, result.score);
        }
        checksum = lineChecksum;
    }
    SetLineSink(nullptr);
    double nps = totalMs > 0 ? double(signature) * repeat * 1000.0 / totalMs : 0;
    std::printf("signature %lld checksum %016llx depth %d positions %zu\n",
                static_cast<long long>(signature), static_cast<unsigned long long>(checksum), depth,
                positions.size());
    std::printf("counters cutoffs %llu evaluations %llu candidate lists %llu threat queries %llu\n",
                cutoffs, evals, candidates, threats);
    std::printf("total %.2f ms, %.0f nodes/s\n", totalMs, nps);

    if (expectFile.empty()) return 0;
    std::ifstream expect(expectFile);
    for (std::string line; std::getline(expect, line);) {
        if (line.empty() || line[0] == '#') continue;
        int expectDepth;
        long long expectSignature;
        char expectChecksum[32];
        if (std::sscanf(line.c_str(), "%d %lld %31s", &expectDepth, &expectSignature,
                        expectChecksum) != 3 ||
            expectDepth != depth)
            continue;
        char actual[32];
        std::snprintf(actual, sizeof actual, "%016llx", static_cast<unsigned long long>(checksum));
        if (expectSignature == signature && std::strcmp(expectChecksum, actual) == 0) {
            std::printf("signature matches %s\n", expectFile.c_str());
            return 0;
        }
        std::fprintf(stderr, "expected signature %lld checksum %s at depth %d\n", expectSignature,
                     expectChecksum, depth);
        return 1;
    }
    std::fprintf(stderr, "no expected signature for depth %d in %s\n", depth, expectFile.c_str());
    return 1;
}
