// The position against the plain forms of what it keeps, along random placing and taking back
// with cells set directly and size changes in between.
#include "position/position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "core/score.h"
#include "eval/candidates.h"
#include "eval/evaluate.h"
#include "harness/referee.h"
#include "position/forbidden.h"
#include "support/board_text.h"
#include "support/recount.h"
#include "threats/finder.h"

namespace {

using Squares = std::vector<Square>;

// The plain candidate list: squares near stones in x, then y order, stably sorted by their list
// score.
Squares PlainCandidates(const Position& pos, Player p, int d) {
    std::vector<std::pair<int32_t, Square>> scored;
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++)
            if (HasStoneNear(pos, {x, y}, d)) scored.push_back({ListScore(pos, p, {x, y}), {x, y}});
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    Squares best;
    for (size_t i = 0; i < scored.size() && i < size_t(CANDIDATE_COUNT); i++)
        best.push_back(scored[i].second);
    return best;
}

Squares Candidates(const Position& pos, Player p, int d) {
    Square squares[CANDIDATE_COUNT];
    ListHints hints;
    int n = ListCandidates(pos, p, {d}, hints, squares);
    return {squares, squares + n};
}

// Every query of both players, anchored on `anchor` and on the whole board, records flattened to
// numbers.
std::vector<int32_t> Queries(const Position& pos, Square anchor) {
    std::vector<int32_t> out;
    static ThreatList list;
    for (Threats what : {Threats::FIVES, Threats::FOURS, Threats::MOVES})
        for (Player player : PLAYERS)
            for (Square at : {anchor, NO_SQUARE}) {
                int count = 0;
                FindThreats(pos, {what, player, at}, list, count);
                out.push_back(count);
                for (int i = 0; i < count; i++) {
                    const ThreatRecord& r = list.records[i];
                    out.insert(out.end(),
                               {r.move.x, r.move.y, r.gain.x, r.gain.y, r.replyCount, r.kind});
                    for (int k = 0; k < r.replyCount; k++)
                        out.insert(out.end(), {r.replies[k].x, r.replies[k].y});
                }
            }
    return out;
}

// The same cells set afresh on a position of the same size: what the one placing and taking
// back keeps must equal what setting cells builds.
Position Rebuilt(const Position& pos) {
    Position fresh(pos.Width(), pos.Height());
    fresh.SetBlack(pos.Black());
    fresh.SetRule(pos.GameRule());
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++) fresh.Set({x, y}, pos.At({x, y}));
    return fresh;
}

// A board of the given size with two stones of each player and one winning-line stone in every
// `oneIn` squares, on average.
void ScatterStones(Position& pos, std::mt19937& random, int width, int height, int oneIn) {
    pos.Resize(width, height);
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++) {
            int r = int(random() % oneIn);
            pos.Set({x, y}, r < 2 ? CELL_OWN : r < 4 ? CELL_OPP : r < 5 ? CELL_WIN : CELL_EMPTY);
        }
}

Player RandomPlayer(std::mt19937& random) { return PLAYERS[random() % 2]; }

class PositionTest : public testing::Test {
protected:
};

