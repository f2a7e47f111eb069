// Move scores, read from packed lines and from the board, against the window difference they
// stand for, on boards drawn as text.
#include "position/packed_lines.h"

#include <gtest/gtest.h>

#include <random>

#include "core/match.h"
#include "position/window.h"
#include "support/board_text.h"
#include "support/positions.h"

namespace {

struct ScoreCase {
    const char* name;
    const char* board;  // 15 x 15
    // The square and the player whose stone is scored. The stone must already stand on the board:
    // the table expects 0 for an empty square, for the other player's stone, for a winning-line
    // stone and for a square off the board.
    int x, y, player;
    // An opponent stone next door doesn't lower the value here: the pair in BESIDE_OPP scores 76
    // for each player, the same as a stone alone in the centre, while a friendly neighbour lifts
    // it to 184.
    int32_t expected;
};

// clang-format off
const char* const ALONE_CENTRE_OPP =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . o . . . . . . ."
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
const char* const ALONE_CORNER =
    "x . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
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
const char* const BESIDE_OPP =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . o . . . . . . ."
    ". . . . . . . x . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

// clang-format off
const char* const WIN_STONE =
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . w . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ;
// clang-format on

TEST(ScoreMove, WorkedValues) {
    // clang-format off
    const ScoreCase cases[] = {
        {.name = "alone in the centre", .board = CENTRE_STONE,
         .x = 7, .y = 7, .player = 1, .expected = 76},
        {.name = "alone in the centre, player 2", .board = ALONE_CENTRE_OPP,
         .x = 7, .y = 7, .player = 2, .expected = 76},
        {.name = "alone in the corner", .board = ALONE_CORNER,
         .x = 0, .y = 0, .player = 1, .expected = 3},
        {.name = "second of a pair", .board = CENTRE_PAIR,
         .x = 8, .y = 7, .player = 1, .expected = 184},
        {.name = "first of a pair", .board = CENTRE_PAIR,
         .x = 7, .y = 7, .player = 1, .expected = 184},
        {.name = "beside an opponent stone", .board = BESIDE_OPP,
         .x = 7, .y = 8, .player = 1, .expected = 76},
        {.name = "the opponent stone beside it", .board = BESIDE_OPP,
         .x = 7, .y = 7, .player = 2, .expected = 76},
        {.name = "empty square", .board = CENTRE_STONE,
         .x = 7, .y = 8, .player = 1, .expected = 0},
        {.name = "the other player's stone", .board = CENTRE_STONE,
         .x = 7, .y = 7, .player = 2, .expected = 0},
        {.name = "a CELL_WIN stone", .board = WIN_STONE,
         .x = 7, .y = 7, .player = 1, .expected = 0},
        {.name = "off the board", .board = CENTRE_STONE,
         .x = 15, .y = 7, .player = 1, .expected = 0},
    };
    // clang-format on
    for (const ScoreCase& c : cases) {
        // Every case loads its own board, so the order of the cases doesn't matter.
        SetBoardFromText(15, 15, c.board);
        EXPECT_EQ(ScoreMove({c.x, c.y}, c.player), c.expected) << c.name;
    }
}

// ScoreMove is the change in p's window score that the stone on (x, y) makes: the windows through
// the square valued with the stone minus the same windows with the square emptied.
int64_t ScoreByDifference(int x, int y, int p) {
    // The caller must already have p's stone on (x, y). The loop empties the square and puts p
    // back for each window, so a call on any other square would leave a new stone behind. The sum
    // has 64 bits, so a 32-bit score that overflowed would differ from it instead of wrapping the
    // same way.
    int64_t sum = 0;
    for (const LineStep& step : LINE_STEPS)
        for (int k = 0; k < 5; k++) {
            Square start = Along({x, y}, step, -k);
            // Both ends on the board are enough, because the squares between them lie inside the
            // same rectangle. For a stone at (0,0) and a step along the row, only k = 0 passes:
            // its window runs from (0,0) to (4,0), while k = 1 would start at x = -1.
            if (!OnBoard(start) || !OnBoard(Along(start, step, 4))) continue;
            // The order matters: the window is valued with the stone, then without it, and the
            // stone is back before the next window is read.
            sum += WindowValue(Board, start, step, p);
            Board[x][y] = CELL_EMPTY;
            sum -= WindowValue(Board, start, step, p);
            Board[x][y] = p;
        }
    return sum;
}

TEST(ScoreMove, EqualsTheWindowScoreDifferenceOnRandomBoards) {
    std::mt19937 random(20261216);
    // 5 x 5 leaves room for just one window along each row, and the uneven sizes catch sides or
    // coordinates that are swapped.
    const int sizes[][2] = {{5, 5}, {15, 15}, {20, 20}, {6, 13}, {20, 8}};
    for (const auto& size : sizes) {
        for (int round = 0; round < 40; round++) {
            ClearBoard();
            MatchState.width = size[0];
            MatchState.height = size[1];
            // Density climbs from 10 percent to 88 in the last round, so windows go from nearly
            // empty to nearly full.
            int percent = 10 + round * 2;
            // Filled squares take a value from 1 to 3, so stones that belong to neither player 1
            // nor player 2 are mixed in.
            for (int x = 0; x < size[0]; x++)
                for (int y = 0; y < size[1]; y++)
                    if (int(random() % 100) < percent) Board[x][y] = 1 + random() % 3;
            for (int x = 0; x < size[0]; x++)
                for (int y = 0; y < size[1]; y++)
                    for (int p = 1; p <= 2; p++) {
                        int32_t score = ScoreMove({x, y}, p);
                        // Squares without p's stone must score 0. They end here because
                        // ScoreByDifference would write p on them and spoil the board for the rest
                        // of the loop.
                        if (Board[x][y] != p) {
                            EXPECT_EQ(score, 0) << x << "," << y << " p" << p;
                            continue;
                        }
                        // A player's own stone may add nothing to that player's score, but it must
                        // not lower it.
                        EXPECT_GE(score, 0);
                        EXPECT_EQ(score, ScoreByDifference(x, y, p))
                            << "(" << x << "," << y << ") for player " << p << "\n"
                            << BoardToText();
                    }
        }
    }
}

// The packed lines and ScoreStone score a move on an empty square; the plain form puts the stone
// there for the moment.
TEST(MoveScores, EqualTheWindowScoreDifferenceOnEmptySquares) {
    std::mt19937 random(5150);
    const int sizes[][2] = {{5, 5}, {15, 15}, {20, 20}, {6, 13}, {20, 8}, {5, 20}};
    // The same object is packed again for each player and board. After a 20 x 20 board comes a 6 x
    // 13 one, so any line left over from the larger board would show up as a wrong score.
    static PackedLines packed;
    for (const auto& size : sizes) {
        for (int round = 0; round < 30; round++) {
            ClearBoard();
            MatchState.width = size[0];
            MatchState.height = size[1];
            // Density stops at 68 percent here, against 88 in the test above, because only empty
            // squares are compared.
            int percent = 10 + round * 2;
            for (int x = 0; x < size[0]; x++)
                for (int y = 0; y < size[1]; y++)
                    if (int(random() % 100) < percent) Board[x][y] = 1 + random() % 3;
            for (int p = 1; p <= 2; p++) {
                // Packed once for the player, before any square is tried. The lines stay true to
                // the board through the loop because each trial stone is gone before the next
                // square is scored.
                PackLines(packed, p);
                for (int x = 0; x < size[0]; x++)
                    for (int y = 0; y < size[1]; y++) {
                        if (Board[x][y] != CELL_EMPTY) continue;
                        // Both forms must run while the square is still empty, since they score a
                        // move that hasn't been made.
                        int32_t fromLines = ScorePacked(packed, {x, y});
                        int32_t fromBoard = ScoreStone({x, y}, p);
                        // ScoreByDifference needs the stone in place. It comes off again before
                        // the checks, so a printed board shows the position that was scored.
                        Board[x][y] = p;
                        int64_t expected = ScoreByDifference(x, y, p);
                        Board[x][y] = CELL_EMPTY;
                        EXPECT_EQ(fromLines, expected)
                            << "ScorePacked (" << x << "," << y << ") for player " << p << "\n"
                            << BoardToText();
                        EXPECT_EQ(fromBoard, expected)
                            << "ScoreStone (" << x << "," << y << ") for player " << p << "\n"
                            << BoardToText();
                    }
            }
        }
    }
}

}  // namespace
