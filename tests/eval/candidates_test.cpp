// Candidate lists: the neighbourhood test, the best ten squares and the ranking of given squares.
#include "eval/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "harness/referee.h"
#include "support/board_text.h"
#include "support/recount.h"
#include "support/renju_positions.h"

namespace {

const Player X = Player::ENGINE, O = Player::OPPONENT;

// Shared by every list of a test, as a search shares its own: each list starts its bar where
// the last one of its kind ended.
ListHints hints;

int List(const Position& pos, Player p, int d, ListNeed need, Square* out) {
    return ListCandidates(pos, p, {d, need}, hints, out);
}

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

TEST(ListCandidates, OrdersAroundASingleStoneForEachPlayer) {
    Position pos;
    SetBoard(pos, {15, 15, {7, 7}, 1, "x"});

    Output own;
    ASSERT_EQ(List(pos, X, 2, ListNeed::WHOLE, own.squares), 10);
    // The eight neighbours score 184 and keep scan order; then the first two at 160.
    EXPECT_EQ(own.First(10),
              (std::vector<Square>{
                  {6, 6}, {6, 7}, {6, 8}, {7, 6}, {7, 8}, {8, 6}, {8, 7}, {8, 8}, {5, 5}, {5, 7}}));

    Output opp;
    ASSERT_EQ(List(pos, O, 2, ListNeed::WHOLE, opp.squares), 10);
    // All 24 squares score 76 for player 2: the first ten found win the ties.
    EXPECT_EQ(opp.First(10),
              (std::vector<Square>{
                  {5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {6, 5}, {6, 6}, {6, 7}, {6, 8}, {6, 9}}));
}

struct ShortfallCase {
    const char* name;
    const char* board;  // 5 x 5
    int d;
    int expected;
};

TEST(ListCandidates, FillsOnlyTheSquaresThatQualify) {
    const ShortfallCase cases[] = {
        {"empty board", ". . . . .  . . . . .  . . . . .  . . . . .  . . . . .", 2, 0},
        {"one stone, distance 1", ". . . . .  . . . . .  . . x . .  . . . . .  . . . . .", 1, 8},
        {"corner stone, distance 1", "w . . . .  . . . . .  . . . . .  . . . . .  . . . . .", 1, 3},
        {"three empty squares", "x o x o x  o x o x o  x o . o x  o x . x o  x o x . w", 2, 3},
        {"full board", "x o x o x  o x o x o  x o w o x  o x o x o  x o x o x", 5, 0},
        {"distance 0", ". . . . .  . . . . .  . . x . .  . . . . .  . . . . .", 0, 0},
    };
    Position pos;
    for (const ShortfallCase& c : cases) {
        SetBoardFromText(pos, 5, 5, c.board);
        Output out;
        EXPECT_EQ(List(pos, X, c.d, ListNeed::WHOLE, out.squares), c.expected) << c.name;
        EXPECT_TRUE(out.UnwrittenFrom(c.expected)) << c.name;
        for (const Square& s : out.First(c.expected))
            EXPECT_TRUE(pos.OnBoard(s) && pos.IsEmpty(s)) << c.name << " " << s;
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

// The plain form of the squares the lists choose from, which the random boards below rely on.
TEST(HasStoneNear, LooksWithinTheSquareOfSideTwoDPlusOne) {
    Position pos;
    SetBoardFromText(pos, 9, 9, NEIGHBOURS);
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
        EXPECT_EQ(HasStoneNear(pos, {c.x, c.y}, c.d), c.expected != 0)
            << "(" << c.x << "," << c.y << ") within " << c.d;
}

TEST(RankMoves, KeepsTheBestFiveAndCountsWhatItFilled) {
    Position pos;
    SetBoard(pos, {15, 15, {7, 7}, 1, "x"});
    struct RankCase {
        const char* name;
        Player player;
        std::vector<Square> input;
        std::vector<Square> expected;
    };
    const RankCase cases[] = {
        {"three squares", X, {{5, 5}, {6, 6}, {9, 7}}, {{6, 6}, {5, 5}, {9, 7}}},
        {"eight squares",
         O,
         {{9, 9}, {5, 5}, {6, 6}, {8, 8}, {9, 5}, {5, 9}, {7, 5}, {6, 7}},
         {{9, 9}, {5, 5}, {6, 6}, {8, 8}, {9, 5}}},
        // 184 before 160; the later of two equal squares does not displace the earlier one.
        {"ties",
         X,
         {{5, 5}, {6, 7}, {9, 9}, {8, 8}, {7, 9}, {6, 6}, {5, 9}},
         {{6, 7}, {8, 8}, {6, 6}, {5, 5}, {9, 9}}},
        {"taken squares skipped", X, {{7, 7}, {6, 6}, {7, 7}, {5, 5}}, {{6, 6}, {5, 5}}},
        {"a square given twice is kept twice", X, {{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},
        {"nothing to rank", X, {}, {}},
        {"only taken squares", O, {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}}, {}},
        {"squares off the board skipped", X, {{-1, 7}, {6, 6}, {15, 3}}, {{6, 6}}},
    };
    for (const RankCase& c : cases) {
        Output out;
        int n = RankMoves(pos, c.player, c.input.data(), int(c.input.size()), out.squares);
        ASSERT_EQ(n, int(c.expected.size())) << c.name;
        EXPECT_EQ(out.First(n), c.expected) << c.name;
        EXPECT_TRUE(out.UnwrittenFrom(n)) << c.name;
    }
}

// The best `keep` of the squares, best first, the earlier of equal squares first.
std::vector<Square> BestFirst(const Position& pos, const std::vector<Square>& squares, Player p,
                              size_t keep) {
    std::vector<std::pair<int32_t, Square>> scored;
    for (const Square& s : squares) scored.push_back({ScoreStone(pos, p, s), s});
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Square> best;
    for (size_t i = 0; i < scored.size() && i < keep; i++) best.push_back(scored[i].second);
    return best;
}

// The whole list, its first entries and its first entry, each counted as far as it counts.
void ExpectEveryNeedAgrees(const Position& pos, Player p, int d, const Output& whole, int n,
                           const std::string& label) {
    Output first, firstFew;
    ASSERT_EQ(List(pos, p, d, ListNeed::BEST, first.squares), std::min(n, FIRST_CANDIDATES))
        << label;
    if (n > 0) {
        EXPECT_EQ(first.First(1), whole.First(1)) << label;
    }
    int few = List(pos, p, d, ListNeed::FIRST, firstFew.squares);
    ASSERT_EQ(few, std::min(n, FIRST_CANDIDATES)) << label;
    EXPECT_EQ(firstFew.First(few), whole.First(few)) << label;
}

TEST(CandidateLists, MatchAStableSortOnRandomBoards) {
    std::mt19937 random(4242);
    const int sizes[][2] = {{5, 5}, {8, 8}, {15, 15}, {20, 20}, {20, 6}, {22, 22}, {6, 21}};
    Position pos;
    for (const auto& size : sizes)
        for (int round = 0; round < 60; round++) {
            pos.Resize(size[0], size[1]);
            int stones = random() % 12;
            for (int i = 0; i < stones; i++)
                pos.Set({int(random() % size[0]), int(random() % size[1])}, Cell(1 + random() % 3));
            const std::string before = BoardToText(pos);
            Player p = PLAYERS[random() % 2];
            int d = 1 + random() % 5;

            std::vector<Square> near;
            for (int x = 0; x < size[0]; x++)
                for (int y = 0; y < size[1]; y++)
                    if (HasStoneNear(pos, {x, y}, d)) near.push_back({x, y});
            std::vector<Square> expected = BestFirst(pos, near, p, CANDIDATE_COUNT);
            Output out;
            int n = List(pos, p, d, ListNeed::WHOLE, out.squares);
            ASSERT_EQ(n, int(expected.size())) << before;
            EXPECT_EQ(out.First(n), expected) << before;
            EXPECT_TRUE(out.UnwrittenFrom(n));
            ExpectEveryNeedAgrees(pos, p, d, out, n, before);

            // Any squares at all, taken ones and repeats included.
            std::vector<Square> input, free;
            int count = random() % 12;
            for (int i = 0; i < count; i++) {
                Square s{int(random() % size[0]), int(random() % size[1])};
                input.push_back(s);
                if (pos.IsEmpty(s)) free.push_back(s);
            }
            expected = BestFirst(pos, free, p, RANKED_COUNT);
            Output ranked;
            n = RankMoves(pos, p, input.data(), count, ranked.squares);
            ASSERT_EQ(n, int(expected.size())) << before;
            EXPECT_EQ(ranked.First(n), expected) << before;
            EXPECT_TRUE(ranked.UnwrittenFrom(n));
        }
}

// Under caro a square that makes a five is ranked by the change it makes to the evaluation, not
// as a win: o closes both ends of the five x makes on (7,7), which then wins nothing.
// Four rows of a 15 x 15 board from (2,7).
// clang-format off
const char* const DEAD_FIVE_SQUARE =
    "o x x x x . o . . ."
    ". . . . . . . . . ."
    ". . . . . . . . . ."
    ". . . . . . . . x .";
// clang-format on

// Every list of either player against the stable sort by the score the lists rank by.
void ExpectListsRankByListScore(const Position& pos, std::mt19937& random,
                                const std::string& label) {
    for (Player p : PLAYERS) {
        std::vector<std::pair<int32_t, Square>> scored;
        for (int x = 0; x < pos.Width(); x++)
            for (int y = 0; y < pos.Height(); y++)
                if (HasStoneNear(pos, {x, y}, 2))
                    scored.push_back({ListScore(pos, p, {x, y}), {x, y}});
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Square> expected;
        for (size_t i = 0; i < scored.size() && i < size_t(CANDIDATE_COUNT); i++)
            expected.push_back(scored[i].second);
        Output out;
        int n = List(pos, p, 2, ListNeed::WHOLE, out.squares);
        EXPECT_EQ(out.First(n), expected) << label << " " << testing::PrintToString(p);
        ExpectEveryNeedAgrees(pos, p, 2, out, n, label);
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
        int r = RankMoves(pos, p, in.data(), int(in.size()), ranked.squares);
        for (int i = 0; i < r; i++)
            EXPECT_EQ(ranked.First(r)[i], shuffled[i].second) << label << " ranked " << i;
    }
}

TEST(CandidateLists, CaroRanksAFiveByWhatItWins) {
    std::mt19937 random(808);
    Position pos;
    for (Rule rule : {Rule::FREESTYLE, Rule::CARO, Rule::CARO_EXACT}) {
        SetBoard(pos, {15, 15, {2, 7}, 10, DEAD_FIVE_SQUARE});
        pos.SetRule(rule);
        Output out;
        List(pos, X, 2, ListNeed::WHOLE, out.squares);
        EXPECT_EQ(out.First(1)[0] == Square({7, 7}), rule == Rule::FREESTYLE)
            << "rule " << int(rule);
        ExpectListsRankByListScore(pos, random, "drawn, rule " + std::to_string(int(rule)));
    }
    // Random caro boards, with a four of either player and stones at its ends now and then.
    for (int round = 0; round < 300; round++) {
        int n = 9 + int(random() % 7);
        pos.Resize(n, n);
        pos.SetRule(random() % 2 ? Rule::CARO : Rule::CARO_EXACT);
        for (int i = 0; i < 12; i++)
            pos.Set({int(random() % n), int(random() % n)}, Cell(1 + random() % 2));
        Cell who = Cell(1 + random() % 2);
        int y = int(random() % n), from = int(random() % (n - 6));
        for (int i = 1; i < 6; i++) pos.Set({from + i, y}, who);
        pos.Set({from + 1 + int(random() % 5), y}, CELL_EMPTY);
        pos.Set({from, y}, Cell(random() % 3));
        pos.Set({from + 6, y}, Cell(random() % 3));
        ExpectListsRankByListScore(pos, random,
                                   "round " + std::to_string(round) + "\n" + BoardToText(pos));
    }
}

// Renju: black's lists hold only squares it may play.
class RenjuCandidates : public testing::Test {
protected:
    void SetUp() override { pos.SetRule(Rule::RENJU); }
    Position pos;
};

// The candidates are the best of the squares black may play, in the order a stable sort by score
// gives: forbidden squares are left out, not ranked lower.
void ExpectBestAllowedFirst(const Position& pos, const std::string& name, int distance) {
    RefereeBoard plain = RefereeView(pos);
    std::vector<std::pair<int32_t, Square>> allowed;
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++)
            if (HasStoneNear(pos, {x, y}, distance) && !IsForbiddenPlain(plain, X, {x, y}))
                allowed.push_back({ScoreStone(pos, X, {x, y}), {x, y}});
    std::stable_sort(allowed.begin(), allowed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    Output out;
    int n = List(pos, X, distance, ListNeed::WHOLE, out.squares);
    ASSERT_EQ(n, std::min<int>(CANDIDATE_COUNT, int(allowed.size()))) << name;
    for (int i = 0; i < n; i++)
        EXPECT_EQ(out.squares[i], allowed[i].second) << name << " entry " << i;
    ExpectEveryNeedAgrees(pos, X, distance, out, n, name);
    // White is never restricted.
    EXPECT_GT(List(pos, O, distance, ListNeed::WHOLE, out.squares), 0) << name;
}

TEST_F(RenjuCandidates, LeaveOutForbiddenSquaresOnTheJudgesPositions) {
    int checked = 0;
    for (const RenjuPosition& position : LoadRenjuPositions()) {
        SetBoardFromPosition(pos, position, X);
        for (int distance : {2, 5}) ExpectBestAllowedFirst(pos, position.name, distance);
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
    SetBoardFromText(pos, 15, 15, MOSTLY_FORBIDDEN);
    pos.SetBlack(X);
    ExpectBestAllowedFirst(pos, "mostly forbidden", 2);
}

}  // namespace
