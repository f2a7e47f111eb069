// kelo-tune: the plus brain's value tables fitted to its own self-play games.
//
//   kelo-tune --start FILE --book FILE [--seed S] [--games N] [--nodes N] [--random-plies N]
//             [--iterations N] [--rank-iterations N] [--rounds N] [-j N] [--record FILE]
//             [--replay FILE] [--out FILE]
//
// The plus brain plays itself from the book's openings, each game after a few plies drawn from
// its move ranking's best squares, then searching every move on a fixed node budget: the seed and
// the game's number decide every game, whatever -j. The values the games were played with come
// from --start (the data file format, below), never from the build, so that the same command
// makes the same file again. From the positions the search was asked about, the fit then finds
// the line values, class bonuses and side to move's share whose evaluation best predicts each
// game's result (a logistic model of the evaluation, its scale first fitted to the start values
// and kept), and the move ranking's tables that best predict the move the search chose (a
// softmax over the candidate squares, its sharpness fitted to the start tables and kept). With
// --rounds N the games are played again with the fitted values, and fitted again, N times in
// all. The result is written in the same format as --start, one row a table:
//
//   line N ...        the evaluation's value per line code
//   class N ...       and per square class
//   own N             the side to move's share, in per cent
//   ownline N ...     the move ranking's value per line code of the side to move's square
//   ownclass N ...    and per class
//   otherline N ...   the same for the other side's
//   otherclass N ...
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/player.h"
#include "core/rule.h"
#include "core/square.h"
#include "plus/board.h"
#include "plus/patterns.h"
#include "plus/search.h"
#include "plus/table.h"
#include "plus/values.h"
#include "position/position.h"
#include "search/context.h"
#include "search/limits.h"

namespace {

constexpr int SIZE = 15;
// Per side: a count per line code, then a count per square class, over the empty squares.
constexpr int FEATURES = int(LINE_CODE_COUNT) + int(SQUARE_CLASS_COUNT);
// Squares the drawn plies choose among, best first by the move ranking.
constexpr int DRAWN_AMONG = 5;
constexpr size_t SELF_PLAY_TABLE_BYTES = 32 * MIB;

struct Settings {
    std::string start, book, record, replay, out = "-";
    uint64_t seed = 1;
    int games = 1200;
    int nodes = 20000;
    int randomPlies = 3;  // the drawn plies after the opening: 1 to this many
    int iterations = 3000;
    int rankIterations = 300;
    int rounds = 1;  // each round plays with the values the one before fitted
    int round = 0;
    int jobs = 1;
};

bool ReadValues(const std::string& path, PlusValues& v) {
    std::ifstream file(path);
    if (!file) return false;
    struct Row {
        const char* name;
        int16_t* values;
        int count;
        bool seen;
    } rows[] = {{"line", v.line, LINE_CODE_COUNT, false},
                {"class", v.bonus, SQUARE_CLASS_COUNT, false},
                {"ownline", v.rankLine[0], LINE_CODE_COUNT, false},
                {"ownclass", v.rankClass[0], SQUARE_CLASS_COUNT, false},
                {"otherline", v.rankLine[1], LINE_CODE_COUNT, false},
                {"otherclass", v.rankClass[1], SQUARE_CLASS_COUNT, false}};
    bool own = false;
    for (std::string text; std::getline(file, text);) {
        std::istringstream in(text);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        std::vector<long> numbers;
        for (long n; in >> n;) numbers.push_back(n);
        if (!in.eof()) return false;
        if (word == "own" && numbers.size() == 1) {
            v.ownShare = int(numbers[0]);
            own = true;
            continue;
        }
        Row* row = nullptr;
        for (Row& r : rows)
            if (word == r.name) row = &r;
        if (!row || int(numbers.size()) != row->count) return false;
        for (int i = 0; i < row->count; i++) row->values[i] = int16_t(numbers[i]);
        row->seen = true;
    }
    for (Row& r : rows) own = own && r.seen;
    return own;
}

std::string FormatValues(const PlusValues& v) {
    std::string s;
    auto row = [&](const char* name, const int16_t* values, int count) {
        s += name;
        for (int i = 0; i < count; i++) s += " " + std::to_string(values[i]);
        s += "\n";
    };
    row("line", v.line, LINE_CODE_COUNT);
    row("class", v.bonus, SQUARE_CLASS_COUNT);
    s += "own " + std::to_string(v.ownShare) + "\n";
    row("ownline", v.rankLine[0], LINE_CODE_COUNT);
    row("ownclass", v.rankClass[0], SQUARE_CLASS_COUNT);
    row("otherline", v.rankLine[1], LINE_CODE_COUNT);
    row("otherclass", v.rankClass[1], SQUARE_CLASS_COUNT);
    return s;
}

// Offsets from the centre, black's stone first.
bool ReadBook(const std::string& path, std::vector<std::vector<Square>>& book) {
    std::ifstream file(path);
    if (!file) return false;
    for (std::string row; std::getline(file, row);) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<Square> opening;
        std::replace(row.begin(), row.end(), ',', ' ');
        std::istringstream in(row);
        for (int dx, dy; in >> dx >> dy;) opening.push_back({SIZE / 2 + dx, SIZE / 2 + dy});
        if (opening.empty()) return false;
        book.push_back(opening);
    }
    return !book.empty();
}

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool MakesFive(const Position& pos, Square s) {
    Cell c = pos.At(s);
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (auto& d : steps) {
        int run = 1;
        for (int sign = -1; sign <= 1; sign += 2)
            for (Square t{s.x + sign * d[0], s.y + sign * d[1]}; pos.OnBoard(t) && pos.At(t) == c;
                 t = {t.x + sign * d[0], t.y + sign * d[1]})
                run++;
        if (run >= 5) return true;
    }
    return false;
}

