// Engine against engine: plays one brain binary against another through pipes, each drawn
// opening twice with the colours swapped, every move judged by the test referee.
//
//   kelo-match A B [--rule N] [--size N] [--openings N] [--seed S] [--turn-ms N]
//                  [--deadline-ms N]
//
// One line per game, then A's wins, losses and draws against B by colour and A's score. Exit code
// 0 when the match ran, whatever the result; 1 when an engine does not start; 2 on a usage error.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "harness/engine_process.h"
#include "harness/referee.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int OPENING_STONES = 4;     // even: black, the first mover, plays the first move
constexpr int RENJU_DRAW_EMPTY = 25;  // the renju judge calls the game drawn with this many left
constexpr int SETUP_MS = 5000;        // for START's OK and the exit after END

struct Options {
    std::string binaries[2];  // A, B
    int rule = 0;             // the INFO rule value both engines get
    int size = 15;
    int openings = 20;
    int seed = 1;
    int turnMs = 1000;
    int deadlineMs = 0;  // 0: five turns and a second
};

struct Stone {
    int x, y;
};
using Opening = std::vector<Stone>;  // alternately black's and white's, black first

enum End { FIVE, FOUL, ILLEGAL, NO_MOVE, CRASH, DRAW, END_COUNT };
const char* const END_NAMES[END_COUNT] = {"five", "foul", "illegal", "no move", "crash", "draw"};

struct Game {
    int winner = -1;  // 0 A, 1 B, -1 a draw
    End end = DRAW;
    std::string how;
    int plies = 0;  // the engines' moves, after the opening
    std::string record;
};

// The referee's board of the game being played.
RefereeBoard board;

