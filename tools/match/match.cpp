// Engine against engine: plays one brain binary against another through pipes, each opening twice
// with the colours swapped, every move judged by the test referee.
//
//   kelo-match A B [--rule N] [--size N] [--book FILE] [--openings N] [--seed S]
//                  [--turn-ms N] [--match-ms N] [--increment-ms N] [--deadline-ms N] [-j N]
//
// One line per game as it ends, then A's wins, losses and draws against B by colour, A's score
// with a 95 % interval over the opening pairs, and its Elo. Exit code 0 when the match ran,
// whatever the result; 1 when an engine does not start; 2 on a usage error or a bad book.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness/engine_process.h"
#include "harness/referee.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DRAWN_STONES = 4;       // even: black, the first mover, plays the first move
constexpr int RENJU_DRAW_EMPTY = 25;  // the renju judge calls the game drawn with this many left
constexpr int SETUP_MS = 5000;        // for START's OK and the exit after END
constexpr int DEFAULT_DRAWN = 20;     // openings drawn from the seed when --openings is not given
constexpr double Z_95 = 1.96;         // a normal deviate's two-sided 95 % bound

// On the referee's board black, the first mover, holds the CELL_OWN stones.
constexpr Cell BLACK = CELL_OWN, WHITE = CELL_OPP;

struct Options {
    std::string binaries[2];  // A, B
    int rule = 0;             // the INFO rule value both engines get
    int size = 15;
    int openings = 0;  // 0: DEFAULT_DRAWN drawn, or the whole book
    int seed = 1;
    std::string book;  // a file of openings; empty: draw them from the seed
    int turnMs = 1000;
    int matchMs = 0;  // each engine's time for a game; 0: no match clock
    int incrementMs = 0;
    int deadlineMs = 0;   // 0: five turns and a second
    int concurrency = 1;  // games played at once
};

using Opening = std::vector<Square>;  // alternately black's and white's, black first

enum End { FIVE, FOUL, ILLEGAL, NO_MOVE, CRASH, TIME, DRAW, END_COUNT };
const char* const END_NAMES[END_COUNT] = {"five",  "foul", "illegal", "no move",
                                          "crash", "time", "draw"};

struct Game {
    int winner = -1;  // 0 A, 1 B, -1 a draw
    End end = DRAW;
    std::string how;
    int plies = 0;  // the engines' moves, after the opening
    std::string record;
    double slowest[2] = {0, 0};  // each engine's longest answer, ms
    double left[2] = {0, 0};     // under a match clock, each engine's time left at the end, ms
};

// A game's result for A: 0 a win, 1 a loss, 2 a draw.
int ResultOf(const Game& game) { return game.winner == 0 ? 0 : game.winner == 1 ? 1 : 2; }

std::string SquareText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The board as the player of `stones` lists it to a brain: its own stones 1, the other's 2.
std::string Listing(const RefereeBoard& board, Cell stones) {
    std::string listing = "BOARD\n";
    for (int x = 0; x < board.width; x++)
        for (int y = 0; y < board.height; y++)
            if (board.At({x, y}) != CELL_EMPTY)
                listing += SquareText(x, y) + (board.At({x, y}) == stones ? ",1\n" : ",2\n");
    return listing + "DONE\n";
}

// Places the opening's next stone, `player`'s: nullptr when it stands, else why it cannot (off the
// board, taken, forbidden to black under renju, or a five), the board unchanged.
const char* PlaceOpeningStone(RefereeBoard& board, Rule rule, Square s, Cell player) {
    if (!board.OnBoard(s)) return "is off the board";
    if (board.At(s) != CELL_EMPTY) return "is on a square already taken";
    if (rule == Rule::RENJU && player == BLACK && IsForbiddenPlain(board, Player::ENGINE, s))
        return "is on a square renju forbids to black";
    board.Set(s, player);
    if (JudgeMove(rule, board, s) != Verdict::NONE) {
        board.Set(s, CELL_EMPTY);
        return "makes a five";
    }
    return nullptr;
}

