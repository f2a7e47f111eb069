// Threat lists turned into square lists: move squares, reply squares, common replies.
#include "search/threat_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "position/position.h"
#include "support/board_text.h"
#include "support/canary.h"
#include "support/positions.h"
#include "threats/finder.h"

namespace {

using Squares = std::vector<Square>;
// A square off every board, so an entry that still holds it was never written.
constexpr Square UNWRITTEN = {-7, -7};

// Builds a record by hand. The last reply doubles as the gain square, and one reply makes a
// five-threat, while other numbers, zero included, make a four-threat: Threat({{4, 4}}) has gain
// (4,4) and kind THREAT_FIVE. The replies must fit the record's array, as their number is not
// checked here.
ThreatRecord Threat(Squares replies, Square move = NO_SQUARE) {
    ThreatRecord r{};
    r.move = move;
    r.replyCount = int(replies.size());
    for (int i = 0; i < r.replyCount; i++) r.replies[i] = replies[i];
    if (!replies.empty()) r.gain = replies.back();
    r.kind = replies.size() == 1 ? THREAT_FIVE : THREAT_FOUR;
    return r;
}

// Fills the list from its front and counts the records, since the calls under test take that count
// beside the list.
struct ListOf {
    ThreatList list;
    int count = 0;
    ListOf(std::initializer_list<ThreatRecord> records) {
        for (const ThreatRecord& r : records) list.records[count++] = r;
    }
};

// Output room of full capacity, preset to UNWRITTEN so that a test can check both what was written
// and that the rest was left alone.
struct SquareOut {
    Square squares[SQUARE_LIST_CAPACITY];
    SquareOut() { std::fill(std::begin(squares), std::end(squares), UNWRITTEN); }
    Squares From(int first, int n) const { return {squares + first, squares + first + n}; }
    bool UnwrittenFrom(int n) const {
        return std::all_of(squares + n, std::end(squares), [](Square s) { return s == UNWRITTEN; });
    }
};

TEST(CollectSquares, EmptyListsWriteNothing) {
    // A real record is present, so a collector that ignored the zero or negative count would write
    // its squares and fail.
    ListOf threats{Threat({{1, 1}}, {2, 2})};
    for (int count : {0, -1}) {
        SquareOut out;
        EXPECT_EQ(CollectMoveSquares(out.squares, threats.list, count), 0);
        EXPECT_EQ(CollectReplySquares(out.squares, threats.list, count), 0);
        EXPECT_TRUE(out.UnwrittenFrom(0)) << count;
    }
}

TEST(CollectSquares, RecordOrderThenPatternOrderAfterWhatTheListHolds) {
    ListOf threats{Threat({{1, 0}, {2, 0}}, {9, 0}), Threat({{3, 0}, {4, 0}, {5, 0}}, {8, 0}),
                   Threat({{5, 0}, {1, 0}}, {9, 0})};
    SquareOut out;
    // Written after three squares the caller already holds: only the tail changes.
    EXPECT_EQ(CollectMoveSquares(out.squares + 3, threats.list, threats.count), 3);
    EXPECT_EQ(out.From(3, 3), (Squares{{9, 0}, {8, 0}, {9, 0}}));
    // The three records give 2 + 3 + 2 = 7 replies. They start at index 6, right behind the moves
    // at 3 to 5, so 13 is the first index that must stay unwritten.
    int replies = CollectReplySquares(out.squares + 6, threats.list, threats.count);
    ASSERT_EQ(replies, 7);
    EXPECT_EQ(out.From(6, 7), (Squares{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 0}, {1, 0}}))
        << "a square that answers two threats is written twice";
    EXPECT_EQ(out.From(0, 3), (Squares{UNWRITTEN, UNWRITTEN, UNWRITTEN}));
    EXPECT_TRUE(out.UnwrittenFrom(13));
}

// The most a node collects: the move squares of a full threat-move list, then the reply squares
// of a full list of four-threats, three each.
TEST(CollectSquares, TheLargestListsFillASquareListExactly) {
    ThreatList moves, fours;
    for (int i = 0; i < THREAT_LIST_CAPACITY; i++) {
        // The move lies on row 19 and its reply on rows 0 to 2, so collecting the wrong one of the
        // two shows in the squares expected below.
        moves.records[i] = Threat({{i % 20, i / 20}}, {i % 20, 19});
        fours.records[i] = Threat({{i % 20, 5}, {i % 20, 6}, {i % 20, 7}});
    }
    GuardedList<SquareOut> out;
    int n = CollectMoveSquares(out.list.squares, moves, THREAT_LIST_CAPACITY);
    n += CollectReplySquares(out.list.squares + n, fours, THREAT_LIST_CAPACITY);
    EXPECT_EQ(n, SQUARE_LIST_CAPACITY);
    EXPECT_EQ(out.list.From(0, 1), (Squares{{0, 19}}));
    // Moves fill indices 0 to 49, and 49 % 20 = 9 is the last one's column. Replies start at 50,
    // so those of record 49 begin at 50 + 49 * 3 = 197 and end the list at 199.
    EXPECT_EQ(out.list.From(49, 1), (Squares{{9, 19}}));
    EXPECT_EQ(out.list.From(50, 3), (Squares{{0, 5}, {0, 6}, {0, 7}}));
    EXPECT_EQ(out.list.From(197, 3), (Squares{{9, 5}, {9, 6}, {9, 7}}));
    EXPECT_TRUE(out.Intact());
}

