// The tracked board against the plain forms it replaces, along random placing and taking back
// with direct board writes and size changes in between.
#include "position/tracked_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "core/match.h"
#include "core/score.h"
#include "eval/candidates.h"
#include "eval/evaluate.h"
#include "position/forbidden.h"
#include "position/window.h"
#include "support/board_text.h"
#include "support/recount.h"
#include "support/referee.h"
#include "threats/finder.h"

namespace {

using Squares = std::vector<Square>;

// The plain candidate list: squares near stones in x, then y order, stably sorted by ScoreStone.
Squares PlainCandidates(int p, int d) {
    std::vector<std::pair<int32_t, Square>> scored;
    for (int x = 0; x < MatchState.width; x++)
        for (int y = 0; y < MatchState.height; y++)
            if (HasStoneNear({x, y}, d)) scored.push_back({ListScore({x, y}, p), {x, y}});
    // A stable sort keeps squares with equal scores in x, then y order. Ties at the cut-off would
    // otherwise make the expected list depend on the sort.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    Squares best;
    // With fewer squares near stones than CANDIDATE_COUNT the list is simply shorter, and with
    // none it is empty.
    for (size_t i = 0; i < scored.size() && i < size_t(CANDIDATE_COUNT); i++)
        best.push_back(scored[i].second);
    return best;
}

// Turns the array and count into a vector, so lists of different lengths compare as unequal and
// print in full on a failure.
Squares Candidates(int p, int d) {
    Square squares[CANDIDATE_COUNT];
    int n = GenerateCandidates(squares, p, d);
    return {squares, squares + n};
}

// Every query of both players, anchored on `anchor` and on the whole board, records flattened to
// numbers.
std::vector<int32_t> Queries(Square anchor) {
    std::vector<int32_t> out;
    // Reused by every query. Only the first count records are read, so leftovers from an earlier
    // query never reach the result.
    static ThreatList list;
    for (ThreatQuery query : {ThreatQuery::FIVES, ThreatQuery::FOURS, ThreatQuery::MOVES})
        for (int player = 1; player <= 2; player++)
            for (bool whole : {false, true}) {
                int count = 0;
                if (whole)
                    RunQuery(query, player, list, count);
                else
                    RunQueryNear(query, player, anchor, list, count);
                // The count goes in ahead of its records, and each record carries its replyCount
                // ahead of its replies. Two results that group the same numbers differently
                // therefore can't flatten to the same sequence.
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

// A board of the given size with two stones of each player and one winning-line stone in every
// `oneIn` squares, on average.
void ScatterStones(std::mt19937& random, int width, int height, int oneIn) {
    ClearBoard();
    MatchState.width = width;
    MatchState.height = height;
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++) {
            // With oneIn = 16, draws 0 and 1 give one player, 2 and 3 the other, 4 a winning-line
            // stone, and 5 to 15 leave the square empty, so about 5 squares in 16 are filled. With
            // 32 it is 5 in 32.
            int r = int(random() % oneIn);
            Board[x][y] = r < 2 ? CELL_OWN : r < 4 ? CELL_OPP : r < 5 ? CELL_WIN : CELL_EMPTY;
        }
}

TEST(TrackedBoard, FollowsPlacingAndTakingBack) {
    std::mt19937 random(1515);
    // 15 x 15 comes back at the end, after larger and narrower boards, so anything kept for a size
    // must survive leaving it and returning.
    const int sizes[][2] = {{5, 5}, {9, 13}, {15, 15}, {20, 20}, {20, 6}, {15, 15}};
    const int32_t rules[] = {0, RULE_EXACT_FIVE, RULE_CARO, RULE_CARO | RULE_EXACT_FIVE};
    for (const auto& size : sizes) {
        ScatterStones(random, size[0], size[1], 16);
        Squares placed;
        for (int step = 0; step < 250; step++) {
            // The rule can change between steps while the stones stay put, so results that depend
            // on it can't be carried over from the step before.
            MatchState.rule.store(rules[random() % 4]);
            // Stays NO_SQUARE when the step changes nothing, and both query runs are then skipped.
            Square anchor = NO_SQUARE;
            int32_t evalFast, evalWith = 0;
            int withX, withY, withStone = 1 + int(random() % 2), withFor = 1 + int(random() % 2);
            std::vector<int32_t> queriesFast;
            // Answers given while the board is trusted are stored with their question, because the
            // plain check they are compared with runs after that scope has ended.
            struct Judged {
                Square square;
                int black;
                bool forbidden;
            };
            std::vector<Judged> forbiddenFast;
            Squares fast[2];
            int d = 1 + int(random() % 5);
            {
                // Everything fast is collected while this object lives, and the checks against the
                // plain forms come after the block. The stone is also placed or taken back in
                // here, through PlaceStone and TakeBack, so the tracked state can follow it.
                TrustedBoard trusted;
                // Two steps in five take a stone back and the rest try to place one, so the board
                // fills slowly. Stones come off in the reverse order of placing.
                if (!placed.empty() && random() % 5 < 2) {
                    anchor = placed.back();
                    placed.pop_back();
                    TakeBack(anchor);
                } else {
                    // An occupied square isn't drawn again: the step goes on with the board as it
                    // was, which also tests a trusted scope with no move in it.
                    Square s = {int(random() % size[0]), int(random() % size[1])};
                    if (Board[s.x][s.y] == CELL_EMPTY) {
                        PlaceStone(s, 1 + int(random() % 2));
                        placed.push_back(s);
                        anchor = s;
                    }
                }
                evalFast = EvaluatePosition(1);
                // Renju's check reads the tracked lines while the board is trusted.
                for (int i = 0; i < 6; i++) {
                    Square s = {int(random() % size[0]), int(random() % size[1])};
                    // The squares may be occupied, and the colour asked about alternates between 1
                    // and 2.
                    forbiddenFast.push_back({s, 1 + i % 2, IsForbidden(s, 1 + i % 2)});
                }
                // A leaf's evaluation with a stone that is never placed.
                withX = int(random() % size[0]);
                withY = int(random() % size[1]);
                // On an occupied square evalWith keeps its 0 and goes unused, since the later
                // comparison tests the same square on an unchanged board.
                if (Board[withX][withY] == CELL_EMPTY)
                    evalWith = EvaluateWithStone(withFor, {withX, withY}, withStone);
                for (int p = 1; p <= 2; p++) fast[p - 1] = Candidates(p, d);
                if (anchor.x >= 0) queriesFast = Queries(anchor);
                for (int p = 1; p <= 2; p++) {
                    // Brings this player's scores up to date with the stones placed or taken back
                    // so far, so it must run before TrackedScore is read.
                    ApplyScores(p);
                    for (int x = 0; x < size[0]; x++)
                        for (int y = 0; y < size[1]; y++) {
                            if (Board[x][y] != CELL_EMPTY) continue;
                            ASSERT_EQ(TrackedScore(p, {x, y}), ScoreStone({x, y}, p))
                                << "step " << step << " (" << x << "," << y << ") p" << p;
                        }
                }
            }
            // The plain forms, read from the board.
            ASSERT_EQ(evalFast, Recount(1)) << "step " << step;
            for (const Judged& j : forbiddenFast)
                ASSERT_EQ(j.forbidden, IsForbiddenPlain(j.square, j.black))
                    << "step " << step << " " << j.square << " black " << j.black;
            if (Board[withX][withY] == CELL_EMPTY) {
                // The stone that was only imagined above is now really placed, so a full recount
                // gives the expected value, and it comes off again before the lists are compared.
                Board[withX][withY] = withStone;
                ASSERT_EQ(evalWith, Recount(withFor)) << "step " << step << " with a stone";
                Board[withX][withY] = CELL_EMPTY;
            }
            for (int p = 1; p <= 2; p++) {
                ASSERT_EQ(fast[p - 1], PlainCandidates(p, d)) << "step " << step;
            }
            if (anchor.x >= 0) {
                // The same function serves as its own reference: the first run was inside the
                // trusted scope, this one is outside it, with the same anchor and stones.
                ASSERT_EQ(queriesFast, Queries(anchor)) << "step " << step;
            }
            // Now and then a board written directly, which the next search must see.
            if (random() % 20 == 0) {
                int x = int(random() % size[0]), y = int(random() % size[1]);
                Board[x][y] = int32_t(random() % 4);
            }
        }
    }
    // The board is shared by the whole process, so it is left empty for the tests that follow.
    ClearBoard();
}

// The search asks for one player's scores only now and then, so several stones, past the log
// too, are applied at once and taken back applied or not.
TEST(TrackedBoard, ScoresFollowStonesAppliedLate) {
    std::mt19937 random(2024);
    const int sizes[][2] = {{20, 20}, {15, 15}, {7, 9}};
    for (const auto& size : sizes) {
        ScatterStones(random, size[0], size[1], 32);
        // An ASSERT in here returns from the lambda alone. The callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so that a mismatch ends the test too.
        auto check = [&](int p, const char* when, int step) {
            ApplyScores(p);
            for (int x = 0; x < size[0]; x++)
                for (int y = 0; y < size[1]; y++)
                    if (Board[x][y] == CELL_EMPTY) {
                        ASSERT_EQ(TrackedScore(p, {x, y}), ScoreStone({x, y}, p))
                            << when << " step " << step << " (" << x << "," << y << ") p" << p;
                    }
        };
        // One trusted scope spans the whole walk, unlike the test above, which opens a new one for
        // each step. Stones can therefore pile up between two calls of ApplyScores.
        TrustedBoard trusted;
        Squares placed;
        size_t deepest = 0;
        for (int step = 0; step < 600; step++) {
            // Three steps in ten take back, so the walk gains about 0.4 stones a step, or some 240
            // over 600 steps where the board has room.
            if (!placed.empty() && random() % 10 < 3) {
                TakeBack(placed.back());
                placed.pop_back();
            } else {
                // The limit on tries keeps a nearly full board from looping without end; such a
                // step may place nothing.
                for (int tries = 0; tries < 50; tries++) {
                    Square s = {int(random() % size[0]), int(random() % size[1])};
                    if (Board[s.x][s.y] != CELL_EMPTY) continue;
                    PlaceStone(s, 1 + int(random() % 2));
                    placed.push_back(s);
                    break;
                }
            }
            deepest = std::max(deepest, placed.size());
            // Two steps in three apply nothing, and a check serves one player only, so the other
            // player's scores fall further behind.
            if (random() % 3 == 0) {
                ASSERT_NO_FATAL_FAILURE(check(1 + int(random() % 2), "walk", step));
            }
        }
        while (!placed.empty()) {
            TakeBack(placed.back());
            placed.pop_back();
            // Most stones come off without a check in between, including stones whose scores may
            // never have been applied for one of the players.
            if (random() % 8 == 0) {
                ASSERT_NO_FATAL_FAILURE(
                    check(1 + int(random() % 2), "unwinding", int(placed.size())));
            }
        }
        // With every stone gone, both players' scores must again match the scattered board the
        // walk started from.
        ASSERT_NO_FATAL_FAILURE(check(1, "unwound", 0));
        ASSERT_NO_FATAL_FAILURE(check(2, "unwound", 0));
        // Shows that the walk really went past the log's length. The 20 x 20 and 15 x 15 boards
        // have 400 and 225 squares; the 7 x 9 one has only 63 and is excused.
        if (size[0] * size[1] >= 200) {
            EXPECT_GT(deepest, size_t(TrackedBoard::LOGGED_STONES));
        }
    }
    ClearBoard();
}

}  // namespace
