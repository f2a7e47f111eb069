// The search statistics record: what a turn settled by the root threat checks leaves in it, and
// that the opening replies leave it alone.
#include "core/stats.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/match.h"
#include "engine/think.h"
#include "platform/platform.h"
#include "search/root.h"
#include "support/board_text.h"
#include "support/engine_process.h"
#include "support/in_process.h"
#include "support/positions.h"

namespace {

// The times and the start tick must match exactly, as well as the counts: the record has to be the
// earlier one left alone, not that of another search that happened to count the same.
void ExpectSameRecord(const SearchStatsRecord& a, const SearchStatsRecord& b, const char* when) {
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

// The engine code called here runs in the test's own process and shares its globals, so the match
// is reset both before and after each test.
class SearchStatsTest : public testing::Test {
protected:
    void SetUp() override {
        StartEngine();
        CaptureLines();
        ResetMatch();
        // Lines written during the reset are taken and dropped, so a test finds just its own
        // output.
        TakeCapturedLines();
    }
    void TearDown() override {
        // Capture ends before the reset, so nothing the reset writes is kept for a later test.
        StopCapturingLines();
        ResetMatch();
    }
};

// Drawings are read row by row from the top, so moveX is the column and moveY the row, both from
// 0. In OWN_FIVE the four stones stand on (3,7) to (6,7), and (2,7) completes them.
struct SettledCase {
    const char* name;
    const char* board;  // 15 x 15, x the engine
    int moveX, moveY;
    uint64_t threatCalls;  // whole-board queries made before the answer was known
};

// clang-format off
const char* const OWN_FIVE =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . x x x x . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . o o o . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const OPP_FIVE =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . o o o o x . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const OPP_TWO_FIVES =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . o o o o . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . x . . . ."
    ". . . . . . . . . . . x . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const OWN_FOUR =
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
    "o . . . . . . . . . . . . . ."
    ;
// clang-format on

TEST_F(SearchStatsTest, ATurnSettledByTheRootThreatChecksSearchesNoNode) {
    // The query counts pin the order of the checks: own five after one query, the opponent's five
    // after two, own four after three. With two opponent fives, (2,7) and (7,7), no single stone
    // stops both, yet one of them is still answered without a search. In OWN_FOUR, (8,7) makes a
    // four on (5,7) to (8,7) with both ends empty.
    const SettledCase cases[] = {
        {"own five to complete", OWN_FIVE, 2, 7, 1},
        {"opponent's five to block", OPP_FIVE, 2, 7, 2},
        {"two opponent fives without a common block", OPP_TWO_FIVES, 2, 7, 2},
        {"own four to make", OWN_FOUR, 8, 7, 3},
    };
    // The fives at stake here are exactly five long, so freestyle (0) and exact five (1) must
    // agree on the move and on the counts.
    for (int rule = 0; rule <= 1; rule++) {
        for (const SettledCase& c : cases) {
            SetBoardFromText(15, 15, c.board);
            MatchState.rule = rule;
            // Left over from an earlier search: the reset must clear it.
            SearchStats.nodeCount = 12345;
            SearchStats.cutoffCount = 77;
            // A stale 99 cannot pass for a real count: if the queries were added to it, the
            // own-five case would end at 100 instead of 1.
            SearchStats.evalCalls = SearchStats.genCalls = SearchStats.threatCalls = 99;
            StopFlag = 0;
            // Starting from no square keeps the previous case's answer, often the same (2,7), from
            // passing as this one's.
            Square move = NO_SQUARE;
            SearchRoot(move, 6);
            EXPECT_EQ(move.x, c.moveX) << c.name << ", rule " << rule;
            EXPECT_EQ(move.y, c.moveY) << c.name << ", rule " << rule;
            // Zero nodes, evaluations and generated lists together show that the threat queries
            // alone produced the move.
            EXPECT_EQ(SearchStats.nodeCount, 0) << c.name << ", rule " << rule;
            EXPECT_EQ(SearchStats.cutoffCount, 0) << c.name << ", rule " << rule;
            EXPECT_EQ(SearchStats.evalCalls, 0u) << c.name << ", rule " << rule;
            EXPECT_EQ(SearchStats.genCalls, 0u) << c.name << ", rule " << rule;
            EXPECT_EQ(SearchStats.threatCalls, c.threatCalls) << c.name << ", rule " << rule;
        }
    }
}

// The same own five as in OWN_FIVE, this time sent as protocol text. The engine runs in this
// process, so its statistics can be read directly once the commands are done.
TEST_F(SearchStatsTest, AProtocolTurnSettledByAFiveSearchesNoNode) {
    std::vector<std::string> out = RunInProcess(
        "START 15\nBOARD\n3,7,1\n4,7,1\n5,7,1\n6,7,1\n1,1,2\n2,2,2\n3,3,2\n8,1,2\nDONE\n");
    ASSERT_FALSE(out.empty());
    // The move is the last line of the turn; information lines may come before it.
    EXPECT_EQ(out.back(), "2,7");
    EXPECT_EQ(SearchStats.nodeCount, 0);
    EXPECT_EQ(SearchStats.threatCalls, 1u);
}

// Lines only a search writes.
bool IsSearchOutput(const std::string& line) {
    return line.rfind("MESSAGE", 0) == 0 || line.rfind("DEBUG", 0) == 0;
}

TEST_F(SearchStatsTest, OpeningRepliesLeaveTheRecordOfTheLastSearch) {
    // A real search comes first to fill the record, because an all-zero record could not show
    // whether an opening reply had cleared it.
    SetBoardFromText(15, 15, QUIET_EARLY_GAME);
    StopFlag = 0;
    Square move;
    SearchRoot(move, 6);
    const SearchStatsRecord searched = SearchStats;
    // These two guard the test itself: if this search were settled without nodes or evaluations,
    // the comparisons below would prove little.
    ASSERT_GT(searched.nodeCount, 0);
    ASSERT_GT(searched.evalCalls, 0u);
    // Output of the search just made is dropped so that it cannot be taken for output of the
    // opening turns.
    TakeCapturedLines();

    struct OpeningTurn {
        const char* commands;
        const char* move;  // nullptr: any opening square
    };
    // Order matters: the second entry has no START and continues the first game, where (7,7) is
    // already placed, so (9,9) is the second stone and the reply the third. In the last entry the
    // reply to (10,3) is its diagonal neighbour on the side of the centre, (9,4).
    const OpeningTurn turns[] = {
        {"START 15\nBEGIN\n", "7,7"},
        {"TURN 9,9\n", nullptr},  // third stone: the square depends on the opening draw
        {"START 15\nTURN 10,3\n", "9,4"},
    };
    for (const OpeningTurn& turn : turns) {
        // Entries that begin with START get a fresh match, while TURN 9,9 keeps the board of the
        // entry before it. Since the record is compared afterwards, this also checks that the
        // reset does not touch it.
        if (turn.commands[0] == 'S') ResetMatch();  // a new game
        std::vector<std::string> out = RunInProcess(turn.commands);
        ASSERT_FALSE(out.empty()) << turn.commands;
        EXPECT_TRUE(IsMoveLine(out.back())) << turn.commands << ": " << out.back();
        if (turn.move) {
            EXPECT_EQ(out.back(), turn.move) << turn.commands;
        }
        for (const std::string& line : out)
            EXPECT_FALSE(IsSearchOutput(line)) << turn.commands << ": " << line;
        // Comparing after each turn, not once at the end, lets a failure name the commands that
        // changed the record.
        ExpectSameRecord(SearchStats, searched, turn.commands);
    }
}

}  // namespace
