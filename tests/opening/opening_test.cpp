// The fixed replies to the first three stones of a game. Which of its two squares a third-stone
// reply takes depends on the process's opening draws; that only third stones draw is checked
// through the real binary (tests/binary/opening_test.cpp).
#include "opening/opening.h"

#include <gtest/gtest.h>

#include <string>

#include "support/board_text.h"

namespace {

struct Size {
    int width, height;
};

// Every offset below fits on each of these with the centre's stone.
const Size SIZES[] = {{15, 15}, {20, 20}, {16, 9}, {17, 10}};

// The reply to the opponent's stone at `offset` from the centre, as an offset from the centre;
// false when there is none.
bool ReplyOffset(Size size, int moveCount, Square offset, Square& reply) {
    int cx = size.width / 2, cy = size.height / 2;
    Square move = {-100, -200};
    if (!OpeningMove(size.width, size.height, moveCount, {cx + offset.x, cy + offset.y}, move)) {
        // Declining leaves the caller's square alone.
        EXPECT_EQ(move, Square({-100, -200}));
        return false;
    }
    reply = {move.x - cx, move.y - cy};
    return true;
}

class OpeningMoveTest : public testing::Test {};

TEST_F(OpeningMoveTest, FirstStoneIsTheCentre) {
    struct Case {
        Size size;
        Square reply;
    };
    const Case CASES[] = {
        {{15, 15}, {7, 7}}, {{20, 20}, {10, 10}}, {{16, 9}, {8, 4}},
        {{5, 5}, {2, 2}},   {{5, 20}, {2, 10}},   {{20, 6}, {10, 3}},
    };
    for (const Case& c : CASES) {
        Square move = {-100, -100};
        EXPECT_NE(OpeningMove(c.size.width, c.size.height, 1, {3, 4}, move), 0);
        EXPECT_EQ(move, c.reply) << c.size.width << "x" << c.size.height;
    }
}

TEST_F(OpeningMoveTest, SecondStoneIsTheDiagonalNeighbourTowardsTheCentre) {
    struct Case {
        Size size;
        Square opponent, reply;
    };
    const Case CASES[] = {
        {{15, 15}, {7, 7}, {8, 8}},     {{15, 15}, {10, 3}, {9, 4}}, {{15, 15}, {0, 14}, {1, 13}},
        {{15, 15}, {14, 0}, {13, 1}},   {{15, 15}, {7, 10}, {8, 9}}, {{15, 15}, {8, 7}, {7, 8}},
        {{15, 15}, {14, 14}, {13, 13}}, {{15, 15}, {0, 0}, {1, 1}},  {{20, 20}, {10, 10}, {11, 11}},
        {{20, 20}, {11, 9}, {10, 10}},  {{16, 9}, {8, 4}, {9, 5}},   {{16, 9}, {15, 8}, {14, 7}},
        {{5, 5}, {4, 4}, {3, 3}},       {{5, 5}, {2, 2}, {3, 3}},
    };
    for (const Case& c : CASES) {
        Square move = {-100, -100};
        EXPECT_NE(OpeningMove(c.size.width, c.size.height, 2, c.opponent, move), 0);
        EXPECT_EQ(move, c.reply) << "opponent at " << c.opponent.x << "," << c.opponent.y;
    }
}

// Offsets from the centre: where the opponent's stone stands, and the two replies the rules
// allow there.
struct ThirdStoneRow {
    const char* name;
    Square opponent[4];
    Square first, second;
};

const ThirdStoneRow THIRD_STONE_TABLE[] = {
    {"same-sign diagonal", {{1, 1}, {3, 2}, {-1, -1}, {-2, -4}}, {-1, 1}, {1, -1}},
    {"opposite-sign diagonal", {{1, -1}, {2, -3}, {-1, 1}, {-4, 2}}, {1, 1}, {-1, -1}},
    {"above the centre", {{0, -1}, {0, -4}, {0, -2}, {0, -3}}, {1, -1}, {-1, -1}},
    {"below the centre", {{0, 1}, {0, 4}, {0, 2}, {0, 3}}, {1, 1}, {-1, 1}},
    {"right of the centre", {{1, 0}, {6, 0}, {2, 0}, {7, 0}}, {1, 1}, {1, -1}},
    {"left of the centre", {{-1, 0}, {-6, 0}, {-2, 0}, {-7, 0}}, {-1, 1}, {-1, -1}},
};

// A stone on one of the centre's lines gets a diagonal neighbour of the centre on its side, one
// in a diagonal quadrant one on the other diagonal; the draws give both, and nothing else.
TEST_F(OpeningMoveTest, ThirdStoneGetsOneOfItsTwoSquares) {
    for (const ThirdStoneRow& row : THIRD_STONE_TABLE) {
        bool seenFirst = false, seenSecond = false;
        for (int call = 0; call < 40 && (call < 8 || !seenFirst || !seenSecond); call++) {
            Square reply;
            ASSERT_TRUE(ReplyOffset(SIZES[call % 4], 3, row.opponent[call % 4], reply));
            ASSERT_TRUE(reply == row.first || reply == row.second)
                << row.name << ": (" << reply.x << "," << reply.y << ") from the centre";
            (reply == row.first ? seenFirst : seenSecond) = true;
        }
        EXPECT_TRUE(seenFirst && seenSecond) << row.name;
    }
}

TEST_F(OpeningMoveTest, DeclinesPastTheThirdStoneAndForAThirdStoneOnTheCentre) {
    struct Case {
        const char* name;
        int moveCount;
        Square offset;  // of the opponent's last stone from the centre
    };
    const Case CASES[] = {
        {"third stone, opponent on the centre", 3, {0, 0}},
        {"fourth stone", 4, {1, 1}},
        {"fifth stone", 5, {0, 0}},
        {"late stone", 100, {-2, 3}},
        {"no stone counted", 0, {1, 0}},
    };
    for (const Case& c : CASES)
        for (Size size : SIZES) {
            Square reply;
            EXPECT_FALSE(ReplyOffset(size, c.moveCount, c.offset, reply)) << c.name;
        }
}

}  // namespace