// Empty squares near a stone, best first by the move ranking RankValue holds.
std::vector<int> Ranked(const PlusBoard& b, int side) {
    std::vector<std::pair<int, int>> scored;
    for (int x = 0; x < b.Width(); x++)
        for (int y = 0; y < b.Height(); y++) {
            int sq = PlusIndex({x, y});
            if (!b.IsEmpty(sq) || b.Neighbours(sq) == 0) continue;
            scored.push_back(
                {RankValue[0][b.Combo(side, sq)] + RankValue[1][b.Combo(1 - side, sq)], sq});
        }
    std::sort(scored.begin(), scored.end(), [](auto& a, auto& c) {
        return a.first > c.first || (a.first == c.first && a.second < c.second);
    });
    std::vector<int> out;
    for (auto& s : scored) out.push_back(s.second);
    return out;
}

bool Decided(const PlusBoard& b) {
    for (int side = 0; side < 2; side++)
        if (b.Count(side, C_FIVE) || b.Count(side, C_WIN_NEXT)) return true;
    return false;
}

// One game: "number winner searched x,y x,y ...", the winner 0 black, 1 white, 2 none, and the
// moves from the first stone; the first `searched` of them were the opening's and drawn.
std::string PlayGame(const Settings& set, const std::vector<Square>& opening, int number,
                     SearchContext& ctx, PlusBoard& scratch) {
    uint64_t state =
        set.seed * 0x100000001b3ull + uint64_t(number) + uint64_t(set.round) * 0x9E3779B9ull;
    SplitMix(state);
    Position pos(SIZE, SIZE);
    pos.SetRule(Rule::FREESTYLE);
    pos.SetBlack(Player::ENGINE);  // black is the engine's side, index 0
    std::vector<Square> moves;
    int side = 0;
    auto play = [&](Square s) {
        pos.Set(s, StoneOf(PLAYERS[side]));
        moves.push_back(s);
        side = 1 - side;
        return MakesFive(pos, s);
    };
    int winner = 2;
    for (Square s : opening)
        if (play(s)) winner = 1 - side;
    int drawn = 1 + int(SplitMix(state) % uint64_t(set.randomPlies));
    for (int i = 0; i < drawn && winner == 2; i++) {
        scratch.SetUp(pos);
        if (Decided(scratch)) break;
        std::vector<int> best = Ranked(scratch, side);
        if (best.empty()) break;
        int n = std::min<int>(DRAWN_AMONG, int(best.size()));
        if (play(PlusSquare(best[SplitMix(state) % uint64_t(n)]))) winner = 1 - side;
    }
    size_t searched = moves.size();
    while (winner == 2 && moves.size() < size_t(SIZE * SIZE)) {
        ctx.stop.store(0);
        ctx.limits.maxNode.store(set.nodes);
        PlusClearTable();
        Square move = NO_SQUARE;
        PlusSearchRoot(ctx, pos, PLAYERS[side], move);
        if (move == NO_SQUARE || !pos.OnBoard(move) || !pos.IsEmpty(move)) {
            std::fprintf(stderr, "game %d: no legal move from the search\n", number);
            std::exit(1);
        }
        if (play(move)) winner = 1 - side;
    }
    std::string line =
        std::to_string(number) + " " + std::to_string(winner) + " " + std::to_string(searched);
    for (Square s : moves) line += " " + std::to_string(s.x) + "," + std::to_string(s.y);
    return line + "\n";
}

