// The tactics suite: positions with a forced win taken from the project's own games, and the
// rate at which a brain finds the win within a node budget.
//
//   kelo-tactics mine [--rule N] [--size N] [--vct-moves N] [--nodes N]
//                     [--from K] [--count K] MATCH_OUTPUT...
//   kelo-tactics run [--budgets N,N,...] [--brains plus|classic|both] [--first K]
//                    [--proof-moves N] [--proof-nodes N] [--cases] [--expect FILE] SUITE...
//
// mine reads the game lines kelo-match prints and writes a case line (harness/tactics.h) for
// the first position of each game whose side to move wins by fours, and the first whose side to
// move wins by fours and threes but not by fours alone, each proved by the referee's prover and
// with every winning first move it finds. run searches every case with pbrain-kelo-plus's
// search or pbrain-kelo's (--brains, default plus) under each node budget and counts a case solved
// when the move played is one of its winning first moves, or one the prover shows to win.
#include "harness/tactics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/rule.h"
#include "harness/referee.h"
#include "plus/search.h"
#include "position/forbidden.h"
#include "position/position.h"
#include "search/context.h"
#include "search/root.h"

namespace {

// Returns the exit status 2, which unreadable input and a refused rule also give; 1 is left for a
// run whose output differs from the --expect file.
int Usage() {
    std::fprintf(
        stderr,
        "usage: kelo-tactics mine [--rule N] [--size N] [--vct-moves N] "
        "[--nodes N] [--from K] [--count K] MATCH_OUTPUT...\n"
        "       kelo-tactics run [--budgets N,N,...] [--brains plus|classic|both] [--first K] "
        "[--proof-moves N] [--proof-nodes N] [--cases] [--expect FILE] SUITE...\n");
    return 2;
}

// %n stores how many characters were read and does not count towards sscanf's result, so the
// length check rejects trailing text: "7,10" reads 4 of 4 characters and passes, "7,10x" reads 4
// of 5 and fails. On failure s may already be partly written.
bool ReadSquare(const std::string& word, Square& s) {
    int used = 0;
    return std::sscanf(word.c_str(), "%d,%d%n", &s.x, &s.y, &used) == 2 && used == int(word.size());
}

std::string SquareText(Square s) { return std::to_string(s.x) + "," + std::to_string(s.y); }

// ---- mine

struct MineOptions {
    int rule = 0, size = 15;
    // The longest win by fours and threes that is looked for, in moves; wins by fours use
    // VCF_PROOF_MOVES instead.
    int vctMoves = 6;
    int64_t nodes = 2000000;
    // from counts games from 1, over all input files together. With the default count, the sum
    // from - 1 + count in Mine still fits an int for any from up to 1 << 30.
    int from = 1, count = 1 << 30;
};

struct GameRecord {
    std::string name;
    std::vector<Square> moves;
};

// kelo-match's game lines: `game N ... plies P  OPENING | MOVES`, kept when the game ended in a
// five or a full board (a forfeit's last move may be no move at all).
bool ReadGames(const std::string& path, std::vector<GameRecord>& games) {
    std::ifstream file(path);
    if (!file) return false;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string base = path.substr(path.find_last_of('/') + 1);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("game ", 0) != 0) continue;
        if (line.find(": five") == std::string::npos &&
            line.find("full board") == std::string::npos)
            continue;
        std::istringstream in(line);
        std::string word;
        int number;
        in >> word >> number;
        size_t at = line.find(" plies ");
        if (at == std::string::npos) continue;
        // " plies " is 7 characters long, so the stream starts at the number after it. That number
        // is read only to get past it and is not checked against the moves.
        std::istringstream record(line.substr(at + 7));
        int plies;
        record >> plies;
        GameRecord g;
        g.name = base + " game " + std::to_string(number);
        // One word that is no square drops the whole game, since every later position would be
        // built on a wrong move list.
        bool ok = true;
        while (record >> word) {
            Square s;
            // The bar only parts the opening from the moves played; both go into one list in order
            // of play.
            if (word == "|") continue;
            if (!ReadSquare(word, s)) ok = false;
            g.moves.push_back(s);
        }
        if (ok) games.push_back(g);
    }
    return true;
}

