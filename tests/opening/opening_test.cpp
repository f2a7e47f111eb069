// The fixed replies to the first three stones of a game.
#include "opening/opening.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/match.h"

namespace {

// A copy of the openings' private generator. Every call below that should draw goes through
// ExpectReply, which steps the copy, so the copy stays in step with the engine's generator
// whether the tests run one per process or all in one. A draw the engine makes where none is due
// (or skips) puts the two out of step and shows as a wrong reply.
uint32_t mirrorState = 1;

int PeekDraw(int ahead) {
    uint32_t state = mirrorState;
    int value = 0;
    for (int i = 0; i <= ahead; i++) {
        state = state * 214013u + 2531011u;
        value = static_cast<int>((state >> 16) & 32767);
    }
    return value;
}

bool NextDrawIsEven() { return PeekDraw(0) % 2 == 0; }

void StepMirror() { mirrorState = mirrorState * 214013u + 2531011u; }

void SetUpMatch(int width, int height, int moveCount, Square lastOpp) {
    MatchState.width = width;
    MatchState.height = height;
    MatchState.moveCount = moveCount;
    MatchState.lastOpp = lastOpp;
}

// Offsets from the centre.
struct ThirdStoneRow {
    const char* name;
    Square opponent[4];
    Square even, odd;
};

const ThirdStoneRow THIRD_STONE_TABLE[] = {
    {"same-sign diagonal", {{1, 1}, {3, 2}, {-1, -1}, {-2, -4}}, {-1, 1}, {1, -1}},
    {"opposite-sign diagonal", {{1, -1}, {2, -3}, {-1, 1}, {-4, 2}}, {1, 1}, {-1, -1}},
    {"above the centre", {{0, -1}, {0, -4}, {0, -2}, {0, -3}}, {1, -1}, {-1, -1}},
    {"below the centre", {{0, 1}, {0, 4}, {0, 2}, {0, 3}}, {1, 1}, {-1, 1}},
    {"right of the centre", {{1, 0}, {6, 0}, {2, 0}, {7, 0}}, {1, 1}, {1, -1}},
    {"left of the centre", {{-1, 0}, {-6, 0}, {-2, 0}, {-7, 0}}, {-1, 1}, {-1, -1}},
};

struct Size {
    int width, height;
};

// Every offset above fits on each of these with the centre's stone.
const Size SIZES[] = {{15, 15}, {20, 20}, {16, 9}, {17, 10}};

// One third-stone call that must draw; checks the reply against the copy's parity and returns
// that parity.
bool ExpectReply(const ThirdStoneRow& row, Size size, Square offset) {
    int cx = size.width / 2, cy = size.height / 2;
    SetUpMatch(size.width, size.height, 3, {cx + offset.x, cy + offset.y});
    bool even = NextDrawIsEven();
    StepMirror();
    Square want = even ? row.even : row.odd;
    Square move = {-100, -100};
    EXPECT_NE(OpeningMove(move), 0);
    EXPECT_EQ(move.x, cx + want.x)
        << row.name << (even ? ", even" : ", odd") << " draw, opponent at " << offset.x << ","
        << offset.y << " from the centre";
    EXPECT_EQ(move.y, cy + want.y) << row.name << (even ? ", even" : ", odd") << " draw";
    return even;
}

// Drawing calls until the next two draws differ in parity, so one extra or missing draw
// changes the reply that follows.
void AlignToParityChange() {
    while (PeekDraw(0) % 2 == PeekDraw(1) % 2) ExpectReply(THIRD_STONE_TABLE[4], SIZES[0], {1, 0});
}

// ---------------------------------------------------------------------------------------------

TEST(OpeningMove, FirstStoneIsTheCentre) {
    struct Case {
        Size size;
        Square reply;
    };
    const Case CASES[] = {
        {{15, 15}, {7, 7}}, {{20, 20}, {10, 10}}, {{16, 9}, {8, 4}},
        {{5, 5}, {2, 2}},   {{5, 20}, {2, 10}},   {{20, 6}, {10, 3}},
    };
    for (const Case& c : CASES) {
        SetUpMatch(c.size.width, c.size.height, 1, {3, 4});
        Square move = {-100, -100};
        EXPECT_NE(OpeningMove(move), 0);
        EXPECT_EQ(move.x, c.reply.x) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(move.y, c.reply.y) << c.size.width << "x" << c.size.height;
    }
}

TEST(OpeningMove, SecondStoneIsTheDiagonalNeighbourTowardsTheCentre) {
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
        SetUpMatch(c.size.width, c.size.height, 2, c.opponent);
        Square move = {-100, -100};
        EXPECT_NE(OpeningMove(move), 0);
        EXPECT_EQ(move.x, c.reply.x) << "opponent at " << c.opponent.x << "," << c.opponent.y;
        EXPECT_EQ(move.y, c.reply.y) << "opponent at " << c.opponent.x << "," << c.opponent.y;
    }
}

TEST(OpeningMove, ThirdStoneFollowsTheTableOnEvenAndOddDraws) {
    for (const ThirdStoneRow& row : THIRD_STONE_TABLE) {
        bool seenEven = false, seenOdd = false;
        for (int call = 0; call < 40 && (call < 8 || !seenEven || !seenOdd); call++) {
            bool even = ExpectReply(row, SIZES[call % 4], row.opponent[call % 4]);
            (even ? seenEven : seenOdd) = true;
        }
        EXPECT_TRUE(seenEven && seenOdd) << row.name;
    }
}

// The fixed replies of a fresh process (first draw 41, odd) are checked through the real binary.
TEST(OpeningMove, OnlyAThirdStoneOffTheCentreDraws) {
    struct Case {
        const char* name;
        int moveCount;
        Square offset;  // of the opponent's last stone from the centre
        bool replies;
    };
    const Case CASES[] = {
        {"first stone", 1, {3, -2}, true},
        {"second stone", 2, {3, -2}, true},
        {"third stone, opponent on the centre", 3, {0, 0}, false},
        {"fourth stone", 4, {1, 1}, false},
        {"fifth stone", 5, {0, 0}, false},
        {"late stone", 100, {-2, 3}, false},
        {"no stone counted", 0, {1, 0}, false},
    };
    for (const Case& c : CASES) {
        for (Size size : SIZES) {
            AlignToParityChange();
            SetUpMatch(size.width, size.height, c.moveCount,
                       {size.width / 2 + c.offset.x, size.height / 2 + c.offset.y});
            Square move = {-100, -200};
            EXPECT_EQ(OpeningMove(move) != 0, c.replies) << c.name;
            if (!c.replies) {
                // Declining leaves the caller's square alone.
                EXPECT_EQ(move.x, -100) << c.name;
                EXPECT_EQ(move.y, -200) << c.name;
            }
            // No draw was made: the next reply still follows the copy.
            ExpectReply(THIRD_STONE_TABLE[4], size, {1, 0});
        }
    }
}

}  // namespace
