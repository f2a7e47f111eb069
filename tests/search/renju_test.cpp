// Renju in the search: black is told from the stones on the board, and a block it may not play is
// no block.
#include <gtest/gtest.h>

#include "core/score.h"
#include "position/forbidden.h"
#include "search/alphabeta.h"
#include "search/root.h"
#include "search_fixture.h"
#include "support/board_text.h"
#include "support/referee.h"

namespace {

// White threatens five on (7,10), where black would make two open threes: on x = 7 and on the
// diagonal through (8,11). Ten stones, so black (x) is to move.
// clang-format off
const char* const BLOCK_FORBIDDEN =
    "o . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . x . . . . . . ."
    ". . . . . . . x . . . . . . ."
    ". . x o o o o . . . . . . . ."
    ". . . . . . . . x . . . . . ."
    ". . . . . . . . . x . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . .";
// clang-format on

class RenjuSearch : public SearchTest {};

TEST_F(RenjuSearch, ABlockBlackMayNotPlayLosesTheGame) {
    SetBoardFromText(15, 15, BLOCK_FORBIDDEN);
    ASSERT_TRUE(IsForbiddenPlain({7, 10}, CELL_OWN));
    MatchState.rule = 0;
    Square move = NO_SQUARE;
    EXPECT_EQ(SearchRoot(move, 6), 0) << "freestyle blocks";
    EXPECT_EQ(move.x, 7);
    EXPECT_EQ(move.y, 10);
    for (int rule : {4, 5}) {
        MatchState.rule = rule;
        EXPECT_EQ(SearchRoot(move, 6), SCORE_TWO_FIVES) << "rule " << rule;
        EXPECT_EQ(RenjuBlack, CELL_OWN);
        EXPECT_EQ(AlphaBeta(CELL_OWN, 2, SCORE_NONE, -SCORE_NONE, NO_SQUARE, {6, 10}),
                  SCORE_TWO_FIVES)
            << "rule " << rule;
    }
}

// The same stones with white to move: the colour follows the count, so white may block.
TEST_F(RenjuSearch, TheColourFollowsTheStoneCount) {
    SetBoardFromText(15, 15, BLOCK_FORBIDDEN);
    Board[14][14] = CELL_WIN;  // eleven stones: the engine is white
    MatchState.rule = 4;
    Square move = NO_SQUARE;
    EXPECT_EQ(SearchRoot(move, 6), 0);
    EXPECT_EQ(RenjuBlack, CELL_OPP);
}

}  // namespace
