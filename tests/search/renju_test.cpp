// Renju in the search: black is told from the stones on the board, never considers a square it
// may not play, and a block it may not play is no block.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/score.h"
#include "eval/candidates.h"
#include "position/forbidden.h"
#include "position/packed_lines.h"
#include "search/alphabeta.h"
#include "search/root.h"
#include "search_fixture.h"
#include "support/board_text.h"
#include "support/referee.h"
#include "support/renju_positions.h"
#include "threats/finder.h"

namespace {

// White threatens five on (7,10), where black would make two open threes: on x = 7 and on the
// diagonal through (8,11). Ten stones, so black (x) is to move.
// clang-format off
const char* const BLOCK_FORBIDDEN =
    "o . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . x . . . . . . ."
    ". . . . . . . x . . . . . . ."
    ". . x o o o o . . . . . . . ."
    ". . . . . . . . x . . . . . ."
    ". . . . . . . . . x . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . .";
// clang-format on

// Black's three on row 7 gains a four on (4,7) or on (8,7), but (8,7) would also make a four
// on x = 8: a double four. Twelve stones: black (x) is to move.
// clang-format off
const char* const GAIN_FORBIDDEN =
    "o . o . o . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . x x x . . . . . . ."
    ". . . . . . . . x . . . . . ."
    ". . . . . . . . x . . . . . ."
    ". . . . . . . . x . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    "o . o . o . . . . . . . . . .";
// clang-format on

class RenjuSearch : public SearchTest {};

bool HasSquare(const ThreatList& list, int count, bool move, Square s) {
    for (int i = 0; i < count; i++) {
        const ThreatRecord& r = list.records[i];
        if ((move ? r.move : r.gain) == s) return true;
    }
    return false;
}

// Under exact five (1) black's threats are gained on (8,7), the last gain square read; under
// renju (4) on the other gain of each three, (4,7) and (8,11), and (8,7) is no threat move.
TEST_F(RenjuSearch, ThreatsOnAForbiddenSquareAreNoThreats) {
    SetBoardFromText(15, 15, GAIN_FORBIDDEN);
    RenjuBlack = BlackOfBoard();
    ASSERT_EQ(RenjuBlack, CELL_OWN);
    ASSERT_TRUE(IsForbiddenPlain({8, 7}, CELL_OWN));
    for (int rule : {1, 4}) {
        MatchState.rule = rule;
        bool renju = rule == 4;
        ThreatList list;
        int count = 0;
        RunQuery(ThreatQuery::FOURS, CELL_OWN, list, count);
        EXPECT_EQ(HasSquare(list, count, false, {8, 7}), !renju) << "rule " << rule;
        EXPECT_EQ(HasSquare(list, count, false, {4, 7}), renju) << "rule " << rule;
        EXPECT_EQ(HasSquare(list, count, false, {8, 11}), renju) << "rule " << rule;
        count = 0;
        RunQueryNear(ThreatQuery::FOURS, CELL_OWN, {6, 7}, list, count);
        EXPECT_EQ(HasSquare(list, count, false, {8, 7}), !renju) << "near, rule " << rule;
        count = 0;
        RunQuery(ThreatQuery::MOVES, CELL_OWN, list, count);
        EXPECT_EQ(HasSquare(list, count, true, {8, 7}), !renju) << "rule " << rule;
        EXPECT_TRUE(HasSquare(list, count, true, {4, 7})) << "rule " << rule;
    }
}

TEST_F(RenjuSearch, ABlockBlackMayNotPlayLosesTheGame) {
    SetBoardFromText(15, 15, BLOCK_FORBIDDEN);
    ASSERT_TRUE(IsForbiddenPlain({7, 10}, CELL_OWN));
    MatchState.rule = 0;
    Square move = NO_SQUARE;
    EXPECT_EQ(SearchRoot(move, 6), 0) << "freestyle blocks";
    EXPECT_EQ(move.x, 7);
    EXPECT_EQ(move.y, 10);
    for (int rule : {4, 5}) {
        MatchState.rule = rule;
        EXPECT_EQ(SearchRoot(move, 6), SCORE_TWO_FIVES) << "rule " << rule;
        EXPECT_EQ(RenjuBlack, CELL_OWN);
        EXPECT_EQ(AlphaBeta(CELL_OWN, 2, SCORE_NONE, -SCORE_NONE, NO_SQUARE, {6, 10}),
                  SCORE_TWO_FIVES)
            << "rule " << rule;
    }
}

// The same stones with white to move: the colour follows the count, so white may block.
TEST_F(RenjuSearch, TheColourFollowsTheStoneCount) {
    SetBoardFromText(15, 15, BLOCK_FORBIDDEN);
    Board[14][14] = CELL_WIN;  // eleven stones: the engine is white
    MatchState.rule = 4;
    Square move = NO_SQUARE;
    EXPECT_EQ(SearchRoot(move, 6), 0);
    EXPECT_EQ(RenjuBlack, CELL_OPP);
}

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

TEST_F(RenjuSearch, CandidatesLeaveOutForbiddenSquaresOnTheJudgesPositions) {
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

TEST_F(RenjuSearch, CandidatesReachPastManyForbiddenSquares) {
    MatchState.rule = 4;
    SetBoardFromText(15, 15, MOSTLY_FORBIDDEN);
    RenjuBlack = CELL_OWN;
    ExpectBestAllowedFirst("mostly forbidden", 15, 2);
}

}  // namespace
