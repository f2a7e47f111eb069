// Time-discipline stress: plays many turns against the real binary through pipes, on crowded and
// tactical 20x20 positions under several time settings, and measures how late each answer comes
// against the turn's own limit, the smaller of (timeout_turn - 100) and time_left / 10, also
// under a match clock that the engine's own answers run down.
//
//   kelo-stress [--turns N] [--tolerance MS] [--seed S] [--binary PATH] [--verbose]
//
// Exit code 1 when any answer is later than the tolerance (default 50 ms) or never comes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "harness/engine_process.h"
#include "position/position.h"
#include "threats/finder.h"

namespace {

constexpr int SIDE = 20;
constexpr int NO_ANSWER_MS = 10000;  // beyond the limit: counted as a missing answer

using Clock = std::chrono::steady_clock;

struct Setting {
    const char* name;
    int timeoutTurn;
    std::vector<int> timeLeft;  // cycled through turn by turn; empty: not sent
    // A match clock of this many ms per game, time_left sent before each turn as the engine's
    // answers spent it; 0: none.
    int timeoutMatch = 0;
};

struct Tally {
    int turns = 0;
    int searched = 0;  // turns that reached the deepening search
    int cut = 0;       // searches stopped by the clock in the middle of an iteration
    int over = 0;      // later than 50 ms past the limit
    double worst = -1e9;
    double sumMs = 0;
    std::string worstWhere;
};

struct Game {
    int cells[SIDE][SIDE] = {};
    int stones = 0;

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < SIDE && y < SIDE; }

    // Length of the run of player's stones through (x, y) if a stone of player stood there.
    int RunThrough(int x, int y, int player) const {
        static const int STEPS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        int longest = 0;
        for (const auto& step : STEPS) {
            int run = 1;
            for (int sign = -1; sign <= 1; sign += 2)
                for (int k = 1;; k++) {
                    int cx = x + sign * k * step[0], cy = y + sign * k * step[1];
                    if (!Inside(cx, cy) || cells[cx][cy] != player) break;
                    run++;
                }
            longest = std::max(longest, run);
        }
        return longest;
    }

    bool HasNeighbour(int x, int y) const {
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                if (Inside(x + dx, y + dy) && cells[x + dx][y + dy] != 0) return true;
        return false;
    }
};

// True when neither side has a five-threat or a four-threat: the engine's root checks then find
// nothing to answer at once and the turn goes to the search. Uses the engine's own finders.
bool RootIsQuiet(const Game& game, int rule) {
    static Position pos;
    pos.Resize(SIDE, SIDE);
    pos.SetRule(PlayedRule(rule));
    for (int x = 0; x < SIDE; x++)
        for (int y = 0; y < SIDE; y++) pos.Set({x, y}, Cell(game.cells[x][y]));
    static ThreatList list;
    for (Threats query : {Threats::FIVES, Threats::FOURS})
        for (Player player : PLAYERS) {
            int count = 0;
            // The tables of the engine's side, as the root asks them.
            PatternSet table = QueryTable(pos, {query, Player::ENGINE});
            FindThreats(pos, {query, player, NO_SQUARE, &table}, list, count);
            if (count > 0) return false;
        }
    return true;
}

enum Kind { CROWDED, TACTICAL, MIDGAME, OPENING, KIND_COUNT };
const char* const KIND_NAMES[KIND_COUNT] = {"crowded", "tactical", "midgame", "opening"};

// A crowded position spreads stones over the whole board; a tactical one packs them into the
// middle, where every further stone makes threats; a midgame one has a few dozen stones around
// the centre; an opening one a handful, which leaves the search the widest tree and the longest
// iterations. None has a threat at the root yet.
Game MakePosition(std::mt19937& random, Kind kind, int rule) {
    Game game;
    static const int LOW[KIND_COUNT] = {0, 5, 4, 7}, HIGH[KIND_COUNT] = {SIDE - 1, 14, 15, 12};
    static const int STONES[KIND_COUNT] = {150, 40, 16, 6}, SPREAD[KIND_COUNT] = {100, 20, 16, 8};
    int lo = LOW[kind], hi = HIGH[kind];
    int target = STONES[kind] + static_cast<int>(random() % SPREAD[kind]);
    std::uniform_int_distribution<int> coordinate(lo, hi);
    for (int tries = 0; game.stones < target && tries < 3000; tries++) {
        int x = coordinate(random), y = coordinate(random);
        if (game.cells[x][y] != 0) continue;
        game.cells[x][y] = 1 + game.stones % 2;
        if (!RootIsQuiet(game, rule)) {
            game.cells[x][y] = 0;
            continue;
        }
        game.stones++;
    }
    return game;
}