// Games k, k + jobs, ... in each of `jobs` processes, written to files shared with the parent;
// the lines come back in game order.
std::vector<std::string> PlayAll(const Settings& set,
                                 const std::vector<std::vector<Square>>& book) {
    std::vector<FILE*> files;
    std::vector<pid_t> children;
    for (int job = 0; job < set.jobs; job++) {
        FILE* f = std::tmpfile();
        if (!f) {
            std::perror("tmpfile");
            std::exit(1);
        }
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            std::exit(1);
        }
        if (pid == 0) {
            SearchContext ctx;
            ctx.limits.timeoutTurn.store(GUI_UNLIMITED_TURN_MS);
            ctx.limits.guiLevels.store(true);
            // The table the games were first played with, 32 MB, whatever the brain's default:
            // its size changes what a node budget finds.
            ctx.limits.maxMemory.store(int64_t(PLUS_BASE_BYTES + SELF_PLAY_TABLE_BYTES));
            static PlusBoard scratch;
            for (int g = job; g < set.games; g += set.jobs) {
                std::string line = PlayGame(set, book[g % book.size()], g, ctx, scratch);
                std::fputs(line.c_str(), f);
            }
            std::fflush(f);
            _exit(0);
        }
        files.push_back(f);
        children.push_back(pid);
    }
    std::vector<std::string> lines(set.games);
    for (int job = 0; job < set.jobs; job++) {
        int status = 0;
        waitpid(children[job], &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "self-play process %d failed\n", job);
            std::exit(1);
        }
        std::rewind(files[job]);
        char buffer[4096];
        for (int g = job; g < set.games; g += set.jobs) {
            if (!std::fgets(buffer, sizeof buffer, files[job])) {
                std::fprintf(stderr, "self-play process %d: game %d missing\n", job, g);
                std::exit(1);
            }
            lines[g] = buffer;
        }
        std::fclose(files[job]);
    }
    return lines;
}

struct Sample {
    bool judged;                             // one the evaluation may judge
    std::array<float, FEATURES> own, other;  // the side to move's, the other's
    float result;                            // for the side to move: 1, 0.5 or 0
    // The move ranking's view: the chosen square's combinations first, then every other
    // candidate's, for the side to move and the other.
    std::vector<std::pair<uint16_t, uint16_t>> candidates;
};

void Features(const PlusBoard& b, int side, std::array<float, FEATURES>& f) {
    f.fill(0);
    for (int x = 0; x < b.Width(); x++)
        for (int y = 0; y < b.Height(); y++) {
            int sq = PlusIndex({x, y});
            if (!b.IsEmpty(sq)) continue;
            for (int d = 0; d < 4; d++) {
                int code = b.LineCodeAt(side, sq, d);
                if (code < LINE_CODE_COUNT) f[code]++;
            }
            f[LINE_CODE_COUNT + b.Class(side, sq)]++;
        }
}

