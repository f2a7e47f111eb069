// Candidate lists: the neighbourhood test, the best ten squares and the ranking of given squares.
#include "eval/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/match.h"
#include "core/stats.h"
#include "position/packed_lines.h"
#include "support/board_text.h"
#include "support/positions.h"
#include "support/recount.h"
#include "support/referee.h"
#include "support/renju_positions.h"

namespace {

constexpr Square UNWRITTEN = {-7, -7};

// An output array with room to spare, so that writes past the returned count show.
struct Output {
    Square squares[20];
    Output() { std::fill(std::begin(squares), std::end(squares), UNWRITTEN); }
    std::vector<Square> First(int n) const { return {squares, squares + n}; }
    bool UnwrittenFrom(int n) const {
        return std::all_of(squares + n, std::end(squares), [](Square s) { return s == UNWRITTEN; });
    }
};

TEST(GenerateCandidates, OrdersAroundASingleStoneForEachPlayer) {
    SetBoardFromText(15, 15, CENTRE_STONE);
    const std::string before = BoardToText();

    Output own;
    ASSERT_EQ(GenerateCandidates(own.squares, 1, 2), 10);
    // The eight neighbours score 184 and keep scan order; then the first two at 160.
    EXPECT_EQ(own.First(10),
              (std::vector<Square>{
                  {6, 6}, {6, 7}, {6, 8}, {7, 6}, {7, 8}, {8, 6}, {8, 7}, {8, 8}, {5, 5}, {5, 7}}));

    Output opp;
    ASSERT_EQ(GenerateCandidates(opp.squares, 2, 2), 10);
    // All 24 squares score 76 for player 2: the first ten found win the ties.
    EXPECT_EQ(opp.First(10),
              (std::vector<Square>{
                  {5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {6, 5}, {6, 6}, {6, 7}, {6, 8}, {6, 9}}));
    EXPECT_EQ(BoardToText(), before);
}

struct ShortfallCase {
    const char* name;
    const char* board;  // 5 x 5
    int d;
    int expected;
};

TEST(GenerateCandidates, FillsOnlyTheSquaresThatQualify) {
    const ShortfallCase cases[] = {
        {"empty board", ". . . . .  . . . . .  . . . . .  . . . . .  . . . . .", 2, 0},
        {"one stone, distance 1", ". . . . .  . . . . .  . . x . .  . . . . .  . . . . .", 1, 8},
        {"corner stone, distance 1", "w . . . .  . . . . .  . . . . .  . . . . .  . . . . .", 1, 3},
        {"three empty squares", "x o x o x  o x o x o  x o . o x  o x . x o  x o x . w", 2, 3},
        {"full board", "x o x o x  o x o x o  x o w o x  o x o x o  x o x o x", 5, 0},
        {"distance 0", ". . . . .  . . . . .  . . x . .  . . . . .  . . . . .", 0, 0},
    };
    for (const ShortfallCase& c : cases) {
        SetBoardFromText(5, 5, c.board);
        Output out;
        uint64_t calls = SearchStats.genCalls;
        EXPECT_EQ(GenerateCandidates(out.squares, 1, c.d), c.expected) << c.name;
        EXPECT_TRUE(out.UnwrittenFrom(c.expected)) << c.name;
        for (const Square& s : out.First(c.expected))
            EXPECT_TRUE(OnBoard(s) && Board[s.x][s.y] == CELL_EMPTY) << c.name << " " << s;
        EXPECT_EQ(SearchStats.genCalls, calls + 1);
    }
}

struct NearCase {
    int x, y, d, expected;
};

// Stones: player 1 on (2,2), player 2 on (8,0), CELL_WIN on (7,6).
// clang-format off
const char* const NEIGHBOURS =
    ". . . . . . . . o"
    ". . . . . . . . ."
    ". . x . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . w ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ;
// clang-format on

TEST(HasStoneNear, LooksWithinTheSquareOfSideTwoDPlusOne) {
    SetBoardFromText(9, 9, NEIGHBOURS);
    const NearCase cases[] = {
        {.x = 2, .y = 2, .d = 1, .expected = 0},  // taken
        {.x = 3, .y = 3, .d = 1, .expected = 1},  {.x = 4, .y = 4, .d = 1, .expected = 0},
        {.x = 4, .y = 4, .d = 2, .expected = 1},  {.x = 0, .y = 0, .d = 2, .expected = 1},
        {.x = 5, .y = 2, .d = 2, .expected = 0},  // three away in x
        {.x = 2, .y = 5, .d = 2, .expected = 0},  // three away in y
        {.x = 4, .y = 5, .d = 2, .expected = 0},  // two away in x, three in y
        {.x = 2, .y = 4, .d = 2, .expected = 1},  {.x = 3, .y = 3, .d = 0, .expected = 0},
        {.x = 5, .y = 6, .d = 2, .expected = 1},  // only the CELL_WIN stone is near
        {.x = 5, .y = 6, .d = 1, .expected = 0},  {.x = 6, .y = 2, .d = 2, .expected = 1},
        {.x = 6, .y = 3, .d = 2, .expected = 0},  {.x = -1, .y = 2, .d = 1, .expected = 0},
        {.x = 9, .y = 2, .d = 5, .expected = 0},  {.x = 2, .y = 9, .d = 5, .expected = 0},
        {.x = 2, .y = -1, .d = 5, .expected = 0},
    };
    for (const NearCase& c : cases)
        EXPECT_EQ(HasStoneNear({c.x, c.y}, c.d), c.expected)
            << "(" << c.x << "," << c.y << ") within " << c.d;
}

TEST(RankMoves, KeepsTheBestFiveAndCountsWhatItFilled) {
    SetBoardFromText(15, 15, CENTRE_STONE);
    const std::string before = BoardToText();
    struct RankCase {
        const char* name;
        int player;
        std::vector<Square> input;
        std::vector<Square> expected;
    };
    const RankCase cases[] = {
        {"three squares", 1, {{5, 5}, {6, 6}, {9, 7}}, {{6, 6}, {5, 5}, {9, 7}}},
        {"eight squares",
         2,
         {{9, 9}, {5, 5}, {6, 6}, {8, 8}, {9, 5}, {5, 9}, {7, 5}, {6, 7}},
         {{9, 9}, {5, 5}, {6, 6}, {8, 8}, {9, 5}}},
        // 184 before 160; the later of two equal squares does not displace the earlier one.
        {"ties",
         1,
         {{5, 5}, {6, 7}, {9, 9}, {8, 8}, {7, 9}, {6, 6}, {5, 9}},
         {{6, 7}, {8, 8}, {6, 6}, {5, 5}, {9, 9}}},
        {"taken squares skipped", 1, {{7, 7}, {6, 6}, {7, 7}, {5, 5}}, {{6, 6}, {5, 5}}},
        {"a square given twice is kept twice", 1, {{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},
        {"nothing to rank", 1, {}, {}},
        {"only taken squares", 2, {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}}, {}},
    };
    for (const RankCase& c : cases) {
        Output out;
        uint64_t calls = SearchStats.genCalls;
        int n = RankMoves(out.squares, c.player, c.input.data(), int(c.input.size()));
        EXPECT_EQ(SearchStats.genCalls, calls + 1) << c.name;
        ASSERT_EQ(n, int(c.expected.size())) << c.name;
        EXPECT_EQ(out.First(n), c.expected) << c.name;
        EXPECT_TRUE(out.UnwrittenFrom(n)) << c.name;
        EXPECT_EQ(BoardToText(), before) << c.name;
    }
}

// The square's score as the candidate functions see it: p's stone put on it for the moment.
int32_t TrialScore(Square s, int p) {
    Board[s.x][s.y] = p;
    int32_t score = ScoreMove(s, p);
    Board[s.x][s.y] = CELL_EMPTY;
    return score;
}

// The best `keep` of the squares, best first, the earlier of equal squares first.
std::vector<Square> BestFirst(const std::vector<Square>& squares, int p, size_t keep) {
    std::vector<std::pair<int32_t, Square>> scored;
    for (const Square& s : squares) scored.push_back({TrialScore(s, p), s});
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Square> best;
    for (size_t i = 0; i < scored.size() && i < keep; i++) best.push_back(scored[i].second);
    return best;
}

TEST(CandidateLists, MatchAStableSortOnRandomBoards) {
    std::mt19937 random(4242);
    const int sizes[][2] = {{5, 5}, {8, 8}, {15, 15}, {20, 20}, {20, 6}};
    for (const auto& size : sizes)
        for (int round = 0; round < 60; round++) {
            ClearBoard();
            MatchState.width = size[0];
            MatchState.height = size[1];
            int stones = random() % 12;
            for (int i = 0; i < stones; i++)
                Board[random() % size[0]][random() % size[1]] = 1 + random() % 3;
            const std::string before = BoardToText();
            int p = 1 + random() % 2;
            int d = 1 + random() % 5;

            std::vector<Square> near;
            for (int x = 0; x < size[0]; x++)
                for (int y = 0; y < size[1]; y++)
                    if (HasStoneNear({x, y}, d)) near.push_back({x, y});
            std::vector<Square> expected = BestFirst(near, p, CANDIDATE_COUNT);
            Output out;
            int n = GenerateCandidates(out.squares, p, d);
            ASSERT_EQ(n, int(expected.size())) << before;
            EXPECT_EQ(out.First(n), expected) << before;
            EXPECT_TRUE(out.UnwrittenFrom(n));
            Output first;
            int enough = 1 + int(random() % CANDIDATE_COUNT);
            ASSERT_EQ(GenerateBestCandidate(first.squares, p, d, enough), std::min(n, enough))
                << before;
            if (n > 0) {
                EXPECT_EQ(first.First(1), out.First(1)) << before;
            }
            Output firstFew, listed;
            int few = GenerateFirstCandidates(firstFew.squares, p, d);
            ASSERT_EQ(few, std::min(n, FIRST_CANDIDATES)) << before;
            EXPECT_EQ(firstFew.First(few), out.First(few)) << before;
            ASSERT_EQ(ListCandidates(listed.squares, p, d), n) << before;
            EXPECT_EQ(listed.First(n), out.First(n)) << before;

            // Any squares at all, taken ones and repeats included.
            std::vector<Square> input, free;
            int count = random() % 12;
            for (int i = 0; i < count; i++) {
                Square s{int(random() % size[0]), int(random() % size[1])};
                input.push_back(s);
                if (Board[s.x][s.y] == CELL_EMPTY) free.push_back(s);
            }
            expected = BestFirst(free, p, RANKED_COUNT);
            Output ranked;
            n = RankMoves(ranked.squares, p, input.data(), count);
            ASSERT_EQ(n, int(expected.size())) << before;
            EXPECT_EQ(ranked.First(n), expected) << before;
            EXPECT_TRUE(ranked.UnwrittenFrom(n));
            EXPECT_EQ(BoardToText(), before);
        }
}

// Under caro a square that makes a five is ranked by the change it makes to the evaluation, not
// as a win: o closes both ends of the five x makes on (7,7), which then wins nothing.
// clang-format off
const char* const DEAD_FIVE_SQUARE =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . o x x x x . o . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . x . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . .";
// clang-format on

// Every list of either player against the stable sort by the score the lists rank by.
void ExpectListsRankByListScore(std::mt19937& random, const std::string& label) {
    for (int p = 1; p <= 2; p++) {
        std::vector<std::pair<int32_t, Square>> scored;
        for (int x = 0; x < MatchState.width; x++)
            for (int y = 0; y < MatchState.height; y++)
                if (HasStoneNear({x, y}, 2)) scored.push_back({ListScore({x, y}, p), {x, y}});
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Square> expected;
        for (size_t i = 0; i < scored.size() && i < size_t(CANDIDATE_COUNT); i++)
            expected.push_back(scored[i].second);
        Output out, first;
        int n = GenerateCandidates(out.squares, p, 2);
        EXPECT_EQ(out.First(n), expected) << label << " player " << p;
        ASSERT_EQ(GenerateBestCandidate(first.squares, p, 2, 5), std::min(n, 5)) << label;
        if (n > 0) {
            EXPECT_EQ(first.First(1), out.First(1)) << label << " player " << p;
        }
        // RankMoves over the whole list in a shuffled order ranks it the same way.
        std::vector<int> order(scored.size());
        for (size_t i = 0; i < order.size(); i++) order[i] = int(i);
        std::shuffle(order.begin(), order.end(), random);
        std::vector<Square> in;
        std::vector<std::pair<int32_t, Square>> shuffled;
        for (int i : order) {
            in.push_back(scored[i].second);
            shuffled.push_back(scored[i]);
        }
        std::stable_sort(shuffled.begin(), shuffled.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        Output ranked;
        int r = RankMoves(ranked.squares, p, in.data(), int(in.size()));
        for (int i = 0; i < r; i++)
            EXPECT_EQ(ranked.First(r)[i], shuffled[i].second) << label << " ranked " << i;
    }
}

TEST(CandidateLists, CaroRanksAFiveByWhatItWins) {
    std::mt19937 random(808);
    for (int32_t rule : {0, 8, 9}) {
        SetBoardFromText(15, 15, DEAD_FIVE_SQUARE);
        MatchState.rule = rule;
        Output out;
        GenerateCandidates(out.squares, CELL_OWN, 2);
        EXPECT_EQ(out.First(1)[0] == Square({7, 7}), rule == 0) << "rule " << rule;
        ExpectListsRankByListScore(random, "drawn, rule " + std::to_string(rule));
    }
    // Random caro boards, with a four of either player and stones at its ends now and then.
    for (int round = 0; round < 300; round++) {
        ClearBoard();
        MatchState.width = MatchState.height = 9 + int(random() % 7);
        MatchState.rule = random() % 2 ? RULE_CARO : RULE_CARO | RULE_EXACT_FIVE;
        int n = MatchState.width;
        for (int i = 0; i < 12; i++) Board[random() % n][random() % n] = 1 + int(random() % 2);
        int who = 1 + int(random() % 2), y = int(random() % n), from = int(random() % (n - 6));
        for (int i = 1; i < 6; i++) Board[from + i][y] = who;
        Board[from + 1 + int(random() % 5)][y] = CELL_EMPTY;
        Board[from][y] = int32_t(random() % 3);
        Board[from + 6][y] = int32_t(random() % 3);
        ExpectListsRankByListScore(random, "round " + std::to_string(round) + "\n" + BoardToText());
    }
    MatchState.rule = 0;
}

// Renju: black's lists hold only squares it may play.
class RenjuCandidates : public testing::Test {
protected:
    void SetUp() override { ResetMatch(); }
    void TearDown() override { ResetMatch(); }
};

// The candidates are the best of the squares black may play, in the order a stable sort by score
// gives: forbidden squares are left out, not ranked lower.
void ExpectBestAllowedFirst(const std::string& name, int size, int distance) {
    std::vector<std::pair<int32_t, Square>> allowed;
    for (int x = 0; x < size; x++)
        for (int y = 0; y < size; y++)
            if (HasStoneNear({x, y}, distance) && !IsForbiddenPlain({x, y}, CELL_OWN))
                allowed.push_back({ScoreStone({x, y}, CELL_OWN), {x, y}});
    std::stable_sort(allowed.begin(), allowed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    Square out[CANDIDATE_COUNT];
    int n = GenerateCandidates(out, CELL_OWN, distance);
    ASSERT_EQ(n, std::min<int>(CANDIDATE_COUNT, int(allowed.size()))) << name;
    for (int i = 0; i < n; i++) EXPECT_EQ(out[i], allowed[i].second) << name << " entry " << i;
    for (int enough : {1, 5}) {
        Square first[1];
        ASSERT_EQ(GenerateBestCandidate(first, CELL_OWN, distance, enough), std::min(n, enough))
            << name;
        if (n > 0) {
            EXPECT_EQ(first[0], out[0]) << name;
        }
    }
    Square few[CANDIDATE_COUNT];
    int fewCount = GenerateFirstCandidates(few, CELL_OWN, distance);
    ASSERT_EQ(fewCount, std::min(n, FIRST_CANDIDATES)) << name;
    for (int i = 0; i < fewCount; i++) EXPECT_EQ(few[i], out[i]) << name << " entry " << i;
    EXPECT_EQ(ListCandidates(few, CELL_OWN, distance), n) << name;
    // White is never restricted.
    EXPECT_GT(GenerateCandidates(out, CELL_OPP, distance), 0) << name;
}

TEST_F(RenjuCandidates, LeaveOutForbiddenSquaresOnTheJudgesPositions) {
    MatchState.rule = 4;
    int checked = 0;
    for (const RenjuPosition& position : LoadRenjuPositions()) {
        SetBoardFromPosition(position, CELL_OWN);
        RenjuBlack = CELL_OWN;
        for (int distance : {2, 5}) ExpectBestAllowedFirst(position.name, position.size, distance);
        checked += !position.forbidden.empty();
    }
    EXPECT_GT(checked, 50);  // most positions hold forbidden squares near the stones
}

// Fourteen of black's twenty best squares near the stones are forbidden: the list must reach
// past them. White's stones only make the count even.
// clang-format off
const char* const MOSTLY_FORBIDDEN =
    ". . x . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . x . . . . . . . . . ."
    ". . x . . x . . . . . . . . ."
    ". x . x . x . x . . . . . . ."
    ". . . . . . x . x . . . . . ."
    ". . . x . . . . . . . . . . ."
    ". . . . . . . x . x . . . . ."
    ". . . . x . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    "o o . o o . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    "o o . o o . o o . o o . o o .";
// clang-format on

TEST_F(RenjuCandidates, ReachPastManyForbiddenSquares) {
    MatchState.rule = 4;
    SetBoardFromText(15, 15, MOSTLY_FORBIDDEN);
    RenjuBlack = CELL_OWN;
    ExpectBestAllowedFirst("mostly forbidden", 15, 2);
}

}  // namespace
