// The root search called directly: threat answers, the deepening loop and its DEBUG lines, and
// every way time or a stop request can end it, driven by a clock the test moves.
#include "search/root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "core/score.h"
#include "eval/candidates.h"
#include "search/alphabeta.h"
#include "search_fixture.h"
#include "support/board_text.h"
#include "support/positions.h"

namespace {

// The score is from the view of the side to move at the root, so a higher one is better. Tables of
// expected results reuse the type for a returned square and score, and there the two can belong to
// different root moves.
struct RootMove {
    int x, y;
    int32_t score;
};

// The root moves of one iteration as its DEBUG lines show them.
struct Iteration {
    int depth = 0;
    std::vector<RootMove> moves;
};

// Rebuilds the search's progress from its captured text: a Depth line opens an iteration, each
// Move line joins the one opened last, and other lines such as Nodes, Speed or Timeout are
// skipped. An iteration that printed its header but no moves still counts, with an empty list.
std::vector<Iteration> ParseIterations(const std::vector<std::string>& lines) {
    std::vector<Iteration> iterations;
    for (const std::string& line : lines) {
        int depth, x, y, s;
        if (std::sscanf(line.c_str(), "DEBUG Depth %d:", &depth) == 1) {
            iterations.push_back({depth, {}});
        } else if (std::sscanf(line.c_str(), "DEBUG Move [%d, %d] : %d", &x, &y, &s) == 3) {
            // A move line ahead of any Depth line fails the test but does not stop the parse, so
            // the move is dropped here: back() on an empty vector is undefined.
            EXPECT_FALSE(iterations.empty()) << line;
            if (!iterations.empty()) iterations.back().moves.push_back({x, y, s});
        }
    }
    return iterations;
}

// The move a finished list of root moves leaves behind: the first of the highest score.
RootMove BestOf(const std::vector<RootMove>& moves, size_t count) {
    // Reads the first element unconditionally, so the list must not be empty. A count below the
    // size gives the best of the moves finished before an interruption.
    RootMove best = moves[0];
    // The strict comparison keeps the earlier move on a tie: scores 5, 8, 8 give the second move,
    // not the third.
    for (size_t i = 1; i < count; i++)
        if (moves[i].score > best.score) best = moves[i];
    return best;
}

// Used for failure messages, so that a wrong number of iterations shows the whole transcript.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Adds a repeatable search to the fixture. The limits in ctx and the stones on pos are left as the
// test set them, so they carry over from one Search call to the next within a test.
class RootSearchTest : public SearchTest {
protected:
    // One search from a clean start: stop flag clear, clock at 0, no trigger unless given.
    int32_t Search(int maxDepth, int& x, int& y, const LineTrigger& trigger = LineTrigger{},
                   void (*onReading)() = nullptr) {
        // A search ended by time or by a request leaves this flag at 1, which would end the next
        // search in the same test at once.
        ctx.stop = 0;
        manualClock = ManualClock{};
        // Must follow the reset of manualClock above, which also cleared its pointers to the
        // position and the statistics; a callback that reads the node count would otherwise go
        // through null.
        Watch();
        manualClock.onReading = onReading;
        lineTrigger = trigger;
        // Callers build their trigger without a context, so the pointer is filled in on the copy.
        // A stop trigger goes through it to raise the flag. Copying also starts the count of seen
        // lines afresh for each search.
        lineTrigger.search = &ctx;
        capturedLines.clear();
        std::string before = BoardToText(pos);
        // x and y go in as well as out: a search that finds no move leaves them as the caller set
        // them, and the tests use off-board values to tell the two apart.
        Square move = {x, y};
        int32_t score = Root(move, maxDepth);
        x = move.x;
        y = move.y;
        // The search places and removes stones on this same position, so the board must read the
        // same afterwards however the search ended, a cut in the middle of a move included.
        EXPECT_EQ(BoardToText(pos), before);
        return score;
    }
};

// o has two open threes far apart; x's only answers are fours that o blocks, so every root move
// loses.
const Drawing EVERY_MOVE_LOSES = {15,
                                  15,
                                  {0, 2},
                                  11,
                                  ". . . . . o o o . . ."
                                  ". . . . . . . . . . ."
                                  ". . . . . . . . . . o"
                                  ". . . . . . . . . . x"
                                  "o x x x . . . . . . x"
                                  ". . . . . . . . . . x"
                                  ". . . . . . . . . . ."
                                  ". . . . . . . . . . ."
                                  ". . . . . . . . . . ."
                                  ". . . . . . . . . . ."
                                  ". . . . . o o o . . ."};

// One position with the square and score expected at the root. The board is searched once under
// each listed rule, and the answer must be the same under all of them.
struct AnswerCase {
    const char* name;
    std::vector<int> rules;  // as INFO sends them
    const char* board;
    int x, y;
    // A decided score is 1000000 less the number of moves until the five, negative when the
    // opponent makes it. A five now gives 999999; an open three needs a four, a reply and the
    // five, so 999997. Two fives to block lose on the second move, -999998, and two open threes on
    // the fourth, -999996. A single block decides nothing and scores 0.
    int32_t score;
};

// The cases also fix the order of answers: an own five goes before blocking one, and an own open
// three before the opponent's. In the overline pair x holds columns 0 and 2 to 5 of row 3. Column
// 1 makes six in a row, which rule 0 accepts; rule 1 does not, so the answer moves to column 6,
// where columns 2 to 6 are exactly five. Where two fives need two different blocks, the first
// square is still played, with a losing score.
TEST_F(RootSearchTest, RootThreatsAreAnsweredWithoutSearching) {
    // clang-format off
    const AnswerCase cases[] = {
        {.name = "own five", .rules = {0},
         .board = ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  "o x x x x . . . ."
                  ". . . . . . . . ."
                  ". . o o o o . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . .",
         .x = 5, .y = 3, .score = 999999},
        {.name = "own five through an overline", .rules = {0},
         .board = ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  "x . x x x x . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". o . o . o . o ."
                  ". . . . . . . . .",
         .x = 1, .y = 3, .score = 999999},
        {.name = "own five, exact five skips the overline", .rules = {1},
         .board = ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  "x . x x x x . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". o . o . o . o ."
                  ". . . . . . . . .",
         .x = 6, .y = 3, .score = 999999},
        {.name = "one five to block", .rules = {0},
         .board = ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". x . x . x . . ."
                  ". . . . . . . . ."
                  ". x o o o o . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . .",
         .x = 6, .y = 6, .score = 0},
        {.name = "two fives on one square", .rules = {0},
         .board = ". . . . . . . . ."
                  "x o o o o . . . ."
                  ". . . . . o . . ."
                  ". . . . . o . . ."
                  ". . . . . o . . ."
                  ". . . . . o . . ."
                  ". . . . . x . . ."
                  ". . . . . . . . ."
                  ". x . . . . . x .",
         .x = 5, .y = 1, .score = 0},
        {.name = "two fives on two squares", .rules = {0, 1},
         .board = ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . o o o o . . ."
                  ". . . . . . . . ."
                  ". . x . x . x . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . .",
         .x = 1, .y = 2, .score = -999998},
        {.name = "own open three", .rules = {0, 1},
         .board = ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . x x x . . ."
                  ". . . . . . . . ."
                  ". . . o o o . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . ."
                  ". . . . . . . . .",
         .x = 6, .y = 2, .score = 999997},
        {.name = "two open threes, no common reply, no counter", .rules = {0},
         .board = TWO_OPEN_THREES,
         .x = 2, .y = 1, .score = -999996},
    };
    // clang-format on
    for (const AnswerCase& c : cases)
        for (int rule : c.rules) {
            SetBoardFromText(pos, 9, 9, c.board);
            pos.SetRule(PlayedRule(rule));
            std::string label = std::string(c.name) + ", rule " + std::to_string(rule);
            // -1 is off the board, so a search that returned a score without choosing a square
            // would fail the checks below.
            int x = -1, y = -1;
            EXPECT_EQ(Search(MAX_SEARCH_DEPTH, x, y), c.score) << label;
            EXPECT_EQ(x, c.x) << label;
            EXPECT_EQ(y, c.y) << label;
            // No DEBUG line and no node counted together show that the answer came from the
            // threats alone, before the first iteration opened.
            EXPECT_EQ(capturedLines, std::vector<std::string>{}) << label;
            EXPECT_EQ(Stats().nodeCount, 0) << label;
        }
}

TEST_F(RootSearchTest, OneOrNoRootMoveEndsAtTheFirstDepth) {
    // A 5 x 5 board without a five anywhere; the second has its last square filled.
    const char* oneEmpty =
        "x x o o x"
        "o o x x o"
        "x x o o x"
        "o o x x o"
        "x x o o .";
    // The same stones as above plus one on (4, 4), so the two searches differ only in whether a
    // square is left.
    const char* full =
        "x x o o x"
        "o o x x o"
        "x x o o x"
        "o o x x o"
        "x x o o x";
    SetBoardFromText(pos, 5, 5, oneEmpty);
    int x = 99, y = 99;
    // A single root move is returned without being searched, so there is no score to give and
    // SCORE_NONE comes back although the square is set.
    EXPECT_EQ(Search(MAX_SEARCH_DEPTH, x, y), SCORE_NONE);
    EXPECT_EQ(capturedLines, (std::vector<std::string>{"DEBUG Depth 6:", "DEBUG One move"}));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 4);

