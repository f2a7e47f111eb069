// Fixed lists inside structs: a write past one lands in its neighbour, where no sanitizer looks.
// Each list here is followed by a canary that must survive a query with more results than fit.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/match.h"
#include "search/threat_lists.h"
#include "support/board_text.h"
#include "threats/finder.h"

namespace {

constexpr int32_t CANARY = 0x6b656c6f;

struct GuardedThreatList {
    ThreatList list;
    int32_t canary[8];
    GuardedThreatList() { std::fill(std::begin(canary), std::end(canary), CANARY); }
    bool Intact() const {
        return std::all_of(std::begin(canary), std::end(canary),
                           [](int32_t v) { return v == CANARY; });
    }
};

// Fours split by single gaps on every other row: a five-threat in every window around a gap, far
// more five-threats and threat moves than a list holds.
const char* const CROWDED_FOURS =
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . .";

TEST(ListGuard, FindersStopAtAFullThreatList) {
    SetBoardFromText(20, 20, CROWDED_FOURS);
    // Freestyle: five-threats on both sides of every gap.
    PatternSet five = FiveThreatTable(CELL_OWN);

    GuardedThreatList threats;
    int count = 0;
    FindThreats(five, threats.list, count, CELL_OWN, THREAT_FIVE);
    EXPECT_EQ(count, THREAT_LIST_CAPACITY);
    EXPECT_TRUE(threats.Intact());

    // A list that is already full stays as it is.
    FindThreatsNear(five, threats.list, count, CELL_OWN, THREAT_FIVE, {1, 0});
    EXPECT_EQ(count, THREAT_LIST_CAPACITY);
    EXPECT_TRUE(threats.Intact());

    for (int rule = 0; rule <= 1; rule++) {
        SCOPED_TRACE(rule);
        MatchState.rule.store(rule);
        five = FiveThreatTable(CELL_OWN);
        GuardedThreatList moves;
        count = 0;
        FindThreatMoves(five, moves.list, count, CELL_OWN);
        EXPECT_EQ(count, THREAT_LIST_CAPACITY);
        EXPECT_TRUE(moves.Intact());
        for (int i = 0; i < count; i++)
            EXPECT_LE(moves.list.records[i].replyCount, MAX_REPLY_SQUARES);
    }
    MatchState.rule.store(0);
}

struct GuardedSquares {
    Square squares[SQUARE_LIST_CAPACITY];
    int32_t canary[8];
    GuardedSquares() { std::fill(std::begin(canary), std::end(canary), CANARY); }
    bool Intact() const {
        return std::all_of(std::begin(canary), std::end(canary),
                           [](int32_t v) { return v == CANARY; });
    }
};

TEST(ListGuard, SquareListsStopAtTheirRoom) {
    // Fifty records of five replies each: 300 squares, more than the pattern tables can make.
    ThreatList list;
    for (int i = 0; i < THREAT_LIST_CAPACITY; i++) {
        ThreatRecord& record = list.records[i];
        record.move = record.gain = {i, i};
        record.replyCount = MAX_REPLY_SQUARES;
        for (int r = 0; r < MAX_REPLY_SQUARES; r++) record.replies[r] = {i, r};
        record.kind = THREAT_FOUR;
    }
    GuardedSquares squares;
    int written =
        CollectMoveSquares(squares.squares, list, THREAT_LIST_CAPACITY, SQUARE_LIST_CAPACITY);
    EXPECT_EQ(written, THREAT_LIST_CAPACITY);
    written += CollectReplySquares(squares.squares + written, list, THREAT_LIST_CAPACITY,
                                   SQUARE_LIST_CAPACITY - written);
    EXPECT_EQ(written, SQUARE_LIST_CAPACITY);
    EXPECT_TRUE(squares.Intact());
    // Within the room nothing changes: the replies come in record, then pattern order.
    EXPECT_EQ(squares.squares[THREAT_LIST_CAPACITY + 7], (Square{1, 2}));
}

}  // namespace
