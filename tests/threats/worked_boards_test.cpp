// The finders' scan orders on whole boards, anchored scans, what they count, and what renju
// leaves out of black's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/referee.h"
#include "position/forbidden.h"
#include "position/position.h"
#include "support/board_text.h"
#include "support/positions.h"
#include "threat_text.h"

namespace {

using Lines = std::vector<std::string>;

// X's stones are drawn as "x" in the boards below and read back as CELL_OWN, O's as "o", so an
// expectation for X can be checked against the drawing by eye.
const Player X = Player::ENGINE, O = Player::OPPONENT;

// Holds one position and turns a scan into lines of text, so that a test compares whole record
// lists, order and duplicates included, with plain strings.
class FinderTest : public testing::Test {
protected:
    // Leaves the request's anchor at its default, which asks for a scan of the whole board. The
    // list is new and the count starts at 0, so the lines describe this call's records alone.
    Lines Whole(Threats query, Player player) {
        ThreatList list;
        int count = 0;
        FindThreats(pos, {query, player}, list, count);
        return Describe(list, count);
    }

    // Passes the anchor on unchecked, so that tests can hand the finder negative coordinates and
    // ones past the edge.
    Lines Near(Threats query, Player player, int x, int y) {
        ThreatList list;
        int count = 0;
        FindThreats(pos, {query, player, {x, y}}, list, count);
        return Describe(list, count);
    }