    SetBoardFromText(pos, 5, 5, full);
    // Off the 5 x 5 board and different from the square just returned, so finding 99 again shows
    // that the search wrote nothing.
    x = y = 99;
    EXPECT_EQ(Search(MAX_SEARCH_DEPTH, x, y), SCORE_NONE);
    EXPECT_EQ(capturedLines, (std::vector<std::string>{"DEBUG Depth 6:", "DEBUG No moves"}));
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 99);
}

// With the clock frozen nothing times out. Every later iteration searches the non-losing moves
// of the one before, best first, equal scores in the order they were searched; the search
// returns the first best move of its last iteration.
TEST_F(RootSearchTest, IterationsReorderStablyAndKeepTheFirstBest) {
    const struct {
        const char* name;
        Drawing board;
        int maxDepth;
    } cases[] = {
        {"quiet", QUIET_EARLY_GAME, 10},
        {"symmetric, so scores tie", {15, 15, {7, 7}, 2, "x .  . o"}, 10},
    };
    // Collected over both positions, since one tie anywhere is enough to exercise the order of
    // equal scores.
    bool sawTie = false;
    for (const auto& c : cases) {
        SetBoard(pos, c.board);
        int x = -1, y = -1;
        int32_t score = Search(c.maxDepth, x, y);
        std::vector<Iteration> iterations = ParseIterations(capturedLines);
        // Depths start at 6 and rise by 2, so a maximum of 10 means 6, 8 and 10: 10 / 2 - 2 = 3
        // iterations. The assertion also keeps iterations.back() below valid.
        ASSERT_EQ(iterations.size(), size_t(c.maxDepth / 2 - 2)) << c.name << Joined(capturedLines);
        for (size_t k = 0; k + 1 < iterations.size(); k++) {
            std::vector<RootMove> expected;
            // A score at or below -SCORE_DECISIVE is a proven loss, and searching that move deeper
            // cannot improve it, so it is left out of the next iteration.
            for (const RootMove& m : iterations[k].moves)
                if (m.score > -SCORE_DECISIVE) expected.push_back(m);
            // The sort has to be stable: std::sort may swap equal scores, and the expected order
            // would then differ from the search's without either being wrong. Scores 3, 7, 3 must
            // become 7, first 3, second 3.
            std::stable_sort(
                expected.begin(), expected.end(),
                [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
            for (size_t i = 0; i + 1 < expected.size(); i++)
                sawTie |= expected[i].score == expected[i + 1].score;
            const std::vector<RootMove>& next = iterations[k + 1].moves;
            std::string label =
                std::string(c.name) + ", depth " + std::to_string(iterations[k + 1].depth);
            // Fatal rather than a plain expectation, because the loop below indexes both lists by
            // the same counter.
            ASSERT_EQ(next.size(), expected.size()) << label;
            for (size_t i = 0; i < next.size(); i++) {
                EXPECT_EQ(next[i].x, expected[i].x) << label;
                EXPECT_EQ(next[i].y, expected[i].y) << label;
            }
        }
        // Only the last iteration decides the result, even if an earlier one gave some move a
        // higher score.
        const std::vector<RootMove>& last = iterations.back().moves;
        RootMove best = BestOf(last, last.size());
        EXPECT_EQ(score, best.score) << c.name;
        EXPECT_EQ(x, best.x) << c.name;
        EXPECT_EQ(y, best.y) << c.name;
        // rfind from position 0 tests for a prefix. A Speed line at the end means that the last
        // iteration ran to completion, with no Timeout or No moves line after it.
        EXPECT_EQ(capturedLines.back().rfind("DEBUG Speed: ", 0), 0u) << c.name;
    }
    // Without a tie the order checks above would pass for an unstable sort too, so the test
    // insists on having seen one.
    EXPECT_TRUE(sawTie) << "no position gave two root moves the same score";
}

// x has two threes, each already blocked at one end by o, so a four made from either leaves a
// single square for o to fill and gains nothing lasting against the two open threes.
TEST_F(RootSearchTest, IterationWhoseMovesAllLoseLeavesNoMovesForTheNext) {
    SetBoard(pos, EVERY_MOVE_LOSES);
    int x = -1, y = -1;
    int32_t score = Search(MAX_SEARCH_DEPTH, x, y);
    std::vector<Iteration> iterations = ParseIterations(capturedLines);
    // The second iteration prints its header before it finds its move list empty, so it counts
    // here although it searched nothing.
    ASSERT_EQ(iterations.size(), 2u) << Joined(capturedLines);
    ASSERT_GE(iterations[0].moves.size(), 3u);
    for (const RootMove& m : iterations[0].moves) EXPECT_LE(m.score, -SCORE_DECISIVE);
    EXPECT_EQ(capturedLines.back(), "DEBUG No moves");
    RootMove best = BestOf(iterations[0].moves, iterations[0].moves.size());
    // The empty iteration must not overwrite the result: square and score are still those of the
    // first iteration, the best among losing moves.
    EXPECT_EQ(score, best.score);
    EXPECT_EQ(x, best.x);
    EXPECT_EQ(y, best.y);
}

// Column 5 has x on rows 2 to 4 and row 5 has x on columns 2 to 4, each closed by o at the far
// end. A stone on (5, 5) turns both into fours, completed at (5, 6) and (6, 5).
TEST_F(RootSearchTest, WinFoundAtTheRootSearchesTheRestOnlyToItsDistance) {
    // (5, 5) makes two fours at once: o cannot block both, worth 999997, which leaves a child
    // depth of 1 for the other root moves and ends the search after this iteration.
    SetBoardFromText(pos, 15, 15,
                     ". . . . . . . . . . . . . . ."
                     ". . . . . o . . . . . . . . ."
                     ". . . . . x . . . . . . . . ."
                     ". . . . . x . . . . . . . . ."
                     ". . . . . x . . . . . . . . ."
                     ". o x x x . . . . . . . . . ."
                     ". . . . . . . . . . . o . . ."
                     ". . . . . . . . . . . . . . ."
                     ". . . . . . . . . . . . . . ."
                     ". . . . . . . . . . . . . . ."
                     ". . . . . . . . . . . . . . ."
                     ". . . . . . . . . . . . . . ."
                     ". . . . . . . . . . . . . . ."
                     ". . . . . . . . . . . . . . ."
                     ". . . . . . . . . . . . . . .");
    int x = -1, y = -1;
    int32_t score = Search(MAX_SEARCH_DEPTH, x, y);
    std::vector<Iteration> iterations = ParseIterations(capturedLines);
    ASSERT_EQ(iterations.size(), 1u) << Joined(capturedLines);
    const std::vector<RootMove>& moves = iterations[0].moves;
    ASSERT_GT(moves.size(), 2u);
    // The node count below relies on the winning move being searched first; if it came later, the
    // moves before it would have been searched without the shortened depth.
    ASSERT_EQ(moves[0].x, 5);
    ASSERT_EQ(moves[0].y, 5);
    EXPECT_EQ(moves[0].score, 999997);
    EXPECT_EQ(score, 999997);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(capturedLines.back().rfind("DEBUG Move", 0), 0u) << "no DEBUG Nodes after a win";

    // The first move's child stops at its double five; every later one is searched to depth 1.
    int64_t nodes = Stats().nodeCount;
    // Starts at 1 for the single node of the first move's child. The search's own total was copied
    // just above, before the replays below clear the statistics.
    int64_t expected = 1;
    for (size_t i = 1; i < moves.size(); i++) {
        // Rebuilds the position the root hands to its child: the root move is on the board and the
        // opponent is to move.
        pos.Set({moves[i].x, moves[i].y}, CELL_OWN);
        // Clears the count so that each replay adds its own nodes and nothing from the search or
        // the replay before.
        ctx.stats = SearchStats{};
        // The window is what the root uses once it holds 999997: seen from the opponent, a value
        // of -999997 or more cannot improve on that win and cuts off. A different window would
        // visit other nodes and spoil the comparison of totals.
        int32_t r =
            Node(Player::OPPONENT, 1, SCORE_NONE, -999997, NO_SQUARE, {moves[i].x, moves[i].y});
        pos.Set({moves[i].x, moves[i].y}, CELL_EMPTY);
        // The child's value is from the opponent's view, so it has to be backed up before it can
        // be compared with the score the root printed.
        EXPECT_EQ(BackUpScore(r), moves[i].score) << i;
        expected += Stats().nodeCount;
    }
    EXPECT_EQ(nodes, expected);
}

// Where a time out or a stop request ends the search, against the lines of an untimed search of
// the same position.
TEST_F(RootSearchTest, TimeOutOrStopAfterARootMove) {
    // The first search runs under a frozen clock to depth 8 and supplies both iterations in full.
    // An interrupted run does the same work up to its interruption, so its lines and result can be
    // predicted from this one.
    SetBoard(pos, QUIET_EARLY_GAME);
    int rx = -1, ry = -1;
    Search(8, rx, ry);
    std::vector<Iteration> reference = ParseIterations(capturedLines);
    ASSERT_EQ(reference.size(), 2u);
    const std::vector<RootMove>& first = reference[0].moves;
    const std::vector<RootMove>& second = reference[1].moves;
    ASSERT_GE(first.size(), 3u);
    RootMove firstBest = BestOf(first, first.size());

    // The trigger fires as a line is written, so a Depth line interrupts the first move of that
    // iteration and a Move line takes effect after that move is finished. Interrupted after its
    // very first move, the search returns that square with score 0, although the line shows a real
    // score. From the second iteration on, the finished iteration's best is returned.
    const struct {
        const char* name;
        const char* prefix;
        // Counted over the whole search, not per iteration. If the first iteration prints 20
        // moves, the 21st Move line is the first one of the second iteration.
        int occurrence;
        RootMove interrupted;  // the root move whose search the time check follows
        bool abandoned;        // its line shows 0: its own search was cut short
        RootMove returned;     // square and score
    } cases[] = {
        {"during the first move of the first iteration",
         "DEBUG Depth 6:",
         1,
         first[0],
         true,
         {first[0].x, first[0].y, 0}},
        {"after the first move of the first iteration",
         "DEBUG Move",
         1,
         first[0],
         false,
         {first[0].x, first[0].y, 0}},
        {"after three moves of the first iteration", "DEBUG Move", 3, first[2], false,
         BestOf(first, 3)},
        {"during the first move of the second iteration", "DEBUG Depth 8:", 1, second[0], true,
         firstBest},
        {"after the first move of the second iteration", "DEBUG Move", int(first.size()) + 1,
         second[0], false, firstBest},
    };
    for (const auto& c : cases) {
        for (bool stop : {false, true}) {
            std::string label = std::string(c.name) + (stop ? ", stop request" : ", time out");
            // A stop request leaves the clock at 0, so the flag alone can end that search;
            // otherwise the clock jumps to 100000 ms and the flag is not touched by the trigger.
            LineTrigger trigger{c.prefix, c.occurrence, stop, 100000};
            int x = -1, y = -1;
            int32_t score = Search(8, x, y, trigger);
            ASSERT_GE(capturedLines.size(), 2u) << label;
            EXPECT_EQ(capturedLines.back(), "DEBUG Timeout") << label << Joined(capturedLines);
            int32_t shown = c.abandoned ? 0 : c.interrupted.score;
            char moveLine[64];
            std::snprintf(moveLine, sizeof moveLine, "DEBUG Move [%d, %d] : %d", c.interrupted.x,
                          c.interrupted.y, shown);
            // The interrupted move still gets its line, directly before the Timeout line, and no
            // further root move is printed between them.
            EXPECT_EQ(capturedLines[capturedLines.size() - 2], moveLine) << label;
            EXPECT_EQ(score, c.returned.score) << label;
            EXPECT_EQ(x, c.returned.x) << label;
            EXPECT_EQ(y, c.returned.y) << label;
            // Holds for a time out as well: the search raises the flag itself, which lets both
            // causes end it in the same way.
            EXPECT_EQ(ctx.stop, 1) << label;
        }
    }
}

// Global because the clock's callback is a plain function pointer and cannot capture a value from
// the test.
int64_t nodeBudget = 0;

// Runs at each clock reading, before the time is taken, so the jump already counts for the reading
// that found the budget spent. This imitates a node limit by time alone.
void TimeOutOnceTheBudgetIsSpent() {
    if (manualClock.stats->nodeCount >= nodeBudget) manualClock.now = 1000000;
}

// INFO max_node: the search ends at the first time check that finds the budget spent, exactly as
// a time out there would, so no iteration starts after it; 0 or less sets no budget.
TEST_F(RootSearchTest, NodeBudgetEndsTheSearchWhereATimeOutWould) {
    SetBoard(pos, QUIET_EARLY_GAME);
    int rx = -1, ry = -1;
    Search(8, rx, ry);
    const std::vector<std::string> reference = capturedLines;
    const int64_t total = Stats().nodeCount;
    // long long to match %lld, as int64_t may be a different type. The loop stops at the first
    // Nodes line, which gives the count at the end of the first iteration.
    long long firstIteration = 0;
    for (const std::string& line : reference)
        if (std::sscanf(line.c_str(), "DEBUG Nodes: %lld", &firstIteration) == 1) break;
    // Both iterations must be large enough to keep the budgets below apart and to let the halfway
    // ones fall well inside an iteration.
    ASSERT_GT(firstIteration, 100);
    ASSERT_GT(total, firstIteration + 100);

    const struct {
        const char* name;
        int64_t budget;
    } cases[] = {
        {"the first node", 1},
        {"inside the first iteration", firstIteration / 2},
        {"at the first iteration's last nodes", firstIteration},
        {"inside the second iteration", (firstIteration + total) / 2},
        {"at the second iteration's last nodes", total},
    };
    for (const auto& c : cases) {
        ctx.limits.maxNode = static_cast<int32_t>(c.budget);
        int x = -1, y = -1;
        int32_t score = Search(8, x, y);
        // Copied because the comparison search below clears capturedLines.
        const std::vector<std::string> lines = capturedLines;
        const int64_t nodes = Stats().nodeCount;
        EXPECT_EQ(lines.back(), "DEBUG Timeout") << c.name << "\n" << Joined(lines);
        // Not an equality: the budget is looked at only at time checks, so the search may pass it
        // by some nodes before it notices.
        EXPECT_GE(nodes, c.budget) << c.name;
        EXPECT_EQ(ctx.stop, 1) << c.name;
        // A budget equal to the first iteration's count is spent when that iteration ends, so even
        // that case must not open depth 8.
        if (c.budget <= firstIteration) {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "DEBUG Depth 8:"), 0) << c.name;
        }

        // The budget is switched off for the second run so that only the clock can end it; then
        // lines, node count, score and square must all agree with the first run.
        ctx.limits.maxNode = 0;
        nodeBudget = c.budget;
        int tx = -1, ty = -1;
        int32_t timedOut = Search(8, tx, ty, LineTrigger{}, TimeOutOnceTheBudgetIsSpent);
        EXPECT_EQ(lines, capturedLines) << c.name;
        EXPECT_EQ(nodes, Stats().nodeCount) << c.name;
        EXPECT_EQ(score, timedOut) << c.name;
        EXPECT_EQ(x, tx) << c.name;
        EXPECT_EQ(y, ty) << c.name;
    }
    // INT_MIN is included because negating it or subtracting from it would overflow. The whole
    // transcript must equal that of the search without a budget.
    for (int32_t none : {0, -1, INT_MIN}) {
        ctx.limits.maxNode = none;
        int x = -1, y = -1;
        Search(8, x, y);
        EXPECT_EQ(capturedLines, reference) << none;
        EXPECT_EQ(x, rx) << none;
        EXPECT_EQ(y, ry) << none;
    }
}