// The positions the search was asked about and had to search: no five for either side, no win
// next for the side to move. The evaluation judges those where the other has none either.
std::vector<Sample> Samples(const std::vector<std::string>& games, const PlusValues& start) {
    std::vector<Sample> samples;
    static PlusBoard b;
    for (const std::string& g : games) {
        std::istringstream in(g);
        int number, winner;
        size_t searched;
        in >> number >> winner >> searched;
        std::vector<Square> moves;
        for (std::string w; in >> w;) {
            Square s;
            std::sscanf(w.c_str(), "%d,%d", &s.x, &s.y);
            moves.push_back(s);
        }
        Position pos(SIZE, SIZE);
        pos.SetBlack(Player::ENGINE);
        for (size_t i = 0; i < moves.size(); i++) {
            int side = int(i % 2);
            if (i >= searched) {
                b.SetUp(pos);
                if (!b.Count(side, C_FIVE) && !b.Count(1 - side, C_FIVE) &&
                    !b.Count(side, C_WIN_NEXT)) {
                    Sample s;
                    s.judged = !Decided(b);
                    Features(b, side, s.own);
                    Features(b, 1 - side, s.other);
                    // The features must add up to the board's own sums.
                    for (int p = 0; p < 2; p++) {
                        const auto& f = p == side ? s.own : s.other;
                        double sum = 0;
                        for (int c = 0; c < LINE_CODE_COUNT; c++) sum += f[c] * start.line[c];
                        for (int c = 0; c < SQUARE_CLASS_COUNT; c++)
                            sum += f[LINE_CODE_COUNT + c] * start.bonus[c];
                        if (sum != b.ValueSum(p)) {
                            std::fprintf(stderr, "game %d: features %g, board's sum %d\n", number,
                                         sum, b.ValueSum(p));
                            std::exit(1);
                        }
                    }
                    s.result = winner == 2 ? 0.5f : winner == side ? 1.0f : 0.0f;
                    int chosen = PlusIndex(moves[i]);
                    s.candidates.push_back({b.Combo(side, chosen), b.Combo(1 - side, chosen)});
                    for (int x = 0; x < SIZE; x++)
                        for (int y = 0; y < SIZE; y++) {
                            int sq = PlusIndex({x, y});
                            if (sq == chosen || !b.IsEmpty(sq) || b.Neighbours(sq) == 0) continue;
                            s.candidates.push_back({b.Combo(side, sq), b.Combo(1 - side, sq)});
                        }
                    samples.push_back(std::move(s));
                }
            }
            pos.Set(moves[i], StoneOf(PLAYERS[side]));
        }
    }
    return samples;
}

// The fitted parameters: the values, then the side to move's share as a fraction.
constexpr int PARAMS = FEATURES + 1;
using Params = std::array<double, PARAMS>;

Params FromValues(const PlusValues& v) {
    Params p{};
    for (int c = 0; c < LINE_CODE_COUNT; c++) p[c] = v.line[c];
    for (int c = 0; c < SQUARE_CLASS_COUNT; c++) p[LINE_CODE_COUNT + c] = v.bonus[c];
    p[FEATURES] = v.ownShare / 100.0;
    return p;
}

double Eval(const Params& p, const Sample& s, double& ownSum, double& otherSum) {
    ownSum = otherSum = 0;
    for (int i = 0; i < FEATURES; i++) {
        ownSum += p[i] * s.own[i];
        otherSum += p[i] * s.other[i];
    }
    return p[FEATURES] * ownSum - otherSum;
}

double Sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// The mean cross-entropy of the results against sigmoid(scale * evaluation).
double Loss(const Params& p, const std::vector<Sample>& samples, double scale) {
    double total = 0;
    int n = 0;
    for (const Sample& s : samples) {
        if (!s.judged) continue;
        n++;
        double a, b;
        double q = std::clamp(Sigmoid(scale * Eval(p, s, a, b)), 1e-9, 1 - 1e-9);
        total -= s.result * std::log(q) + (1 - s.result) * std::log(1 - q);
    }
    return total / double(n);
}

// The scale that fits the start values best: a golden-section search on its logarithm.
double FitScale(const Params& p, const std::vector<Sample>& samples) {
    double lo = std::log(1e-5), hi = std::log(1.0);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 60; i++) {
        double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (Loss(p, samples, std::exp(a)) < Loss(p, samples, std::exp(b)))
            hi = b;
        else
            lo = a;
    }
    return std::exp((lo + hi) / 2);
}

// Which parameters the fit may move: none of the combinations the samples leave out (fives and
// wins next), nor the dead line and the plain square, which anchor the rest.
bool Free(int i) {
    if (i == L_DEAD || i == L_OPEN_FOUR || i == L_FIVE || i == L_OVERLINE) return false;
    int c = i - LINE_CODE_COUNT;
    return !(c == C_NONE || c == C_WIN_NEXT || c == C_FIVE);
}