    // GoogleTest builds a new fixture for each test, so no board or rule carries over between
    // tests. Within a test the rule has to outlast SetBoard, since several tests set it first and
    // draw afterwards.
    Position pos;
};

// FOUR_AND_ONE with the colours swapped.
// clang-format off
const Drawing FOUR_AND_ONE_SWAPPED = {
    15, 15, {3, 7}, 6,
    "o o o o . o"};
// clang-format on

TEST_F(FinderTest, FourAndOneUnderBothRules) {
    // The stones stand on x = 3 to 6 and 8. Windows 2-6, 3-7 and 4-8 each hold four of them and
    // one empty square, so (7,7) is gained twice, from two different windows. The records come in
    // the order of the windows.
    const Lines freestyle = {"gain (2,7) replies (2,7) five", "gain (7,7) replies (7,7) five",
                             "gain (7,7) replies (7,7) five"};
    // (7,7) would make six; the one threat is found by two table entries.
    const Lines exact = {"gain (2,7) replies (2,7) five", "gain (2,7) replies (2,7) five"};
    // Rule 0 is freestyle, where a six also wins, and rule 1 is exact five.
    for (int rule = 0; rule <= 1; rule++) {
        pos.SetRule(PlayedRule(rule));
        const Lines& expected = rule == 0 ? freestyle : exact;
        SetBoard(pos, FOUR_AND_ONE);
        EXPECT_EQ(Whole(Threats::FIVES, X), expected) << "rule " << rule;
        EXPECT_EQ(Whole(Threats::FIVES, O), Lines{}) << "rule " << rule;
        EXPECT_EQ(Near(Threats::FIVES, X, 4, 7), expected) << "rule " << rule;
        // (3,7) is not in the window of the last freestyle record.
        EXPECT_EQ(Near(Threats::FIVES, X, 3, 7),
                  (rule == 0 ? Lines{freestyle[0], freestyle[1]} : exact))
            << "rule " << rule;
        // (8,7) stands in the exact-five windows only under "X", which anchors nothing.
        EXPECT_EQ(Near(Threats::FIVES, X, 8, 7), rule == 0 ? Lines{freestyle[2]} : Lines{})
            << "rule " << rule;
        // (7,7) is the gain square of two records, yet anchoring there finds neither: a scan for
        // fives is anchored on a stone of the player, not on the square that completes the five.
        EXPECT_EQ(Near(Threats::FIVES, X, 7, 7), Lines{}) << "an empty anchor";
        SetBoard(pos, FOUR_AND_ONE_SWAPPED);
        // The text names squares and shape but no player, so the same expected lines serve for
        // both colours.
        EXPECT_EQ(Whole(Threats::FIVES, O), expected) << "swapped, rule " << rule;
        EXPECT_EQ(Near(Threats::FIVES, X, 4, 7), Lines{}) << "the other player's stone";
    }
}

// Player 1 on (5,7), (6,7) and (7,7).
// clang-format off
const Drawing THREE = {
    15, 15, {5, 7}, 3,
    "x x x"};
// clang-format on

TEST_F(FinderTest, ThreeInARowMakesSixThreatMoves) {
    SetBoard(pos, THREE);
    // Windows 3-7, 4-8 and 5-9 hold all three stones and two empty squares. Each gives two
    // records, with either empty square as the move and the other as the gain, hence six.
    const Lines expected = {
        "move (3,7) gain (4,7) replies (4,7) five", "move (4,7) gain (3,7) replies (3,7) five",
        "move (4,7) gain (8,7) replies (8,7) five", "move (8,7) gain (4,7) replies (4,7) five",
        "move (8,7) gain (9,7) replies (9,7) five", "move (9,7) gain (8,7) replies (8,7) five",
    };
    EXPECT_EQ(Whole(Threats::MOVES, X), expected);
    // Each of the three stones lies in all three windows, so each anchor gives the full list, in
    // the same order as the whole scan.
    for (int x = 5; x <= 7; x++) EXPECT_EQ(Near(Threats::MOVES, X, x, 7), expected) << x;
    EXPECT_EQ(Near(Threats::MOVES, X, 12, 12), Lines{});
    EXPECT_EQ(Whole(Threats::MOVES, O), Lines{});
    EXPECT_EQ(Near(Threats::MOVES, O, 6, 7), Lines{});
    // An empty anchor finds the threat moves on itself.
    EXPECT_EQ(Near(Threats::MOVES, X, 8, 7), (Lines{expected[3], expected[4]}));
}

// Player 1 on (3,7), (5,7), (6,7) and (8,7).
// clang-format off
const Drawing BROKEN_FOUR = {
    15, 15, {3, 7}, 6,
    "x . x x . x"};
// clang-format on

TEST_F(FinderTest, ExactFiveThreatMovesKeepTheirDuplicates) {
    // Only the fives on 2-6 and 5-9 count here. Filling 3-7 or 4-8 would join the stones on both 3
    // and 8 into a six, so no record pairs (4,7) with (7,7).
    pos.SetRule(Rule::EXACT_FIVE);
    SetBoard(pos, BROKEN_FOUR);
    EXPECT_EQ(Whole(Threats::MOVES, X), (Lines{"move (4,7) gain (2,7) replies (2,7) five",
                                               "move (2,7) gain (4,7) replies (4,7) five",
                                               "move (4,7) gain (2,7) replies (2,7) five",
                                               "move (7,7) gain (9,7) replies (9,7) five",
                                               "move (7,7) gain (9,7) replies (9,7) five",
                                               "move (9,7) gain (7,7) replies (7,7) five"}));
}

TEST_F(FinderTest, OpenThreeRepliesInReadingOrder) {
    SetBoard(pos, THREE);
    for (int rule = 0; rule <= 1; rule++) {
        pos.SetRule(PlayedRule(rule));
        // Both (4,7) and (8,7) would make the open four, but there is one record for the pair: a
        // compiled pattern keeps its last "g" as the gain, here (8,7), while the replies stay in
        // pattern order, (4,7) first.
        EXPECT_EQ(Whole(Threats::FOURS, X), Lines{"gain (8,7) replies (4,7) (8,7) four"})
            << "rule " << rule;
    }
}

TEST_F(FinderTest, AppendsAfterTheRecordsAlreadyInTheList) {
    SetBoard(pos, EMPTY_15);
    ThreatList list;
    // Two filler records on (9,9), a square that none of the scans below reports, so an
    // overwritten one would show in the text.
    list.records[0] = ThreatRecord{{9, 9}, {9, 9}, {{9, 9}}, 1, THREAT_FOUR};
    list.records[1] = list.records[0];
    const Lines held = Describe(list, 2);
    // The count is both input and output: a scan writes its records from this index on and raises
    // it by the number it adds.
    int count = 2;
    FindThreats(pos, {Threats::FIVES, X}, list, count);
    FindThreats(pos, {Threats::MOVES, X}, list, count);
    FindThreats(pos, {Threats::FOURS, X, {7, 7}}, list, count);
    EXPECT_EQ(count, 2) << "an empty board has nothing";

    SetBoard(pos, FOUR_AND_ONE);
    FindThreats(pos, {Threats::FIVES, X}, list, count);
    FindThreats(pos, {Threats::FIVES, X, {8, 7}}, list, count);
    // Two held records, three from the whole scan and one from the scan anchored on (8,7), which
    // lies only in window 4-8: six in all. The repeated (7,7) shows that records already in the
    // list are not merged with new ones.
    EXPECT_EQ(
        Describe(list, count),
        (Lines{held[0], held[1], "gain (2,7) replies (2,7) five", "gain (7,7) replies (7,7) five",
               "gain (7,7) replies (7,7) five", "gain (7,7) replies (7,7) five"}));
}

TEST_F(FinderTest, WithoutAnAnchorTheWholeBoardIsScanned) {
    SetBoard(pos, FOUR_AND_ONE);
    // One negative coordinate is enough to mean "no anchor", whether the other is on the board, as
    // in (4,-1), or past its edge, as in (-5,20).
    const int anchors[][2] = {{-1, 7}, {4, -1}, {-1, -1}, {-5, 20}};
    for (Threats query : {Threats::FIVES, Threats::FOURS, Threats::MOVES})
        for (const auto& anchor : anchors)
            EXPECT_EQ(Near(query, X, anchor[0], anchor[1]), Whole(query, X));
}

TEST_F(FinderTest, AnAnchorAtOrBeyondTheEdgeFindsNothing) {
    SetBoard(pos, FOUR_AND_ONE);
    const int anchors[][2] = {{15, 7}, {4, 15}, {15, 15}, {40, 7}, {4, 1000}};
    for (Threats query : {Threats::FIVES, Threats::MOVES})
        for (const auto& anchor : anchors) {
            // Without this, a query that finds nothing on the whole board would meet the empty
            // expectation below and prove nothing.
            ASSERT_FALSE(Whole(query, X).empty());
            EXPECT_EQ(Near(query, X, anchor[0], anchor[1]), Lines{})
                << anchor[0] << "," << anchor[1] << ": no fall back to the whole board";
        }
}

// Shapes against the far edges of a board GUI's largest boards, 22 a side, square and not: the last
// row and column are squares like the others, and nothing past them is.
struct EdgeCase {
    const char* name;
    // Kept apart because some boards are not square; a swapped width and height would go unnoticed
    // on a square one.
    int width, height;
    Square from;  // the shape's first stone, drawn in steps of `step`
    LineStep step;
    const char* strip;
    Threats query;
    // In the order of the whole scan, which is compared exactly; the anchored scans are compared
    // without regard to order.
    Lines expected;
};

TEST_F(FinderTest, ThreatsAgainstTheFarEdgesOfTheLargestBoards) {
    const int W = 22, H = 22;
    // The edge cuts off half of each shape's usual results. A four on (21,18) to (21,21) has no
    // square below it, so only (21,17) makes five. Three on rows 18 to 20 can become an open four
    // only through (21,17), since a stone on (21,21) would leave that end closed.
    const EdgeCase cases[] = {
        {"a four down the last column into the corner",
         W,
         H,
         {21, 18},
         {0, 1},
         "x x x x",
         Threats::FIVES,
         {"gain (21,17) replies (21,17) five"}},
        {"a four down the last column of a narrower board",
         W - 1,
         H,
         {20, 18},
         {0, 1},
         "x x x x",
         Threats::FIVES,
         {"gain (20,17) replies (20,17) five"}},
        {"a four along the last row of a lower board",
         W,
         H - 1,
         {18, 20},
         {1, 0},
         "x x x x",
         Threats::FIVES,
         {"gain (17,20) replies (17,20) five"}},
        {"a four on the diagonal into the corner",
         W,
         H,
         {18, 18},
         {1, 1},
         "x x x x",
         Threats::FIVES,
         {"gain (17,17) replies (17,17) five"}},
        {"three against the edge: its fours point inward",
         W,
         H,
         {21, 19},
         {0, 1},
         "x x x",
         Threats::MOVES,
         {"move (21,18) gain (21,17) replies (21,17) five",
          "move (21,17) gain (21,18) replies (21,18) five"}},
        {"three a square from the edge: one open four",
         W,
         H,
         {21, 18},
         {0, 1},
         "x x x",
         Threats::FOURS,
         {"gain (21,17) replies (21,21) (21,17) (21,16) four"}},
        {"three a square from the edge: the last square makes a four",
         W,
         H,
         {21, 18},
         {0, 1},
         "x x x",
         Threats::MOVES,
         {"move (21,17) gain (21,16) replies (21,16) five",
          "move (21,16) gain (21,17) replies (21,17) five",
          "move (21,21) gain (21,17) replies (21,17) five",
          "move (21,17) gain (21,21) replies (21,21) five"}},
    };
    // Takes its argument by value, so the expected lines are not reordered. Sorting drops the
    // order but keeps duplicates, so a record found twice still fails.
    auto sorted = [](Lines lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One position serves all the cases, so after these two calls only this case's strip may
        // be on the board; a stone left from the case before would change the records.
        pos.Resize(c.width, c.height);
        DrawStrip(pos, c.from, c.step, c.strip);
        EXPECT_EQ(Whole(c.query, X), c.expected);
        // Every window of these shapes holds all their stones.
        for (Square s = c.from; pos.OnBoard(s) && pos.At(s) == CELL_OWN; s = Along(s, c.step, 1))
            EXPECT_EQ(sorted(Near(c.query, X, s.x, s.y)), sorted(c.expected))
                << "anchored on " << s;
    }
}

// Black's three on row 7 gains a four on (4,7) or on (8,7), but (8,7) would also make a four
// on x = 8: a double four. Twelve stones: black (x) is to move.
// clang-format off
const Drawing GAIN_FORBIDDEN = {
    15, 15, {0, 0}, 9,
    "o . o . o . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . x x x ."
    ". . . . . . . . x"
    ". . . . . . . . x"
    ". . . . . . . . x"
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . . . . ."
    "o . o . o . . . ."};
// clang-format on

bool HasSquare(const ThreatList& list, int count, bool move, Square s) {
    // Reads only the first count records. The caller sets the count back to 0 and reuses its list,
    // so entries beyond it may be left from an earlier scan.
    for (int i = 0; i < count; i++) {
        const ThreatRecord& r = list.records[i];
        if ((move ? r.move : r.gain) == s) return true;
    }
    return false;
}

// Under exact five (1) black's threats are gained on (8,7), the last gain square read; under
// renju (4) on the other gain of each three, (4,7) and (8,11), and (8,7) is no threat move.
TEST_F(FinderTest, RenjuThreatsOnAForbiddenSquareAreNoThreats) {
    SetBoard(pos, GAIN_FORBIDDEN);
    // Six stones each, so black is the side to move. The forbidden squares of renju bind black
    // alone, which is why the next assertion pins black to X.
    pos.SetBlack(BlackByCount(pos, Player::ENGINE));
    ASSERT_EQ(pos.Black(), X);
    // The referee confirms the premise apart from the finder: a stone on (8,7) makes a four on x =
    // 5 to 8 of row 7 and another on rows 7 to 10 of column 8.
    ASSERT_TRUE(IsForbiddenPlain(RefereeView(pos), X, {8, 7}));
    for (int rule : {1, 4}) {
        pos.SetRule(PlayedRule(rule));
        bool renju = rule == 4;
        ThreatList list;
        int count = 0;
        FindThreats(pos, {Threats::FOURS, X}, list, count);
        EXPECT_EQ(HasSquare(list, count, false, {8, 7}), !renju) << "rule " << rule;
        // Each three has two gain squares, and (8,7) is shared by both. Exact five records the
        // last one read, (8,7); renju drops it, which leaves (4,7) for the row and (8,11) for the
        // column.
        EXPECT_EQ(HasSquare(list, count, false, {4, 7}), renju) << "rule " << rule;
        EXPECT_EQ(HasSquare(list, count, false, {8, 11}), renju) << "rule " << rule;
        count = 0;
        // (6,7) belongs to the row's three only, so this checks that an anchored scan leaves out
        // the forbidden gain just as the whole scan does.
        FindThreats(pos, {Threats::FOURS, X, {6, 7}}, list, count);
        EXPECT_EQ(HasSquare(list, count, false, {8, 7}), !renju) << "near, rule " << rule;
        count = 0;
        FindThreats(pos, {Threats::MOVES, X}, list, count);
        EXPECT_EQ(HasSquare(list, count, true, {8, 7}), !renju) << "rule " << rule;
        // (4,7) is a threat move under both rules: it makes four on x = 4 to 7, which a stone on
        // (3,7) turns into five without touching (8,7).
        EXPECT_TRUE(HasSquare(list, count, true, {4, 7})) << "rule " << rule;
    }
}

}  // namespace