// When all finished moves are proven losses, an untried move is the better gamble, so the returned
// square may be one that was not searched.
TEST_F(RootSearchTest, TimeOutAfterLosingMovesPlaysTheNextOne) {
    SetBoard(pos, EVERY_MOVE_LOSES);
    int rx = -1, ry = -1;
    Search(6, rx, ry);
    std::vector<Iteration> reference = ParseIterations(capturedLines);
    ASSERT_EQ(reference.size(), 1u);
    const std::vector<RootMove>& moves = reference[0].moves;
    ASSERT_GE(moves.size(), 3u);
    for (const RootMove& m : moves) ASSERT_LE(m.score, -SCORE_DECISIVE);

    // After two losing moves the third is played, but the score is still the best of the first
    // two. After the last move nothing is left to try, so the square falls back to the first root
    // move.
    const struct {
        const char* name;
        int after;  // root moves finished when time runs out
        RootMove returned;
    } cases[] = {
        {"after the first move, nothing finished before it", 1, {moves[0].x, moves[0].y, 0}},
        {"after two losing moves", 2, {moves[2].x, moves[2].y, BestOf(moves, 2).score}},
        {"after the last move, none left to try",
         int(moves.size()),
         {moves[0].x, moves[0].y, BestOf(moves, moves.size()).score}},
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        int32_t score = Search(6, x, y, LineTrigger{"DEBUG Move", c.after, false, 100000});
        EXPECT_EQ(capturedLines.back(), "DEBUG Timeout") << c.name;
        EXPECT_EQ(score, c.returned.score) << c.name;
        EXPECT_EQ(x, c.returned.x) << c.name;
        EXPECT_EQ(y, c.returned.y) << c.name;
    }
}