TEST_F(PositionTest, FollowsPlacingAndTakingBack) {
    std::mt19937 random(1515);
    const int sizes[][2] = {{5, 5}, {9, 13}, {15, 15}, {20, 20}, {20, 6}, {15, 15}, {22, 21}};
    const Rule rules[] = {Rule::FREESTYLE, Rule::EXACT_FIVE, Rule::CARO, Rule::CARO_EXACT};
    Position pos;
    for (const auto& size : sizes) {
        ScatterStones(pos, random, size[0], size[1], 16);
        Squares placed;
        for (int step = 0; step < 250; step++) {
            pos.SetRule(rules[random() % 4]);
            Square anchor = NO_SQUARE;
            if (!placed.empty() && random() % 5 < 2) {
                anchor = placed.back();
                placed.pop_back();
                pos.TakeBack(anchor);
            } else {
                Square s = {int(random() % size[0]), int(random() % size[1])};
                if (pos.IsEmpty(s)) {
                    pos.Place(s, RandomPlayer(random));
                    placed.push_back(s);
                    anchor = s;
                }
            }
            SCOPED_TRACE(testing::Message() << "step " << step << "\n" << BoardToText(pos));
            ASSERT_EQ(EvaluatePosition(pos, Player::ENGINE), Recount(pos, Player::ENGINE));
            for (int i = 0; i < 6; i++) {
                Square s = {int(random() % size[0]), int(random() % size[1])};
                Player black = PLAYERS[i % 2];
                ASSERT_EQ(IsForbidden(pos, black, s), IsForbiddenPlain(RefereeView(pos), black, s))
                    << s << " black " << testing::PrintToString(black);
            }
            // A leaf's evaluation with a stone that is never placed.
            Square with = {int(random() % size[0]), int(random() % size[1])};
            Player withStone = RandomPlayer(random), withFor = RandomPlayer(random);
            if (pos.IsEmpty(with)) {
                Position placedThere = pos;
                placedThere.Set(with, StoneOf(withStone));
                ASSERT_EQ(EvaluateWithStone(pos, withFor, with, withStone),
                          Recount(placedThere, withFor))
                    << "with a stone on " << with;
            }
            int d = 1 + int(random() % 5);
            for (Player p : PLAYERS) ASSERT_EQ(Candidates(pos, p, d), PlainCandidates(pos, p, d));
            if (anchor.x >= 0) {
                ASSERT_EQ(Queries(pos, anchor), Queries(Rebuilt(pos), anchor));
            }
            for (Player p : PLAYERS) {
                pos.ApplyScores(p);
                for (int x = 0; x < size[0]; x++)
                    for (int y = 0; y < size[1]; y++)
                        ASSERT_EQ(pos.Score(p, {x, y}), ScoreStone(pos, p, {x, y}))
                            << Square{x, y} << " " << testing::PrintToString(p);
            }
            // Now and then a cell set directly, as the command reader sets one: the stones placed
            // before it are later taken back out of the order of placing.
            if (random() % 20 == 0)
                pos.Set({int(random() % size[0]), int(random() % size[1])}, Cell(random() % 4));
        }
    }
}

// The search asks for one player's scores only now and then, so several stones, past the log
// too, are applied at once and taken back applied or not.
TEST_F(PositionTest, ScoresFollowStonesAppliedLate) {
    std::mt19937 random(2024);
    const int sizes[][2] = {{20, 20}, {15, 15}, {7, 9}, {22, 22}};
    Position pos;
    for (const auto& size : sizes) {
        ScatterStones(pos, random, size[0], size[1], 32);
        auto check = [&](Player p, const char* when, int step) {
            pos.ApplyScores(p);
            for (int x = 0; x < size[0]; x++)
                for (int y = 0; y < size[1]; y++)
                    if (pos.IsEmpty({x, y})) {
                        ASSERT_EQ(pos.Score(p, {x, y}), ScoreStone(pos, p, {x, y}))
                            << when << " step " << step << " " << Square{x, y} << " "
                            << testing::PrintToString(p);
                    }
        };
        Squares placed;
        size_t deepest = 0;
        for (int step = 0; step < 600; step++) {
            if (!placed.empty() && random() % 10 < 3) {
                pos.TakeBack(placed.back());
                placed.pop_back();
            } else {
                for (int tries = 0; tries < 50; tries++) {
                    Square s = {int(random() % size[0]), int(random() % size[1])};
                    if (!pos.IsEmpty(s)) continue;
                    pos.Place(s, RandomPlayer(random));
                    placed.push_back(s);
                    break;
                }
            }
            deepest = std::max(deepest, placed.size());
            if (random() % 3 == 0) {
                ASSERT_NO_FATAL_FAILURE(check(RandomPlayer(random), "walk", step));
            }
        }
        while (!placed.empty()) {
            pos.TakeBack(placed.back());
            placed.pop_back();
            if (random() % 8 == 0) {
                ASSERT_NO_FATAL_FAILURE(
                    check(RandomPlayer(random), "unwinding", int(placed.size())));
            }
        }
        ASSERT_NO_FATAL_FAILURE(check(Player::ENGINE, "unwound", 0));
        ASSERT_NO_FATAL_FAILURE(check(Player::OPPONENT, "unwound", 0));
        // Deep enough to pass the stones whose score changes are logged for taking back.
        if (size[0] * size[1] >= 200) {
            EXPECT_GT(deepest, size_t(64));
        }
    }
}