// Gradient descent (Adam) on the loss with the scale held, from the start values, with a weak
// pull back towards them so that rarely seen combinations keep their start.
Params Fit(Params p, const std::vector<Sample>& samples, double scale, int iterations) {
    const Params start = p;
    const double rate = 0.05, pull = 1e-6, b1 = 0.9, b2 = 0.999;
    Params m{}, v{};
    int n = 0;
    for (const Sample& s : samples) n += s.judged;
    for (int t = 1; t <= iterations; t++) {
        Params grad{};
        for (const Sample& s : samples) {
            if (!s.judged) continue;
            double ownSum, otherSum;
            double q = Sigmoid(scale * Eval(p, s, ownSum, otherSum));
            double e = (q - s.result) * scale;
            for (int i = 0; i < FEATURES; i++) grad[i] += e * (p[FEATURES] * s.own[i] - s.other[i]);
            grad[FEATURES] += e * ownSum;
        }
        for (int i = 0; i < PARAMS; i++) {
            if (i < FEATURES && !Free(i)) continue;
            double gi = grad[i] / double(n) + 2 * pull * (p[i] - start[i]);
            m[i] = b1 * m[i] + (1 - b1) * gi;
            v[i] = b2 * v[i] + (1 - b2) * gi * gi;
            double mh = m[i] / (1 - std::pow(b1, t)), vh = v[i] / (1 - std::pow(b2, t));
            // The share moves on its own scale, a hundredth of the values'.
            double step = rate * (i == FEATURES ? 0.01 : 1.0);
            p[i] -= step * mh / (std::sqrt(vh) + 1e-12);
        }
    }
    return p;
}

PlusValues ToValues(const Params& p, const PlusValues& start) {
    PlusValues v = start;
    for (int c = 0; c < LINE_CODE_COUNT; c++) v.line[c] = int16_t(std::lround(p[c]));
    for (int c = 0; c < SQUARE_CLASS_COUNT; c++)
        v.bonus[c] = int16_t(std::lround(p[LINE_CODE_COUNT + c]));
    v.ownShare = int(std::lround(p[FEATURES] * 100));
    return v;
}

// The move ranking's tables: by line code, then by class, for the side to move [0] and the other.
using Ranks = std::array<std::array<double, FEATURES>, 2>;

Ranks RanksOf(const PlusValues& v) {
    Ranks r{};
    for (int p = 0; p < 2; p++) {
        for (int c = 0; c < LINE_CODE_COUNT; c++) r[p][c] = v.rankLine[p][c];
        for (int c = 0; c < SQUARE_CLASS_COUNT; c++) r[p][LINE_CODE_COUNT + c] = v.rankClass[p][c];
    }
    return r;
}

// The features of a combination: its four line codes and its class.
void Indexes(uint16_t combo, int (&at)[5]) {
    for (int d = 0; d < 4; d++) at[d] = combo >> 4 * d & 15;
    at[4] = LINE_CODE_COUNT + ComboClass[combo];
}

double Rank(const Ranks& r, const std::pair<uint16_t, uint16_t>& c) {
    int own[5], other[5];
    Indexes(c.first, own);
    Indexes(c.second, other);
    double score = 0;
    for (int k = 0; k < 5; k++) score += r[0][own[k]] + r[1][other[k]];
    return score;
}

// The mean of -log of the chosen move's share in a softmax of `sharpness` times the ranks, and
// with `grad` its gradient; `hits` how often the chosen move ranks first, ties against it.
double RankLoss(const Ranks& r, const std::vector<Sample>& samples, double sharpness, Ranks* grad,
                double* hits) {
    double total = 0;
    int first = 0;
    std::vector<double> scores;
    for (const Sample& s : samples) {
        scores.resize(s.candidates.size());
        double top = -1e300;
        for (size_t i = 0; i < s.candidates.size(); i++) {
            scores[i] = sharpness * Rank(r, s.candidates[i]);
            top = std::max(top, scores[i]);
        }
        first += scores[0] == top && std::count(scores.begin(), scores.end(), top) == 1;
        double sum = 0;
        for (double& x : scores) sum += (x = std::exp(x - top));
        total -= std::log(scores[0] / sum);
        if (!grad) continue;
        for (size_t i = 0; i < s.candidates.size(); i++) {
            double e = sharpness * (scores[i] / sum - (i == 0));
            int own[5], other[5];
            Indexes(s.candidates[i].first, own);
            Indexes(s.candidates[i].second, other);
            for (int k = 0; k < 5; k++) {
                (*grad)[0][own[k]] += e;
                (*grad)[1][other[k]] += e;
            }
        }
    }
    if (hits) *hits = double(first) / double(samples.size());
    return total / double(samples.size());
}

