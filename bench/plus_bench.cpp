// The plus brain at a fixed depth over the bench positions: nodes per second, the time to each
// depth, and a signature (the total node count and a checksum of every move and value) that
// changes whenever any of its search results changes.
//
//   kelo_plus_bench [--depth N] [--positions DIR] [--phase-nodes N] [--expect FILE] [--quiet]
//
// The table is cleared before each position, so that each is searched as in a fresh process. The
// root's threat searches get --phase-nodes nodes each (default 20000, a tenth of play's budget,
// which a turn's time cuts short anyway), so that the figures are the deepening's.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/rule.h"
#include "plus/search.h"
#include "position/forbidden.h"
#include "position/position.h"
#include "search/context.h"
#include "search/reporter.h"

#ifndef KELO_BENCH_POSITIONS
#define KELO_BENCH_POSITIONS "positions"
#endif

namespace {

struct Case {
    std::string name;
    int width = 0, height = 0, rule = 0;
    std::vector<int> stones;  // x, y, who
};

bool Parse(const std::filesystem::path& path, Case& c) {
    std::ifstream file(path);
    c.name = path.stem().string();
    bool inBoard = false, done = false;
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (inBoard) {
            if (word == "DONE") {
                inBoard = false;
                done = true;
                continue;
            }
            int x, y, who;
            if (std::sscanf(line.c_str(), "%d,%d,%d", &x, &y, &who) != 3) return false;
            c.stones.insert(c.stones.end(), {x, y, who});
        } else if (word == "START") {
            in >> c.width;
            c.height = c.width;
        } else if (word == "RECTSTART") {
            char comma;
            in >> c.width >> comma >> c.height;
        } else if (word == "INFO") {
            std::string key;
            int value;
            if (in >> key >> value && key == "rule") c.rule = value;
        } else if (word == "BOARD") {
            inBoard = true;
        }
    }
    return done && c.width >= 5;
}

// When each iteration completed, in seconds from the start; a search that ends before a depth
// (a win, a forced move) counts its whole time for it.
struct IterationClock : SearchReporter {
    std::chrono::steady_clock::time_point start;
    std::vector<double> at{0.0};
    void IterationCompleted(int64_t) override {
        at.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
};

uint64_t Mix(uint64_t h, int64_t v) {
    for (int i = 0; i < 8; i++) {
        h ^= uint64_t(v >> 8 * i) & 0xff;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    int depth = 6;
    std::string dir = KELO_BENCH_POSITIONS, expect;
    bool quiet = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--depth" && i + 1 < argc) {
            depth = std::atoi(argv[++i]);
        } else if (a == "--positions" && i + 1 < argc) {
            dir = argv[++i];
        } else if (a == "--expect" && i + 1 < argc) {
            expect = argv[++i];
        } else if (a == "--phase-nodes" && i + 1 < argc) {
            PlusOptions options = PlusSettings();
            options.phaseNodes = std::atoll(argv[++i]);
            SetPlusSettings(options);
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            std::fprintf(stderr,
                         "usage: kelo_plus_bench [--depth N] [--positions DIR] [--phase-nodes N] "
                         "[--expect FILE] [--quiet]\n");
            return 2;
        }
    }
    if (PlusSettings().phaseNodes == PlusOptions{}.phaseNodes) {
        PlusOptions options = PlusSettings();
        options.phaseNodes = 20000;
        SetPlusSettings(options);
    }
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int64_t total = 0;
    uint64_t checksum = 0xcbf29ce484222325ull;
    double seconds = 0;
    std::vector<double> toDepth(depth + 1, 0.0);
    int searched = 0;
    for (auto& path : files) {
        Case c;
        if (!Parse(path, c)) {
            std::fprintf(stderr, "%s: not a position listing\n", path.string().c_str());
            return 2;
        }
        Rule rule = PlayedRule(c.rule);
        Position pos(c.width, c.height);
        pos.SetRule(rule);
        for (size_t i = 0; i < c.stones.size(); i += 3)
            pos.Set({c.stones[i], c.stones[i + 1]}, Cell(c.stones[i + 2]));
        pos.SetBlack(BlackByCount(pos, Player::ENGINE));
        SearchContext ctx;
        ctx.limits.timeoutTurn.store(GUI_UNLIMITED_TURN_MS);
        ctx.limits.guiLevels.store(true);
        // The table the signatures were taken with: 32 MB.
        ctx.limits.guiHashKib.store(32 * 1024);
        PlusClearTable();
        IterationClock clock;
        ctx.reporter = &clock;
        Square move = NO_SQUARE;
        clock.start = std::chrono::steady_clock::now();
        Value value = PlusSearchRoot(ctx, pos, Player::ENGINE, move, depth);
        double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clock.start).count();
        for (int d = 1; d <= depth; d++) toDepth[d] += d < int(clock.at.size()) ? clock.at[d] : s;
        seconds += s;
        total += ctx.stats.nodeCount;
        checksum = Mix(Mix(Mix(checksum, move.x), move.y), value);
        if (!quiet)
            std::printf("%-40s move %2d,%-2d value %8d nodes %9lld depth %d\n", c.name.c_str(),
                        move.x, move.y, value, static_cast<long long>(ctx.stats.nodeCount),
                        ctx.depthReached);
        searched++;
    }
    char line[128];
    std::snprintf(line, sizeof line, "%d %lld %016llx", depth, static_cast<long long>(total),
                  static_cast<unsigned long long>(checksum));
    std::printf("%s\n", line);
    if (!quiet) {
        std::printf("%d positions, %.0f nodes per second at depth %d\n", searched,
                    total / (seconds > 0 ? seconds : 1e-9), depth);
        for (int d = 1; d <= depth; d++)
            std::printf("depth %2d: %8.1f ms over all positions\n", d, toDepth[d] * 1000);
    }
    if (!expect.empty()) {
        std::ifstream file(expect);
        for (std::string want; std::getline(file, want);) {
            if (want.empty() || want[0] == '#') continue;
            if (std::atoi(want.c_str()) != depth) continue;
            if (want == line) return 0;
            std::fprintf(stderr, "signature %s, expected %s\n", line, want.c_str());
            return 1;
        }
        std::fprintf(stderr, "no signature for depth %d in %s\n", depth, expect.c_str());
        return 1;
    }
    return 0;
}
