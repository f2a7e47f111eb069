// One search node on small drawn positions: the threat checks in their order, forced blocks,
// the coded scores, the move loop and the time check.
#include "search/alphabeta.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/score.h"
#include "eval/candidates.h"
#include "eval/evaluate.h"
#include "search/threat_answers.h"
#include "search/time_limit.h"
#include "search_fixture.h"
#include "support/board_text.h"
#include "support/positions.h"

namespace {

constexpr int32_t FULL_BETA = 2000000;
const Player X = Player::ENGINE, O = Player::OPPONENT;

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

struct CodedCase {
    const char* name;
    const char* board;
    Player p;
    int depth;
    // Last stones of the side to move and of its opponent. They narrow the threat checks to lines
    // through them, while {-1, -1} makes the checks look at the whole board.
    Square own, opp;
    int32_t score;
};

// Freestyle and exact five find the same threats on these boards.
const Rule BOTH_RULES[] = {Rule::FREESTYLE, Rule::EXACT_FIVE};

TEST_F(SearchTest, DecidedNodesReturnTheirCodedScoreWithoutSearching) {
    // clang-format off
    const CodedCase cases[] = {
        {.name = "own five before the opponent's", .board = BOTH_FOURS,
         .p = X, .depth = 3, .own = {1, 1}, .opp = {1, 3}, .score = 999999},
        {.name = "own five before the opponent's, player 2", .board = BOTH_FOURS,
         .p = O, .depth = 3, .own = {2, 3}, .opp = {2, 1}, .score = 999999},
        {.name = "own five, whole board", .board = BOTH_FOURS,
         .p = X, .depth = 3, .own = {-1, -1}, .opp = {-1, -1}, .score = 999999},
        {.name = "two fives on two squares", .board = OPEN_FOUR,
         .p = X, .depth = 4, .own = {3, 4}, .opp = {2, 1}, .score = -999998},
        {.name = "own open three", .board = OWN_OPEN_THREE,
         .p = X, .depth = 4, .own = {4, 4}, .opp = {4, 7}, .score = 999997},
        {.name = "two open threes, no common reply, no counter", .board = TWO_OPEN_THREES,
         .p = X, .depth = 4, .own = {-1, -1}, .opp = {-1, -1}, .score = -999996},
    };
    // clang-format on
    for (Rule rule : BOTH_RULES)
        for (const CodedCase& c : cases) {
            SetBoardFromText(pos, 9, 9, c.board);
            pos.SetRule(rule);
            std::string before = BoardToText(pos);
            ctx.stats = SearchStats{};
            EXPECT_EQ(Node(c.p, c.depth, SCORE_NONE, FULL_BETA, c.own, c.opp), c.score)
                << c.name << ", rule " << int(rule);
            EXPECT_EQ(Stats().nodeCount, 1) << c.name;
            EXPECT_EQ(BoardToText(pos), before) << c.name;
        }
}

TEST_F(SearchTest, OpenThreesWithACommonReplyOrACounterAreSearched) {
    // clang-format off
    const CodedCase cases[] = {
        {.name = "x can counter with a four", .board = TWO_OPEN_THREES_AND_A_COUNTER,
         .p = X, .depth = 2, .own = {-1, -1}, .opp = {-1, -1}, .score = 0},
        {.name = "the threes share a reply square", .board = CROSSING_OPEN_THREES,
         .p = X, .depth = 2, .own = {-1, -1}, .opp = {-1, -1}, .score = 0},
        {.name = "only one three runs through the last stone", .board = TWO_OPEN_THREES,
         .p = X, .depth = 2, .own = {8, 4}, .opp = {4, 1}, .score = 0},
    };
    // clang-format on
    for (const CodedCase& c : cases) {
        SetBoardFromText(pos, 9, 9, c.board);
        ctx.stats = SearchStats{};
        int32_t score = Node(c.p, c.depth, SCORE_NONE, FULL_BETA, c.own, c.opp);
        EXPECT_NE(score, -999996) << c.name;
        EXPECT_GT(Stats().nodeCount, 1) << c.name;
    }
}

// A forced block is one more ply at the same depth: the node's score and node count are those of
// the child searched on the blocked board, with the last stones swapped, plus the node itself.
struct BlockCase {
    const char* name;
    const char* board;
    Player p;
    int depth;
    Square own, opp;
    Square block;
};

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
         .p = X, .depth = 2, .own = {3, 4}, .opp = {4, 2},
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
         .p = X, .depth = 2, .own = {-1, -1}, .opp = {-1, -1},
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
         .p = X, .depth = 2, .own = {4, 4}, .opp = {4, 2},
         .block = {6, 2}},
    };
    // clang-format on
    for (const BlockCase& c : cases) {
        SetBoardFromText(pos, 9, 9, c.board);
        std::string before = BoardToText(pos);
        ctx.stats = SearchStats{};
        int32_t score = Node(c.p, c.depth, SCORE_NONE, FULL_BETA, c.own, c.opp);
        int64_t nodes = Stats().nodeCount;
        EXPECT_EQ(BoardToText(pos), before) << c.name;

        pos.Set(c.block, StoneOf(c.p));
        ctx.stats = SearchStats{};
        int32_t child = Node(~c.p, c.depth, -FULL_BETA, -SCORE_NONE, c.opp, c.own);
        pos.Set(c.block, CELL_EMPTY);
        EXPECT_EQ(score, BackUpScore(child)) << c.name;
        EXPECT_EQ(nodes, Stats().nodeCount + 1) << c.name;
        EXPECT_NE(score, 999997) << c.name;
    }
}