double FitSharpness(const Ranks& r, const std::vector<Sample>& samples) {
    double lo = std::log(1e-5), hi = std::log(1.0);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 40; i++) {
        double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (RankLoss(r, samples, std::exp(a), nullptr, nullptr) <
            RankLoss(r, samples, std::exp(b), nullptr, nullptr))
            hi = b;
        else
            lo = a;
    }
    return std::exp((lo + hi) / 2);
}

// Adam on the ranks with the sharpness held; the dead line and the plain square anchor each
// side's table (a constant added to every square changes no ranking).
Ranks FitRanks(Ranks r, const std::vector<Sample>& samples, double sharpness, int iterations) {
    const double rate = 1.0, b1 = 0.9, b2 = 0.999;
    Ranks m{}, v{};
    for (int t = 1; t <= iterations; t++) {
        Ranks grad{};
        RankLoss(r, samples, sharpness, &grad, nullptr);
        for (int p = 0; p < 2; p++)
            for (int i = 0; i < FEATURES; i++) {
                if (i == L_DEAD || i == int(LINE_CODE_COUNT) + C_NONE) continue;
                double gi = grad[p][i] / double(samples.size());
                m[p][i] = b1 * m[p][i] + (1 - b1) * gi;
                v[p][i] = b2 * v[p][i] + (1 - b2) * gi * gi;
                double mh = m[p][i] / (1 - std::pow(b1, t)), vh = v[p][i] / (1 - std::pow(b2, t));
                r[p][i] -= rate * mh / (std::sqrt(vh) + 1e-12);
            }
    }
    return r;
}

