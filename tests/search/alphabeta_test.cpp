// One search node on small drawn positions: the threat checks in their order, forced blocks,
// the coded scores, the move loop and the time check.
#include "search/alphabeta.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/score.h"
#include "eval/candidates.h"
#include "eval/evaluate.h"
#include "position/forbidden.h"
#include "position/tracked_board.h"
#include "search/threat_answers.h"
#include "search/time_limit.h"
#include "search_fixture.h"
#include "support/board_text.h"
#include "support/positions.h"

namespace {

// Most tests lay out a small board, call AlphaBeta on it once and compare the score with the node
// and call counts kept in SearchStats, which shows whether the node was decided by a check or by
// searching children. SearchStats, StopFlag, MatchState and Board are globals, so they are set
// again before a measured call. The smaller tests pin BackUpScore and SearchTimeLimit, whose
// results the larger ones rely on. The last test replays random nodes through a plain loop and
// demands the same score, counters and clock readings. FULL_BETA mirrors SCORE_NONE, which gives
// the widest window.
constexpr int32_t FULL_BETA = 2000000;

// x: a four with both ends open; o: the same for the other side.
const char* BOTH_FOURS =
    ". . . . . . . . ."
    ". x x x x . . . ."
    ". . . . . . . . ."
    ". o o o o . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . .";

// o: a four that completes on (1, 1) and on (6, 1).
const char* OPEN_FOUR =
    ". . . . . . . . ."
    ". . o o o o . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . x . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . .";

// x: an open three; o: scattered.
const char* OWN_OPEN_THREE =
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . x x x . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . o . . . ."
    ". o . . . . . . .";

// The threes of TWO_OPEN_THREES, but x can make a four with (3, 4) or (4, 4).
const char* TWO_OPEN_THREES_AND_A_COUNTER =
    ". . . . . . . . ."
    ". . . o o o . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    "o x x x . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . o o o . . ."
    ". . . . . . . . .";

// o: two open threes that share the reply square (6, 1).
const char* CROSSING_OPEN_THREES =
    ". . . . . . . . ."
    ". . . o o o . . ."
    ". . . . . . o . ."
    ". . . . . . o . ."
    ". . . . . . o . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    "x . . . . . . . .";

// Boards are read row by row, with x as the column and y as the row, so (6, 1) is the seventh cell
// of the second row.
struct CodedCase {
    const char* name;
    int rule;
    const char* board;
    int p, depth;
    // Last stones of the side to move and of its opponent. They narrow the threat checks to lines
    // through them, while {-1, -1} makes the checks look at the whole board.
    Square own, opp;
    int32_t score;
};

// The scores count plies to the end from 1000000: a five now gives 999999, a five by the opponent
// after one useless block gives -999998, an own open three gives 999997, and two unanswerable open
// threes give -999996. The cases also fix the order of the checks, since on BOTH_FOURS either side
// could complete a five and the side to move must win.
TEST_F(SearchTest, DecidedNodesReturnTheirCodedScoreWithoutSearching) {
    // clang-format off
    const CodedCase cases[] = {
        {.name = "own five before the opponent's", .rule = 0, .board = BOTH_FOURS,
         .p = 1, .depth = 3, .own = {1, 1}, .opp = {1, 3}, .score = 999999},
        {.name = "own five before the opponent's, exact five", .rule = 1, .board = BOTH_FOURS,
         .p = 1, .depth = 3, .own = {1, 1}, .opp = {1, 3}, .score = 999999},
        {.name = "own five before the opponent's, player 2", .rule = 0, .board = BOTH_FOURS,
         .p = 2, .depth = 3, .own = {2, 3}, .opp = {2, 1}, .score = 999999},
        {.name = "own five, whole board", .rule = 0, .board = BOTH_FOURS,
         .p = 1, .depth = 3, .own = {-1, -1}, .opp = {-1, -1}, .score = 999999},
        {.name = "two fives on two squares", .rule = 0, .board = OPEN_FOUR,
         .p = 1, .depth = 4, .own = {3, 4}, .opp = {2, 1}, .score = -999998},
        {.name = "two fives on two squares, exact five", .rule = 1, .board = OPEN_FOUR,
         .p = 1, .depth = 4, .own = {3, 4}, .opp = {2, 1}, .score = -999998},
        {.name = "own open three", .rule = 0, .board = OWN_OPEN_THREE,
         .p = 1, .depth = 4, .own = {4, 4}, .opp = {4, 7}, .score = 999997},
        {.name = "own open three, exact five", .rule = 1, .board = OWN_OPEN_THREE,
         .p = 1, .depth = 4, .own = {4, 4}, .opp = {4, 7}, .score = 999997},
        {.name = "two open threes, no common reply, no counter", .rule = 0,
         .board = TWO_OPEN_THREES,
         .p = 1, .depth = 4, .own = {-1, -1}, .opp = {-1, -1}, .score = -999996},
        {.name = "two open threes, exact five", .rule = 1, .board = TWO_OPEN_THREES,
         .p = 1, .depth = 4, .own = {-1, -1}, .opp = {-1, -1}, .score = -999996},
    };
    // clang-format on
    for (const CodedCase& c : cases) {
        SetBoardFromText(9, 9, c.board);
        MatchState.rule = c.rule;
        std::string before = BoardToText();
        SearchStats = SearchStatsRecord{};
        EXPECT_EQ(AlphaBeta(c.p, c.depth, SCORE_NONE, FULL_BETA, c.own, c.opp), c.score) << c.name;
        // A count of one is the node itself, so no child was entered. The score alone could not
        // show this, because a search may reach the same value.
        EXPECT_EQ(SearchStats.nodeCount, 1) << c.name;
        EXPECT_EQ(BoardToText(), before) << c.name;
    }
}

// Each board comes close to the double open three that is scored -999996, but one condition fails.
// In the last case the opponent's last stone (4, 1) lies on one three only, so the other is
// outside the checked lines and the node must not be given up as lost.
TEST_F(SearchTest, OpenThreesWithACommonReplyOrACounterAreSearched) {
    // clang-format off
    const CodedCase cases[] = {
        {.name = "x can counter with a four", .rule = 0, .board = TWO_OPEN_THREES_AND_A_COUNTER,
         .p = 1, .depth = 2, .own = {-1, -1}, .opp = {-1, -1}, .score = 0},
        {.name = "the threes share a reply square", .rule = 0, .board = CROSSING_OPEN_THREES,
         .p = 1, .depth = 2, .own = {-1, -1}, .opp = {-1, -1}, .score = 0},
        {.name = "only one three runs through the last stone", .rule = 0, .board = TWO_OPEN_THREES,
         .p = 1, .depth = 2, .own = {8, 4}, .opp = {4, 1}, .score = 0},
    };
    // clang-format on
    for (const CodedCase& c : cases) {
        SetBoardFromText(9, 9, c.board);
        MatchState.rule = c.rule;
        SearchStats = SearchStatsRecord{};
        int32_t score = AlphaBeta(c.p, c.depth, SCORE_NONE, FULL_BETA, c.own, c.opp);
        EXPECT_NE(score, -999996) << c.name;
        // More than one node means that the position went on to its children instead of ending in
        // a threat check.
        EXPECT_GT(SearchStats.nodeCount, 1) << c.name;
    }
}

// A forced block is one more ply at the same depth: the node's score and node count are those of
// the child searched on the blocked board, with the last stones swapped, plus the node itself.
struct BlockCase {
    const char* name;
    const char* board;
    int p, depth;
    Square own, opp;
    Square block;
};

// In the second case the row completes on (5, 1) and the column completes on (5, 1) too, so two
// fives still leave one reply. What counts is the number of distinct squares, not the number of
// fours.
TEST_F(SearchTest, FiveThreatsWithOneReplyAreBlockedAtTheSameDepth) {
    // clang-format off
    const BlockCase cases[] = {
        {.name = "one five to block",
         .board = ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". x o o o o . . ."
                  ". . . . . . . . ."
                  ". . . x . . . . ."
                  ". . . . . . . . ."
                  ". . . . x . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . .",
         .p = 1, .depth = 2, .own = {3, 4}, .opp = {4, 2},
         .block = {6, 2}},
        {.name = "two fives completing on one square",
         .board = ". . . . . . . . ."
                  "x o o o o . . . ."
                  ". . . . . o . . ."
                  ". . . . . o . . ."
                  ". . . . . o . . ."
                  ". . . . . o . . ."
                  ". . . . . x . . ."
                  ". . . . . . . . ."
                  ". x . . . . . . .",
         .p = 1, .depth = 2, .own = {-1, -1}, .opp = {-1, -1},
         .block = {5, 1}},
        {.name = "an open three of its own waits behind the block",
         .board = ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". x o o o o . . ."
                  ". . . . . . . . ."
                  ". . . x x x . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . .",
         .p = 1, .depth = 2, .own = {4, 4}, .opp = {4, 2},
         .block = {6, 2}},
    };
    // clang-format on
    for (const BlockCase& c : cases) {
        SetBoardFromText(9, 9, c.board);
        std::string before = BoardToText();
        SearchStats = SearchStatsRecord{};
        int32_t score = AlphaBeta(c.p, c.depth, SCORE_NONE, FULL_BETA, c.own, c.opp);
        int64_t nodes = SearchStats.nodeCount;
        EXPECT_EQ(BoardToText(), before) << c.name;

        // The expected value is built by hand: place the block, then search the opponent's node
        // with the window negated and swapped.
        Board[c.block.x][c.block.y] = c.p;
        SearchStats = SearchStatsRecord{};
        // The depth is passed on unreduced, as a forced block costs none. The last stones are the
        // ones the node was given, in swapped roles; the block square is not handed on as a last
        // stone, and the exact node count below depends on these arguments.
        int32_t child = AlphaBeta(OtherPlayer(c.p), c.depth, -FULL_BETA, -SCORE_NONE, c.opp, c.own);
        Board[c.block.x][c.block.y] = CELL_EMPTY;
        EXPECT_EQ(score, BackUpScore(child)) << c.name;
        EXPECT_EQ(nodes, SearchStats.nodeCount + 1) << c.name;
        // This matters for the third case: an own open three would be coded 999997, but the
        // opponent's four completes first and has to be answered before it.
        EXPECT_NE(score, 999997) << c.name;
    }
}

// BOTH_FOURS would be decided at depth 3, so zero threat and candidate calls show that the depth
// test comes before the threat checks. Negative depths behave like zero, which matters because the
// move loop can arrive at a child depth of -1.
TEST_F(SearchTest, DepthZeroOnlyEvaluates) {
    SetBoardFromText(9, 9, BOTH_FOURS);
    for (int depth : {0, -3}) {
        for (int p : {1, 2}) {
            SearchStats = SearchStatsRecord{};
            int32_t score = AlphaBeta(p, depth, SCORE_NONE, FULL_BETA, {1, 1}, {1, 3});
            EXPECT_EQ(SearchStats.nodeCount, 1);
            EXPECT_EQ(SearchStats.threatCalls, 0u);
            EXPECT_EQ(SearchStats.genCalls, 0u);
            EXPECT_EQ(score, EvaluatePosition(p)) << "depth " << depth << " player " << p;
        }
    }
}

// Beyond 900000 in either direction a score is decided, and it shrinks by one as it is negated:
// 999999 becomes -999998. The bound itself still counts as an ordinary score, so 900000 gives
// -900000, and 900001 gives -900000 as well. SCORE_NONE is shifted like a decided score, from
// -2000000 to 1999999.
TEST(BackUpScore, NegatesAndMovesDecidedScoresOnePlyAway) {
    const int32_t cases[][2] = {
        {999999, -999998},
        {-999998, 999997},
        {500, -500},
        {-500, 500},
        {0, 0},
        {SCORE_NONE, 1999999},
        {1000000, -999999},
        {-1000000, 999999},
        {900000, -900000},
        {-900000, 900000},
        {900001, -900000},
        {-900001, 900000},
    };
    for (const auto& c : cases) EXPECT_EQ(BackUpScore(c[0]), c[1]) << c[0];
}

// The limit is the smaller of timeoutTurn - 100 and timeLeft / 10. With 5000 and 49001 the two are
// 4900 and 4900.1, so the turn decides; with 100000 and 12345 the match decides, and the fraction
// in 1234.5 is kept. Negative limits are not raised to zero: a turn of 50 gives -50.
TEST_F(SearchTest, TimeLimitIsTheTurnLessMarginOrATenthOfTheMatch) {
    const struct {
        int32_t timeoutTurn, timeLeft;
        double limit;
    } cases[] = {
        {.timeoutTurn = 10000, .timeLeft = 1000000000, .limit = 9900},
        {.timeoutTurn = 100, .timeLeft = 1000000000, .limit = 0},
        {.timeoutTurn = 50, .timeLeft = 1000000000, .limit = -50},
        {.timeoutTurn = 100000, .timeLeft = 12345, .limit = 1234.5},
        {.timeoutTurn = 5000, .timeLeft = 49001, .limit = 4900},
        {.timeoutTurn = 5000, .timeLeft = 49000, .limit = 4900},
        {.timeoutTurn = 0, .timeLeft = 0, .limit = -100},
    };
    for (const auto& c : cases) {
        MatchState.timeoutTurn = c.timeoutTurn;
        MatchState.timeLeft = c.timeLeft;
        EXPECT_DOUBLE_EQ(SearchTimeLimit(), c.limit) << c.timeoutTurn << " " << c.timeLeft;
    }
}

// Nothing threatens here, so a node tries its generated candidates.
const char* QUIET =
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . x . . . . ."
    ". . . . o . . . ."
    ". . . . . x . . ."
    ". . . o . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . .";

TEST_F(SearchTest, QuietNodeTriesFiveMovesAndCountsACutoff) {
    SetBoardFromText(9, 9, QUIET);
    Square moves[CANDIDATE_COUNT];
    // With five candidates or fewer, the count of six below could not tell a loop that stops after
    // five from one that tries them all.
    ASSERT_GT(GenerateCandidates(moves, 1, 2), 5);

    SearchStats = SearchStatsRecord{};
    AlphaBeta(1, 1, SCORE_NONE, FULL_BETA, {5, 5}, {3, 6});
    // One for the node and one for each of the five leaves at depth 0.
    EXPECT_EQ(SearchStats.nodeCount, 6);
    EXPECT_EQ(SearchStats.cutoffCount, 0);

    // Any score reaches a beta just above the lowest: the first move cuts the loop.
    Board[moves[0].x][moves[0].y] = 1;
    // At depth 1 the child is a plain evaluation for player 2, so the score of the first move can
    // be worked out without calling the search.
    int32_t first = BackUpScore(EvaluatePosition(2));
    Board[moves[0].x][moves[0].y] = CELL_EMPTY;
    SearchStats = SearchStatsRecord{};
    // The returned value is the move's own score, even where it lies above beta; it is not clipped
    // to the window.
    EXPECT_EQ(AlphaBeta(1, 1, SCORE_NONE, SCORE_NONE + 1, {5, 5}, {3, 6}), first);
    EXPECT_EQ(SearchStats.nodeCount, 2);
    EXPECT_EQ(SearchStats.cutoffCount, 1);
}

TEST_F(SearchTest, FiveFoundInTheMoveLoopEndsTheLoop) {
    // The four does not run through x's last stone (7, 7), so the node's own check misses it and
    // the move loop finds the five; a child depth of -1 leaves the loop.
    SetBoardFromText(9, 9,
                     ". . . . . . . . ."
                     "o x x x x . . . ."
                     ". . . . . . . . ."
                     ". . . . . . . . ."
                     ". . . . . . . o ."
                     ". . . . . . . . ."
                     ". . . . . . . . ."
                     ". . . . . . . x ."
                     ". . . . . . . . .");
    Square moves[CANDIDATE_COUNT];
    ASSERT_GT(GenerateCandidates(moves, 1, 2), 1);
    ASSERT_EQ(moves[0].x, 5);
    ASSERT_EQ(moves[0].y, 1);
    SearchStats = SearchStatsRecord{};
    // After x plays (5, 1) the child stands at -1000000, which backs up to 999999. That is still
    // below FULL_BETA, so the loop ends because of the win and no cutoff is counted, although more
    // candidates remain.
    EXPECT_EQ(AlphaBeta(1, 1, SCORE_NONE, FULL_BETA, {7, 7}, {7, 4}), 999999);
    EXPECT_EQ(SearchStats.nodeCount, 2);
    EXPECT_EQ(SearchStats.cutoffCount, 0);
}

// With the margin of 100 taken off, a turn of 100 leaves a limit of 0, which counts as used up at
// once, while 101 leaves 1 and the search runs on. The check follows a child's return, so even a
// limit that has already passed, or a stop requested beforehand, lets the first leaf be evaluated.
TEST_F(SearchTest, FailedTimeCheckReturnsZeroAfterTheFirstChild) {
    const struct {
        int32_t timeoutTurn;
        bool stopRequested;
        bool stops;
    } cases[] = {
        {100, false, true},  {50, false, true},   {-5, false, true},
        {10000, true, true}, {101, false, false},
    };
    SetBoardFromText(9, 9, QUIET);
    for (const auto& c : cases) {
        MatchState.timeoutTurn = c.timeoutTurn;
        // Written for every row, because a row that stops leaves the flag at 1 and the next search
        // would then stop as well.
        StopFlag = c.stopRequested ? 1 : 0;
        std::string before = BoardToText();
        SearchStats = SearchStatsRecord{};
        int32_t score = AlphaBeta(1, 2, SCORE_NONE, FULL_BETA, {5, 5}, {3, 6});
        std::string label = "timeout_turn " + std::to_string(c.timeoutTurn);
        EXPECT_EQ(BoardToText(), before) << label;
        if (c.stops) {
            // The node, its first child and that child's first leaf.
            EXPECT_EQ(score, 0) << label;
            EXPECT_EQ(SearchStats.nodeCount, 3) << label;
            // Running out of time raises the same flag as an outside request, so the levels above
            // see it and return too.
            EXPECT_EQ(StopFlag, 1) << label;
        } else {
            EXPECT_GT(SearchStats.nodeCount, 3) << label;
            EXPECT_EQ(StopFlag, 0) << label;
        }
    }
}

// A node one ply above the leaves as the move loop runs it: every child placed and evaluated.
// False when the threat checks decide the node or leave no move.
bool PlainLeafParent(int p, int32_t alpha, int32_t beta, Square own, Square opp, int32_t& score) {
    static MoveLists lists;
    TrustedBoard trusted;
    SearchStats.nodeCount++;
    ThreatScope scope = NodeScope(own, opp);
    // Leaving here, or with an empty list below, does not write score; the caller has to drop the
    // round.
    if (AnswerThreats(p, scope, lists).verdict != THREATS_OPEN) return false;
    int moves = BuildMoveList(p, scope, lists, 2);
    if (moves <= 0) return false;
    score = SCORE_NONE;
    // The first five moves are tried whatever they score. Later ones follow only while the best so
    // far is a decided loss, in the hope of a move that does not lose.
    for (int i = 0; i < moves && (i < 5 || score < -SCORE_DECISIVE); i++) {
        PlaceStone(lists.moves[i], p);
        SearchStats.nodeCount++;
        int32_t r = EvaluatePosition(OtherPlayer(p));
        TakeBack(lists.moves[i]);
        // The stone is taken back before the clock is read, so a stop leaves the board as found.
        // The value just computed is dropped and the node reports 0.
        if (SearchTimeUp()) {
            StopFlag = 1;
            score = 0;
            return true;
        }
        int32_t s = BackUpScore(r);
        alpha = std::max(alpha, s);
        score = std::max(score, s);
        if (alpha >= beta) {
            SearchStats.cutoffCount++;
            break;
        }
        // A win that no remaining move could improve on ends the loop. This comes after the beta
        // test, so a win that also reaches beta is counted as a cutoff.
        if (s > SCORE_DECISIVE && FasterWinDepth(s) < 0) break;
    }
    return true;
}

// The search judges the children of such a node by the first alone; score, counters and the
// clock's readings must still be those of the whole loop, through cutoffs, lost positions (all
// moves tried), a five already on the board, caro's fives that win nothing, stops at any child,
// and renju black's lists.
TEST_F(SearchTest, LeafParentsMatchThePlainLoop) {
    std::mt19937 random(77);
    // Each reading moves the clock one tick, so time runs out after a set number of readings, and
    // a skipped or extra reading would show up as a different stop.
    manualClock.step = 1;
    int compared = 0;
    for (int round = 0; round < 400; round++) {
        ClearBoard();
        MatchState.width = MatchState.height = 9 + int(random() % 7);
        int n = MatchState.width;
        // Indexed by player number, 1 or 2; entry 0 is not used. A player without a stone keeps
        // NO_SQUARE.
        Square last[3] = {NO_SQUARE, NO_SQUARE, NO_SQUARE};
        // The bound is drawn again on each pass, giving between 4 and 19 tries. Occupied squares
        // are skipped, so fewer stones may land.
        for (int i = 0; i < 4 + int(random() % 16); i++) {
            int x = int(random() % n), y = int(random() % n), who = 1 + int(random() % 2);
            if (Board[x][y] != CELL_EMPTY) continue;
            Board[x][y] = who;
            last[who] = {x, y};
        }
        if (random() % 4 == 0) {  // a five on the board, closed: every leaf is decided
            int who = 1 + int(random() % 2);
            for (int i = 0; i < 5; i++) Board[i][n - 1] = who;
            Board[5][n - 1] = OtherPlayer(who);
        }
        int p = 1 + int(random() % 2), q = OtherPlayer(p);
        MatchState.rule = random() % 2 ? RULE_RENJU : 0;
        if (random() % 2) {
            // Caro: fives that win nothing, on the board or made by the best move, break the
            // order of the children's values that the node relies on.
            MatchState.rule = random() % 2 ? RULE_CARO : RULE_CARO | RULE_EXACT_FIVE;
            int who = 1 + int(random() % 2), row = int(random() % 2), gap = int(random() % 3);
            Board[0][row] = Board[6][row] = OtherPlayer(who);
            // Columns 1 to 5 lie between two enemy stones at 0 and 6. A gap of 0 puts a closed
            // five on the board; 1 or 2 leaves column 5 empty, so one move can make it.
            for (int i = 1; i < 6; i++) Board[i][row] = i == 5 && gap ? CELL_EMPTY : who;
        }
        RenjuBlack = p;
        int32_t alpha = SCORE_NONE, beta = FULL_BETA;
        // Half the rounds use a window 1 to 300 wide near zero, so that cutoffs occur; the full
        // window would rarely give one.
        if (random() % 2) {
            alpha = int32_t(random() % 2000) - 1000;
            beta = alpha + 1 + int32_t(random() % 300);
        }
        // One round in three gets a limit of 0 to 39 ticks, so the stop can fall on different
        // children. The other rounds have far more time than one node uses.
        int32_t timeout = random() % 3 == 0 ? 100 + int32_t(random() % 40) : 1000000;
        struct Run {
            int32_t score;
            SearchStatsRecord stats;
            long readings;
            int32_t stop;
        } plain{}, fast{};
        // The plain loop goes first, because it decides whether the round can be compared at all.
        for (Run* run : {&plain, &fast}) {
            SearchStats = SearchStatsRecord{};
            manualClock.now = manualClock.readings = 0;
            MatchState.timeoutTurn = timeout;
            StopFlag = 0;
            if (run == &plain) {
                // The break comes before any stats are stored, so plain keeps its zeroed record.
                if (!PlainLeafParent(p, alpha, beta, last[p], last[q], run->score)) break;
            } else {
                run->score = AlphaBeta(p, 1, alpha, beta, last[p], last[q]);
            }
            run->stats = SearchStats;
            run->readings = manualClock.readings;
            run->stop = StopFlag;
        }
        // A finished plain run has counted at least its own node, so zero marks a round that was
        // left early.
        if (plain.stats.nodeCount == 0) continue;
        const std::string board = BoardToText();
        EXPECT_EQ(fast.score, plain.score) << board;
        EXPECT_EQ(fast.stats.nodeCount, plain.stats.nodeCount) << board;
        EXPECT_EQ(fast.stats.cutoffCount, plain.stats.cutoffCount) << board;
        EXPECT_EQ(fast.stats.evalCalls, plain.stats.evalCalls) << board;
        EXPECT_EQ(fast.stats.genCalls, plain.stats.genCalls) << board;
        EXPECT_EQ(fast.readings, plain.readings) << board;
        EXPECT_EQ(fast.stop, plain.stop) << board;
        compared++;
    }
    // Guards against a test that passes by skipping: more than half of the 400 rounds must really
    // have been compared.
    EXPECT_GT(compared, 200);
}

}  // namespace