// Fifty records of five replies each: 300 squares, more than the pattern tables can make. Writes
// stop at the room the caller gives.
TEST(CollectSquares, StopAtTheirRoom) {
    ThreatList list;
    for (int i = 0; i < THREAT_LIST_CAPACITY; i++) {
        ThreatRecord& record = list.records[i];
        record.move = record.gain = {i, i};
        record.replyCount = MAX_REPLY_SQUARES;
        for (int r = 0; r < MAX_REPLY_SQUARES; r++) record.replies[r] = {i, r};
        record.kind = THREAT_FOUR;
    }
    GuardedList<Square[SQUARE_LIST_CAPACITY]> squares;
    int written =
        CollectMoveSquares(squares.list, list, THREAT_LIST_CAPACITY, SQUARE_LIST_CAPACITY);
    EXPECT_EQ(written, THREAT_LIST_CAPACITY);
    // The room is what the moves left, 200 - 50 = 150 squares, so the replies of the first 30
    // records fit and the rest are dropped. Index 57 is reply 7 counted from zero: record 1, reply
    // 2.
    written += CollectReplySquares(squares.list + written, list, THREAT_LIST_CAPACITY,
                                   SQUARE_LIST_CAPACITY - written);
    EXPECT_EQ(written, SQUARE_LIST_CAPACITY);
    EXPECT_TRUE(squares.Intact());
    // Within the room nothing changes: the replies come in record, then pattern order.
    EXPECT_EQ(squares.list[THREAT_LIST_CAPACITY + 7], (Square{1, 2}));
}

struct CommonCase {
    const char* name;
    std::vector<ThreatRecord> records;
    bool found;
    int commonCount;  // 77: left untouched
    Squares common;
};

// Fewer than two threats return false without touching the count, while two or more set it, to
// zero when nothing is shared. Common squares keep the first threat's order: (2,7) comes before
// (7,7) although the second four lists them the other way round.
TEST(FindCommonReplies, EdgeCases) {
    const ThreatRecord four = Threat({{2, 7}, {6, 7}, {7, 7}});
    const CommonCase cases[] = {
        {"no threat", {}, false, 77, {}},
        {"a single threat", {four}, false, 77, {}},
        {"two fives on the same square", {Threat({{4, 4}}), Threat({{4, 4}})}, true, 1, {{4, 4}}},
        {"two fives on different squares", {Threat({{4, 4}}), Threat({{4, 5}})}, false, 0, {}},
        {"two fours sharing two squares",
         {four, Threat({{7, 7}, {9, 9}, {2, 7}})},
         true,
         2,
         {{2, 7}, {7, 7}}},
        {"a second threat with no reply square", {four, Threat({})}, false, 0, {}},
        {"the same threat twice", {four, four}, true, 3, {{2, 7}, {6, 7}, {7, 7}}},
        {"a third threat narrows it down",
         {four, four, Threat({{7, 7}, {1, 1}})},
         true,
         1,
         {{7, 7}}},
    };
    for (const CommonCase& c : cases) {
        ThreatList list;
        for (size_t i = 0; i < c.records.size(); i++) list.records[i] = c.records[i];
        SquareOut out;
        int commonCount = 77;
        EXPECT_EQ(FindCommonReplies(list, int(c.records.size()), out.squares, commonCount), c.found)
            << c.name;
        EXPECT_EQ(commonCount, c.commonCount) << c.name;
        EXPECT_EQ(out.From(0, int(c.common.size())), c.common) << c.name;
        // In the last case two threats share three squares and the third leaves one: only that one
        // may reach the output, not the squares it ruled out.
        EXPECT_TRUE(out.UnwrittenFrom(int(c.common.size()))) << c.name;
    }
}

// FOUR_AND_ONE found as five-threats: no common block under freestyle, and under exact five the
// two identical records share their gain square.
TEST(FindCommonReplies, OnTheFindersRecords) {
    Position pos;
    SetBoard(pos, FOUR_AND_ONE);
    for (int rule = 0; rule <= 1; rule++) {
        pos.SetRule(PlayedRule(rule));
        ThreatList list;
        int count = 0;
        FindThreats(pos, {Threats::FIVES, Player::ENGINE}, list, count);
        SquareOut out;
        int commonCount = 77;
        bool found = FindCommonReplies(list, count, out.squares, commonCount);
        EXPECT_EQ(found, rule == 1);
        // If the count kept its 77, From would return 77 unwritten squares. The freestyle
        // comparison with an empty list therefore also shows that the count was set to zero.
        EXPECT_EQ(out.From(0, commonCount), (rule == 1 ? Squares{{2, 7}} : Squares{}));
    }
}

}  // namespace