std::string Square(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The board as the player of `stones` lists it to a brain: its own stones 1, the other's 2.
std::string Listing(Cell stones) {
    std::string listing = "BOARD\n";
    for (int x = 0; x < board.width; x++)
        for (int y = 0; y < board.height; y++)
            if (board.At({x, y}) != CELL_EMPTY)
                listing += Square(x, y) + (board.At({x, y}) == stones ? ",1\n" : ",2\n");
    return listing + "DONE\n";
}

void SetUpBoard(const Options& options, const Opening& opening) {
    board = RefereeBoard(options.size, options.size);
    for (size_t i = 0; i < opening.size(); i++)
        board.Set({opening[i].x, opening[i].y}, i % 2 == 0 ? CELL_OWN : CELL_OPP);
}

// Stones within two squares of the centre, alternately black's and white's; none makes a five or
// stands where renju forbids black to play, and no opening comes twice. mt19937's numbers are the
// same everywhere, so a seed gives the same openings on every machine.
std::vector<Opening> MakeOpenings(const Options& options) {
    const Rule rule = PlayedRule(options.rule);
    std::mt19937 random(static_cast<unsigned>(options.seed));
    std::set<std::string> seen;
    std::vector<Opening> openings;
    while (static_cast<int>(openings.size()) < options.openings) {
        Opening opening;
        SetUpBoard(options, opening);
        while (opening.size() < OPENING_STONES) {
            int x = options.size / 2 - 2 + static_cast<int>(random() % 5);
            int y = options.size / 2 - 2 + static_cast<int>(random() % 5);
            Cell player = opening.size() % 2 == 0 ? CELL_OWN : CELL_OPP;
            if (!board.OnBoard({x, y}) || board.At({x, y}) != CELL_EMPTY) continue;
            if (rule == Rule::RENJU && player == CELL_OWN &&
                IsForbiddenPlain(board, Player::ENGINE, {x, y}))
                continue;
            board.Set({x, y}, player);
            if (JudgeMove(rule, board, {x, y}) != Verdict::NONE) {
                board.Set({x, y}, CELL_EMPTY);
                continue;
            }
            opening.push_back({x, y});
        }
        if (seen.insert(Listing(CELL_OWN)).second) openings.push_back(opening);
    }
    return openings;
}

bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

// A fresh process told the size, the rule and the time; nullptr when it does not answer START.
std::unique_ptr<EngineProcess> StartEngine(const Options& options, const std::string& binary) {
    auto engine = std::make_unique<EngineProcess>(binary);
    engine->SendLine("START " + std::to_string(options.size));
    if (engine->ReadLine(SETUP_MS) != "OK") return nullptr;
    engine->SendLine("INFO rule " + std::to_string(options.rule));
    engine->SendLine("INFO timeout_turn " + std::to_string(options.turnMs));
    engine->SendLine("INFO time_left 1000000000");
    return engine;
}

// Plays one game; `black` (0 A, 1 B) moves first. slowest[] keeps each engine's longest answer.
// nullopt when an engine does not start.
std::optional<Game> PlayGame(const Options& options, const Opening& opening, int black,
                             double slowest[2]) {
    std::unique_ptr<EngineProcess> engines[2];
    for (int e = 0; e < 2; e++) {
        engines[e] = StartEngine(options, options.binaries[e]);
        if (!engines[e]) {
            std::fprintf(stderr, "%s did not answer START %d with OK\n",
                         options.binaries[e].c_str(), options.size);
            return std::nullopt;
        }
    }
    const Rule rule = PlayedRule(options.rule);
    SetUpBoard(options, opening);
    Game game;
    for (const Stone& stone : opening) game.record += Square(stone.x, stone.y) + " ";
    game.record += "|";
    bool listed[2] = {false, false};
    int stones = static_cast<int>(opening.size()), lastX = -1, lastY = -1;
    for (Cell player = stones % 2 == 0 ? CELL_OWN : CELL_OPP;;
         player = player == CELL_OWN ? CELL_OPP : CELL_OWN) {
        int empty = options.size * options.size - stones;
        if (empty == 0 || (rule == Rule::RENJU && empty <= RENJU_DRAW_EMPTY)) {
            game.how = empty == 0 ? "full board" : std::to_string(empty) + " empty squares left";
            break;
        }
        // Step 1. Ask the engine to move: the whole board on its first turn, then the last stone.
        int mover = player == CELL_OWN ? black : 1 - black;
        EngineProcess& engine = *engines[mover];
        std::string name = mover == 0 ? "A" : "B";
        if (!listed[mover])
            engine.Send(Listing(player));
        else
            engine.SendLine("TURN " + Square(lastX, lastY));
        listed[mover] = true;
        Clock::time_point sent = Clock::now();
        std::optional<std::string> answer = engine.ReadUntil(IsMoveLine, options.deadlineMs);
        double took = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        slowest[mover] = std::max(slowest[mover], took);

        // Step 2. Judge it: no answer, a square off the board or taken, a foul lose; a five wins.
        game.winner = 1 - mover;
        if (!answer) {
            if (std::optional<int> code = engine.WaitExit(500)) {
                game.end = CRASH;
                game.how = name + " ended, exit code " + std::to_string(*code);
            } else {
                game.end = NO_MOVE;
                game.how = name + " gave no move in " + std::to_string(options.deadlineMs) + " ms";
            }
            break;
        }
        game.record += " " + *answer;
        size_t comma = answer->find(',');
        int x = -1, y = -1;  // stay off the board unless both numbers fit
        if (!ParseInt(answer->substr(0, comma).c_str(), -1, MAX_BOARD_SIDE, x) ||
            !ParseInt(answer->substr(comma + 1).c_str(), -1, MAX_BOARD_SIDE, y))
            x = y = -1;
        if (!board.OnBoard({x, y}) || board.At({x, y}) != CELL_EMPTY) {
            game.end = ILLEGAL;
            game.how = name + " played " + *answer +
                       (board.OnBoard({x, y}) ? ", taken" : ", off the board");
            break;
        }
        board.Set({x, y}, player);
        stones++;
        game.plies++;
        Verdict verdict = JudgeMove(rule, board, {x, y});
        if (verdict == Verdict::FOUL) {
            game.end = FOUL;
            game.how = name + " played " + *answer + ", forbidden to black";
            break;
        }
        if (verdict == Verdict::WIN) {
            game.winner = mover;
            game.end = FIVE;
            game.how = "five";
            break;
        }
        game.winner = -1;
        lastX = x;
        lastY = y;
    }
    for (auto& engine : engines) {
        engine->SendLine("END");
        engine->WaitExit(SETUP_MS);  // past it, the destructor kills the process
    }
    return game;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    int binaries = 0;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            if (binaries == 2) return false;
            options.binaries[binaries++] = arg;
            continue;
        }
        if (i + 1 == argc) return false;
        const char* value = argv[++i];
        bool ok = false;
        if (arg == "--rule")
            ok = ParseInt(value, 0, 255, options.rule);
        else if (arg == "--size")
            ok = ParseInt(value, 5, PROTOCOL_MAX_SIDE, options.size);
        else if (arg == "--openings")
            ok = ParseInt(value, 1, 1000, options.openings);
        else if (arg == "--seed")
            ok = ParseInt(value, 0, 2147483647, options.seed);
        else if (arg == "--turn-ms")
            ok = ParseInt(value, 1, 1000000, options.turnMs);
        else if (arg == "--deadline-ms")
            ok = ParseInt(value, 1, 10000000, options.deadlineMs);
        if (!ok) return false;
    }
    if (binaries != 2) return false;
    if (options.deadlineMs == 0) options.deadlineMs = 5 * options.turnMs + 1000;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s A B [--rule N] [--size N] [--openings N] [--seed S] [--turn-ms N] "
                     "[--deadline-ms N]\n",
                     argv[0]);
        return 2;
    }
    for (const std::string& binary : options.binaries)
        if (access(binary.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "%s: not an executable file\n", binary.c_str());
            return 2;
        }

    std::vector<Opening> openings = MakeOpenings(options);
    // tally[colour][result]: colour 0 A black, 1 A white; result 0 A won, 1 A lost, 2 drawn.
    int tally[2][3] = {}, ends[END_COUNT] = {};
    double slowest[2] = {0, 0};
    int games = 0;
    for (int o = 0; o < options.openings; o++)
        for (int black = 0; black < 2; black++) {
            std::optional<Game> game = PlayGame(options, openings[o], black, slowest);
            if (!game) return 1;
            games++;
            int result = game->winner == 0 ? 0 : game->winner == 1 ? 1 : 2;
            tally[black][result]++;
            ends[game->end]++;
            const char* const RESULTS[3] = {"A wins", "B wins", "draw"};
            std::string verdict = RESULTS[result] + (": " + game->how);
            std::printf("game %3d  opening %3d  black %c  %-40s plies %3d  %s\n", games, o + 1,
                        black == 0 ? 'A' : 'B', verdict.c_str(), game->plies, game->record.c_str());
            std::fflush(stdout);
        }

    std::printf("\nA: %s\nB: %s\n", options.binaries[0].c_str(), options.binaries[1].c_str());
    std::printf("rule %d, %dx%d, seed %d, timeout_turn %d ms: %d openings, %d games\n",
                options.rule, options.size, options.size, options.seed, options.turnMs,
                options.openings, games);
    std::printf("%-10s %5s %7s %6s\n", "", "wins", "losses", "draws");
    const char* const ROWS[2] = {"A black", "A white"};
    for (int c = 0; c < 2; c++)
        std::printf("%-10s %5d %7d %6d\n", ROWS[c], tally[c][0], tally[c][1], tally[c][2]);
    int wins = tally[0][0] + tally[1][0], losses = tally[0][1] + tally[1][1];
    int draws = tally[0][2] + tally[1][2];
    std::printf("%-10s %5d %7d %6d   A scores %.1f%%\n", "A total", wins, losses, draws,
                100.0 * (wins + 0.5 * draws) / games);
    std::printf("ends:");
    for (int e = 0; e < END_COUNT; e++)
        std::printf(" %s %d%s", END_NAMES[e], ends[e], e + 1 < END_COUNT ? "," : "\n");
    std::printf("slowest answer: A %.0f ms, B %.0f ms\n", slowest[0], slowest[1]);
    return 0;
}