// The opponent: a random empty square next to a stone, preferring those that leave the root
// quiet, so that most turns are searched. nullopt when no square is left.
std::optional<std::pair<int, int>> OpponentMove(std::mt19937& random, Game& game, int rule) {
    std::vector<std::pair<int, int>> squares;
    for (int x = 0; x < SIDE; x++)
        for (int y = 0; y < SIDE; y++)
            if (game.cells[x][y] == 0 && game.HasNeighbour(x, y)) squares.emplace_back(x, y);
    if (squares.empty()) return std::nullopt;
    std::shuffle(squares.begin(), squares.end(), random);
    for (size_t i = 0; i < squares.size() && i < 40; i++) {
        auto [x, y] = squares[i];
        game.cells[x][y] = 2;
        bool quiet = RootIsQuiet(game, rule);
        game.cells[x][y] = 0;
        if (quiet) return squares[i];
    }
    return squares[0];
}

double LimitMs(int timeoutTurn, int timeLeft) {
    return std::min(static_cast<double>(timeoutTurn - 100), timeLeft / 10.0);
}

struct Options {
    int turns = 60;
    double tolerance = 50;
    unsigned seed = 1;
    std::string binary;
    bool verbose = false;
};

// Plays one setting until it has its turns; games restart in a fresh process.
bool RunSetting(const Options& options, const Setting& setting, std::mt19937& random,
                Tally& tally) {
    int turn = 0, gameNumber = 0;
    while (tally.turns < options.turns) {
        Kind kind = static_cast<Kind>(gameNumber % KIND_COUNT);
        int rule = gameNumber / KIND_COUNT % 2;
        gameNumber++;
        Game game = MakePosition(random, kind, rule);
        EngineProcess engine(options.binary);
        engine.SendLine("START 20");
        if (engine.ReadLine(NO_ANSWER_MS) != "OK") {
            std::fprintf(stderr, "%s: no OK after START\n", setting.name);
            return false;
        }
        engine.SendLine("INFO timeout_turn " + std::to_string(setting.timeoutTurn));
        engine.SendLine("INFO rule " + std::to_string(rule));
        double clock = setting.timeoutMatch;
        if (setting.timeoutMatch > 0)
            engine.SendLine("INFO timeout_match " + std::to_string(setting.timeoutMatch));
        std::string listing = "BOARD\n";
        for (int x = 0; x < SIDE; x++)
            for (int y = 0; y < SIDE; y++)
                if (game.cells[x][y])
                    listing += std::to_string(x) + "," + std::to_string(y) + "," +
                               std::to_string(game.cells[x][y]) + "\n";
        listing += "DONE\n";
        std::string command = listing;
        // A dozen turns per game, then a fresh position.
        for (int move = 0; move < 12 && tally.turns < options.turns; move++, turn++) {
            int timeLeft = 1000000000;
            if (!setting.timeLeft.empty()) {
                timeLeft = setting.timeLeft[turn % setting.timeLeft.size()];
                engine.SendLine("INFO time_left " + std::to_string(timeLeft));
            } else if (setting.timeoutMatch > 0) {
                timeLeft = static_cast<int>(clock);
                engine.SendLine("INFO time_left " + std::to_string(timeLeft));
            }
            double limit = LimitMs(setting.timeoutTurn, timeLeft);
            Clock::time_point sent = Clock::now();
            engine.Send(command);
            std::string before;
            std::optional<std::string> answer = engine.ReadUntil(
                IsMoveLine, static_cast<int>(std::max(0.0, limit)) + NO_ANSWER_MS, &before);
            double took = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            if (!answer) {
                std::fprintf(stderr, "%s: no answer within %d ms\n", setting.name,
                             static_cast<int>(limit) + NO_ANSWER_MS);
                tally.worst = std::max(tally.worst, took - limit);
                return false;
            }
            if (before.find("ERROR") != std::string::npos) {
                std::fprintf(stderr, "%s: error line before the move:\n%s", setting.name,
                             before.c_str());
                return false;
            }
            double late = took - limit;
            clock -= took;
            if (setting.timeoutMatch > 0 && clock < 0) {
                std::fprintf(stderr, "%s: the match clock ran out\n", setting.name);
                return false;
            }
            tally.turns++;
            if (before.find("DEBUG Depth") != std::string::npos) tally.searched++;
            if (before.find("DEBUG Timeout\n") != std::string::npos) tally.cut++;
            tally.sumMs += took;
            if (late > 50) tally.over++;
            if (late > tally.worst) {
                tally.worst = late;
                tally.worstWhere = std::string(KIND_NAMES[kind]) + " rule " + std::to_string(rule) +
                                   " game " + std::to_string(gameNumber) + " move " +
                                   std::to_string(move + 1);
            }
            if (options.verbose)
                std::printf("  %-18s %-8s limit %7.1f ms  took %7.1f ms  late %+7.1f ms\n",
                            setting.name, KIND_NAMES[kind], limit, took, late);

            int x = -1, y = -1;
            if (std::sscanf(answer->c_str(), "%d,%d", &x, &y) != 2 || !game.Inside(x, y) ||
                game.cells[x][y] != 0) {
                std::fprintf(stderr, "%s: illegal answer %s\n", setting.name, answer->c_str());
                return false;
            }
            game.cells[x][y] = 1;
            game.stones++;
            if (game.RunThrough(x, y, 1) >= 5) break;  // the engine won: next position
            std::optional<std::pair<int, int>> reply = OpponentMove(random, game, rule);
            if (!reply) break;
            game.cells[reply->first][reply->second] = 2;
            game.stones++;
            if (game.RunThrough(reply->first, reply->second, 2) >= 5) break;
            command =
                "TURN " + std::to_string(reply->first) + "," + std::to_string(reply->second) + "\n";
        }
        engine.SendLine("END");
        if (engine.WaitExit(NO_ANSWER_MS) != 0) {
            std::fprintf(stderr, "%s: engine did not end cleanly\n", setting.name);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--turns" && hasValue)
            options.turns = std::atoi(argv[++i]);
        else if (arg == "--tolerance" && hasValue)
            options.tolerance = std::atof(argv[++i]);
        else if (arg == "--seed" && hasValue)
            options.seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (arg == "--binary" && hasValue)
            options.binary = argv[++i];
        else if (arg == "--verbose")
            options.verbose = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--turns N] [--tolerance MS] [--seed S] [--binary PATH] "
                         "[--verbose]\n",
                         argv[0]);
            return 2;
        }
    }

    // Small time_left values make a tenth of the match time the binding limit.
    const Setting settings[] = {
        {"timeout_turn 100", 100, {}},
        {"timeout_turn 300", 300, {}},
        {"timeout_turn 1000", 1000, {}},
        {"time_left small", 5000, {3000, 2000, 1200, 800, 500, 300, 150}},
        {"timeout_match 6000", 1000, {}, 6000},
    };

    std::mt19937 random(options.seed);
    bool ok = true;
    double worst = -1e9;
    std::printf("%-18s %6s %8s %8s %9s %12s %9s  %s\n", "setting", "turns", "searched", "cut",
                "mean ms", "worst late", "over +50", "worst turn");
    for (const Setting& setting : settings) {
        Tally tally;
        bool played = RunSetting(options, setting, random, tally);
        ok = ok && played;
        worst = std::max(worst, tally.worst);
        std::printf("%-18s %6d %8d %8d %9.1f %+9.1f ms %9d  %s\n", setting.name, tally.turns,
                    tally.searched, tally.cut, tally.turns ? tally.sumMs / tally.turns : 0.0,
                    tally.worst, tally.over, tally.worstWhere.c_str());
        std::fflush(stdout);
    }
    std::printf("worst lateness %+.1f ms (tolerance %.0f ms)\n", worst, options.tolerance);
    if (!ok) {
        std::printf("FAILED: an answer was missing, illegal or preceded by an error\n");
        return 1;
    }
    if (worst > options.tolerance) {
        std::printf("FAILED: an answer came later than the tolerance\n");
        return 1;
    }
    return 0;
}