// The rows fit a limit that is the smaller of timeoutTurn - 100 and a tenth of timeLeft. With
// 10000, 3960 * 2.5 = 9900 reaches 9900 while 3959 gives 9897.5. With 4000 left, 160 * 2.5 = 400
// reaches 400, but 4005 left gives 400.5, so the tenth must not be rounded down.
TEST_F(RootSearchTest, NoFurtherIterationOnceTwoAndAHalfTimesTheElapsedReachTheLimit) {
    SetBoard(pos, QUIET_EARLY_GAME);
    int rx = -1, ry = -1;
    Search(6, rx, ry);
    std::vector<Iteration> reference = ParseIterations(capturedLines);
    ASSERT_EQ(reference.size(), 1u);
    RootMove best = BestOf(reference[0].moves, reference[0].moves.size());

    const struct {
        int32_t timeoutTurn, timeLeft;
        uint64_t elapsed;
        bool stops;
    } cases[] = {
        {.timeoutTurn = 10000, .timeLeft = 1000000000, .elapsed = 3960, .stops = true},
        {.timeoutTurn = 10000, .timeLeft = 1000000000, .elapsed = 3959, .stops = false},
        {.timeoutTurn = 1100, .timeLeft = 1000000000, .elapsed = 400, .stops = true},
        {.timeoutTurn = 1100, .timeLeft = 1000000000, .elapsed = 399, .stops = false},
        {.timeoutTurn = 100000, .timeLeft = 4000, .elapsed = 160, .stops = true},
        {.timeoutTurn = 100000, .timeLeft = 4000, .elapsed = 159, .stops = false},
        {.timeoutTurn = 100000, .timeLeft = 4005, .elapsed = 160, .stops = false},
    };
    for (const auto& c : cases) {
        ctx.limits.timeoutTurn = c.timeoutTurn;
        ctx.limits.timeLeft = c.timeLeft;
        std::string label = std::to_string(c.timeoutTurn) + " " + std::to_string(c.timeLeft) +
                            " after " + std::to_string(c.elapsed) + " ms";
        int x = -1, y = -1;
        // The clock stays at 0 through the first iteration and jumps as its Nodes line is written,
        // so the elapsed time is exact when the search decides whether to go deeper.
        int32_t score = Search(8, x, y, LineTrigger{"DEBUG Nodes", 1, false, c.elapsed});
        auto speed =
            std::find_if(capturedLines.begin(), capturedLines.end(),
                         [](const std::string& l) { return l.rfind("DEBUG Speed: ", 0) == 0; });
        ASSERT_NE(speed, capturedLines.end()) << label;
        // Checked before the line after Speed is read, as dereferencing the end iterator is
        // undefined.
        ASSERT_NE(speed + 1, capturedLines.end()) << label;
        if (c.stops) {
            EXPECT_EQ(*(speed + 1), "DEBUG Timeout 2") << label;
            EXPECT_EQ(speed + 2, capturedLines.end()) << label;
            // Stopping between iterations loses nothing: the result is the finished iteration's
            // best, the same as a search limited to depth 6.
            EXPECT_EQ(score, best.score) << label;
            EXPECT_EQ(x, best.x) << label;
            EXPECT_EQ(y, best.y) << label;
            EXPECT_EQ(ctx.stop, 1) << label;
        } else {
            // Only the opening of the next iteration matters here; how far it gets is not checked.
            EXPECT_EQ(*(speed + 1), "DEBUG Depth 8:") << label;
        }
    }
}

