// The prover of forced wins on drawn boards (a four-three, a double three, the defender's
// escapes by fours of its own, renju's forbidden squares on both sides), and every case of the
// tactics suite proved again as stored.
#include "harness/tactics.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "position/position.h"
#include "support/board_text.h"

void PrintTo(Proof p, std::ostream* out) {
    *out << (p == Proof::WIN ? "WIN" : p == Proof::NO_WIN ? "NO_WIN" : "UNKNOWN");
}

namespace {

const Player X = Player::ENGINE, O = Player::OPPONENT;

RefereeBoard Drawn(const char* text) {
    Position pos;
    SetBoardFromText(pos, 9, 9, text);
    return RefereeView(pos);
}

// clang-format off
// x: a four on row 2 that also makes an open three on column 4.
const char* FOUR_THREE =
    ". . . . . . . . ."
    ". . . . . . . . ."
    "o x x x . . . . ."
    ". . . . x . . . ."
    ". . . . x . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . .";
// The same, but o's block of the four on 5,2 makes a four of o's, which x must block.
const char* BLOCK_IS_A_FOUR =
    ". . . . . . . . ."
    ". . . . . . . . ."
    "o x x x . . . . ."
    ". . . . x o . . ."
    ". . . . x o . . ."
    ". . . . . o . . ."
    ". . . . . x . . ."
    ". . . . . . . . ."
    ". . . . . . . . .";
// x: two twos whose meeting square 4,4 makes two open threes.
const char* DOUBLE_THREE =
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . x . . . ."
    ". . . . x . . . ."
    ". . x x . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . .";
// The same against an open three of o's on column 5: o answers with an open four.
const char* DOUBLE_THREE_AGAINST_THREE =
    ". . . . . . . . ."
    ". . . . . o . . ."
    ". . . . x o . . ."
    ". . . . x o . . ."
    ". . x x . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . .";
// x's four on 1,3 completes only on 5,3, where o's stone makes six: a foul for renju's black,
// a five in freestyle, which o then has already.
const char* BLOCK_IS_AN_OVERLINE =
    ". . . . . . . . ."
    ". . . . . o . . ."
    ". . . . . o . . ."
    "o . x x x . o . ."
    ". . . . . o . . ."
    ". . . . . o . . ."
    ". . . . . o . . ."
    ". . . . . . . . ."
    ". . . . . . . . .";
// x's open four on 5,4 comes too late: o has a four already and completes its five.
const char* OPEN_FOUR_AGAINST_FOUR =
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . x x x . . . ."
    ". . . . . . . . o"
    ". . . . . . . . o"
    ". . . . . . . . o"
    ". . . . . . . . o";
// Renju, o black: x's three on 2,3 is stopped only on 1,3, where black's stone makes six; after
// any other answer x's stone there makes two fours.
const char* ONLY_BLOCK_IS_AN_OVERLINE =
    ". . . . . . . . ."
    ". o . . . . . . ."
    ". o . . . . . . ."
    ". . . x x . . . ."
    ". o x . . . . . ."
    ". o . x . . . . ."
    ". o . . x . . . ."
    ". . . . . o . . ."
    ". . . . . . . . .";
// Exact five: x's stone on 5,4 makes a four on column 5 and six on row 4, where 0,4 made five
// before and makes seven now.
const char* FAR_STONE_MAKES_SIX =
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". x x x x . x . ."
    ". . . . . x . . ."
    ". . . . . x . . ."
    ". . . . . x . . ."
    ". . . . . o . . .";
// clang-format on

struct ProveCase {
    const char* name;
    const char* board;
    Rule rule;
    Player black;
    Tactic kind;
    int moves;
    Square first;
    Proof expected;
};

constexpr Rule FREE = Rule::FREESTYLE, EXACT = Rule::EXACT_FIVE, RENJU = Rule::RENJU;
constexpr Tactic VCF = Tactic::VCF, VCT = Tactic::VCT;
constexpr Proof WIN = Proof::WIN, NO = Proof::NO_WIN;
constexpr Square ANY = NO_SQUARE;  // the attacker's first move searched

const ProveCase PROVE_CASES[] = {
    {"four-three", FOUR_THREE, FREE, X, VCF, 3, ANY, WIN},
    {"four-three needs its three moves", FOUR_THREE, FREE, X, VCF, 2, ANY, NO},
    {"the four on the other side", FOUR_THREE, FREE, X, VCF, 20, {5, 2}, NO},
    {"the defender's block is a four", BLOCK_IS_A_FOUR, FREE, X, VCF, 20, ANY, NO},
    {"the defender's block is a four, under VCT", BLOCK_IS_A_FOUR, FREE, X, VCT, 3, {4, 2}, NO},
    {"an open four against a four", OPEN_FOUR_AGAINST_FOUR, FREE, X, VCF, 3, {5, 4}, NO},
    {"double three", DOUBLE_THREE, FREE, X, VCT, 3, {4, 4}, WIN},
    {"double three is no VCF", DOUBLE_THREE, FREE, X, VCF, 20, ANY, NO},
    {"a single three", DOUBLE_THREE, FREE, X, VCT, 3, {4, 1}, NO},
    {"double three against an open three", DOUBLE_THREE_AGAINST_THREE, FREE, X, VCT, 6, {4, 4}, NO},
    {"exact five: the four makes six too", FAR_STONE_MAKES_SIX, EXACT, X, VCF, 2, {5, 4}, NO},
    {"renju: a double three forbidden to black", DOUBLE_THREE, RENJU, X, VCT, 3, {4, 4}, NO},
    {"renju: a double three for white", DOUBLE_THREE, RENJU, O, VCT, 3, {4, 4}, WIN},
    {"renju: black may not block the four", BLOCK_IS_AN_OVERLINE, RENJU, O, VCF, 2, {1, 3}, WIN},
    {"freestyle: the block is a five", BLOCK_IS_AN_OVERLINE, FREE, O, VCF, 20, ANY, NO},
    {"renju: the one block forbidden", ONLY_BLOCK_IS_AN_OVERLINE, RENJU, O, VCT, 3, {2, 3}, WIN},
};

TEST(TacticProver, DrawnBoards) {
    for (const ProveCase& c : PROVE_CASES) {
        SCOPED_TRACE(c.name);
        TacticProver prover(c.rule, Drawn(c.board), c.black);
        EXPECT_EQ(prover.Prove(X, c.kind, c.moves, c.first), c.expected);
    }
}

std::string Squares(const std::vector<Square>& squares) {
    std::string text;
    for (Square s : squares) text += std::to_string(s.x) + "," + std::to_string(s.y) + " ";
    return text;
}

TEST(TacticProver, ShortestWinAndEveryFirstMove) {
    struct Case {
        const char* name;
        const char* board;
        Rule rule;
        Player black;
        Tactic kind;
        int shortest;
        const char* wins;
    };
    const Case cases[] = {
        {"four-three", FOUR_THREE, Rule::FREESTYLE, X, Tactic::VCF, 3, "4,2 "},
        {"double three", DOUBLE_THREE, Rule::FREESTYLE, X, Tactic::VCT, 3, "4,4 "},
        {"renju: black may not block", BLOCK_IS_AN_OVERLINE, Rule::RENJU, O, Tactic::VCF, 2,
         "1,3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TacticProver prover(c.rule, Drawn(c.board), c.black);
        int moves = -1;
        EXPECT_EQ(prover.Shortest(X, c.kind, 20, moves), Proof::WIN);
        EXPECT_EQ(moves, c.shortest);
        bool complete = false;
        EXPECT_EQ(Squares(prover.WinningFirstMoves(X, c.kind, c.shortest, complete)), c.wins);
        EXPECT_TRUE(complete);
    }
}

TEST(TacticProver, BudgetRunsOut) {
    TacticProver prover(Rule::FREESTYLE, Drawn(DOUBLE_THREE), X);
    prover.SetBudget(3);
    int moves = -1;
    EXPECT_EQ(prover.Shortest(X, Tactic::VCT, 6, moves), Proof::UNKNOWN);
    EXPECT_EQ(moves, 0);
    prover.SetBudget(0);
    EXPECT_EQ(prover.Shortest(X, Tactic::VCT, 6, moves), Proof::WIN);
    EXPECT_EQ(moves, 3);
}

TEST(TacticSuite, LinesReadBackAsWritten) {
    TacticCase c;
    c.kind = Tactic::VCT;
    c.ruleInfo = 4;
    c.moves = 5;
    c.played = {{7, 7}, {8, 8}, {6, 7}};
    c.wins = {{5, 7}, {9, 7}};
    c.source = "games.txt game 12 ply 4";
    std::string line = TacticCaseLine(c);
    EXPECT_EQ(line,
              "vct rule 4 size 15 moves 5 wins 5,7;9,7 played 7,7 8,8 6,7 from games.txt game 12 "
              "ply 4");
    std::string path = ::testing::TempDir() + "tactics_case.txt";
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "# a comment\n\n%s\n", line.c_str());
        std::fclose(f);
    }
    std::vector<TacticCase> read;
    std::string error;
    ASSERT_TRUE(ReadTacticCases(path, read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(TacticCaseLine(read[0]), line);
    Player black;
    RefereeBoard board = CaseBoard(read[0], black);
    EXPECT_EQ(black, O);  // three stones: white, the attacker, to move
    EXPECT_EQ(board.At({7, 7}), CELL_OPP);
    EXPECT_EQ(board.At({8, 8}), CELL_OWN);

    const char* bad[][2] = {
        {"vcx rule 0 size 15 moves 3 wins 1,1 played 7,7 from g", "starts with vcf or vct"},
        {"vcf rule 0 size 15 moves 3 wins 7,7 played 7,7 from g", "no empty square: 7,7"},
        {"vcf rule 0 size 15 moves 3 wins 1,1 played 7,7 7,7 from g", "empty square of the board"},
        {"vcf rule 0 size 15 moves 3 wins 1,1 played 7,7 15,0 from g", "empty square of the board"},
        {"vcf rule 0 size 15 moves 3 wins 1,1 played 7,7", "expected from SOURCE"},
    };
    for (const auto& [text, why] : bad) {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "%s\n", text);
        std::fclose(f);
        read.clear();
        EXPECT_FALSE(ReadTacticCases(path, read, error)) << text;
        EXPECT_NE(error.find(":1: "), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

const char* const SUITE_FILES[] = {"vcf.txt", "vct.txt", "renju.txt"};

std::vector<TacticCase> SuiteFile(const std::string& name, std::string& error) {
    std::vector<TacticCase> cases;
    if (!ReadTacticCases(std::string(KELO_TACTICS_DIR) + "/" + name, cases, error)) cases.clear();
    return cases;
}

TEST(TacticSuite, EveryFileHoldsCases) {
    for (const char* name : SUITE_FILES) {
        std::string error;
        EXPECT_FALSE(SuiteFile(name, error).empty()) << name << " " << error;
    }
}

// The suite in runs of 20 cases, so that CTest proves them side by side.
struct Run {
    std::string file;
    size_t from;
};

void PrintTo(const Run& run, std::ostream* out) { *out << run.file << " from " << run.from; }

std::vector<Run> SuiteRuns() {
    std::vector<Run> runs;
    for (const char* name : SUITE_FILES) {
        std::string error;
        size_t count = SuiteFile(name, error).size();
        for (size_t from = 0; from < count; from += 20) runs.push_back({name, from});
    }
    return runs;
}

class TacticSuiteRun : public ::testing::TestWithParam<Run> {};

// Every stored first move wins by its kind within the case's moves (a VCF within
// VCF_PROOF_MOVES), not one move sooner, and a VCT case has no VCF at all.
TEST_P(TacticSuiteRun, EveryCaseIsProved) {
    std::string error;
    std::vector<TacticCase> cases = SuiteFile(GetParam().file, error);
    ASSERT_FALSE(cases.empty()) << error;
    for (size_t i = GetParam().from; i < cases.size() && i < GetParam().from + 20; i++) {
        const TacticCase& c = cases[i];
        SCOPED_TRACE(c.source);
        Player black;
        RefereeBoard board = CaseBoard(c, black);
        TacticProver prover(PlayedRule(c.ruleInfo), board, black);
        prover.SetBudget(5000000);
        int limit = c.kind == Tactic::VCF ? VCF_PROOF_MOVES : c.moves;
        EXPECT_FALSE(c.wins.empty());
        for (Square w : c.wins) EXPECT_EQ(prover.Prove(X, c.kind, limit, w), Proof::WIN);
        EXPECT_EQ(prover.Prove(X, c.kind, c.moves - 1), Proof::NO_WIN);
        if (c.kind == Tactic::VCT) {
            EXPECT_EQ(prover.Prove(X, Tactic::VCF, VCF_PROOF_MOVES), Proof::NO_WIN);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, TacticSuiteRun, ::testing::ValuesIn(SuiteRuns()),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             std::string name =
                                 info.param.file.substr(0, info.param.file.find('.'));
                             return name + "_" + std::to_string(info.param.from);
                         });

}  // namespace