// The far corner of a board GUI's largest boards, where a stone's windows reach the last places
// a packed line holds. x stands for the engine's stone, o for the opponent's.
// clang-format off
const char* const FAR_CORNER =
    ". . . . . ."
    ". . x . . o"
    ". . . x o x"
    ". o . o x x"
    ". . x x x o"
    ". . o x . x";
// clang-format on

// Placed one by one at the far corner, then taken back, or set and cleared as the command reader
// sets cells: every move score, the window total and the threat queries stay those of the cells.
TEST_F(PositionTest, StonesInTheFarCornerOfTheLargestBoards) {
    const int sizes[][2] = {{MAX_BOARD_SIDE, MAX_BOARD_SIDE},
                            {MAX_BOARD_SIDE - 1, MAX_BOARD_SIDE},
                            {MAX_BOARD_SIDE, MAX_BOARD_SIDE - 1}};
    for (const auto& size : sizes) {
        auto expectPlain = [&](const Position& pos, const char* when, Square last) {
            SCOPED_TRACE(testing::Message()
                         << size[0] << "x" << size[1] << ", " << when << " " << last << "\n"
                         << BoardToText(pos));
            ASSERT_EQ(EvaluatePosition(pos, Player::ENGINE), Recount(pos, Player::ENGINE));
            for (Player p : PLAYERS) {
                pos.ApplyScores(p);
                for (int x = 0; x < size[0]; x++)
                    for (int y = 0; y < size[1]; y++)
                        ASSERT_EQ(pos.Score(p, {x, y}), ScoreStone(pos, p, {x, y}))
                            << Square{x, y} << " " << testing::PrintToString(p);
            }
            ASSERT_EQ(Queries(pos, last), Queries(Rebuilt(pos), last));
        };
        Position placing(size[0], size[1]), setting(size[0], size[1]);
        Squares stones;
        int i = 0;
        for (const char* c = FAR_CORNER; *c; c++) {
            if (*c == ' ') continue;
            Square s = {size[0] - 6 + i % 6, size[1] - 6 + i / 6};
            i++;
            if (*c == '.') continue;
            Player p = *c == 'x' ? Player::ENGINE : Player::OPPONENT;
            placing.Place(s, p);
            setting.Set(s, StoneOf(p));
            stones.push_back(s);
            ASSERT_NO_FATAL_FAILURE(expectPlain(placing, "placed", s));
            ASSERT_NO_FATAL_FAILURE(expectPlain(setting, "set", s));
        }
        while (!stones.empty()) {
            Square s = stones.back();
            stones.pop_back();
            placing.TakeBack(s);
            setting.Set(s, CELL_EMPTY);
            ASSERT_NO_FATAL_FAILURE(expectPlain(placing, "taken back", s));
            ASSERT_NO_FATAL_FAILURE(expectPlain(setting, "cleared", s));
        }
    }
}

// Setting a cell whatever it held, winning-line stones included, and resizing: the position
// equals one built afresh from its cells.
TEST_F(PositionTest, SettingAnyCellEqualsBuildingAfresh) {
    std::mt19937 random(77);
    Position pos(15, 15);
    for (int step = 0; step < 300; step++) {
        if (step == 150) pos.Resize(9, 17);
        Square s = {int(random() % pos.Width()), int(random() % pos.Height())};
        pos.Set(s, Cell(random() % 4));
        Position fresh = Rebuilt(pos);
        ASSERT_EQ(pos.Total(), fresh.Total()) << "step " << step;
        ASSERT_EQ(pos.StoneCount(), fresh.StoneCount());
        for (int d = 0; d < DIRECTION_COUNT; d++)
            for (Player p : PLAYERS) {
                ASSERT_EQ(pos.OwnKey(p, d, s, 8), fresh.OwnKey(p, d, s, 8));
                ASSERT_EQ(pos.BlockedKey(p, d, s, 8), fresh.BlockedKey(p, d, s, 8));
            }
        ASSERT_EQ(pos.Total(), PlainTotal(pos)) << "step " << step;
    }
}

}  // namespace