TEST_F(RootSearchTest, SpeedIsNodesPerSecondAndOneMillisecondAtLeast) {
    SetBoard(pos, QUIET_EARLY_GAME);
    for (uint64_t elapsed : {0, 1, 3, 7, 1000}) {
        int x = -1, y = -1;
        // Depth 6 allows a single iteration, which leaves its Nodes and Speed lines as the last
        // two.
        Search(6, x, y, LineTrigger{"DEBUG Nodes", 1, false, elapsed});
        ASSERT_GE(capturedLines.size(), 2u);
        long long nodes = 0;
        ASSERT_EQ(std::sscanf(capturedLines[capturedLines.size() - 2].c_str(), "DEBUG Nodes: %lld",
                              &nodes),
                  1);
        EXPECT_EQ(nodes, Stats().nodeCount);
        // Multiplying first keeps the precision: 500 nodes in 3 ms give 166666, where dividing
        // first would give 166000. An elapsed time of 0 counts as 1 ms, which avoids a division by
        // zero and gives 500000 for both.
        long long speed = nodes * 1000 / static_cast<long long>(elapsed ? elapsed : 1);
        EXPECT_EQ(capturedLines.back(), "DEBUG Speed: " + std::to_string(speed)) << elapsed;
    }
}

}  // namespace
