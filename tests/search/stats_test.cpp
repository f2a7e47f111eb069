// The search statistics: what each query and list counts, what a turn settled by the root threat
// checks leaves in them, and that the opening replies leave the engine's record alone.
#include "search/stats.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/think.h"
#include "harness/engine_process.h"
#include "platform/platform.h"
#include "search/context.h"
#include "search/root.h"
#include "search/threat_answers.h"
#include "support/board_text.h"
#include "support/in_process.h"
#include "support/positions.h"

namespace {

void ExpectSameRecord(const SearchStats& a, const SearchStats& b, const char* when) {
    EXPECT_EQ(a.nodeCount, b.nodeCount) << when;
    EXPECT_EQ(a.cutoffCount, b.cutoffCount) << when;
    EXPECT_EQ(a.evalCalls, b.evalCalls) << when;
    EXPECT_EQ(a.evalMillis, b.evalMillis) << when;
    EXPECT_EQ(a.genCalls, b.genCalls) << when;
    EXPECT_EQ(a.genMillis, b.genMillis) << when;
    EXPECT_EQ(a.threatCalls, b.threatCalls) << when;
    EXPECT_EQ(a.threatMillis, b.threatMillis) << when;
    EXPECT_EQ(a.startTick, b.startTick) << when;
}

class SearchStatsTest : public testing::Test {
protected:
    void SetUp() override {
        StartEngine();
        CaptureLines();
        ResetEngine();
        TakeCapturedLines();
    }
    void TearDown() override {
        StopCapturingLines();
        SetTestClock(nullptr);
        ResetEngine();
    }

    Position pos;
    SearchContext ctx;
};

uint64_t clockTicks = 0;
uint64_t CountingClock() { return clockTicks++; }  // every reading one millisecond later

// A node without a last stone asks about the whole board, and counts each such query twice, as
// an anchored query that fell back to the scan of the board; the time is added once. At the root
// every query counts once, and an anchor on no square of the board finds nothing and counts once.
TEST_F(SearchStatsTest, EachThreatQueryCountsOnceOrTwiceWithoutAnAnchor) {
    SetBoard(pos, FOUR_AND_ONE);
    SetTestClock(CountingClock);
    static ThreatList list;
    const struct {
        const char* name;
        bool wholeBoard;
        Square own;
        uint64_t calls;
        bool finds;
    } cases[] = {
        {"the root", true, NO_SQUARE, 1, true},
        {"a node's stone", false, {4, 7}, 1, true},
        {"a node without a stone", false, {-1, 7}, 2, true},
        {"a node without either coordinate", false, {-5, -20}, 2, true},
        {"an anchor beyond the edge", false, {15, 7}, 1, false},
    };
    for (Threats query : {Threats::FIVES, Threats::FOURS, Threats::MOVES})
        for (const auto& c : cases) {
            ThreatScope scope = c.wholeBoard ? WholeBoardScope() : NodeScope({c.own, NO_SQUARE});
            Asking at{ctx, pos, scope};
            ctx.stats = SearchStats{};
            int found = AskThreats(at, query, Player::ENGINE, list, true);
            EXPECT_EQ(ctx.stats.threatCalls, c.calls) << c.name;
            EXPECT_EQ(ctx.stats.threatMillis, 1u) << c.name << ": the time is added once";
            EXPECT_EQ(found > 0, c.finds && query != Threats::FOURS) << c.name;
        }
}

// Every list a node builds counts one call: the candidates, or the ranking of the answers to an
// open-four threat.
TEST_F(SearchStatsTest, EachMoveListCountsOneCandidateCall) {
    const struct {
        const char* name;
        const char* rows;  // two rows of a 15 x 15 board from (3,7)
    } cases[] = {{"candidates", ". . x . .  . o . x ."},
                 {"answers to an open three", ". x x x .  o . . . ."}};
    static MoveLists lists;
    for (const auto& c : cases)
        for (ListNeed need : {ListNeed::WHOLE, ListNeed::FIRST, ListNeed::BEST}) {
            SetBoard(pos, {15, 15, {3, 7}, 5, c.rows});
            ThreatScope scope = WholeBoardScope();
            Asking at{ctx, pos, scope};
            ctx.stats = SearchStats{};
            int moves = BuildMoveList(at, Player::OPPONENT, lists, {2, need});
            EXPECT_GT(moves, 0) << c.name;
            EXPECT_EQ(ctx.stats.genCalls, 1u) << c.name;
        }
}

struct SettledCase {
    const char* name;
    Drawing board;  // x the engine
    int moveX, moveY;
    uint64_t threatCalls;  // whole-board queries made before the answer was known
};

// clang-format off
const Drawing OWN_FIVE = {
    15, 15, {3, 7}, 4,
    "x x x x"
    ". . . ."
    "o o o ."};
// clang-format on

// clang-format off
const Drawing OPP_FIVE = {
    15, 15, {3, 7}, 5,
    "o o o o x"};
// clang-format on

// clang-format off
const Drawing OPP_TWO_FIVES = {
    15, 15, {3, 7}, 9,
    "o o o o . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . x ."
    ". . . . . . . . x"};
// clang-format on

// clang-format off
const Drawing OWN_FOUR = {
    15, 15, {0, 0}, 15,
    ". . . . . . . . . . . . . . o"
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . x x x . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    "o . . . . . . . . . . . . . ."};
// clang-format on

TEST_F(SearchStatsTest, ATurnSettledByTheRootThreatChecksSearchesNoNode) {
    const SettledCase cases[] = {
        {"own five to complete", OWN_FIVE, 2, 7, 1},
        {"opponent's five to block", OPP_FIVE, 2, 7, 2},
        {"two opponent fives without a common block", OPP_TWO_FIVES, 2, 7, 2},
        {"own four to make", OWN_FOUR, 8, 7, 3},
    };
    for (int rule = 0; rule <= 1; rule++) {
        for (const SettledCase& c : cases) {
            SetBoard(pos, c.board);
            pos.SetRule(PlayedRule(rule));
            // Left over from an earlier search: the reset must clear it.
            ctx.stats.nodeCount = 12345;
            ctx.stats.cutoffCount = 77;
            ctx.stats.evalCalls = ctx.stats.genCalls = ctx.stats.threatCalls = 99;
            ctx.stop = 0;
            Square move = NO_SQUARE;
            SearchRoot(ctx, pos, Player::ENGINE, move, 6);
            EXPECT_EQ(move.x, c.moveX) << c.name << ", rule " << rule;
            EXPECT_EQ(move.y, c.moveY) << c.name << ", rule " << rule;
            EXPECT_EQ(ctx.stats.nodeCount, 0) << c.name << ", rule " << rule;
            EXPECT_EQ(ctx.stats.cutoffCount, 0) << c.name << ", rule " << rule;
            EXPECT_EQ(ctx.stats.evalCalls, 0u) << c.name << ", rule " << rule;
            EXPECT_EQ(ctx.stats.genCalls, 0u) << c.name << ", rule " << rule;
            EXPECT_EQ(ctx.stats.threatCalls, c.threatCalls) << c.name << ", rule " << rule;
        }
    }
}

TEST_F(SearchStatsTest, AProtocolTurnSettledByAFiveSearchesNoNode) {
    std::vector<std::string> out = RunInProcess(
        "START 15\nBOARD\n3,7,1\n4,7,1\n5,7,1\n6,7,1\n1,1,2\n2,2,2\n3,3,2\n8,1,2\nDONE\n");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "2,7");
    EXPECT_EQ(LastSearchStats().nodeCount, 0);
    EXPECT_EQ(LastSearchStats().threatCalls, 1u);
}