void SetRanks(PlusValues& v, const Ranks& r) {
    for (int p = 0; p < 2; p++) {
        for (int c = 0; c < LINE_CODE_COUNT; c++)
            v.rankLine[p][c] = int16_t(std::clamp<long>(std::lround(r[p][c]), -8000, 8000));
        for (int c = 0; c < SQUARE_CLASS_COUNT; c++)
            v.rankClass[p][c] =
                int16_t(std::clamp<long>(std::lround(r[p][LINE_CODE_COUNT + c]), -8000, 8000));
    }
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kelo-tune --start FILE --book FILE [--seed S] [--games N] [--nodes N] "
                 "[--random-plies N] [--iterations N] [--rank-iterations N] [--rounds N] [-j N] "
                 "[--record FILE] [--replay FILE] "
                 "[--out FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings set;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string v = argv[++i];
        if (a == "--start")
            set.start = v;
        else if (a == "--book")
            set.book = v;
        else if (a == "--record")
            set.record = v;
        else if (a == "--replay")
            set.replay = v;
        else if (a == "--out")
            set.out = v;
        else if (a == "--seed")
            set.seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--games")
            set.games = std::atoi(v.c_str());
        else if (a == "--nodes")
            set.nodes = std::atoi(v.c_str());
        else if (a == "--random-plies")
            set.randomPlies = std::atoi(v.c_str());
        else if (a == "--iterations")
            set.iterations = std::atoi(v.c_str());
        else if (a == "--rounds")
            set.rounds = std::atoi(v.c_str());
        else if (a == "--rank-iterations")
            set.rankIterations = std::atoi(v.c_str());
        else if (a == "-j")
            set.jobs = std::atoi(v.c_str());
        else
            return Usage();
    }
    if (set.start.empty() || set.book.empty() || set.games < 1 || set.nodes < 1 ||
        set.randomPlies < 1 || set.jobs < 1 || set.iterations < 0 || set.rankIterations < 0 ||
        set.rounds < 1 || (set.rounds > 1 && !set.replay.empty()))
        return Usage();
    PlusValues start;
    if (!ReadValues(set.start, start)) {
        std::fprintf(stderr, "%s: not a values file\n", set.start.c_str());
        return 2;
    }
    std::vector<std::vector<Square>> book;
    if (!ReadBook(set.book, book)) {
        std::fprintf(stderr, "%s: not an opening book\n", set.book.c_str());
        return 2;
    }
    set.jobs = std::min(set.jobs, set.games);

    std::string text;
    PlusValues tuned = start;
    for (set.round = 0; set.round < set.rounds; set.round++) {
        if (set.round > 0) start = tuned;
        // The self-play brain: the round's start values, the root's threat searches on a tenth
        // of the budget.
        SetPlusValues(start.line, start.bonus);
        SetPlusRanks(start.rankLine, start.rankClass);
        PlusOptions options = PlusSettings();
        options.ownShare = start.ownShare;
        options.phaseNodes = std::max(1, set.nodes / 10);
        SetPlusSettings(options);

        std::vector<std::string> games;
        if (set.replay.empty()) {
            games = PlayAll(set, book);
        } else {
            std::ifstream file(set.replay);
            for (std::string g; std::getline(file, g);) games.push_back(g + "\n");
            if (int(games.size()) != set.games) {
                std::fprintf(stderr, "%s: %zu games, not %d\n", set.replay.c_str(), games.size(),
                             set.games);
                return 2;
            }
        }
        if (!set.record.empty()) {
            std::ofstream record(set.record);
            for (auto& g : games) record << g;
        }
        int wins[3] = {};
        for (auto& g : games) wins[std::atoi(g.c_str() + g.find(' ') + 1)]++;

        std::vector<Sample> samples = Samples(games, start);
        if (std::none_of(samples.begin(), samples.end(),
                         [](const Sample& s) { return s.judged; })) {
            std::fprintf(stderr, "no undecided position in the games\n");
            return 1;
        }
        Params p = FromValues(start);
        double scale = FitScale(p, samples);
        double before = Loss(p, samples, scale);
        tuned = ToValues(Fit(p, samples, scale, set.iterations), start);
        double after = Loss(FromValues(tuned), samples, scale);

        Ranks ranks = RanksOf(start);
        double sharpness = FitSharpness(ranks, samples);
        double hitsBefore, hitsAfter;
        double rankBefore = RankLoss(ranks, samples, sharpness, nullptr, &hitsBefore);
        SetRanks(tuned, FitRanks(ranks, samples, sharpness, set.rankIterations));
        double rankAfter = RankLoss(RanksOf(tuned), samples, sharpness, nullptr, &hitsAfter);
        int judged = 0;
        for (const Sample& s : samples) judged += s.judged;

        char head[1024];
        std::snprintf(head, sizeof head,
                      "# round %d: %d games (black won %d, white %d, drawn %d): %zu positions "
                      "searched, %d judged;\n"
                      "#   evaluation: scale %.6f, loss %.5f with the round's start values, %.5f "
                      "with its fit;\n"
                      "#   move ranking: sharpness %.6f, loss %.5f before, %.5f after, the "
                      "search's move ranked first %.1f %% before, %.1f %% after\n",
                      set.round + 1, set.games, wins[0], wins[1], wins[2], samples.size(), judged,
                      scale, before, after, sharpness, rankBefore, rankAfter, 100 * hitsBefore,
                      100 * hitsAfter);
        text += head;
    }
    char head[512];
    std::snprintf(head, sizeof head,
                  "# The plus brain's values (plus/values.h), made by tools/tune (README.md "
                  "there):\n"
                  "# kelo-tune --start %s --seed %llu --games %d --nodes %d --random-plies %d "
                  "--iterations %d --rank-iterations %d --rounds %d\n",
                  set.start.substr(set.start.rfind('/') + 1).c_str(),
                  static_cast<unsigned long long>(set.seed), set.games, set.nodes, set.randomPlies,
                  set.iterations, set.rankIterations, set.rounds);
    text = head + text + FormatValues(tuned);
    if (set.out == "-") {
        std::fputs(text.c_str(), stdout);
    } else {
        std::ofstream out(set.out);
        out << text;
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", set.out.c_str());
            return 1;
        }
    }
    return 0;
}