RefereeBoard OpeningBoard(const Options& options, const Opening& opening) {
    RefereeBoard board(options.size, options.size);
    for (size_t i = 0; i < opening.size(); i++) board.Set(opening[i], i % 2 == 0 ? BLACK : WHITE);
    return board;
}

// Stones within two squares of the centre, alternately black's and white's; none makes a five or
// stands where renju forbids black to play, and no opening comes twice. mt19937's numbers are the
// same everywhere, so a seed gives the same openings on every machine.
std::vector<Opening> DrawOpenings(const Options& options) {
    const Rule rule = PlayedRule(options.rule);
    std::mt19937 random(static_cast<unsigned>(options.seed));
    std::set<std::string> seen;
    std::vector<Opening> openings;
    while (static_cast<int>(openings.size()) < options.openings) {
        Opening opening;
        RefereeBoard board(options.size, options.size);
        while (opening.size() < DRAWN_STONES) {
            Square s = {options.size / 2 - 2 + static_cast<int>(random() % 5),
                        options.size / 2 - 2 + static_cast<int>(random() % 5)};
            if (!PlaceOpeningStone(board, rule, s, opening.size() % 2 == 0 ? BLACK : WHITE))
                opening.push_back(s);
        }
        if (seen.insert(Listing(board, BLACK)).second) openings.push_back(opening);
    }
    return openings;
}