TEST_F(SearchTest, DepthZeroOnlyEvaluates) {
    SetBoardFromText(pos, 9, 9, BOTH_FOURS);
    for (int depth : {0, -3}) {
        for (Player p : PLAYERS) {
            ctx.stats = SearchStats{};
            int32_t score = Node(p, depth, SCORE_NONE, FULL_BETA, {1, 1}, {1, 3});
            EXPECT_EQ(Stats().nodeCount, 1);
            EXPECT_EQ(Stats().evalCalls, 1u);
            EXPECT_EQ(Stats().threatCalls, 0u);
            EXPECT_EQ(Stats().genCalls, 0u);
            EXPECT_EQ(score, EvaluatePosition(pos, p))
                << "depth " << depth << " " << testing::PrintToString(p);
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
        ctx.limits.timeoutTurn = c.timeoutTurn;
        ctx.limits.timeLeft = c.timeLeft;
        EXPECT_DOUBLE_EQ(SearchTimeLimit(ctx), c.limit) << c.timeoutTurn << " " << c.timeLeft;
        ctx.timeCap = 1000;
        EXPECT_DOUBLE_EQ(SearchTimeLimit(ctx), std::min(c.limit, 1000.0)) << "capped";
        ctx.timeCap = SEARCH_UNCAPPED;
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

// The whole candidate list of the node's player, as the search's lists rank it.
int WholeList(const Position& pos, Player p, Square* moves) {
    ListHints hints;
    return ListCandidates(pos, p, {2}, hints, moves);
}

TEST_F(SearchTest, QuietNodeTriesFiveMovesAndCountsACutoff) {
    SetBoardFromText(pos, 9, 9, QUIET);
    Square moves[CANDIDATE_COUNT];
    ASSERT_GT(WholeList(pos, X, moves), 5);

    Node(X, 1, SCORE_NONE, FULL_BETA, {5, 5}, {3, 6});
    EXPECT_EQ(Stats().nodeCount, 6);
    EXPECT_EQ(Stats().cutoffCount, 0);

    // Any score reaches a beta just above the lowest: the first move cuts the loop.
    pos.Set(moves[0], CELL_OWN);
    int32_t first = BackUpScore(EvaluatePosition(pos, O));
    pos.Set(moves[0], CELL_EMPTY);
    ctx.stats = SearchStats{};
    EXPECT_EQ(Node(X, 1, SCORE_NONE, SCORE_NONE + 1, {5, 5}, {3, 6}), first);
    EXPECT_EQ(Stats().nodeCount, 2);
    EXPECT_EQ(Stats().cutoffCount, 1);
}

TEST_F(SearchTest, FiveFoundInTheMoveLoopEndsTheLoop) {
    // The four does not run through x's last stone (7, 7), so the node's own check misses it and
    // the move loop finds the five; a child depth of -1 leaves the loop.
    SetBoardFromText(pos, 9, 9,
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
    ASSERT_GT(WholeList(pos, X, moves), 1);
    ASSERT_EQ(moves[0].x, 5);
    ASSERT_EQ(moves[0].y, 1);
    EXPECT_EQ(Node(X, 1, SCORE_NONE, FULL_BETA, {7, 7}, {7, 4}), 999999);
    EXPECT_EQ(Stats().nodeCount, 2);
    EXPECT_EQ(Stats().cutoffCount, 0);
}

TEST_F(SearchTest, FailedTimeCheckReturnsZeroAfterTheFirstChild) {
    const struct {
        int32_t timeoutTurn;
        bool stopRequested;
        bool stops;
    } cases[] = {
        {100, false, true},  {50, false, true},   {-5, false, true},
        {10000, true, true}, {101, false, false},
    };
    SetBoardFromText(pos, 9, 9, QUIET);
    for (const auto& c : cases) {
        ctx.limits.timeoutTurn = c.timeoutTurn;
        ctx.stop = c.stopRequested ? 1 : 0;
        std::string before = BoardToText(pos);
        ctx.stats = SearchStats{};
        int32_t score = Node(X, 2, SCORE_NONE, FULL_BETA, {5, 5}, {3, 6});
        std::string label = "timeout_turn " + std::to_string(c.timeoutTurn);
        EXPECT_EQ(BoardToText(pos), before) << label;
        if (c.stops) {
            // The node, its first child and that child's first leaf.
            EXPECT_EQ(score, 0) << label;
            EXPECT_EQ(Stats().nodeCount, 3) << label;
            EXPECT_EQ(ctx.stop, 1) << label;
        } else {
            EXPECT_GT(Stats().nodeCount, 3) << label;
            EXPECT_EQ(ctx.stop, 0) << label;
        }
    }
}

// A node one ply above the leaves as the move loop runs it: every child placed and evaluated.
// False when the threat checks decide the node or leave no move.
bool PlainLeafParent(SearchContext& ctx, Position& pos, Player p, int32_t alpha, int32_t beta,
                     LastStones last, int32_t& score) {
    static MoveLists lists;
    ctx.stats.nodeCount++;
    ThreatScope scope = NodeScope(last);
    Asking at{ctx, pos, scope};
    if (AnswerThreats(at, p, lists).verdict != THREATS_OPEN) return false;
    int moves = BuildMoveList(at, p, lists, {2});
    if (moves <= 0) return false;
    score = SCORE_NONE;
    for (int i = 0; i < moves && (i < 5 || score < -SCORE_DECISIVE); i++) {
        pos.Place(lists.moves[i], p);
        ctx.stats.nodeCount++;
        int32_t r;
        {
            EvalTimer timer(ctx.stats);
            r = EvaluatePosition(pos, ~p);
        }
        pos.TakeBack(lists.moves[i]);
        if (SearchTimeUp(ctx)) {
            ctx.stop = 1;
            score = 0;
            return true;
        }
        int32_t s = BackUpScore(r);
        alpha = std::max(alpha, s);
        score = std::max(score, s);
        if (alpha >= beta) {
            ctx.stats.cutoffCount++;
            break;
        }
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
    manualClock.step = 1;
    int compared = 0;
    for (int round = 0; round < 400; round++) {
        int n = 9 + int(random() % 7);
        pos.Resize(n, n);
        Square last[2] = {NO_SQUARE, NO_SQUARE};
        for (int i = 0; i < 4 + int(random() % 16); i++) {
            Square s = {int(random() % n), int(random() % n)};
            Player who = PLAYERS[random() % 2];
            if (!pos.IsEmpty(s)) continue;
            pos.Set(s, StoneOf(who));
            last[PlayerIndex(who)] = s;
        }
        if (random() % 4 == 0) {  // a five on the board, closed: every leaf is decided
            Player who = PLAYERS[random() % 2];
            for (int i = 0; i < 5; i++) pos.Set({i, n - 1}, StoneOf(who));
            pos.Set({5, n - 1}, StoneOf(~who));
        }
        Player p = PLAYERS[random() % 2], q = ~p;
        pos.SetRule(random() % 2 ? Rule::RENJU : Rule::FREESTYLE);
        if (random() % 2) {
            // Caro: fives that win nothing, on the board or made by the best move, break the
            // order of the children's values that the node relies on.
            pos.SetRule(random() % 2 ? Rule::CARO : Rule::CARO_EXACT);
            Player who = PLAYERS[random() % 2];
            int row = int(random() % 2), gap = int(random() % 3);
            pos.Set({0, row}, StoneOf(~who));
            pos.Set({6, row}, StoneOf(~who));
            for (int i = 1; i < 6; i++)
                pos.Set({i, row}, i == 5 && gap ? CELL_EMPTY : StoneOf(who));
        }
        pos.SetBlack(p);
        LastStones stones = {last[PlayerIndex(p)], last[PlayerIndex(q)]};
        int32_t alpha = SCORE_NONE, beta = FULL_BETA;
        if (random() % 2) {
            alpha = int32_t(random() % 2000) - 1000;
            beta = alpha + 1 + int32_t(random() % 300);
        }
        int32_t timeout = random() % 3 == 0 ? 100 + int32_t(random() % 40) : 1000000;
        struct Run {
            int32_t score;
            SearchStats stats;
            long readings;
            int32_t stop;
        } plain{}, fast{};
        for (Run* run : {&plain, &fast}) {
            ctx.stats = SearchStats{};
            manualClock.now = manualClock.readings = 0;
            ctx.limits.timeoutTurn = timeout;
            ctx.stop = 0;
            if (run == &plain) {
                if (!PlainLeafParent(ctx, pos, p, alpha, beta, stones, run->score)) break;
            } else {
                run->score = AlphaBeta(ctx, pos, p, 1, alpha, beta, stones);
            }
            run->stats = ctx.stats;
            run->readings = manualClock.readings;
            run->stop = ctx.stop;
        }
        if (plain.stats.nodeCount == 0) continue;
        const std::string board = BoardToText(pos);
        EXPECT_EQ(fast.score, plain.score) << board;
        EXPECT_EQ(fast.stats.nodeCount, plain.stats.nodeCount) << board;
        EXPECT_EQ(fast.stats.cutoffCount, plain.stats.cutoffCount) << board;
        EXPECT_EQ(fast.stats.evalCalls, plain.stats.evalCalls) << board;
        EXPECT_EQ(fast.stats.genCalls, plain.stats.genCalls) << board;
        EXPECT_EQ(fast.readings, plain.readings) << board;
        EXPECT_EQ(fast.stop, plain.stop) << board;
        compared++;
    }
    EXPECT_GT(compared, 200);
}

}  // namespace

namespace {

// A child counts on its parent's answer that the mover has no five through its last stone only
// under the rule the parent asked under: closed on the left, "x x x x . x" completes only an
// overline, a five under freestyle and none under exact five. The query it spares counts as
// asked.
TEST_F(SearchTest, AParentsQuietAnswerHoldsUnderItsOwnRuleAlone) {
    SetBoard(pos, {15, 15, {2, 7}, 7, "o x x x x . x"});
    const struct {
        const char* name;
        Rule rule;   // in force at the child
        bool quiet;  // the parent's answer, found under exact five
        bool findsFive;
    } cases[] = {
        {"asked afresh under exact five", Rule::EXACT_FIVE, false, false},
        {"spared under exact five", Rule::EXACT_FIVE, true, false},
        {"the rule changed to freestyle since", Rule::FREESTYLE, true, true},
        {"asked afresh under freestyle", Rule::FREESTYLE, false, true},
    };
    static MoveLists lists;
    for (const auto& c : cases) {
        pos.SetRule(c.rule);
        LastStones last{{3, 7}, {0, 0}, c.quiet ? int64_t(Rule::EXACT_FIVE) : NOT_QUIET};
        ThreatScope scope = NodeScope(last);
        Asking at{ctx, pos, scope};
        ctx.stats = SearchStats{};
        ThreatAnswer answer = AnswerThreats(at, X, lists);
        EXPECT_EQ(answer.verdict == THREATS_FIVE, c.findsFive) << c.name;
        if (c.findsFive) {
            EXPECT_EQ(answer.square, (Square{7, 7})) << c.name;
        }
        // Own fives, the opponent's fives, own fours, whether asked or spared.
        EXPECT_EQ(ctx.stats.threatCalls, c.findsFive ? 1u : 3u) << c.name;
    }
}

}  // namespace