// Lines only a search writes.
bool IsSearchOutput(const std::string& line) {
    return line.rfind("MESSAGE", 0) == 0 || line.rfind("DEBUG", 0) == 0;
}

TEST_F(SearchStatsTest, OpeningRepliesLeaveTheRecordOfTheLastSearch) {
    // The stones of QUIET_EARLY_GAME: a turn the engine searches.
    RunInProcess("INFO max_depth 6\nSTART 15\nBOARD\n7,7,1\n6,8,1\n8,6,2\n8,8,2\nDONE\n");
    const SearchStats searched = LastSearchStats();
    ASSERT_GT(searched.nodeCount, 0);
    ASSERT_GT(searched.evalCalls, 0u);
    TakeCapturedLines();

    struct OpeningTurn {
        const char* commands;
        const char* move;  // nullptr: any opening square
    };
    const OpeningTurn turns[] = {
        {"START 15\nBEGIN\n", "7,7"},
        {"TURN 9,9\n", nullptr},  // third stone: the square depends on the opening draw
        {"START 15\nTURN 10,3\n", "9,4"},
    };
    for (const OpeningTurn& turn : turns) {
        if (turn.commands[0] == 'S') ResetEngine();  // a new game
        std::vector<std::string> out = RunInProcess(turn.commands);
        ASSERT_FALSE(out.empty()) << turn.commands;
        EXPECT_TRUE(IsMoveLine(out.back())) << turn.commands << ": " << out.back();
        if (turn.move) {
            EXPECT_EQ(out.back(), turn.move) << turn.commands;
        }
        for (const std::string& line : out)
            EXPECT_FALSE(IsSearchOutput(line)) << turn.commands << ": " << line;
        ExpectSameRecord(LastSearchStats(), searched, turn.commands);
    }
}

}  // namespace