bool ParseInt(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The book's openings, each line `dx,dy, dx,dy, ...` from the centre square (size / 2), the stones
// alternately black's and white's; blank lines and lines starting with # are skipped. Empty, and
// `error` saying where and why, when a line is not pairs of whole numbers or a stone cannot stand.
std::vector<Opening> ReadBook(const Options& options, std::string& error) {
    std::ifstream file(options.book);
    if (!file) {
        error = options.book + ": cannot be read";
        return {};
    }
    const Rule rule = PlayedRule(options.rule);
    std::vector<Opening> openings;
    std::string line;
    for (int number = 1; std::getline(file, line); number++) {
        std::string where = options.book + ":" + std::to_string(number) + ": ";
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        std::vector<int> offsets;
        for (size_t start = 0; start <= line.size();) {
            size_t comma = std::min(line.find(',', start), line.size());
            int offset = 0;
            if (!ParseInt(Trimmed(line.substr(start, comma - start)), -MAX_BOARD_SIDE,
                          MAX_BOARD_SIDE, offset)) {
                offsets.clear();
                break;
            }
            offsets.push_back(offset);
            start = comma + 1;
        }
        if (offsets.empty() || offsets.size() % 2 != 0) {
            error = where + "not an opening (dx,dy, dx,dy, ... in whole numbers): " + line;
            return {};
        }
        Opening opening;
        RefereeBoard board(options.size, options.size);
        for (size_t i = 0; i < offsets.size(); i += 2) {
            Square s = {options.size / 2 + offsets[i], options.size / 2 + offsets[i + 1]};
            Cell player = opening.size() % 2 == 0 ? BLACK : WHITE;
            if (const char* why = PlaceOpeningStone(board, rule, s, player)) {
                error = where + "stone " + std::to_string(opening.size() + 1) + ", " +
                        SquareText(offsets[i], offsets[i + 1]) + " from the centre (square " +
                        SquareText(s.x, s.y) + " of " + std::to_string(options.size) + "x" +
                        std::to_string(options.size) + ", rule " + std::to_string(options.rule) +
                        "), " + why;
                return {};
            }
            opening.push_back(s);
        }
        openings.push_back(opening);
    }
    // The whole book is checked, then its first --openings are played.
    if (openings.empty()) {
        error = options.book + ": no opening in it";
        return {};
    }
    if (static_cast<int>(openings.size()) < options.openings) {
        error = options.book + ": " + std::to_string(openings.size()) + " openings, fewer than " +
                std::to_string(options.openings);
        return {};
    }
    if (options.openings > 0) openings.resize(options.openings);
    return openings;
}

// A fresh process told the size, the rule and the time; nullptr when it does not answer START.
std::unique_ptr<EngineProcess> StartEngine(const Options& options, const std::string& binary) {
    auto engine = std::make_unique<EngineProcess>(binary);
    engine->SendLine("START " + std::to_string(options.size));
    if (engine->ReadLine(SETUP_MS) != "OK") return nullptr;
    engine->SendLine("INFO rule " + std::to_string(options.rule));
    engine->SendLine("INFO timeout_turn " + std::to_string(options.turnMs));
    if (options.matchMs > 0) {
        engine->SendLine("INFO timeout_match " + std::to_string(options.matchMs));
        engine->SendLine("INFO time_increment " + std::to_string(options.incrementMs));
        engine->SendLine("INFO time_left " + std::to_string(options.matchMs));
    } else {
        engine->SendLine("INFO time_left 1000000000");
    }
    return engine;
}

// Plays one game in two processes of its own; `black` (0 A, 1 B) moves first, and after an odd
// number of opening stones white plays the first move. nullopt when an engine does not start.
std::optional<Game> PlayGame(const Options& options, const Opening& opening, int black) {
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
    RefereeBoard board = OpeningBoard(options, opening);
    Game game;
    for (Square s : opening) game.record += SquareText(s.x, s.y) + " ";
    game.record += "|";
    bool listed[2] = {false, false};
    int stones = static_cast<int>(opening.size()), lastX = -1, lastY = -1;
    double left[2] = {double(options.matchMs), double(options.matchMs)};
    for (Cell player = stones % 2 == 0 ? BLACK : WHITE;; player = player == BLACK ? WHITE : BLACK) {
        int empty = options.size * options.size - stones;
        if (empty == 0 || (rule == Rule::RENJU && empty <= RENJU_DRAW_EMPTY)) {
            game.how = empty == 0 ? "full board" : std::to_string(empty) + " empty squares left";
            break;
        }
        // Step 1. Ask the engine to move: the whole board on its first turn, its own stones 1, so
        // that under renju it tells its colour from the count; then the last stone.
        int mover = player == BLACK ? black : 1 - black;
        EngineProcess& engine = *engines[mover];
        std::string name = mover == 0 ? "A" : "B";
        if (!listed[mover])
            engine.Send(Listing(board, player));
        else
            engine.SendLine("TURN " + SquareText(lastX, lastY));
        listed[mover] = true;
        if (options.matchMs > 0)
            engine.SendLine("INFO time_left " + std::to_string(std::lround(left[mover])));
        Clock::time_point sent = Clock::now();
        std::optional<std::string> answer = engine.ReadUntil(IsMoveLine, options.deadlineMs);
        double took = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        game.slowest[mover] = std::max(game.slowest[mover], took);
        left[mover] -= took;
        game.left[0] = left[0];
        game.left[1] = left[1];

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
        // Under a match clock a move past the turn limit or the time left loses, as a manager
        // rules it.
        if (options.matchMs > 0 && (took > options.turnMs || left[mover] < 0)) {
            game.end = TIME;
            game.how = name + (took > options.turnMs
                                   ? " took " + std::to_string(std::lround(took)) + " ms of a " +
                                         std::to_string(options.turnMs) + " ms turn"
                                   : " ran out of match time");
            break;
        }
        left[mover] += options.incrementMs;
        game.record += " " + *answer;
        size_t comma = answer->find(',');
        int x = -1, y = -1;  // stay off the board unless both numbers fit
        if (!ParseInt(answer->substr(0, comma), -1, MAX_BOARD_SIDE, x) ||
            !ParseInt(answer->substr(comma + 1), -1, MAX_BOARD_SIDE, y))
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
        if (arg.rfind("--", 0) != 0 && arg != "-j") {
            if (binaries == 2) return false;
            options.binaries[binaries++] = arg;
            continue;
        }
        if (i + 1 == argc) return false;
        const std::string value = argv[++i];
        bool ok = false;
        if (arg == "--rule")
            ok = ParseInt(value, 0, 255, options.rule);
        else if (arg == "--size")
            ok = ParseInt(value, 5, PROTOCOL_MAX_SIDE, options.size);
        else if (arg == "--openings") {
            // A count, or a book when the value is no number at all.
            char* end = nullptr;
            std::strtol(value.c_str(), &end, 10);
            if (!value.empty() && *end == '\0')
                ok = ParseInt(value, 1, 1000, options.openings);
            else
                ok = !(options.book = value).empty();
        } else if (arg == "--book")
            ok = !(options.book = value).empty();
        else if (arg == "--seed")
            ok = ParseInt(value, 0, 2147483647, options.seed);
        else if (arg == "--turn-ms")
            ok = ParseInt(value, 1, 1000000, options.turnMs);
        else if (arg == "--match-ms")
            ok = ParseInt(value, 0, 100000000, options.matchMs);
        else if (arg == "--increment-ms")
            ok = ParseInt(value, 0, 1000000, options.incrementMs);
        else if (arg == "--deadline-ms")
            ok = ParseInt(value, 1, 10000000, options.deadlineMs);
        else if (arg == "-j" || arg == "--concurrency")
            ok = ParseInt(value, 1, 1000, options.concurrency);
        if (!ok) return false;
    }
    if (binaries != 2) return false;
    if (options.deadlineMs == 0) options.deadlineMs = 5 * options.turnMs + 1000;
    return true;
}

// The Elo difference that scores s, to the nearest point; s is kept half a game of the match from
// 0 and from 1, so that a sweep gives a finite figure.
double Elo(double s, int games) {
    double margin = 0.5 / games;
    s = std::clamp(s, margin, 1 - margin);
    return std::round(-400 * std::log10(1 / s - 1)) + 0.0;  // + 0.0: no "-0" printed
}

void PrintSummary(const Options& options, const std::vector<Opening>& openings,
                  const std::vector<Game>& games) {
    // tally[colour][result]: colour 0 A black, 1 A white; result 0 A won, 1 A lost, 2 drawn.
    int tally[2][3] = {}, ends[END_COUNT] = {};
    double slowest[2] = {0, 0}, least[2] = {1e18, 1e18};
    // pairs[k]: the openings where A scored k half points over its two games.
    int pairs[5] = {};
    std::vector<double> fractions;  // A's points over each pair, over 2
    for (size_t o = 0; o < openings.size(); o++) {
        int halves = 0;
        for (int black = 0; black < 2; black++) {
            const Game& game = games[2 * o + black];
            int result = ResultOf(game);
            tally[black][result]++;
            ends[game.end]++;
            halves += result == 0 ? 2 : result == 2 ? 1 : 0;
            for (int e = 0; e < 2; e++) {
                slowest[e] = std::max(slowest[e], game.slowest[e]);
                least[e] = std::min(least[e], game.left[e]);
            }
        }
        pairs[halves]++;
        fractions.push_back(halves / 4.0);
    }

    std::printf("\nA: %s\nB: %s\n", options.binaries[0].c_str(), options.binaries[1].c_str());
    std::string from =
        options.book.empty() ? "seed " + std::to_string(options.seed) : "book " + options.book;
    std::printf("rule %d, %dx%d, %s, timeout_turn %d ms: %zu openings, %zu games, %d at once\n",
                options.rule, options.size, options.size, from.c_str(), options.turnMs,
                openings.size(), games.size(), options.concurrency);
    std::printf("%-10s %5s %7s %6s\n", "", "wins", "losses", "draws");
    const char* const ROWS[2] = {"A black", "A white"};
    for (int c = 0; c < 2; c++)
        std::printf("%-10s %5d %7d %6d\n", ROWS[c], tally[c][0], tally[c][1], tally[c][2]);
    int wins = tally[0][0] + tally[1][0], losses = tally[0][1] + tally[1][1];
    int draws = tally[0][2] + tally[1][2];
    std::printf("%-10s %5d %7d %6d   A scores %.1f%%\n", "A total", wins, losses, draws,
                100.0 * (wins + 0.5 * draws) / games.size());
    std::printf("pairs (A's points of 2): %d at 2, %d at 1.5, %d at 1, %d at 0.5, %d at 0\n",
                pairs[4], pairs[3], pairs[2], pairs[1], pairs[0]);

    // The score's interval is taken over the pairs, each an opening's two games: their results
    // hang together through the opening, the pairs do not.
    const int n = static_cast<int>(fractions.size()), g = static_cast<int>(games.size());
    double mean = 0, squares = 0;
    for (double f : fractions) mean += f / n;
    for (double f : fractions) squares += (f - mean) * (f - mean);
    if (n < 2) {
        std::printf("score %.1f%% over 1 pair (an interval needs 2), Elo %+.0f\n", 100 * mean,
                    Elo(mean, g));
    } else {
        double half = Z_95 * std::sqrt(squares / (n - 1)) / std::sqrt(n);
        double low = std::max(0.0, mean - half), high = std::min(1.0, mean + half);
        std::printf(
            "score %.1f%% +/- %.1f%% (%.1f%% to %.1f%%) over %d pairs, Elo %+.0f (%+.0f to "
            "%+.0f)\n",
            100 * mean, 100 * half, 100 * low, 100 * high, n, Elo(mean, g), Elo(low, g),
            Elo(high, g));
    }
    std::printf("ends:");
    for (int e = 0; e < END_COUNT; e++)
        std::printf(" %s %d%s", END_NAMES[e], ends[e], e + 1 < END_COUNT ? "," : "\n");
    std::printf("slowest answer: A %.0f ms, B %.0f ms\n", slowest[0], slowest[1]);
    if (options.matchMs > 0)
        std::printf(
            "match clock %d ms + %d ms a move: least time left at a game's end A %.0f ms, "
            "B %.0f ms\n",
            options.matchMs, options.incrementMs, least[0], least[1]);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s A B [--rule N] [--size N] [--book FILE] [--openings N] [--seed S] "
                     "[--turn-ms N] [--match-ms N] [--increment-ms N] [--deadline-ms N] [-j N]\n",
                     argv[0]);
        return 2;
    }
    for (const std::string& binary : options.binaries)
        if (access(binary.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "%s: not an executable file\n", binary.c_str());
            return 2;
        }

    std::vector<Opening> openings;
    if (options.book.empty()) {
        if (options.openings == 0) options.openings = DEFAULT_DRAWN;
        openings = DrawOpenings(options);
    } else {
        std::string error;
        openings = ReadBook(options, error);
        if (openings.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }

    // Each game needs a core for the engine to move; Kelo does not think on the other's turn.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int wanted = options.concurrency;
    options.concurrency = std::min(wanted, std::max(cores, 1));
    if (options.concurrency < wanted)
        std::fprintf(stderr, "kelo-match: %d games at once, not %d: the machine has %d cores\n",
                     options.concurrency, wanted, cores);

    // Game i plays opening i / 2, A black when i is even: the numbers, and the summary, do not
    // depend on which game ends first.
    const int count = 2 * static_cast<int>(openings.size());
    std::vector<Game> games(count);
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    std::mutex printing;
    auto play = [&] {
        while (!failed) {
            int i = next++;
            if (i >= count) return;
            std::optional<Game> game = PlayGame(options, openings[i / 2], i % 2);
            if (!game) {
                failed = true;
                return;
            }
            games[i] = *game;
            const char* const RESULTS[3] = {"A wins", "B wins", "draw"};
            std::string verdict = RESULTS[ResultOf(*game)] + (": " + game->how);
            std::lock_guard<std::mutex> lock(printing);
            std::printf("game %3d  opening %3d  black %c  %-40s plies %3d  %s\n", i + 1, i / 2 + 1,
                        i % 2 == 0 ? 'A' : 'B', verdict.c_str(), game->plies, game->record.c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < std::min(options.concurrency, count); t++) workers.emplace_back(play);
    for (std::thread& worker : workers) worker.join();
    if (failed) return 1;

    PrintSummary(options, openings, games);
    return 0;
}
