/*
 * Checks the line table and the board that is kept up to date move by move. Short drawn lines are
 * turned into table keys and their codes compared with expected ones. Long random runs of placing
 * and taking back are held against the board's own recount after each step, and unwinding a run
 * must restore the starting hash. Further tests compare hashes across move orders and rules, and
 * read one square's class where two lines cross.
 */
#include "plus/board.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plus/patterns.h"
#include "support/board_text.h"

namespace {

// A line of the player's stones ('x'), blocks ('o', the edge beyond) and empty squares, the
// square asked about marked '*': its line code.
uint8_t CodeOf(const char* line, bool exact) {
    // The line must contain a '*', since nothing else ends this loop.
    int at = 0;
    while (line[at] != '*') at++;
    // The key is a base-three number with one digit for each of the ten neighbours; the middle
    // square has none. In "o...*o" the squares past both ends count as 'o', so only three empty
    // squares adjoin the middle, too few for a five, and the code is L_DEAD.
    int key = 0;
    const int powers[10] = {1, 3, 9, 27, 81, 243, 729, 2187, 6561, 19683};
    int length = int(std::char_traits<char>::length(line));
    for (int k = -5; k <= 5; k++) {
        if (k == 0) continue;
        int i = at + k;
        char c = i < 0 || i >= length ? 'o' : line[i];
        int digit = c == 'x' ? 1 : c == 'o' ? 2 : 0;
        key += digit * powers[NeighbourDigit(k)];
    }
    return LineTable[exact][key];
}

TEST(PlusPatterns, LineCodesOfTheShapes) {
    InitPlusPatterns();
    // Each code assumes the player's stone already stands on '*'. In "..xx.*x.xx." that leaves two
    // gaps, and filling either one makes five, hence L_OPEN_FOUR.
    struct Case {
        const char* line;
        bool exact;
        uint8_t code;
    } cases[] = {
        {"...xx*xx...", false, L_FIVE},
        {"..xxx*xx...", false, L_FIVE},
        {"..xxx*xx...", true, L_OVERLINE},
        {"...xx*xx...", true, L_FIVE},
        {"....x*xx...", false, L_OPEN_FOUR},
        {"...ox*xx...", false, L_FOUR},
        {"...x.*xx...", false, L_FOUR},
        {"..xx.*x.xx.", false, L_OPEN_FOUR},
        {"....x*x....", false, L_OPEN_THREE},
        {"...ox*x....", false, L_THREE},
        {"....x*.x...", false, L_OPEN_THREE},
        {"....x*.....", false, L_OPEN_TWO},
        {"...ox*.....", false, L_TWO},
        {"o...*o", false, L_DEAD},
        {".....*.....", false, L_NONE},
        {"...xo*xxxo.", false, L_DEAD},
        // Exact five: a stone beyond makes the five an overline, so it is no four.
        {"..x.x*xx...", true, L_FOUR},
        {"..xx.*xx.x.", true, L_FOUR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(CodeOf(c.line, c.exact)), int(c.code)) << c.line << " exact " << c.exact;
}

TEST(PlusBoard, FollowsPlacingAndTakingBack) {
    // The fixed seed repeats the same games on every run, so a failing step can be reproduced.
    std::mt19937 random(7);
    const Rule rules[] = {Rule::FREESTYLE, Rule::EXACT_FIVE, Rule::RENJU, Rule::CARO,
                          Rule::CARO_EXACT};
    const int sizes[][2] = {{15, 15}, {22, 22}, {5, 5}, {9, 17}, {21, 22}};
    for (Rule rule : rules)
        for (auto& size : sizes) {
            Position pos(size[0], size[1]);
            pos.SetRule(rule);
            // A few stones set before the board reads the position, a winning-line stone too.
            pos.Set({size[0] / 2, size[1] / 2}, CELL_OWN);
            pos.Set({0, 0}, CELL_WIN);
            PlusBoard board;
            board.SetUp(pos);
            ASSERT_TRUE(board.MatchesRecount());
            // Taken with the two preset stones on the board, so the unwinding below must come back
            // to them and not to an empty board.
            uint64_t start = board.Hash();
            std::vector<int> placed;
            for (int step = 0; step < 400; step++) {
                // A full board forces a take-back, or the search for an empty square below would
                // never end. The 5 by 5 board has just 23 free squares, far fewer than the 400
                // steps.
                bool back = !placed.empty() && (random() % 3 == 0 || board.EmptyCount() == 0);
                if (back) {
                    board.TakeBack(placed.back());
                    placed.pop_back();
                } else {
                    int sq;
                    do {
                        sq = PlusIndex({int(random() % size[0]), int(random() % size[1])});
                    } while (!board.IsEmpty(sq));
                    // The side is drawn at random, so the stone counts may be uneven and one side
                    // may move repeatedly.
                    board.Place(sq, int(random() % 2));
                    placed.push_back(sq);
                }
                ASSERT_TRUE(board.MatchesRecount()) << "step " << step;
            }
            // Stones come off newest first, the reverse of the order in which they were placed.
            while (!placed.empty()) {
                board.TakeBack(placed.back());
                placed.pop_back();
            }
            EXPECT_EQ(board.Hash(), start);
            EXPECT_TRUE(board.MatchesRecount());
        }
}

TEST(PlusBoard, EqualPositionsHashEqualAndRulesApart) {
    Position pos(15, 15);
    PlusBoard a, b;
    a.SetUp(pos);
    b.SetUp(pos);
    int s1 = PlusIndex({7, 7}), s2 = PlusIndex({8, 8}), s3 = PlusIndex({6, 9});
    a.Place(s1, 0);
    a.Place(s2, 1);
    a.Place(s3, 0);
    b.Place(s3, 0);
    b.Place(s2, 1);
    b.Place(s1, 0);
    EXPECT_EQ(a.Hash(), b.Hash());
    // Only the owner of s1 changes here; the occupied squares stay the same, so the hash must
    // depend on whose stone it is.
    b.TakeBack(s1);
    b.Place(s1, 1);
    EXPECT_NE(a.Hash(), b.Hash());
    // The same stones under another rule are another node.
    Position renju(15, 15);
    renju.SetRule(Rule::RENJU);
    PlusBoard c;
    c.SetUp(renju);
    c.Place(s1, 0);
    c.Place(s2, 1);
    c.Place(s3, 0);
    EXPECT_NE(a.Hash(), c.Hash());
    c.TakeBack(s3);
    c.TakeBack(s2);
    c.TakeBack(s1);
}

TEST(PlusBoard, ClassesCombineTheLines) {
    // clang-format off
    Position pos;
    SetBoardFromText(pos, 9, 9,
        ". . . . . . . . ."
        ". . . . . . . . ."
        ". . x . . . . . ."
        ". . x . . . . . ."
        ". . . x x . . . ."
        ". . . . . . . . ."
        ". . x . . . . . ."
        ". . . . . . . . ."
        ". . . . . . . . .");
    // clang-format on
    PlusBoard board;
    board.SetUp(pos);
    // (2,4): a four down the column (x x * . x) and an open three along the row.
    EXPECT_EQ(board.Class(0, PlusIndex({2, 4})), C_FOUR_THREE);
    EXPECT_EQ(board.Class(1, PlusIndex({2, 4})), C_NONE);
    // No line holds four stones of x that one more would complete; the column has three.
    EXPECT_EQ(board.Count(0, C_FIVE), 0);
}

}  // namespace
