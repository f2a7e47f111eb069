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
    FindThreatsNear(five, threats.list, count, CELL_OWN, THREAT_FIVE, 1, 0);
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
    int32_t x[SQUARE_LIST_CAPACITY];
    int32_t canaryX[4];
    int32_t y[SQUARE_LIST_CAPACITY];
    int32_t canaryY[4];
    GuardedSquares() {
        std::fill(std::begin(canaryX), std::end(canaryX), CANARY);
        std::fill(std::begin(canaryY), std::end(canaryY), CANARY);
    }
    bool Intact() const {
        return std::all_of(std::begin(canaryX), std::end(canaryX),
                           [](int32_t v) { return v == CANARY; }) &&
               std::all_of(std::begin(canaryY), std::end(canaryY),
                           [](int32_t v) { return v == CANARY; });
    }
};

TEST(ListGuard, SquareListsStopAtTheirRoom) {
    // Fifty records of five replies each: 300 squares, more than the pattern tables can make.
    ThreatList list;
    for (int i = 0; i < THREAT_LIST_CAPACITY; i++) {
        ThreatRecord& record = list.records[i];
        record.moveX = record.moveY = i;
        record.gainX = record.gainY = i;
        record.replyCount = MAX_REPLY_SQUARES;
        for (int r = 0; r < MAX_REPLY_SQUARES; r++) {
            record.replyX[r] = i;
            record.replyY[r] = r;
        }
        record.kind = THREAT_FOUR;
    }
    GuardedSquares squares;
    int written =
        CollectMoveSquares(squares.x, squares.y, list, THREAT_LIST_CAPACITY, SQUARE_LIST_CAPACITY);
    EXPECT_EQ(written, THREAT_LIST_CAPACITY);
    written += CollectReplySquares(squares.x + written, squares.y + written, list,
                                   THREAT_LIST_CAPACITY, SQUARE_LIST_CAPACITY - written);
    EXPECT_EQ(written, SQUARE_LIST_CAPACITY);
    EXPECT_TRUE(squares.Intact());
    // Within the room nothing changes: the replies come in record, then pattern order.
    EXPECT_EQ(squares.x[THREAT_LIST_CAPACITY + 7], 1);
    EXPECT_EQ(squares.y[THREAT_LIST_CAPACITY + 7], 2);
}

}  // namespace