// Walks each chosen game from its early positions on and keeps at most one case of each kind from
// it. All files are read before any proving starts, so a bad path fails at once. With --from 11
// --count 10 the games at indexes 10 to 19 are searched.
int Mine(const MineOptions& o, const std::vector<std::string>& files) {
    std::vector<GameRecord> games;
    for (const std::string& f : files)
        if (!ReadGames(f, games)) {
            std::fprintf(stderr, "%s: cannot be read\n", f.c_str());
            return 2;
        }
    Rule rule = PlayedRule(o.rule);
    if (IsCaro(rule)) {
        std::fprintf(
            stderr,
            "kelo-tactics: caro is left out (the prover does not judge its closed fives)\n");
        return 2;
    }
    // Shared by all games, so a position reached in two of them is written once.
    std::set<std::string> seen;
    // Both kept and found are indexed by int(kind) and also by the literals 0 and 1, so
    // Tactic::VCF must stay 0 and Tactic::VCT must stay 1.
    int kept[2] = {0, 0}, unknown = 0;
    auto started = std::chrono::steady_clock::now();
    for (size_t g = o.from - 1; g < games.size() && int(g) < o.from - 1 + o.count; g++) {
        const GameRecord& game = games[g];
        // ply below is the number of stones on the board: a game of 20 moves is tried with 3 to 18
        // stones.
        bool found[2] = {false, false};
        // The last move is the five: its position is decided already.
        for (size_t ply = 3; ply + 1 < game.moves.size() && !(found[0] && found[1]); ply++) {
            TacticCase c;
            c.ruleInfo = o.rule;
            c.size = o.size;
            c.played.assign(game.moves.begin(), game.moves.begin() + ply);
            // The ply named is that of the move about to be made, one more than the stones already
            // played.
            c.source = game.name + " ply " + std::to_string(ply + 1);
            // CaseBoard fills this in, so it has to run before the prover is built.
            Player black;
            RefereeBoard board = CaseBoard(c, black);
            TacticProver prover(rule, board, black);
            prover.SetBudget(o.nodes);
            // A five to make, or a move that leaves two: the search never needs to look.
            if (prover.Prove(Player::ENGINE, Tactic::VCF, 2) != Proof::NO_WIN) continue;
            // Positions where the two-move question came back as anything but NO_WIN, UNKNOWN
            // included, are already skipped here and do not add to unknown.
            int moves = 0;
            Proof vcf = prover.Shortest(Player::ENGINE, Tactic::VCF, VCF_PROOF_MOVES, moves);
            Tactic kind = Tactic::VCF;
            // Without an answer on fours the position fits neither kind: a vct case needs the win
            // by fours ruled out first.
            if (vcf == Proof::UNKNOWN) {
                unknown++;
                continue;
            }
            if (vcf == Proof::NO_WIN) {
                // Tested before the search by fours and threes, so that no budget is spent on a
                // kind this game already has.
                if (found[1]) continue;
                kind = Tactic::VCT;
                // Overwrites moves, which from here on holds the length of the win by threes.
                Proof vct = prover.Shortest(Player::ENGINE, Tactic::VCT, o.vctMoves, moves);
                if (vct == Proof::UNKNOWN) unknown++;
                if (vct != Proof::WIN) continue;
            } else if (found[0]) {
                continue;
            }
            c.kind = kind;
            c.moves = moves;
            bool complete;
            // First moves of a vct case must win within the shortest length just found, while
            // those of a vcf case may take up to VCF_PROOF_MOVES.
            c.wins = prover.WinningFirstMoves(
                Player::ENGINE, kind, kind == Tactic::VCF ? VCF_PROOF_MOVES : moves, complete);
            // Two cases are the same when their lines agree from " played " up to " from ", so the
            // source does not count. This relies on the words TacticCaseLine writes.
            std::string key = TacticCaseLine(c);
            key = key.substr(0, key.find(" from "));
            // A case without winning moves is never entered in seen, as the test stops before the
            // insert. Either way found stays unset, and a later position of this game can still
            // fill the place.
            if (c.wins.empty() || !seen.insert(key.substr(key.find(" played "))).second) continue;
            found[int(kind)] = true;
            kept[int(kind)]++;
            std::printf("%s\n", TacticCaseLine(c).c_str());
            // Each case reaches the output as soon as it is found, so a long run that is stopped
            // keeps its cases.
            std::fflush(stdout);
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Goes to stderr to keep the suite on stdout free of it. The game count is of all games read,
    // not just those picked by --from and --count.
    std::fprintf(stderr,
                 "%d vcf, %d vct cases from %zu games, %d questions past the budget, %.0f s\n",
                 kept[0], kept[1], games.size(), unknown, seconds);
    return 0;
}

// ---- run

struct RunOptions {
    std::vector<int64_t> budgets = {10000, 100000, 1000000};
    int brains = 1;  // bit 0 the plus brain, bit 1 the classic brain
    bool cases = false;
    // 0 takes every case; otherwise the cut applies to each suite file separately.
    int first = 0;
    int proofMoves = 8;
    int64_t proofNodes = 2000000;
    std::string expect;
};

// Sets up the case from scratch, lets one brain move for Player::ENGINE and reports the nodes it
// used through nodes. The move stays NO_SQUARE if the search sets none.
Square BrainMove(const TacticCase& c, bool classic, int64_t budget, int64_t& nodes) {
    Position pos(c.size, c.size);
    pos.SetRule(PlayedRule(c.ruleInfo));
    Player black;
    RefereeBoard board = CaseBoard(c, black);
    // The stones are copied from the referee's board instead of replaying the moves, so brain and
    // prover judge the same position.
    for (int x = 0; x < c.size; x++)
        for (int y = 0; y < c.size; y++)
            if (board.At({x, y}) != CELL_EMPTY) pos.Set({x, y}, board.At({x, y}));
    pos.SetBlack(black);
    SearchContext ctx;
    ctx.limits.timeoutTurn.store(GUI_UNLIMITED_TURN_MS);
    ctx.limits.guiLevels.store(true);
    ctx.limits.maxNode.store(int32_t(budget));
    Square move = NO_SQUARE;
    if (classic) {
        SearchRoot(ctx, pos, Player::ENGINE, move);
    } else {
        // Clears what earlier cases and budgets left in the table, so that a result does not
        // depend on the order of the cases.
        PlusClearTable();
        PlusSearchRoot(ctx, pos, Player::ENGINE, move);
    }
    nodes = ctx.stats.nodeCount;
    return move;
}

int Run(const RunOptions& o, const std::vector<std::string>& files) {
    std::vector<TacticCase> cases;
    for (const std::string& f : files) {
        std::vector<TacticCase> read;
        std::string error;
        if (!ReadTacticCases(f, read, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        if (o.first > 0 && int(read.size()) > o.first) read.resize(o.first);
        cases.insert(cases.end(), read.begin(), read.end());
    }
    std::string out;
    // Keeps a copy of every result line for --expect. Timings bypass it and go to stderr, because
    // they change from run to run.
    auto print = [&](const std::string& line) {
        std::printf("%s\n", line.c_str());
        out += line + "\n";
    };
    char text[256];
    auto started = std::chrono::steady_clock::now();
    for (int brain = 0; brain < 2; brain++) {
        // The shift binds before the &, so brains 2 skips brain 0 and runs brain 1, and 3 runs
        // both.
        if (!(o.brains >> brain & 1)) continue;
        const char* name = brain == 0 ? "pbrain-kelo-plus" : "pbrain-kelo";
        for (int64_t budget : o.budgets) {
            // Per kind and rule: solved, all.
            std::map<std::string, std::pair<int, int>> tally;
            for (const TacticCase& c : cases) {
                int64_t nodes = 0;
                Square move = BrainMove(c, brain == 1, budget, nodes);
                const char* how = "missed";
                for (Square w : c.wins)
                    if (w == move) how = "solved";
                // The listed wins may not be all there are, so another move gets its own proof
                // with that move fixed as the first. Fours and threes are allowed even for a vcf
                // case, and an UNKNOWN answer leaves the move missed.
                if (std::string(how) == "missed" && move != NO_SQUARE) {
                    Player black;
                    RefereeBoard board = CaseBoard(c, black);
                    TacticProver prover(PlayedRule(c.ruleInfo), board, black);
                    prover.SetBudget(o.proofNodes);
                    if (prover.Prove(Player::ENGINE, Tactic::VCT, o.proofMoves, move) == Proof::WIN)
                        how = "proved";
                }
                std::string group = std::string(c.kind == Tactic::VCF ? "vcf" : "vct") +
                                    (c.ruleInfo & RULE_BIT_RENJU ? " renju" : "");
                // Counts "solved" and "proved" alike.
                tally[group].first += std::string(how) != "missed";
                tally[group].second++;
                if (o.cases) {
                    std::snprintf(text, sizeof text, "%s %lld %s %s move %s nodes %lld", name,
                                  static_cast<long long>(budget), group.c_str(), how,
                                  SquareText(move).c_str(), static_cast<long long>(nodes));
                    // The source is added outside the fixed buffer, as its length has no bound
                    // here.
                    print(std::string(text) + " (" + c.source + ")");
                }
            }
            // The map keeps the groups in sorted order, so the lines compare equal between runs. A
            // group exists only once a case was counted in it, so the division is never by zero.
            for (const auto& [group, t] : tally) {
                std::snprintf(text, sizeof text, "%-16s %8lld nodes  %-9s %4d of %4d  %5.1f %%",
                              name, static_cast<long long>(budget), group.c_str(), t.first,
                              t.second, 100.0 * t.first / t.second);
                print(text);
            }
        }
    }
    std::fprintf(stderr, "%zu cases, %.1f s\n", cases.size(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (!o.expect.empty()) {
        std::ifstream file(o.expect);
        std::stringstream want;
        want << file.rdbuf();
        // The whole text is compared, so the expected file must come from the same brains, budgets
        // and --cases setting. A file that cannot be opened reads as empty.
        if (want.str() != out) {
            std::fprintf(stderr, "output differs from %s\n", o.expect.c_str());
            return 1;
        }
    }
    return 0;
}

// Moves i on to the option's value, so the caller's loop does not take it for an argument of its
// own. It fails if no value follows or if text is left after the digits.
bool Number(int argc, char** argv, int& i, int64_t& value) {
    if (i + 1 >= argc) return false;
    char* end;
    value = std::strtoll(argv[++i], &end, 10);
    return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string mode = argv[1];
    std::vector<std::string> files;
    MineOptions mine;
    RunOptions run;
    for (int i = 2; i < argc; i++) {
        std::string a = argv[i];
        int64_t v = 0;
        // Generic because the fields are int or int64_t; a field keeps its old value when the
        // number does not parse.
        auto number = [&](auto& field) {
            if (!Number(argc, argv, i, v)) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(v);
            return true;
        };
        // An option missing its value, such as a closing --budgets, falls through to the branch
        // for unknown options and ends in the usage text.
        bool ok = true;
        if (a == "--rule")
            ok = number(mine.rule);
        else if (a == "--size")
            ok = number(mine.size) && mine.size >= 5 && mine.size <= MAX_BOARD_SIDE;
        else if (a == "--vct-moves")
            ok = number(mine.vctMoves);
        else if (a == "--nodes")
            ok = number(mine.nodes);
        else if (a == "--from")
            ok = number(mine.from) && mine.from >= 1;
        else if (a == "--count")
            ok = number(mine.count);
        else if (a == "--brains" && i + 1 < argc) {
            std::string b = argv[++i];
            // An unknown name gives 0, no brain at all, which the next line refuses.
            run.brains = b == "plus" ? 1 : b == "classic" ? 2 : b == "both" ? 3 : 0;
            ok = run.brains != 0;
        } else if (a == "--cases")
            run.cases = true;
        else if (a == "--first")
            ok = number(run.first);
        else if (a == "--proof-moves")
            ok = number(run.proofMoves);
        else if (a == "--proof-nodes")
            ok = number(run.proofNodes);
        else if (a == "--expect" && i + 1 < argc)
            run.expect = argv[++i];
        else if (a == "--budgets" && i + 1 < argc) {
            // The list replaces the default budgets instead of adding to them.
            run.budgets.clear();
            std::istringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');) {
                char* end;
                run.budgets.push_back(std::strtoll(n.c_str(), &end, 10));
                // ok is carried along so that a good entry cannot hide a bad one before it:
                // "10x,500" is refused.
                ok = ok && *end == '\0' && run.budgets.back() > 0;
            }
        } else if (a.rfind("--", 0) == 0)
            ok = false;
        else
            files.push_back(a);
        if (!ok) return Usage();
    }
    if (files.empty()) return Usage();
    if (mode == "mine") return Mine(mine, files);
    if (mode == "run") return Run(run, files);
    return Usage();
}
